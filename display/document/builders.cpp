// Builders: record lines, circles and closed outlines into the open group.
#include "display/document/CDisplayDoc.h"
#include "display/document/DisplayItem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Below this distance in both axes two points count as the same.
constexpr double PointTolerance = 0.0001;

// The steps every builder shares: a new item with the document's attributes, appended at
// the tail of the open group's current segment. Null without an open group.
DisplayItem* NewItem(CDisplayDoc& doc, DisplayItemKind kind, int essential) {
    if (doc.currentGroup == nullptr) {
        return nullptr;
    }
    auto item = std::make_unique<DisplayItem>();
    item->flags = DisplayItem::MakeFlags(kind, (essential & 1) != 0);
    item->color = doc.currentColor;
    item->lineStyle = doc.currentLineStyle;
    item->widthIndex = doc.currentWidthIndex;
    return doc.currentGroup->currentSegment->AppendItem(std::move(item));
}

} // namespace

void CDisplayDoc::AddLine(double x1, double y1, double x2, double y2, int essential) {
    if (std::fabs(x1 - x2) < PointTolerance && std::fabs(y1 - y2) < PointTolerance) {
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
    DisplayItem* item = NewItem(*this, ItemCircle, essential);
    if (item == nullptr) {
        return;
    }
    item->x = x;
    item->y = y;
    item->radius = radius;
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
    if (std::fabs(polygonX.front() - polygonX.back()) > PointTolerance ||
        std::fabs(polygonY.front() - polygonY.back()) > PointTolerance) {
        polygonX.push_back(polygonX.front());
        polygonY.push_back(polygonY.front());
    }
    const std::size_t n = polygonX.size();
    // The count is 16 bits: an outline that does not fit keeps no points and draws
    // nothing, instead of a wrapped count that would disagree with its arrays.
    if (n > static_cast<std::size_t>(DisplayItem::MaxPoints)) {
        return;
    }
    item->xs = std::make_unique_for_overwrite<double[]>(n);
    item->ys = std::make_unique_for_overwrite<double[]>(n);
    std::copy(polygonX.begin(), polygonX.end(), item->xs.get());
    std::copy(polygonY.begin(), polygonY.end(), item->ys.get());
    item->pointCount = static_cast<std::int16_t>(n);
}
