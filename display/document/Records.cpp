// Records of the display list: extents, release of owned data, and the segment chains.
#include "display/document/CDisplayDoc.h"
#include "display/document/DisplayItem.h"
#include "display/document/DisplaySegment.h"
#include "display/document/DisplayText.h"
#include "geometry/Pi.h"

#include <algorithm>
#include <cmath>

namespace {

Extent PointsExtent(const double* xs, const double* ys, int count) {
    if (count <= 0 || xs == nullptr || ys == nullptr) {
        return {};
    }
    Extent box{xs[0], xs[0], ys[0], ys[0]};
    for (int i = 1; i < count; ++i) {
        box.Unite({xs[i], xs[i], ys[i], ys[i]});
    }
    return box;
}

Extent AroundCentre(double x, double y, double halfSize) {
    // A negative radius draws like its magnitude; the box stays ordered either way.
    const double r = std::fabs(halfSize);
    return {x - r, x + r, y - r, y + r};
}

// Releases a chain in a loop: each step detaches the rest of the chain from the node
// before that node dies, so no destructor ever recurses into its successor.
template <typename Node> void ReleaseChain(std::unique_ptr<Node>& head) {
    while (head) {
        head = std::move(head->next);
    }
}

} // namespace

DisplayItem::~DisplayItem() {
    ReleaseChain(next);
}

Extent DisplayItem::GetExtent(const CDisplayDoc& /*doc*/) const {
    switch (Kind()) {
    case ItemMarker:
        return AroundCentre(x, y, 3.0);
    case ItemLine:
        return {std::min(x, x2), std::max(x, x2), std::min(y, y2), std::max(y, y2)};
    case ItemPolyline:
    case ItemRing:
        return PointsExtent(xs.get(), ys.get(), pointCount);
    case ItemPolygonSet: {
        if (ringCount <= 0 || ringSizes == nullptr) {
            return {};
        }
        const int firstRing = std::min<int>(ringSizes[0], pointCount);
        return PointsExtent(xs.get(), ys.get(), firstRing);
    }
    case ItemCircle:
    case ItemArc:
        return AroundCentre(x, y, radius);
    default:
        return {};
    }
}

void DisplayItem::ReleaseData() {
    ringSizes.reset();
    xs.reset();
    ys.reset();
    pointCount = 0;
    ringCount = 0;
}

DisplayText::~DisplayText() {
    ReleaseChain(next);
}

namespace {

// The measured width of a text and the corners of its box about an anchor, in the order of
// DisplayText::cornerX; returns the box around the corners.
Extent TextCorners(const DisplayText& text, const CDisplayDoc& doc, double anchorX, double anchorY,
                   double* width, double* cornerX, double* cornerY) {
    const double h = text.height;
    const double w = doc.MeasureTextWidth(h, text.text);
    *width = w;
    double cx[4] = {0.0, w, w, 0.0};
    double cy[4] = {0.0, 0.0, h, h};
    const double shiftX = text.hAlign == 6 ? w / 2.0 : text.hAlign == 2 ? w : 0.0;
    // Only 0 (top) and 6 (centre) move the box; every other code counts as bottom.
    const double shiftY = text.vAlign == 6 ? h / 2.0 : text.vAlign == 0 ? h : 0.0;
    const double a = text.angle * PI / 1800.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    Extent box;
    for (int i = 0; i < 4; ++i) {
        const double px = cx[i] - shiftX;
        const double py = cy[i] - shiftY;
        cornerX[i] = c * px - s * py + anchorX;
        cornerY[i] = s * px + c * py + anchorY;
        const Extent corner{cornerX[i], cornerX[i], cornerY[i], cornerY[i]};
        if (i == 0) {
            box = corner;
        } else {
            box.Unite(corner);
        }
    }
    return box;
}

} // namespace

Extent DisplayText::GetExtent(const CDisplayDoc& doc) {
    return TextCorners(*this, doc, x, y, &width, cornerX, cornerY);
}

Extent DisplayText::ExtentAt(const CDisplayDoc& doc, double anchorX, double anchorY) const {
    double measured = 0.0;
    double cx[4];
    double cy[4];
    return TextCorners(*this, doc, anchorX, anchorY, &measured, cx, cy);
}

DisplaySegment::~DisplaySegment() {
    Clear();
    ReleaseChain(next);
}

DisplayItem* DisplaySegment::AppendItem(std::unique_ptr<DisplayItem> item) {
    DisplayItem* raw = item.get();
    if (firstItem == nullptr) {
        firstItem = std::move(item);
    } else {
        lastItem->next = std::move(item);
    }
    lastItem = raw;
    return raw;
}

DisplayText* DisplaySegment::AppendText(std::unique_ptr<DisplayText> text) {
    DisplayText* raw = text.get();
    if (firstText == nullptr) {
        firstText = std::move(text);
    } else {
        lastText->next = std::move(text);
    }
    lastText = raw;
    return raw;
}

void DisplaySegment::Clear() {
    std::unique_ptr<DisplayItem> item = std::move(firstItem);
    while (item) {
        item->ReleaseData();
        item = std::move(item->next);
    }
    lastItem = nullptr;
    std::unique_ptr<DisplayText> text = std::move(firstText);
    lastText = nullptr;
    ReleaseChain(text);
}

void DisplaySegment::ComputeBounds(const CDisplayDoc& doc, Extent& box) {
    bool found = false;
    auto take = [&](const Extent& e) {
        if (found) {
            box.Unite(e);
        } else {
            box = e;
            found = true;
        }
    };
    for (const DisplayItem* item = firstItem.get(); item; item = item->next.get()) {
        take(item->GetExtent(doc));
    }
    for (DisplayText* text = firstText.get(); text; text = text->next.get()) {
        take(text->GetExtent(doc));
    }
}

bool DisplaySegment::HoldsItem(const DisplayItem* item) const {
    for (const DisplayItem* it = firstItem.get(); it; it = it->next.get()) {
        if (it == item) {
            return true;
        }
    }
    return false;
}
