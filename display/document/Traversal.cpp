// The draw traversal: layers 0..15, their groups in list order, each group's segments, in
// each segment its items and then its texts; and the pen selection with its cache.
#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

#include <algorithm>
#include <vector>

namespace {

// The colour of every line while the control is disabled.
constexpr std::uint8_t kDisabledColor = 6;
// The colour index that marks a filled polygon set drawn without outline.
constexpr ColorIndex kNoOutlineColor = 14;

// The record's points through the group transform, into two arrays of world coordinates.
// A count that does not fit the arrays gives no points.
struct WorldPoints {
    std::vector<double> xs;
    std::vector<double> ys;

    WorldPoints(const DisplayItem& item, const CTransform2D& t) {
        const int count = (item.xs && item.ys && item.pointCount > 0) ? item.pointCount : 0;
        xs.resize(count);
        ys.resize(count);
        for (int i = 0; i < count; ++i) {
            const CVector2D p = t.Apply({item.xs[i], item.ys[i]});
            xs[i] = p.x;
            ys[i] = p.y;
        }
    }
    int Count() const { return static_cast<int>(xs.size()); }
};

void DrawPolygonSet(const DisplayItem& item, CDC* dc, const CDisplayDoc& doc,
                    const ViewMapping& view, const CTransform2D& t) {
    const WorldPoints points(item, t);
    CPen nullPen(PS_NULL, 1, item.fillColor);
    CPen* replacedPen = nullptr;
    if (item.color == kNoOutlineColor) {
        replacedPen = dc->SelectObject(&nullPen);
    }
    if (item.IsOutlineOnly()) {
        // Each ring as an open polyline through its points; rings beyond the points are
        // left out.
        int start = 0;
        for (int r = 0; r < item.ringCount && item.ringSizes; ++r) {
            const int size = item.ringSizes[r];
            if (size < 0 || start + size > points.Count()) {
                break;
            }
            doc.DrawPolyline(view, dc, size, points.xs.data() + start, points.ys.data() + start);
            start += size;
        }
    } else {
        CBrush brush(item.fillColor);
        CBrush* previousBrush = dc->SelectObject(&brush);
        doc.FillPolygonSet(view, dc, points.Count(), item.ringCount, item.ringSizes.get(),
                           points.xs.data(), points.ys.data());
        dc->SelectObject(previousBrush);
    }
    // Put the table pen back, so that the pen cache stays true.
    if (replacedPen != nullptr) {
        dc->SelectObject(replacedPen);
    }
}

bool LeftOut(const DrawPass& pass, const DisplayText* text) {
    return std::find(pass.leaveOut.begin(), pass.leaveOut.end(), text) != pass.leaveOut.end();
}

} // namespace

void CDisplayDoc::DrawDocument(CDC* dc) {
    DrawDocument(dc, DrawPass{View(), {}});
}

void CDisplayDoc::DrawDocument(CDC* dc, const DrawPass& pass) {
    if (dc == nullptr) { // nothing to draw into
        return;
    }
    // Whatever DC the last traversal drew into, nothing is known about this one.
    selectedPenColor = kNoPen;
    selectedPenStyle = kNoPen;
    selectedPenWidth = kNoPen;
    SelectPen(dc, 0, 0, 0);
    const CTransform2D identity;
    for (const GroupList& layer : layers) {
        for (const GroupEntry& entry : layer) {
            if (entry.group) {
                Draw(*entry.group, dc, *this, pass, identity);
            }
        }
    }
}

void CDisplayDoc::SelectPen(CDC* dc, std::uint8_t colorIndex, std::uint8_t lineStyle,
                            std::uint8_t widthLevel) {
    if (dc == nullptr) {
        return;
    }
    // Disabled, every line is grey and only style and level tell pens apart.
    if (enabled) {
        if (colorIndex == selectedPenColor && lineStyle == selectedPenStyle &&
            widthLevel == selectedPenWidth) {
            return;
        }
    } else if (lineStyle == selectedPenStyle && widthLevel == selectedPenWidth) {
        return;
    }
    const std::uint8_t penColor = enabled ? colorIndex : kDisabledColor;
    // Indices outside the table read its first entry of that dimension (TablePen); without
    // a table nothing is selected and the cache keeps describing what is.
    CPen* pen = TablePen(widthLevel, lineStyle, penColor);
    if (pen == nullptr) {
        return;
    }
    if (enabled) {
        selectedPenColor = colorIndex;
    }
    selectedPenStyle = lineStyle;
    selectedPenWidth = widthLevel;
    dc->SelectObject(pen);
}

void Draw(const CDisplayGroup& group, CDC* dc, CDisplayDoc& doc, const CTransform2D& outer) {
    Draw(group, dc, doc, DrawPass{doc.View(), {}}, outer);
}

void Draw(const DisplaySegment& segment, CDC* dc, CDisplayDoc& doc, const CTransform2D& t) {
    Draw(segment, dc, doc, DrawPass{doc.View(), {}}, t);
}

void Draw(const DisplayItem& item, CDC* dc, CDisplayDoc& doc, const CTransform2D& t) {
    Draw(item, dc, doc, DrawPass{doc.View(), {}}, t);
}

void Draw(const DisplayText& text, CDC* dc, CDisplayDoc& doc, const CTransform2D& t) {
    Draw(text, dc, doc, DrawPass{doc.View(), {}}, t);
}

void Draw(const CDisplayGroup& group, CDC* dc, CDisplayDoc& doc, const DrawPass& pass,
          const CTransform2D& outer) {
    const CTransform2D t = outer.Multiply(group.transform); // outer first
    for (const DisplaySegment* segment = group.firstSegment.get(); segment != nullptr;
         segment = segment->next.get()) {
        Draw(*segment, dc, doc, pass, t);
    }
}

void Draw(const DisplaySegment& segment, CDC* dc, CDisplayDoc& doc, const DrawPass& pass,
          const CTransform2D& t) {
    if (!segment.IsVisible()) {
        return;
    }
    for (const DisplayItem* item = segment.firstItem.get(); item != nullptr;
         item = item->next.get()) {
        // The pen is selected for every item drawn, whatever its kind.
        if (item->IsEssential() || doc.essentialOnly == 0) {
            doc.SelectPen(dc, item->color, item->lineStyle, item->widthIndex);
            Draw(*item, dc, doc, pass, t);
        }
    }
    for (const DisplayText* text = segment.firstText.get(); text != nullptr;
         text = text->next.get()) {
        if (text->IsVisible() && !LeftOut(pass, text)) {
            doc.SelectPen(dc, text->color, 0, 0);
            Draw(*text, dc, doc, pass, t);
        }
    }
}

void Draw(const DisplayItem& item, CDC* dc, CDisplayDoc& doc, const DrawPass& pass,
          const CTransform2D& t) {
    const ViewMapping& view = pass.view;
    // Only points pass through the transform; radii, angles and symbols are used as stored.
    switch (item.Kind()) {
    case ItemMarker: {
        const CVector2D p = t.Apply({item.x, item.y});
        doc.DrawMarker(view, dc, p.x, p.y, item.markerStyle, item.fillColor);
        break;
    }
    case ItemLine: {
        const CVector2D a = t.Apply({item.x, item.y});
        const CVector2D b = t.Apply({item.x2, item.y2});
        doc.DrawLine(view, dc, a.x, a.y, b.x, b.y);
        break;
    }
    case ItemPolyline:
    case ItemRing: {
        // Without a transform the recorded points are the world points: no copy.
        if (t.IsIdentity() && item.xs && item.ys) {
            doc.DrawPolyline(view, dc, std::max<int>(item.pointCount, 0), item.xs.get(),
                             item.ys.get());
            break;
        }
        const WorldPoints points(item, t);
        doc.DrawPolyline(view, dc, points.Count(), points.xs.data(), points.ys.data());
        break;
    }
    case ItemPolygonSet:
        DrawPolygonSet(item, dc, doc, view, t);
        break;
    case ItemCircle: {
        const CVector2D c = t.Apply({item.x, item.y});
        doc.DrawCircle(view, dc, c.x, c.y, item.radius);
        break;
    }
    case ItemArc: {
        const CVector2D c = t.Apply({item.x, item.y});
        doc.DrawArc(view, dc, c.x, c.y, item.radius, item.startAngle, item.endAngle);
        break;
    }
    default: // reserved and unused kinds draw nothing
        break;
    }
}

void Draw(const DisplayText& text, CDC* dc, CDisplayDoc& doc, const DrawPass& pass,
          const CTransform2D& t) {
    const CVector2D anchor = t.Apply({text.x, text.y});
    doc.DrawTextAt(pass.view, dc, anchor.x, anchor.y, text.height, text.color, text.angle,
                   text.hAlign, text.vAlign, text.text, text.faceName, text.bold != 0,
                   text.italic != 0);
}
