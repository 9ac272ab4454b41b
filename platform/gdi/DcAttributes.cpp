// Colours, modes, mapping, clip and device queries of device contexts.
#include "platform/gdi/DcApi.h"

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/DcMapping.h"
#include "platform/gdi/DeviceOutput.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/raster/RasterTypes.h"

#include <algorithm>

namespace {

// Sets a field of the DC's state and returns the previous value.
template <class T> T Change(DcData& dc, T& field, T value) {
    // The version moves on even when the new value equals the old one, so an output derives its
    // cached clip and ink afresh at the next primitive.
    dc.StateChanged();
    const T previous = field;
    field = value;
    return previous;
}

// The drawable area in device pixels of the DC (before a surface DC's origin).
RECT DeviceBounds(const DcData& dc) {
    // A memory DC is as large as its selected bitmap, whatever the size of the device it was made
    // for.
    if (dc.kind == DcKind::Memory && dc.attrs.bitmap && dc.attrs.bitmap->surface) {
        return RECT{0, 0, dc.attrs.bitmap->surface->width, dc.attrs.bitmap->surface->height};
    }
    if (dc.kind == DcKind::Surface) {
        // baseClipPx is in surface pixels while the DC's clip is not, so the origin is taken off:
        // a left edge at 50 with the origin at 40 becomes 10.
        const RECT& c = dc.baseClipPx;
        return RECT{c.left - dc.originPx.x, c.top - dc.originPx.y, c.right - dc.originPx.x,
                    c.bottom - dc.originPx.y};
    }
    const DeviceCaps caps = dc.output->Caps(dc);
    return RECT{0, 0, caps.horzRes, caps.vertRes};
}

int ClipKind(const DcData& dc) {
    // A DC without a clip counts as SIMPLEREGION, since the whole surface is then a single
    // rectangle.
    return dc.attrs.clip && IsEmpty(*dc.attrs.clip) ? NULLREGION : SIMPLEREGION;
}

} // namespace

COLORREF SetTextColor(HDC handle, COLORREF color) {
    DcData* dc = DcForCall(handle, "SetTextColor", {color});
    // Dropping the top byte keeps every stored colour different from CLR_INVALID, so a previous
    // colour returned later cannot be taken for a failure.
    return dc != nullptr ? Change(*dc, dc->attrs.textColor, color & 0x00FFFFFF) : CLR_INVALID;
}

COLORREF GetTextColor(HDC handle) {
    const DcData* dc = FindDc(handle);
    return dc != nullptr ? dc->attrs.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    DcData* dc = DcForCall(handle, "SetBkColor", {color});
    return dc != nullptr ? Change(*dc, dc->attrs.bkColor, color & 0x00FFFFFF) : CLR_INVALID;
}

COLORREF GetBkColor(HDC handle) {
    const DcData* dc = FindDc(handle);
    return dc != nullptr ? dc->attrs.bkColor : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
    // Unknown modes are refused before the DC is looked up and leave its state untouched. 0 can
    // stand for failure because neither valid mode is 0.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        return 0;
    }
    DcData* dc = DcForCall(handle, "SetBkMode", {mode});
    return dc != nullptr ? Change(*dc, dc->attrs.bkMode, mode) : 0;
}

int GetBkMode(HDC handle) {
    const DcData* dc = FindDc(handle);
    return dc != nullptr ? dc->attrs.bkMode : 0;
}

int SetROP2(HDC handle, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        return 0;
    }
    DcData* dc = DcForCall(handle, "SetROP2", {rop2});
    return dc != nullptr ? Change(*dc, dc->attrs.rop2, rop2) : 0;
}

int GetROP2(HDC handle) {
    const DcData* dc = FindDc(handle);
    return dc != nullptr ? dc->attrs.rop2 : 0;
}

int SetPolyFillMode(HDC handle, int mode) {
    if (mode != ALTERNATE && mode != WINDING) {
        return 0;
    }
    DcData* dc = DcForCall(handle, "SetPolyFillMode", {mode});
    return dc != nullptr ? Change(*dc, dc->attrs.polyFillMode, mode) : 0;
}

int GetPolyFillMode(HDC handle) {
    const DcData* dc = FindDc(handle);
    return dc != nullptr ? dc->attrs.polyFillMode : 0;
}

int SetMapMode(HDC handle, int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        return 0;
    }
    DcData* dc = DcForCall(handle, "SetMapMode", {mode});
    if (dc == nullptr) {
        return 0;
    }
    // The mode has to be stored first: ApplyMapModeExtents is given only the attributes and the
    // device figures, so it finds the new mode there. The figures matter because the metric modes
    // depend on the device's resolution.
    const int previous = Change(*dc, dc->attrs.mapMode, mode);
    ApplyMapModeExtents(dc->attrs, dc->output->Caps(*dc));
    return previous;
}

int GetMapMode(HDC handle) {
    const DcData* dc = FindDc(handle);
    return dc != nullptr ? dc->attrs.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC handle, int x, int y, POINT* previous) {
    DcData* dc = DcForCall(handle, "SetWindowOrg", {x, y});
    if (dc == nullptr) {
        return FALSE;
    }
    const POINT old = Change(*dc, dc->attrs.windowOrg, POINT{x, y});
    if (previous != nullptr) {
        *previous = old;
    }
    return TRUE;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT* previous) {
    DcData* dc = DcForCall(handle, "SetViewportOrg", {x, y});
    if (dc == nullptr) {
        return FALSE;
    }
    const POINT old = Change(*dc, dc->attrs.viewportOrg, POINT{x, y});
    if (previous != nullptr) {
        *previous = old;
    }
    return TRUE;
}

namespace {

// Extents count only in the two free modes, and never zero.
BOOL SetExtent(HDC handle, const char* op, int x, int y, SIZE* previous, bool window) {
    DcData* dc = DcForCall(handle, op, {x, y});
    // A zero extent is refused in every mode, because the mapping between logical and device units
    // divides by the extents.
    if (dc == nullptr || x == 0 || y == 0) {
        return FALSE;
    }
    SIZE& field = window ? dc->attrs.windowExt : dc->attrs.viewportExt;
    // The old extent is reported even in the fixed modes, where the call succeeds but the new
    // values are ignored and the version stays as it is.
    if (previous != nullptr) {
        *previous = field;
    }
    if (dc->attrs.mapMode == MM_ISOTROPIC || dc->attrs.mapMode == MM_ANISOTROPIC) {
        dc->StateChanged();
        field = SIZE{x, y};
    }
    return TRUE;
}

} // namespace

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
    return SetExtent(dc, "SetWindowExt", x, y, previous, true);
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
    return SetExtent(dc, "SetViewportExt", x, y, previous, false);
}

// Converts the points in place; a count of 0 succeeds and changes nothing. Only the attributes
// take part, so on a surface DC the result does not include originPx. In MM_TEXT with window
// origin 10 and viewport origin 5, logical 30 becomes 25.
BOOL LPtoDP(HDC handle, POINT* points, int count) {
    const DcData* dc = FindDc(handle);
    if (dc == nullptr || points == nullptr || count < 0) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        const DevicePoint p = LogicalToDevice(dc->attrs, points[i].x, points[i].y);
        // The mapping works in 64 bits; a result too large for LONG sticks at the limit instead of
        // wrapping round to the other side.
        points[i].x = static_cast<LONG>(std::clamp(p.x, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
        points[i].y = static_cast<LONG>(std::clamp(p.y, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
    }
    return TRUE;
}

int SelectClipRgn(HDC handle, HRGN region) {
    auto data = FindGdiData<RegionData>(region, GdiKind::Region);
    // A handle that yields no region data is stale or of another kind. It must fail here, or it
    // would look like the null handle below and remove the clip.
    if (region != nullptr && !data) {
        return ERROR_REGION;
    }
    DcData* dc = DcForCall(handle, "SelectClipRgn", {}, region);
    if (dc == nullptr) {
        return ERROR_REGION;
    }
    dc->StateChanged();
    if (data) {
        // The rectangle is taken over without mapping, because regions are already in device
        // pixels. It may reach beyond the surface; GetClipBox cuts it when asked.
        dc->attrs.clip = data->rect;
    } else {
        dc->attrs.clip.reset();
    }
    return ClipKind(*dc);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    DcData* dc = DcForCall(handle, "IntersectClipRect", {left, top, right, bottom});
    if (dc == nullptr) {
        return ERROR_REGION;
    }
    const DevicePoint a = LogicalToDevice(dc->attrs, left, top);
    const DevicePoint b = LogicalToDevice(dc->attrs, right, bottom);
    const auto cut = [](long long v) {
        return static_cast<LONG>(std::clamp(v, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
    };
    // The corners are sorted after the mapping, since a map mode with y pointing up, or extents of
    // opposite sign, swaps top and bottom or left and right.
    RECT rect{cut(std::min(a.x, b.x)), cut(std::min(a.y, b.y)), cut(std::max(a.x, b.x)),
              cut(std::max(a.y, b.y))};
    if (IsEmpty(rect)) {
        rect = RECT{};
    }
    dc->StateChanged();
    // Without a clip the cut starts from the whole drawable area, so the stored clip cannot reach
    // past it: on a bitmap 100 wide, a box from 90 to 120 becomes 90 to 100.
    dc->attrs.clip = Intersect(dc->attrs.clip ? *dc->attrs.clip : DeviceBounds(*dc), rect);
    return ClipKind(*dc);
}

int GetClipBox(HDC handle, LPRECT rect) {
    const DcData* dc = FindDc(handle);
    if (dc == nullptr || rect == nullptr) {
        return ERROR_REGION;
    }
    RECT box = DeviceBounds(*dc);
    if (dc->attrs.clip) {
        box = Intersect(box, *dc->attrs.clip);
    }
    // The box is intersected in device pixels and only then converted. The corners are sorted
    // again below because the conversion back can also flip an axis.
    const POINT a = DeviceToLogical(dc->attrs, box.left, box.top);
    const POINT b = DeviceToLogical(dc->attrs, box.right, box.bottom);
    *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // Emptiness is judged on the device box, as a narrow but real box may have equal edges once it
    // is in logical units.
    return IsEmpty(box) ? NULLREGION : SIMPLEREGION;
}

int GetDeviceCaps(HDC handle, int index) {
    const DcData* dc = FindDc(handle);
    if (dc == nullptr) {
        return 0;
    }
    // The figures come from the output at each call and are not kept here. An index outside the
    // list gives 0, the same answer as a stale handle.
    const DeviceCaps caps = dc->output->Caps(*dc);
    switch (index) {
    case HORZRES:
        return caps.horzRes;
    case VERTRES:
        return caps.vertRes;
    case HORZSIZE:
        return caps.horzSize;
    case VERTSIZE:
        return caps.vertSize;
    case BITSPIXEL:
        return caps.bitsPixel;
    case PLANES:
        return caps.planes;
    case LOGPIXELSX:
        return caps.logPixelsX;
    case LOGPIXELSY:
        return caps.logPixelsY;
    case TECHNOLOGY:
        return caps.technology;
    default:
        return 0;
    }
}
