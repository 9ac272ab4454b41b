// Creating, deleting, selecting into, saving and restoring device contexts.
#include "platform/gdi/DcApi.h"

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/RasterOutput.h"

#include <type_traits>

DcData::DcData() = default;
DcData::~DcData() = default;

// Does the lookup again because it can be called without the inline DcForCall in front of it. The
// call record, with its copied text and object description, is built only when a log or a
// recording output will take it.
DcData* DcForCallArgs(HDC handle, const char* op, std::vector<long long> args, HGDIOBJ object,
                      std::string_view text) {
    DcData* dc = FindDc(handle);
    if (dc == nullptr) {
        return nullptr;
    }
    const bool recording = dc->output && dc->output->WantsCalls();
    if (dc->log != nullptr || recording) {
        DcCall call{op, std::move(args), object, std::string(text),
                    object != nullptr ? DescribeGdiObject(object) : std::string()};
        // The output reads the call before the log takes it by move. In the reverse order OnCall
        // would see a record whose strings and arguments had been moved out.
        if (recording) {
            dc->output->OnCall(*dc, call);
        }
        if (dc->log != nullptr) {
            dc->log->push_back(std::move(call));
        }
    }
    return dc;
}

// Selects the stock pen and brush and the default font, each as a handle together with the data
// behind it, since drawing reads the data while GetCurrentObject answers with the handle. Only a
// memory DC also starts with a bitmap. Each DC begins with a RasterOutput.
HDC NewDc(DcKind kind, DcData** data) {
    auto dc = std::make_shared<DcData>();
    dc->kind = kind;
    dc->output = std::make_unique<RasterOutput>();
    DcAttributes& a = dc->attrs;
    a.penHandle = GetStockObject(BLACK_PEN);
    a.pen = FindGdiData<PenData>(a.penHandle, GdiKind::Pen);
    a.brushHandle = GetStockObject(WHITE_BRUSH);
    a.brush = FindGdiData<BrushData>(a.brushHandle, GdiKind::Brush);
    a.fontHandle = DefaultDcFont();
    a.font = FindGdiData<FontData>(a.fontHandle, GdiKind::Font);
    if (kind == DcKind::Memory) {
        a.bitmapHandle = DefaultDcBitmap();
        a.bitmap = FindGdiData<BitmapData>(a.bitmapHandle, GdiKind::Bitmap);
    }
    // The plain pointer is taken before the shared pointer is moved into the table. When the table
    // gives no handle it must not be used, so the caller gets null for both.
    DcData* raw = dc.get();
    HDC handle = static_cast<HDC>(AddGdiObject(GdiKind::Dc, std::move(dc)));
    *data = handle != nullptr ? raw : nullptr;
    return handle;
}

HDC CreateCompatibleDC(HDC reference) {
    const DcData* ref = nullptr;
    // A null reference is allowed and leaves the new DC without caps of its own, while a stale one
    // fails before anything is created.
    if (reference != nullptr) {
        ref = FindDc(reference);
        if (ref == nullptr) {
            return nullptr;
        }
    }
    DcData* dc = nullptr;
    HDC handle = NewDc(DcKind::Memory, &dc);
    if (handle == nullptr) {
        return nullptr;
    }
    if (ref != nullptr) {
        dc->caps = ref->caps; // a memory DC answers for its reference device
        // Goes into the log of the reference DC, with the new DC as the object of the call.
        DcForCall(reference, "CreateCompatibleDC", {}, handle);
    }
    return handle;
}

// The DC shares ownership of the surface. Origin and clip are in pixels of that surface, not in
// logical units.
HDC CreateSurfaceDC(std::shared_ptr<PixelSurface> surface, POINT originPx, RECT clipPx) {
    if (!surface) {
        return nullptr;
    }
    DcData* dc = nullptr;
    HDC handle = NewDc(DcKind::Surface, &dc);
    if (handle != nullptr) {
        dc->StateChanged();
        dc->fixedSurface = std::move(surface);
        dc->originPx = originPx;
        dc->baseClipPx = clipPx;
    }
    return handle;
}

// The call is noted before the removal because log and output are reached through the DC itself.
// The same lookup turns a stale handle into FALSE.
BOOL DeleteDC(HDC dc) {
    if (DcForCall(dc, "DeleteDC") == nullptr) {
        return FALSE;
    }
    return RemoveGdiObject(dc);
}

namespace {

// Puts object (and its shared data) into a DC's slot; returns the handle it replaces.
template <class Data>
HGDIOBJ Replace(DcData& dc, HGDIOBJ& handle, std::shared_ptr<Data>& data, HGDIOBJ object,
                GdiKind kind) {
    // Handle and data change together, so that what GetCurrentObject reports is also what gets
    // drawn with. The slot may hold const data while the table is searched by the plain type,
    // hence the remove_const.
    dc.StateChanged();
    HGDIOBJ previous = handle;
    handle = object;
    data = FindGdiData<std::remove_const_t<Data>>(object, kind);
    return previous;
}

} // namespace

// Finds the slot from the object's own kind and returns the handle that was there, which callers
// keep to select back later. A region has no slot: it becomes the clip, and the result is
// SelectClipRgn's int cast to a handle, not an earlier object.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    GdiKind kind;
    if (FindDc(handle) == nullptr || !GdiKindOf(object, &kind)) {
        return nullptr;
    }
    if (kind == GdiKind::Region) {
        const int result = SelectClipRgn(handle, static_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(result));
    }
    if (kind == GdiKind::Bitmap && FindDc(handle)->kind != DcKind::Memory) {
        return nullptr; // only memory DCs draw on bitmaps
    }
    // Cannot be null here, since the handle was looked up above. Stale handles and bitmaps meant
    // for other kinds of DC have already left, so they don't appear in the log.
    DcData* dc = DcForCall(handle, "SelectObject", {}, object);
    DcAttributes& a = dc->attrs;
    switch (kind) {
    case GdiKind::Pen:
        return Replace(*dc, a.penHandle, a.pen, object, kind);
    case GdiKind::Brush:
        return Replace(*dc, a.brushHandle, a.brush, object, kind);
    case GdiKind::Font:
        return Replace(*dc, a.fontHandle, a.font, object, kind);
    case GdiKind::Bitmap:
        return Replace(*dc, a.bitmapHandle, a.bitmap, object, kind);
    case GdiKind::Region:
    case GdiKind::Dc:
        break;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT kind) {
    const DcData* dc = FindDc(handle);
    if (dc == nullptr) {
        return nullptr;
    }
    switch (kind) {
    case OBJ_PEN:
        return dc->attrs.penHandle;
    case OBJ_BRUSH:
        return dc->attrs.brushHandle;
    case OBJ_FONT:
        return dc->attrs.fontHandle;
    case OBJ_BITMAP:
        return dc->attrs.bitmapHandle;
    default:
        return nullptr;
    }
}

HGDIOBJ SelectStockObject(HDC dc, int index) {
    HGDIOBJ stock = GetStockObject(index);
    return stock != nullptr ? SelectObject(dc, stock) : nullptr;
}

// Copies the attributes only; surface, origin, caps and output are not part of a save. The
// returned depth is also the positive number by which RestoreDC finds this save: the first one
// gives 1.
int SaveDC(HDC handle) {
    DcData* dc = DcForCall(handle, "SaveDC");
    if (dc == nullptr) {
        return 0;
    }
    dc->saved.push_back(dc->attrs);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int saved) {
    DcData* dc = DcForCall(handle, "RestoreDC", {saved});
    if (dc == nullptr) {
        return FALSE;
    }
    const long long depth = static_cast<long long>(dc->saved.size());
    // -1 is the last save, -2 the one before; n > 0 the n-th save.
    const long long index = saved < 0 ? depth + saved : static_cast<long long>(saved) - 1;
    // With three saves, -1 gives index 2, -3 gives 0 and 2 gives 1, while -4 and 4 fall outside
    // and fail with the state untouched. The sums are in long long so that extreme arguments
    // cannot overflow.
    if (saved == 0 || index < 0 || index >= depth) {
        return FALSE;
    }
    dc->StateChanged();
    dc->attrs = std::move(dc->saved[static_cast<std::size_t>(index)]);
    // Drops the restored save and those made after it. Restoring number 2 of three leaves one, so
    // the next SaveDC returns 2 again.
    dc->saved.resize(static_cast<std::size_t>(index));
    return TRUE;
}
