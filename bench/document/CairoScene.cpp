/*
 * Replays a document's recorded items into a cairo context, layer by layer, so that later items
 * paint over earlier ones. Each point passes through its group's transform, then the document's
 * world-to-device mapping, and joins cairo's current path. That path is stroked only when the
 * colour changes and once at the end, so a run of items in one colour costs a single stroke.
 */
#include "bench/document/CairoScene.h"

#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"
#include "geometry/Pi.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Pixel centres lie at +0.5 in cairo's coordinates; our pixels are addressed by their corner.
constexpr double kPixelCentre = 0.5;

// The chord ends of a full turn of n chords on the unit circle, worked out once per count as
// our renderer does, so that both sides spend the same on geometry.
const std::vector<CVector2D>& UnitTurn(int n) {
    // Indexed by the chord count itself, hence 71 slots; 0 to 9 stay empty, so callers must pass
    // 10 to 70.
    static const std::array<std::vector<CVector2D>, 71> kTurns = [] {
        std::array<std::vector<CVector2D>, 71> all;
        for (int count = 10; count <= 70; ++count) {
            // Starts at 1 because the caller moves to angle 0 itself; the last entry, a full turn,
            // closes the circle.
            for (int i = 1; i <= count; ++i) {
                const double a = 2.0 * PI * i / count;
                all[count].push_back({std::cos(a), std::sin(a)});
            }
        }
        return all;
    }();
    return kTurns[n];
}

class CairoPath {
public:
    CairoPath(CDisplayDoc& doc, cairo_t* cr) : doc(doc), cr(cr) {}

    void MoveTo(CVector2D world) { Device(world, &cairo_move_to); }
    void LineTo(CVector2D world) { Device(world, &cairo_line_to); }

    // Strokes what is pending when the colour changes.
    void UseColour(int colorIndex) {
        if (colorIndex == colour) {
            return;
        }
        // Must come before the new source is set: cairo strokes with the source current at that
        // moment, and stroking also clears the path.
        Stroke();
        colour = colorIndex;
        const COLORREF c = PaletteColor(colorIndex);
        cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    }
    void Stroke() { cairo_stroke(cr); }

    void Circle(CVector2D centre, double radius) {
        double cx = centre.x;
        double cy = centre.y;
        doc.WorldToDevice(&cx, &cy);
        double ex = centre.x + radius;
        double ey = centre.y + radius;
        doc.WorldToDevice(&ex, &ey);
        // Circumference in pixels divided by 5, as 2 * PI * r / 5. A device radius of 20 gives
        // 25.1, so 25 chords; a radius of 5 gives 6.3, raised to 10.
        const double exact = PI * (ex - cx) * 0.4;
        const int n = exact >= 70.0 ? 70 : (exact < 11.0 ? 10 : static_cast<int>(exact));
        MoveTo({centre.x + radius, centre.y});
        for (const CVector2D& unit : UnitTurn(n)) {
            LineTo({centre.x + radius * unit.x, centre.y + radius * unit.y});
        }
    }

private:
    // The point is taken by value because the mapping overwrites it in place.
    void Device(CVector2D world, void (*op)(cairo_t*, double, double)) {
        doc.WorldToDevice(&world.x, &world.y);
        op(cr, world.x + kPixelCentre, world.y + kPixelCentre);
    }

    CDisplayDoc& doc;
    cairo_t* cr;
    int colour = -1;
};

void DrawItem(CairoPath& path, const DisplayItem& item, const CTransform2D& t) {
    switch (item.Kind()) {
    case ItemLine:
        path.MoveTo(t.Apply({item.x, item.y}));
        path.LineTo(t.Apply({item.x2, item.y2}));
        break;
    case ItemPolyline:
    case ItemRing:
        for (int i = 0; i < item.pointCount; ++i) {
            const CVector2D p = t.Apply({item.xs[i], item.ys[i]});
            i == 0 ? path.MoveTo(p) : path.LineTo(p);
        }
        break;
    case ItemCircle:
        path.Circle(t.Apply({item.x, item.y}), item.radius);
        break;
    default:
        break;
    }
}

} // namespace

void DrawSceneWithCairo(CDisplayDoc& doc, cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    CairoPath path(doc, cr);
    for (const GroupList& layer : doc.layers) {
        for (const GroupEntry& entry : layer) {
            const CTransform2D& t = entry.group->transform;
            for (const DisplaySegment* s = entry.group->firstSegment.get(); s; s = s->next.get()) {
                for (const DisplayItem* item = s->firstItem.get(); item; item = item->next.get()) {
                    path.UseColour(item->color);
                    DrawItem(path, *item, t);
                }
            }
        }
    }
    // The last colour's path is still pending here and would otherwise never be drawn.
    path.Stroke();
}
