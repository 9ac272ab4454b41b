// Builders: record every kind of item, and texts, into the open group.
#include "display/document/CDisplayDoc.h"
#include "display/document/DisplayItem.h"
#include "display/document/DisplaySegment.h"
#include "display/document/DisplayText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Below this distance in both axes two points count as the same.
constexpr double kPointTolerance = 0.0001;

// The steps every builder shares: a new item with the document's attributes, appended at
// the tail of the open group's current segment. Null without an open group.
DisplayItem* NewItem(CDisplayDoc& doc, DisplayItemKind kind, int essential) {
    if (doc.currentGroup == nullptr) {
        return nullptr;
    }
    // Default-initialised (every field has its initialiser): make_unique's value
    // initialisation zeroes the whole record first, with a `rep stos` that cost a tick more
    // than all the field stores together.
    std::unique_ptr<DisplayItem> item(new DisplayItem);
    item->flags = DisplayItem::MakeFlags(kind, (essential & 1) != 0);
    item->color = doc.currentColor;
    item->lineStyle = doc.currentLineStyle;
    item->widthIndex = doc.currentWidthIndex;
    return doc.currentGroup->currentSegment->AppendItem(std::move(item));
}

// A circle or arc about (x, y): centre and radius as given, angles 0. Null without an open
// group.
DisplayItem* NewRound(CDisplayDoc& doc, DisplayItemKind kind, double x, double y, double radius,
                      int essential) {
    DisplayItem* item = NewItem(doc, kind, essential);
    if (item != nullptr) {
        item->x = x;
        item->y = y;
        item->radius = radius;
    }
    return item;
}

// Whether the last point of an outline lies within the tolerance of its first in both axes
// (the limit included), so that the outline counts as closed.
bool EndsMeet(double firstX, double firstY, double lastX, double lastY) {
    return !(std::fabs(firstX - lastX) > kPointTolerance ||
             std::fabs(firstY - lastY) > kPointTolerance);
}

// Room for n coordinates that the caller fills at once, so it is left uninitialised (the
// browser build's library has no make_unique_for_overwrite).
std::unique_ptr<double[]> Unfilled(std::size_t n) {
    return std::unique_ptr<double[]>(new double[n]);
}

// Gives the item exactly sized copies of n points.
void StorePoints(DisplayItem& item, std::size_t n, const double* xs, const double* ys) {
    item.xs = Unfilled(n);
    item.ys = Unfilled(n);
    std::copy(xs, xs + n, item.xs.get());
    std::copy(ys, ys + n, item.ys.get());
    item.pointCount = static_cast<std::int16_t>(n);
}

bool IsTextAlignment(int hAlign, int vAlign) {
    return (hAlign == 0 || hAlign == 2 || hAlign == 6) &&
           (vAlign == 0 || vAlign == 6 || vAlign == 8);
}

} // namespace

void CDisplayDoc::AddLine(double x1, double y1, double x2, double y2, int essential) {
    if (std::fabs(x1 - x2) < kPointTolerance && std::fabs(y1 - y2) < kPointTolerance) {
        return;
    }
    DisplayItem* item = NewItem(*this, ItemLine, essential);
    if (item == nullptr) {
        return;
    }
    item->x = x1;
    item->y = y1;
    item->x2 = x2;
    item->y2 = y2;
}

void CDisplayDoc::AddCircle(double x, double y, double radius, int essential) {
    NewRound(*this, ItemCircle, x, y, radius, essential);
}

void CDisplayDoc::BeginPolygon(int essential) {
    DisplayItem* item = NewItem(*this, ItemPolyline, essential);
    if (item == nullptr) {
        return;
    }
    polygonItem = item;
    // Release the storage too: a huge earlier outline should not stay allocated.
    std::vector<double>().swap(polygonX);
    std::vector<double>().swap(polygonY);
}

void CDisplayDoc::AddVertex(double x, double y) {
    if (polygonItem == nullptr) {
        return;
    }
    polygonX.push_back(x);
    polygonY.push_back(y);
}

void CDisplayDoc::EndPolygon() {
    if (polygonItem == nullptr || polygonX.empty()) {
        return;
    }
    DisplayItem* item = polygonItem;
    polygonItem = nullptr;
    if (!EndsMeet(polygonX.front(), polygonY.front(), polygonX.back(), polygonY.back())) {
        polygonX.push_back(polygonX.front());
        polygonY.push_back(polygonY.front());
    }
    const std::size_t n = polygonX.size();
    // The count is 16 bits: an outline that does not fit keeps no points and draws
    // nothing, instead of a wrapped count that would disagree with its arrays.
    if (n > static_cast<std::size_t>(DisplayItem::kMaxPoints)) {
        return;
    }
    StorePoints(*item, n, polygonX.data(), polygonY.data());
}

void CDisplayDoc::AddMarker(double x, double y, int style, COLORREF fillColor, int essential) {
    DisplayItem* item = NewItem(*this, ItemMarker, essential);
    if (item == nullptr) {
        return;
    }
    item->x = x;
    item->y = y;
    item->markerStyle = static_cast<std::uint8_t>(style);
    item->fillColor = fillColor;
}

void CDisplayDoc::AddArc(double x, double y, double radius, double startAngle, double endAngle,
                         int essential) {
    DisplayItem* item = NewRound(*this, ItemArc, x, y, radius, essential);
    if (item == nullptr) {
        return;
    }
    item->startAngle = startAngle;
    item->endAngle = endAngle;
}

void CDisplayDoc::AddPolyline(int n, const double* xs, const double* ys, int essential) {
    if (n < 1 || n > DisplayItem::kMaxPoints || xs == nullptr || ys == nullptr) {
        return;
    }
    DisplayItem* item = NewItem(*this, ItemPolyline, essential);
    if (item == nullptr) {
        return;
    }
    StorePoints(*item, static_cast<std::size_t>(n), xs, ys);
}

void CDisplayDoc::AddPolygonSet(int ringCount, const int* ringSizes, const double* xs,
                                const double* ys, COLORREF fillColor, int outlineOnly,
                                int essential) {
    if (currentGroup == nullptr || ringCount < 1 || ringCount > DisplayItem::kMaxPoints ||
        ringSizes == nullptr || xs == nullptr || ys == nullptr) {
        return;
    }
    // The sizes once every ring is closed; the total is checked ring by ring, so the input
    // offsets stay small as well.
    std::vector<std::int16_t> closedSizes(static_cast<std::size_t>(ringCount));
    int total = 0;
    int start = 0;
    for (int r = 0; r < ringCount; ++r) {
        const int size = ringSizes[r];
        if (size < 1 || size > DisplayItem::kMaxPoints) {
            return;
        }
        const int last = start + size - 1;
        const int closed = size + (EndsMeet(xs[start], ys[start], xs[last], ys[last]) ? 0 : 1);
        total += closed;
        if (total > DisplayItem::kMaxPoints) {
            return;
        }
        closedSizes[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(closed);
        start += size;
    }

    DisplayItem* item = NewItem(*this, ItemPolygonSet, essential);
    item->fillColor = fillColor;
    if ((outlineOnly & 1) != 0) {
        item->flags |= DisplayItem::kOutlineOnlyFlag;
    }
    item->ringCount = static_cast<std::int16_t>(ringCount);
    item->ringSizes = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(ringCount));
    std::copy(closedSizes.begin(), closedSizes.end(), item->ringSizes.get());
    item->xs = Unfilled(static_cast<std::size_t>(total));
    item->ys = Unfilled(static_cast<std::size_t>(total));
    int out = 0;
    start = 0;
    for (int r = 0; r < ringCount; ++r) {
        const int size = ringSizes[r];
        for (int i = start; i < start + size; ++i, ++out) {
            item->xs[out] = xs[i];
            item->ys[out] = ys[i];
        }
        if (closedSizes[static_cast<std::size_t>(r)] > size) {
            item->xs[out] = xs[start];
            item->ys[out] = ys[start];
            ++out;
        }
        start += size;
    }
    item->pointCount = static_cast<std::int16_t>(total);
}

void CDisplayDoc::AddText(double x, double y, double height, std::string_view text, int angle,
                          int hAlign, int vAlign) {
    if (currentGroup == nullptr || !IsTextAlignment(hAlign, vAlign) ||
        !(height > 0.0 && std::isfinite(height))) {
        return;
    }
    auto record = std::make_unique<DisplayText>();
    record->color = currentColor;
    record->x = x;
    record->y = y;
    record->height = height;
    record->text = text;
    record->angle = static_cast<std::int16_t>(angle % 3600);
    record->hAlign = static_cast<std::int16_t>(hAlign);
    record->vAlign = static_cast<std::int16_t>(vAlign);
    record->bold = textBold ? 1 : 0;
    record->italic = textItalic ? 1 : 0;
    record->faceName = textFaceName;
    currentGroup->currentSegment->AppendText(std::move(record));
}
