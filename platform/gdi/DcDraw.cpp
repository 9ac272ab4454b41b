// Drawing calls on device contexts: position, lines, shapes, fills, pixels, blocks, icons.
#include "platform/gdi/DcApi.h"

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/DcMapping.h"
#include "platform/gdi/DeviceOutput.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/raster/RasterOp.h"
#include "platform/gdi/raster/RasterTypes.h"

#include <algorithm>
#include <vector>

namespace {

// More points than any window or page needs are refused rather than allocated.
constexpr long long kMaxPoints = 1 << 24;

// Flattens the points into the count followed by x, y pairs: (1,2) and (3,4) become 2, 1, 2, 3, 4.
// The extra place reserved is for that leading count.
std::vector<long long> PointArgs(const POINT* points, int count) {
    std::vector<long long> args;
    args.reserve(static_cast<std::size_t>(count) * 2 + 1);
    args.push_back(count);
    for (int i = 0; i < count; ++i) {
        args.push_back(points[i].x);
        args.push_back(points[i].y);
    }
    return args;
}

// Shared by all DCs. While it is null, DrawIcon returns FALSE for any handle.
IconResolver iconResolver = nullptr;

} // namespace

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
    DcData* dc = DcForCall(handle, "MoveTo", {x, y});
    if (dc == nullptr) {
        return FALSE;
    }
    // Copied out before the position is overwritten, so the caller receives the old point. With a
    // stale handle the function has already returned and *previous is untouched.
    if (previous != nullptr) {
        *previous = dc->attrs.position;
    }
    dc->attrs.position = POINT{x, y};
    // LineTo continues the pen's pattern from stylePhase, so a move has to reset it for the next
    // line to begin the pattern afresh.
    dc->attrs.stylePhase = 0;
    return TRUE;
}

// Uses FindDc rather than DcForCall, so asking for the position is neither logged nor offered to
// an output that records calls.
BOOL GetCurrentPositionEx(HDC handle, POINT* position) {
    const DcData* dc = FindDc(handle);
    if (dc == nullptr || position == nullptr) {
        return FALSE;
    }
    *position = dc->attrs.position;
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    DcData* dc = DcForCall(handle, "LineTo", {x, y});
    if (dc == nullptr) {
        return FALSE;
    }
    dc->output->LineTo(*dc, POINT{x, y}); // the pattern runs on from the previous LineTo
    // Moved only after drawing: the default DeviceOutput::LineTo takes its starting point from
    // attrs.position, so moving it earlier would collapse the line to a single point.
    dc->attrs.position = POINT{x, y};
    return TRUE;
}

// Bad arguments are refused before the DC is looked up, so they are not logged and PointArgs never
// meets a null array or a negative count. The current position is neither used nor changed here.
BOOL Polyline(HDC handle, const POINT* points, int count) {
    if (points == nullptr || count < 2 || count > kMaxPoints) {
        return FALSE;
    }
    // The lambda is run, if at all, before DcForCallBuilt returns, so capturing the parameters by
    // reference is enough. Without a log or a recording output the points are not copied.
    DcData* dc = DcForCallBuilt(handle, "Polyline", [&] { return PointArgs(points, count); });
    if (dc == nullptr) {
        return FALSE;
    }
    dc->attrs.stylePhase = 0;
    dc->output->Polyline(*dc, points, count);
    return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
    if (points == nullptr || count < 2 || count > kMaxPoints) {
        return FALSE;
    }
    DcData* dc = DcForCallBuilt(handle, "Polygon", [&] { return PointArgs(points, count); });
    if (dc == nullptr) {
        return FALSE;
    }
    dc->attrs.stylePhase = 0;
    // One polygon is passed as a PolyPolygon whose counts array is the single local count, so an
    // output has no separate polygon call to implement.
    dc->output->PolyPolygon(*dc, points, &count, 1);
    return TRUE;
}

BOOL PolyPolygon(HDC handle, const POINT* points, const int* counts, int polygons) {
    if (points == nullptr || counts == nullptr || polygons < 1 || polygons > kMaxPoints) {
        return FALSE;
    }
    // The limit is tested after each addition, so the sum stays far inside long long and the later
    // cast to int loses nothing. One count below 2 refuses the whole call before anything is
    // logged or drawn.
    long long total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2) {
            return FALSE;
        }
        total += counts[i];
        if (total > kMaxPoints) {
            return FALSE;
        }
    }
    // The list holds the number of polygons, then their counts, then all coordinates. Counts 3 and
    // 4 give 2, 3, 4 and 14 coordinates. PointArgs puts its own total (7 here) first, which
    // begin() + 1 skips because the counts already say it.
    DcData* dc = DcForCallBuilt(handle, "PolyPolygon", [&] {
        std::vector<long long> args{polygons};
        args.insert(args.end(), counts, counts + polygons);
        const std::vector<long long> pointArgs = PointArgs(points, static_cast<int>(total));
        args.insert(args.end(), pointArgs.begin() + 1, pointArgs.end());
        return args;
    });
    if (dc == nullptr) {
        return FALSE;
    }
    dc->attrs.stylePhase = 0;
    dc->output->PolyPolygon(*dc, points, counts, polygons);
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DcData* dc = DcForCall(handle, "Rectangle", {left, top, right, bottom});
    if (dc == nullptr) {
        return FALSE;
    }
    dc->output->Rectangle(*dc, RECT{left, top, right, bottom});
    return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    DcData* dc = DcForCall(handle, "Ellipse", {left, top, right, bottom});
    if (dc == nullptr) {
        return FALSE;
    }
    dc->output->Ellipse(*dc, RECT{left, top, right, bottom});
    return TRUE;
}

// The brush is resolved before the DC, so a null rectangle or a stale brush fails without a log
// entry.
int FillRect(HDC handle, LPCRECT rect, HBRUSH brush) {
    auto data = FindGdiData<BrushData>(brush, GdiKind::Brush);
    if (rect == nullptr || !data) {
        return FALSE;
    }
    DcData* dc =
        DcForCall(handle, "FillRect", {rect->left, rect->top, rect->right, rect->bottom}, brush);
    if (dc == nullptr) {
        return FALSE;
    }
    // A null brush paints nothing but is still a success, and the call has already been logged.
    if (data->log.lbStyle != BS_NULL) {
        dc->output->FillRect(*dc, *rect, data->log.lbColor);
    }
    return TRUE;
}

BOOL FillSolidRect(HDC handle, LPCRECT rect, COLORREF color) {
    if (rect == nullptr) {
        return FALSE;
    }
    DcData* dc = DcForCall(handle, "FillSolidRect",
                           {rect->left, rect->top, rect->right, rect->bottom, color});
    if (dc == nullptr) {
        return FALSE;
    }
    // Only the three colour bytes reach the output: 0x02112233 is drawn as 0x00112233. The log
    // entry above keeps the value as the caller gave it.
    dc->output->FillRect(*dc, *rect, color & 0x00FFFFFF);
    return TRUE;
}

BOOL DrawFocusRect(HDC handle, LPCRECT rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    DcData* dc =
        DcForCall(handle, "DrawFocusRect", {rect->left, rect->top, rect->right, rect->bottom});
    if (dc == nullptr) {
        return FALSE;
    }
    dc->output->DrawFocusRect(*dc, *rect);
    return TRUE;
}

// Reads without logging. CLR_INVALID stands for a stale handle, since every value with a zero top
// byte is a possible colour.
COLORREF GetPixel(HDC handle, int x, int y) {
    DcData* dc = FindDc(handle);
    return dc != nullptr ? dc->output->GetPixel(*dc, x, y) : CLR_INVALID;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    DcData* dc = DcForCall(handle, "SetPixel", {x, y, color});
    return dc != nullptr ? dc->output->SetPixel(*dc, x, y, color) : CLR_INVALID;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    // A null source is allowed and reaches the output as a null DC, but a source handle that is
    // given and stale fails the call before the destination logs it.
    DcData* from = nullptr;
    if (source != nullptr) {
        from = FindDc(source);
        if (from == nullptr) {
            return FALSE;
        }
    }
    DcData* dc = DcForCall(dest, "BitBlt", {x, y, width, height, sourceX, sourceY, rop}, source);
    // Negative sizes are refused only after the call has been logged; zero sizes go on to the
    // output.
    if (dc == nullptr || width < 0 || height < 0) {
        return FALSE;
    }
    return dc->output->BitBlt(*dc, x, y, width, height, from, sourceX, sourceY, rop);
}

// Finds the source block on the source's surface, cuts it to that surface, shrinks the destination
// by the same share and leaves the stretching and colour key to the destination's output.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, COLORREF key) {
    DcData* from = FindDc(source);
    if (from == nullptr || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        return FALSE;
    }
    DcData* dc =
        DcForCall(dest, "TransparentBlt", {x, y, width, height, sourceX, sourceY, key}, source);
    if (dc == nullptr) {
        return FALSE;
    }
    // Copying out needs real pixels. An output that keeps the default Raster has none, so it
    // cannot be a source and the call fails.
    const RasterTarget pixels = from->output->Raster(*from);
    if (pixels.surface == nullptr) {
        return FALSE;
    }
    const DevicePoint at = LogicalToDevice(from->attrs, sourceX, sourceY);
    // These stay uncut and may be negative or past the surface. The shares below are measured from
    // them, so they must not be replaced by the clamped values.
    const long long left = at.x + pixels.originPx.x, top = at.y + pixels.originPx.y;
    const RECT block{
        static_cast<LONG>(std::clamp<long long>(left, 0, pixels.surface->width)),
        static_cast<LONG>(std::clamp<long long>(top, 0, pixels.surface->height)),
        static_cast<LONG>(std::clamp<long long>(left + sourceWidth, 0, pixels.surface->width)),
        static_cast<LONG>(std::clamp<long long>(top + sourceHeight, 0, pixels.surface->height))};
    // The block lies wholly off the source surface: there is nothing to copy, which counts as
    // success.
    if (block.right <= block.left || block.bottom <= block.top) {
        return TRUE;
    }
    // A block cut at the source's edges covers that share of the destination less.
    const auto scaled = [](long long part, long long whole, long long target) {
        return static_cast<int>(part * target / whole);
    };
    // With x 100, width 20, sourceWidth 10 and left -5, the block starts at pixel 0, 5 of 10
    // columns in, so destLeft is 100 + 5 * 20 / 10 = 110.
    const int destLeft = x + scaled(block.left - left, sourceWidth, width);
    const int destTop = y + scaled(block.top - top, sourceHeight, height);
    // The far edge is scaled from the same origin and the near edge subtracted. In the example it
    // is 100 + 10 * 20 / 10 = 120, so the width is 10. An uncut block gets exactly the width and
    // height asked for.
    const SIZE size{x + scaled(block.right - left, sourceWidth, width) - destLeft,
                    y + scaled(block.bottom - top, sourceHeight, height) - destTop};
    return dc->output->TransparentBlt(*dc, destLeft, destTop, size, *pixels.surface, block, key);
}

// Maps only the corner (x, y); the image itself is copied one pixel to one device pixel, whatever
// the DC's scaling.
BOOL DrawIconImage(HDC handle, int x, int y, const IconImage& icon) {
    DcData* dc = DcForCall(handle, "DrawIcon", {x, y});
    if (dc == nullptr || !icon.colour) {
        return FALSE;
    }
    const RasterTarget target = dc->output->Raster(*dc);
    if (target.surface == nullptr) {
        return TRUE; // nothing to draw on; not an error
    }
    const PixelSurface& colour = *icon.colour;
    // The mask is read with the colour image's row and column, so one of another size is ignored
    // and the icon is drawn as a full rectangle.
    const bool masked =
        icon.mask && icon.mask->width == colour.width && icon.mask->height == colour.height;
    const DevicePoint at = LogicalToDevice(dc->attrs, x, y);
    const long long left = at.x + target.originPx.x, top = at.y + target.originPx.y;
    const RECT& clip = target.clipPx;
    const bool mono = target.surface->bitsPerPixel == 1;
    for (int row = 0; row < colour.height; ++row) {
        const long long ty = top + row;
        if (ty < clip.top || ty >= clip.bottom) {
            continue;
        }
        const std::uint32_t* in = colour.Row(row);
        const std::uint32_t* mask = masked ? icon.mask->Row(row) : nullptr;
        // The narrowing cast comes after the clip test, so ty is already a row of the surface.
        std::uint32_t* out = target.surface->Row(static_cast<int>(ty));
        // Limits the columns to those that land inside the clip. With left -3 and a clip from 0 to
        // 10, a 32-pixel icon runs from column 3 up to 13 and fills pixels 0 to 9. If icon and
        // clip do not meet, to is not above from and the loop does not run.
        const long long from = std::max<long long>(clip.left - left, 0);
        const long long to = std::min<long long>(clip.right - left, colour.width);
        for (long long col = from; col < to; ++col) {
            if (mask != nullptr && mask[col] != 0) {
                continue; // white mask: the target shows through
            }
            const std::uint32_t c = in[col] & 0x00FFFFFF;
            out[left + col] = mono ? ToMonochrome(ColorOf(c)) : c;
        }
    }
    return TRUE;
}

// Replaces the resolver set before; null switches DrawIcon off again.
void SetIconResolver(IconResolver resolver) {
    iconResolver = resolver;
}

// A missing resolver, a null icon or an icon the resolver does not know gives FALSE before the DC
// is touched, so nothing is logged. The image is only borrowed for the call and is not freed here.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const IconImage* image =
        iconResolver != nullptr && icon != nullptr ? iconResolver(icon) : nullptr;
    return image != nullptr ? DrawIconImage(dc, x, y, *image) : FALSE;
}
