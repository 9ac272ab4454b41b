/*
 * Draws the DC's lines, polygons, boxes, ellipses, text, single pixels and block copies as pixels
 * on a memory bitmap or a fixed surface. A primitive gets its surface, clip and origin from
 * Raster, maps its logical points to surface pixels, turns pen and brush into inks and hands the
 * result to the raster functions. LineTo takes a shortcut: it reads a line state that
 * DeriveLineState has worked out from the same sources. Thin styled lines share the DC's
 * stylePhase, so a dash pattern runs on from one segment or call to the next. Without a surface,
 * or with an empty clip, the drawing primitives leave the pixels alone.
 */
#include "platform/gdi/RasterOutput.h"

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/DcMapping.h"
#include "platform/gdi/raster/Blit.h"
#include "platform/gdi/raster/Ellipses.h"
#include "platform/gdi/raster/Lines.h"
#include "platform/gdi/raster/Polygons.h"
#include "platform/gdi/raster/Text.h"

#include <algorithm>
#include <vector>

namespace {

// A primitive's view of the DC: where to draw, and how logical points land there.
struct Target {
    PixelSurface* surface = nullptr;
    RECT clip;
    POINT origin;
    // Borrowed from the DC that the target was made from, so a Target must not outlive that DC.
    const DcAttributes* attrs = nullptr;

    bool Ready() const { return surface != nullptr && !IsEmpty(clip); }
    DevicePoint Map(long long x, long long y) const {
        // LogicalToDevice knows nothing of where the DC lies on its surface, so the origin is
        // added afterwards. A device point (5, 7) with origin (100, 50) lands on surface pixel
        // (105, 57).
        const DevicePoint p = LogicalToDevice(*attrs, x, y);
        return DevicePoint{p.x + origin.x, p.y + origin.y};
    }
    bool Mono() const { return surface->bitsPerPixel == 1; }
};

Target TargetOf(const RasterOutput& output, const DcData& dc) {
    const RasterTarget raster = output.Raster(dc);
    return Target{raster.surface, raster.clipPx, raster.originPx, &dc.attrs};
}

int PenStyle(const DcAttributes& a) {
    // A DC without a pen counts as solid here, so the null pen test in PenWidth has to look at the
    // pen itself as well.
    return a.pen ? static_cast<int>(a.pen->log.lopnStyle) : PS_SOLID;
}

// Device width of the pen: 0 for a null pen, at least 1 otherwise.
int PenWidth(const DcAttributes& a) {
    if (!a.pen || PenStyle(a) == PS_NULL) {
        return 0;
    }
    const long long width = LogicalWidthToDevice(a, a.pen->log.lopnWidth.x);
    // A mapped width of 0 still draws one pixel, and 70000 is cut to 65536, which keeps the cast
    // to int in range.
    return static_cast<int>(std::clamp(width, 1LL, 1LL << 16));
}

Ink PenInk(const Target& t) {
    // Colour 0 only fills the place of a missing pen: PenWidth is 0 then, and StrokePath returns
    // before it asks for this ink.
    const COLORREF color = t.attrs->pen ? t.attrs->pen->log.lopnColor : 0;
    return MakeInk(t.attrs->rop2, color, t.Mono());
}

bool HasBrush(const DcAttributes& a) {
    // A BS_NULL brush is treated like no brush at all, so interiors keep their pixels.
    return a.brush && a.brush->log.lbStyle != BS_NULL;
}

Ink BrushInk(const Target& t) {
    return MakeInk(t.attrs->rop2, HasBrush(*t.attrs) ? t.attrs->brush->log.lbColor : 0, t.Mono());
}

// The DC's pen as a one-pixel line pen: ink, style and what the gaps get.
LinePen ThinPen(const Target& t) {
    const DcAttributes& a = *t.attrs;
    LinePen pen;
    pen.ink = PenInk(t);
    pen.style = StyleForPen(PenStyle(a));
    // Gaps of a styled line are painted only in OPAQUE mode, with the background colour under the
    // same rop2 as the dashes.
    pen.fillGaps = a.bkMode == OPAQUE;
    pen.gapInk = MakeInk(a.rop2, a.bkColor, t.Mono());
    return pen;
}

// Draws the segments of a path (closed: back to the first point too) with the DC's pen and
// carries the style pattern on in the DC.
void StrokePath(const Target& t, DcAttributes& attrs, const DevicePoint* points, int count,
                bool closed) {
    const int width = PenWidth(attrs);
    // Returning here leaves stylePhase as it was, so an invisible path does not shift the pattern
    // of the next one.
    if (width == 0 || count < 2) {
        return;
    }
    // Four points make four segments when closed, the last from points[3] back to points[0], and
    // three when open.
    const int segments = closed ? count : count - 1;
    // The end of segment i; only a closed path's last segment wraps (no division a segment:
    // that was a tenth of drawing a circle's short chords).
    const auto end = [&](int i) { return i + 1 < count ? points[i + 1] : points[0]; };
    // Wide segments are drawn in the pen's ink alone: the style is not used and stylePhase does
    // not advance.
    if (width >= 2) {
        const Ink ink = PenInk(t);
        for (int i = 0; i < segments; ++i) {
            DrawWideSegment(*t.surface, t.clip, points[i], end(i), width, ink);
        }
        return;
    }
    const LinePen pen = ThinPen(t);
    for (int i = 0; i < segments; ++i) {
        // What DrawThinLine returns is added to the phase, so the pattern continues round the
        // corner instead of starting again at each point.
        attrs.stylePhase +=
            DrawThinLine(*t.surface, t.clip, points[i], end(i), pen, attrs.stylePhase);
    }
}

// Device points of a path. Short paths (outlines, most polylines) stay on the stack: a heap block
// per segment was a measurable part of drawing a frame.
class MappedPoints {
public:
    MappedPoints(const Target& t, const POINT* points, int count) {
        // Sixteen points still fit the local buffer; the seventeenth moves the whole path to the
        // heap.
        if (count > kLocal) {
            heap.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                heap[static_cast<std::size_t>(i)] = t.Map(points[i].x, points[i].y);
            }
            begin = heap.data();
            return;
        }
        // Only the points there are: zeroing all of the buffer first cost more than mapping.
        for (int i = 0; i < count; ++i) {
            local.points[i] = t.Map(points[i].x, points[i].y);
        }
        begin = local.points;
    }
    const DevicePoint* data() const { return begin; }

private:
    static constexpr int kLocal = 16;
    // A union, so that the points are not initialised before they are assigned.
    union Local {
        Local() {}
        DevicePoint points[kLocal];
    } local;
    std::vector<DevicePoint> heap;
    // Points into this same object for short paths, so an instance has to stay where it was built
    // for as long as data() is in use.
    const DevicePoint* begin = nullptr;
};

// The box of a shape in device pixels, ordered.
void MapBox(const Target& t, RECT box, DevicePoint* topLeft, DevicePoint* bottomRight);

// The target of a box primitive and its box in surface pixels; false when nothing can be drawn.
bool BoxTarget(const RasterOutput& output, const DcData& dc, RECT box, Target* t,
               DevicePoint* topLeft, DevicePoint* bottomRight) {
    *t = TargetOf(output, dc);
    // The two corners are not written in this case, so a caller must return on false before
    // reading them.
    if (!t->Ready()) {
        return false;
    }
    MapBox(*t, box, topLeft, bottomRight);
    return true;
}

void MapBox(const Target& t, RECT box, DevicePoint* topLeft, DevicePoint* bottomRight) {
    // The mapping may flip an axis, or the caller may give the corners swapped. Corners that land
    // on (10, 90) and (60, 20) come out as (10, 20) and (60, 90).
    const DevicePoint a = t.Map(box.left, box.top);
    const DevicePoint b = t.Map(box.right, box.bottom);
    *topLeft = DevicePoint{std::min(a.x, b.x), std::min(a.y, b.y)};
    *bottomRight = DevicePoint{std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

RasterTarget RasterOutput::Raster(const DcData& dc) const {
    RasterTarget target;
    // A memory DC draws on its selected bitmap and keeps the default origin; a surface DC sits at
    // an offset on a surface it holds. Other kinds, and a memory DC with no bitmap, end with a
    // null surface.
    if (dc.kind == DcKind::Memory && dc.attrs.bitmap) {
        target.surface = dc.attrs.bitmap->surface.get();
    } else if (dc.kind == DcKind::Surface) {
        target.surface = dc.fixedSurface.get();
        target.originPx = dc.originPx;
    }
    if (target.surface == nullptr) {
        return RasterTarget{};
    }
    // The clip starts as the whole surface and is only ever intersected after this, so a pixel
    // inside it is always inside the surface. GetPixel, SetPixel and DrawFocusRect index rows on
    // the strength of that.
    RECT clip{0, 0, target.surface->width, target.surface->height};
    if (dc.kind == DcKind::Surface) {
        clip = Intersect(clip, dc.baseClipPx);
    }
    if (dc.attrs.clip) {
        const RECT& c = *dc.attrs.clip;
        // The DC's own clip is relative to its origin, while baseClipPx is already in surface
        // pixels. With origin x 100, a left edge of 10 becomes 110. The sums are made in long
        // long, and cut holds them in range: a right edge of 0x7FFFFFFF stays there instead of
        // wrapping to a negative number.
        const long long ox = target.originPx.x, oy = target.originPx.y;
        const auto cut = [](long long v) {
            return static_cast<LONG>(std::clamp(v, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
        };
        clip = Intersect(
            clip, RECT{cut(c.left + ox), cut(c.top + oy), cut(c.right + ox), cut(c.bottom + oy)});
    }
    target.clipPx = clip;
    return target;
}

void RasterOutput::Polyline(DcData& dc, const POINT* points, int count) {
    const Target t = TargetOf(*this, dc);
    // Fewer than two points make no segment, so they are turned away before anything is mapped.
    if (!t.Ready() || count < 2) {
        return;
    }
    const MappedPoints mapped(t, points, count);
    StrokePath(t, dc.attrs, mapped.data(), count, false);
}

void RasterOutput::DeriveLineState(const DcData& dc) {
    const Target t = TargetOf(*this, dc);
    // Cleared first, because the early returns below would otherwise leave the clip and pen of an
    // earlier state behind.
    line = LineState{};
    line.version = dc.stateVersion;
    line.surface = t.surface;
    if (t.surface == nullptr) {
        return;
    }
    // Recorded before the drawable test, so the surface's size and depth are known even when the
    // clip is empty.
    line.surfaceWidthPx = t.surface->width;
    line.surfaceHeightPx = t.surface->height;
    line.surfaceBits = t.surface->bitsPerPixel;
    line.drawable = t.Ready();
    if (!line.drawable) {
        return;
    }
    line.clipPx = t.clip;
    line.originPx = t.origin;
    line.penWidth = PenWidth(dc.attrs);
    // Worked out for wide pens too: LineTo takes the ink of a wide segment from here.
    line.pen = ThinPen(t);
}

void RasterOutput::LineTo(DcData& dc, POINT to) {
    const LineState& s = LineStateFor(dc);
    if (!s.drawable || s.penWidth == 0) {
        return;
    }
    const Target t{s.surface, s.clipPx, s.originPx, &dc.attrs};
    // The line starts at the DC's current position, which is read here but not moved.
    const DevicePoint a = t.Map(dc.attrs.position.x, dc.attrs.position.y);
    const DevicePoint b = t.Map(to.x, to.y);
    if (s.penWidth >= 2) {
        DrawWideSegment(*s.surface, s.clipPx, a, b, s.penWidth, s.pen.ink);
        return;
    }
    dc.attrs.stylePhase += DrawThinLine(*s.surface, s.clipPx, a, b, s.pen, dc.attrs.stylePhase);
}

void RasterOutput::PolyPolygon(DcData& dc, const POINT* points, const int* counts, int polygons) {
    const Target t = TargetOf(*this, dc);
    if (!t.Ready()) {
        return;
    }
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
        // The polygons' points lie back to back in one array. Counts of 3 and 4 give a total of 7,
        // and the second polygon starts at index 3.
        total += counts[i];
    }
    const MappedPoints mapped(t, points, total);
    if (HasBrush(dc.attrs)) {
        // All polygons are filled in one call, so the fill rule sees their overlaps together, and
        // before the outlines, which then lie on top.
        FillPolygons(*t.surface, t.clip, mapped.data(), counts, polygons,
                     dc.attrs.polyFillMode == WINDING ? FillRule::Winding : FillRule::Alternate,
                     BrushInk(t));
    }
    int start = 0;
    for (int i = 0; i < polygons; ++i) {
        StrokePath(t, dc.attrs, mapped.data() + start, counts[i], true);
        start += counts[i];
    }
}

void RasterOutput::Rectangle(DcData& dc, RECT box) {
    Target t;
    DevicePoint topLeft, bottomRight;
    if (!BoxTarget(*this, dc, box, &t, &topLeft, &bottomRight)) {
        return;
    }
    ShapeInks inks{PenWidth(dc.attrs), PenInk(t), HasBrush(dc.attrs), BrushInk(t)};
    // Only a one-pixel pen can show a style; wider and solid pens take the plain shape below.
    const bool styled = inks.penWidth == 1 && StyleForPen(PenStyle(dc.attrs)) != nullptr;
    if (!styled) {
        DrawRectangleShape(*t.surface, t.clip, topLeft, bottomRight, inks);
        return;
    }
    // A styled outline runs as one closed path along the edge pixels.
    if (bottomRight.x <= topLeft.x || bottomRight.y <= topLeft.y) {
        return;
    }
    if (inks.hasBrush) {
        // The brush stays inside the outline, so the gaps of a transparent styled pen show what
        // was there before. A box from (10, 10) to (20, 20) passes (11, 11) to (19, 19).
        FillBox(*t.surface, t.clip, topLeft.x + 1, topLeft.y + 1, bottomRight.x - 1,
                bottomRight.y - 1, inks.brush);
    }
    // The box excludes its right and bottom edges, so the last outline pixels are one before them.
    const long long r = bottomRight.x - 1, b = bottomRight.y - 1;
    const DevicePoint path[4] = {topLeft, {r, topLeft.y}, {r, b}, {topLeft.x, b}};
    // The pattern starts afresh at the top left corner, whatever lines were drawn before.
    dc.attrs.stylePhase = 0;
    StrokePath(t, dc.attrs, path, 4, true);
}

void RasterOutput::Ellipse(DcData& dc, RECT box) {
    Target t;
    DevicePoint topLeft, bottomRight;
    if (!BoxTarget(*this, dc, box, &t, &topLeft, &bottomRight)) {
        return;
    }
    DrawEllipseShape(*t.surface, t.clip, topLeft, bottomRight,
                     ShapeInks{PenWidth(dc.attrs), PenInk(t), HasBrush(dc.attrs), BrushInk(t)});
}

void RasterOutput::FillRect(DcData& dc, RECT rect, COLORREF color) {
    Target t;
    DevicePoint topLeft, bottomRight;
    if (!BoxTarget(*this, dc, rect, &t, &topLeft, &bottomRight)) {
        return;
    }
    // Fills with R2_COPYPEN whatever the DC's rop2 is, and uses neither its pen nor its brush.
    FillBox(*t.surface, t.clip, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
            MakeInk(R2_COPYPEN, color, t.Mono()));
}

void RasterOutput::DrawFocusRect(DcData& dc, RECT rect) {
    Target t;
    DevicePoint a, b;
    if (!BoxTarget(*this, dc, rect, &t, &a, &b)) {
        return;
    }
    if (b.x <= a.x || b.y <= a.y) {
        return;
    }
    // Inverting lets a second call with the same rectangle put the pixels back, but it also means
    // that a pixel visited twice in one call would cancel out.
    const Ink invert = MakeInk(R2_NOT, 0, t.Mono());
    const RECT& c = t.clip;
    // Each edge pixel once (corners included), every other one by x + y.
    const auto dot = [&](long long x, long long y) {
        // A box from (0, 0) to (4, 3) inverts x 0 and 2 in rows 0 and 2, and x 3 in row 1. The
        // clip test also guards the row access.
        if (((x + y) & 1) == 0 && x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
            invert.Apply(t.surface->Row(static_cast<int>(y))[x]);
        }
    };
    // Walking only as far as the clip keeps a huge rectangle cheap; the one pixel to spare does no
    // harm, since dot tests the clip itself.
    const long long x0 = std::max<long long>(a.x, c.left - 1),
                    x1 = std::min<long long>(b.x, c.right + 1);
    for (long long x = x0; x < x1; ++x) {
        dot(x, a.y);
        // In a box one pixel high the top and bottom edges are the same row, which must be
        // inverted only once.
        if (b.y - 1 != a.y) {
            dot(x, b.y - 1);
        }
    }
    // The corners were done with the horizontal edges, so the sides run from the second row to the
    // last but one.
    const long long y0 = std::max<long long>(a.y + 1, c.top - 1);
    const long long y1 = std::min<long long>(b.y - 1, c.bottom + 1);
    for (long long y = y0; y < y1; ++y) {
        dot(a.x, y);
        if (b.x - 1 != a.x) {
            dot(b.x - 1, y);
        }
    }
}

void RasterOutput::TextOut(DcData& dc, int x, int y, std::string_view utf8) {
    const Target t = TargetOf(*this, dc);
    if (!t.Ready() || !dc.attrs.font || utf8.empty()) {
        return;
    }
    const DevicePoint p = t.Map(x, y);
    // Text gets plain colours rather than inks, so the DC's rop2 is not passed on.
    const TextInks inks{dc.attrs.textColor, dc.attrs.bkMode == OPAQUE, dc.attrs.bkColor};
    DrawTextRun(*t.surface, t.clip, LoadedFontOf(*dc.attrs.font), utf8, p.x, p.y,
                static_cast<int>(dc.attrs.font->log.lfEscapement), inks);
}

COLORREF RasterOutput::GetPixel(DcData& dc, int x, int y) {
    const Target t = TargetOf(*this, dc);
    if (!t.Ready()) {
        return CLR_INVALID;
    }
    const DevicePoint p = t.Map(x, y);
    // Tested before the cast to int and the row access. A pixel that exists on the surface but is
    // clipped away also gives CLR_INVALID.
    if (p.x < t.clip.left || p.x >= t.clip.right || p.y < t.clip.top || p.y >= t.clip.bottom) {
        return CLR_INVALID;
    }
    return ColorOf(t.surface->Row(static_cast<int>(p.y))[p.x]);
}

COLORREF RasterOutput::SetPixel(DcData& dc, int x, int y, COLORREF color) {
    const Target t = TargetOf(*this, dc);
    if (!t.Ready()) {
        return CLR_INVALID;
    }
    const DevicePoint p = t.Map(x, y);
    if (p.x < t.clip.left || p.x >= t.clip.right || p.y < t.clip.top || p.y >= t.clip.bottom) {
        return CLR_INVALID;
    }
    std::uint32_t& pixel = t.surface->Row(static_cast<int>(p.y))[p.x];
    pixel = t.Mono() ? ToMonochrome(color) : PixelOf(color);
    // Returns the colour as stored, which on a one-bit surface can differ from the one asked for.
    return ColorOf(pixel);
}

BOOL RasterOutput::BitBlt(DcData& dest, int x, int y, int width, int height, DcData* source,
                          int sourceX, int sourceY, DWORD rop) {
    const Target t = TargetOf(*this, dest);
    // Only a missing surface fails; with an empty clip the call goes on and still returns TRUE.
    if (t.surface == nullptr) {
        return FALSE;
    }
    const DevicePoint d = t.Map(x, y);
    const PixelSurface* sourceSurface = nullptr;
    DevicePoint s;
    BlitColours colours;
    colours.destBk = dest.attrs.bkColor;
    colours.destText = dest.attrs.textColor;
    colours.pattern = HasBrush(dest.attrs) ? dest.attrs.brush->log.lbColor : 0;
    // A raster operation that needs no source never looks at the source DC, which may then be
    // null.
    if (RopNeedsSource(rop)) {
        if (source == nullptr || !source->output) {
            return FALSE;
        }
        const RasterTarget from = source->output->Raster(*source);
        if (from.surface == nullptr) {
            return FALSE;
        }
        sourceSurface = from.surface;
        // The source point goes through the source DC's own mapping and origin, not those of the
        // destination.
        const DevicePoint mapped = LogicalToDevice(source->attrs, sourceX, sourceY);
        s = DevicePoint{mapped.x + from.originPx.x, mapped.y + from.originPx.y};
        colours.sourceBk = source->attrs.bkColor;
    }
    BlitBlock(*t.surface, t.clip, d.x, d.y, width, height, sourceSurface, s.x, s.y, rop, colours);
    return TRUE;
}
