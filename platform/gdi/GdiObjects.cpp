/*
 * Creates, inspects and deletes drawing objects on top of the handle table. A creation call checks
 * and normalises its input, wraps it in a shared data record and gets a handle from AddGdiObject;
 * a null handle means the input was refused or the table is full. Queries go back through the
 * table by handle and kind, so a stale handle or one of another kind yields null, 0 or FALSE.
 * Pixels of colour compatible bitmaps take a detour: when their last reference goes they enter a
 * small cache, from which the next bitmap of the same size is served. The cache and the table are
 * unlocked, so all calls belong on one thread.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/DcData.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiObjectData.h"
#include "platform/gdi/MetafileOutput.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Upper bounds for what the creation calls accept. The font limit applies to the height in both
// signs and to the width.
constexpr int kMaxPenWidth = 1 << 16;
constexpr int kMaxFontHeight = 16384;

// The unsigned parameter does half of the check: a negative style passed to CreatePen turns into a
// huge value here and fails.
bool ValidPenStyle(UINT style) {
    return style <= static_cast<UINT>(PS_INSIDEFRAME);
}

// GetObject's size protocol: a null buffer asks for the size needed, a buffer that is too small
// gets 0 and is left untouched, and a larger one is filled only up to sizeof(T).
template <class T> int CopyOut(const T& value, int bufferSize, void* buffer) {
    if (buffer == nullptr) {
        return static_cast<int>(sizeof(T));
    }
    if (bufferSize < static_cast<int>(sizeof(T))) {
        return 0;
    }
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

HBITMAP NewBitmap(int width, int height, bool monochrome) {
    if (!FitsBitmap(width, height)) {
        return nullptr;
    }
    // Only depths 1 and 32 are made, but both keep one 32-bit word per pixel; the depth is what
    // GetObject reports and CreateCompatibleBitmap inspects.
    auto surface = std::make_shared<PixelSurface>(width, height, monochrome ? 1 : 32, 0);
    return CreateBitmapOnSurface(std::move(surface));
}

// The pixels of colour compatible bitmaps that nothing uses any more, by size: a paint that
// draws into a bitmap of the window's size and deletes it again takes the same pixels the
// next time instead of allocating and clearing them (a compatible bitmap's content is
// undefined until drawn). A few sizes are kept, oldest given back first. One thread, as the
// whole drawing layer.
class SurfaceCache {
public:
    // Only an exact match of width and height will do. Ownership moves to the caller and the old
    // pixels are left as they were; null means the caller must allocate.
    std::unique_ptr<PixelSurface> Take(int width, int height) {
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if ((*it)->width == width && (*it)->height == height) {
                std::unique_ptr<PixelSurface> surface = std::move(*it);
                // The total is lowered by hand here, before the emptied entry is erased, because
                // keptPixels must stay the sum over what is in kept.
                keptPixels -= surface->pixels.size();
                kept.erase(it);
                return surface;
            }
        }
        return nullptr;
    }

    void Give(std::unique_ptr<PixelSurface> surface) {
        // A surface over the whole budget is freed at once. Without this test the loop below would
        // throw out all the others first and then this one too.
        if (surface->pixels.size() > kMaxKeptPixels) {
            return;
        }
        keptPixels += surface->pixels.size();
        kept.push_back(std::move(surface));
        // The new surface sits at the back and eviction starts at the front, so it survives: alone
        // it fits both limits. Four surfaces of 1920x1080 hold 8,294,400 pixels, just under the
        // 8,388,608 allowed; a fifth pushes out the oldest.
        while (kept.size() > kMaxKept || keptPixels > kMaxKeptPixels) {
            keptPixels -= kept.front()->pixels.size();
            kept.erase(kept.begin());
        }
    }

private:
    static constexpr std::size_t kMaxKept = 4;
    static constexpr std::size_t kMaxKeptPixels = std::size_t{1} << 23; // 32 MiB
    std::vector<std::unique_ptr<PixelSurface>> kept;
    std::size_t keptPixels = 0;
};

// Never destroyed: the last bitmap may go after static destructors have run.
SurfaceCache& Cache() {
    static SurfaceCache* cache = new SurfaceCache;
    return *cache;
}

HBITMAP NewCompatibleColourBitmap(int width, int height) {
    if (!FitsBitmap(width, height)) {
        return nullptr;
    }
    std::unique_ptr<PixelSurface> surface = Cache().Take(width, height);
    if (!surface) {
        surface = std::make_unique<PixelSurface>(width, height, 32, 0);
    }
    // The custom deleter runs when the last holder lets go, be it the table's record, a DC with
    // the bitmap selected or a caller of GetBitmapSurface. So pixels never reach the cache while
    // something can still draw into them.
    std::shared_ptr<PixelSurface> shared(surface.release(), [](PixelSurface* unused) {
        Cache().Give(std::unique_ptr<PixelSurface>(unused));
    });
    return CreateBitmapOnSurface(std::move(shared));
}

} // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
    LOGPEN log;
    log.lopnStyle = static_cast<UINT>(style);
    log.lopnWidth.x = width;
    log.lopnColor = color;
    return CreatePenIndirect(&log);
}

// Style and width are checked before anything is allocated. The stored copy is normalised: the y
// part of the width is cleared, which is why CreatePen can leave it unset, and the top byte of the
// colour is dropped.
HPEN CreatePenIndirect(const LOGPEN* logPen) {
    if (logPen == nullptr || !ValidPenStyle(logPen->lopnStyle) || logPen->lopnWidth.x < 0 ||
        logPen->lopnWidth.x > kMaxPenWidth) {
        return nullptr;
    }
    auto data = std::make_shared<PenData>();
    data->log = *logPen;
    data->log.lopnWidth.y = 0;
    data->log.lopnColor &= 0x00FFFFFF;
    return static_cast<HPEN>(AddGdiObject(GdiKind::Pen, std::move(data)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH log;
    log.lbStyle = BS_SOLID;
    log.lbColor = color;
    return CreateBrushIndirect(&log);
}

// Accepts solid and null brushes only. The hatch field is cleared in the stored copy, so
// CreateSolidBrush need not set it and GetObject reports 0 for it.
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
    if (logBrush == nullptr || (logBrush->lbStyle != BS_SOLID && logBrush->lbStyle != BS_NULL)) {
        return nullptr;
    }
    auto data = std::make_shared<BrushData>();
    data->log = *logBrush;
    data->log.lbColor &= 0x00FFFFFF;
    data->log.lbHatch = 0;
    return static_cast<HBRUSH>(AddGdiObject(GdiKind::Brush, std::move(data)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName) {
    LOGFONTA log;
    log.lfHeight = height;
    log.lfWidth = width;
    log.lfEscapement = escapement;
    log.lfOrientation = orientation;
    log.lfWeight = weight;
    log.lfItalic = static_cast<BYTE>(italic);
    log.lfUnderline = static_cast<BYTE>(underline);
    log.lfStrikeOut = static_cast<BYTE>(strikeOut);
    log.lfCharSet = static_cast<BYTE>(charSet);
    log.lfOutPrecision = static_cast<BYTE>(outPrecision);
    log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    log.lfQuality = static_cast<BYTE>(quality);
    log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName != nullptr) {
        // Longer names are cut, as LOGFONT holds 31 bytes and a terminator.
        std::strncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
    }
    return CreateFontIndirectA(&log);
}

// The height may be negative, down to -16384, but the width may not. The last byte of the face
// name is forced to zero, so the stored name is terminated whatever the caller passed.
HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (logFont == nullptr || logFont->lfHeight > kMaxFontHeight ||
        logFont->lfHeight < -kMaxFontHeight || logFont->lfWidth < 0 ||
        logFont->lfWidth > kMaxFontHeight) {
        return nullptr;
    }
    auto data = std::make_shared<FontData>();
    data->log = *logFont;
    data->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(AddGdiObject(GdiKind::Font, std::move(data)));
}

// Without initial bits, any format other than 1 plane by 1 bit gives a 32-bit bitmap. With bits,
// the format must be one that the loops below can read.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    const bool monochrome = planes == 1 && bitsPerPixel == 1;
    if (bits != nullptr && !monochrome && !(planes == 1 && bitsPerPixel == 32)) {
        return nullptr; // only 1- and 32-bit initial pixels are understood
    }
    HBITMAP bitmap = NewBitmap(width, height, monochrome);
    if (bitmap == nullptr || bits == nullptr) {
        return bitmap;
    }
    // The temporary shared pointer ends with this statement; the reference stays good because the
    // new table entry holds the surface.
    PixelSurface& surface = *GetBitmapSurface(bitmap);
    if (monochrome) {
        const auto* bytes = static_cast<const std::uint8_t*>(bits);
        // Monochrome source rows are padded to 16 bits: width 16 takes 2 bytes, width 17 takes 4.
        const int stride = (width + 15) / 16 * 2;
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = surface.Row(y);
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit. For x = 10 this reads byte 1 of the row
                // and shifts by 5. A set bit becomes white, a clear one black.
                const bool white = (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
                row[x] = white ? 0x00FFFFFF : 0;
            }
        }
    } else {
        const auto* words = static_cast<const std::uint32_t*>(bits);
        for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
            // 0x00RRGGBB, as device bitmaps and the surface store it
            surface.pixels[i] = words[i] & 0x00FFFFFF;
        }
    }
    return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    const DcData* data = FindDc(dc);
    if (data == nullptr) {
        return nullptr;
    }
    // A zero dimension is answered with a 1x1 monochrome bitmap instead of failing, so this must
    // come before the size check in NewBitmap.
    if (width == 0 || height == 0) {
        return NewBitmap(1, 1, true);
    }
    bool monochrome = false;
    // Monochrome is inherited only from the bitmap selected in a memory DC. A new memory DC holds
    // the 1x1 monochrome default, so asking with it before a colour bitmap is selected gives a
    // monochrome result.
    if (data->kind == DcKind::Memory && data->attrs.bitmap && data->attrs.bitmap->surface) {
        monochrome = data->attrs.bitmap->surface->bitsPerPixel == 1;
    }
    return monochrome ? NewBitmap(width, height, true) : NewCompatibleColourBitmap(width, height);
}

// Takes a share of the surface and refuses one whose pixel count differs from width times height,
// since code that walks the pixels by size relies on it. The factors are widened before
// multiplying so the product is not computed in int.
HBITMAP CreateBitmapOnSurface(std::shared_ptr<PixelSurface> surface) {
    if (!surface || !FitsBitmap(surface->width, surface->height) ||
        surface->pixels.size() !=
            static_cast<std::size_t>(surface->width) * static_cast<std::size_t>(surface->height)) {
        return nullptr;
    }
    return static_cast<HBITMAP>(AddGdiObject(
        GdiKind::Bitmap, std::make_shared<BitmapData>(BitmapData{std::move(surface)})));
}

// Corners may come in any order: (10, 20, 5, 8) is stored as left 5, top 8, right 10, bottom 20.
// Equal edges still give a valid handle, to an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto data = std::make_shared<RegionData>();
    data->rect = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                      std::max(top, bottom)};
    return static_cast<HRGN>(AddGdiObject(GdiKind::Region, std::move(data)));
}

// DC handles are refused here. Stock objects report TRUE and stay alive, because RemoveGdiObject
// ignores them. For the rest, metafiles are told first, while the handle is still live; a DC that
// has the object selected keeps its data through its own reference.
BOOL DeleteObject(HGDIOBJ object) {
    GdiKind kind;
    if (!GdiKindOf(object, &kind) || kind == GdiKind::Dc) {
        return FALSE;
    }
    if (!IsStockGdiObject(object)) {
        ForgetInMetafiles(object); // a metafile that holds it records the deletion
    }
    return RemoveGdiObject(object);
}

// The kind comes from the live slot, so the typed lookups below find their data. Regions and DCs
// have no structure to copy and give 0.
int GetObject(HGDIOBJ object, int bufferSize, void* buffer) {
    GdiKind kind;
    if (!GdiKindOf(object, &kind)) {
        return 0;
    }
    switch (kind) {
    case GdiKind::Pen:
        return CopyOut(FindGdiData<PenData>(object, kind)->log, bufferSize, buffer);
    case GdiKind::Brush:
        return CopyOut(FindGdiData<BrushData>(object, kind)->log, bufferSize, buffer);
    case GdiKind::Font:
        return CopyOut(FindGdiData<FontData>(object, kind)->log, bufferSize, buffer);
    case GdiKind::Bitmap: {
        const PixelSurface& surface = *FindGdiData<BitmapData>(object, kind)->surface;
        BITMAP info;
        info.bmWidth = surface.width;
        info.bmHeight = surface.height;
        info.bmPlanes = 1;
        info.bmBitsPixel = static_cast<WORD>(surface.bitsPerPixel);
        // Same row padding as CreateBitmap reads: a width of 17 gives 4 bytes for monochrome and
        // 68 for colour.
        info.bmWidthBytes =
            surface.bitsPerPixel == 1 ? (surface.width + 15) / 16 * 2 : surface.width * 4;
        return CopyOut(info, bufferSize, buffer);
    }
    case GdiKind::Region:
    case GdiKind::Dc:
        break;
    }
    return 0;
}

// The whole set is built on the first call and the same handles are returned from then on. Indexes
// within range that the constructor does not fill stay null.
HGDIOBJ GetStockObject(int index) {
    struct Stock {
        HGDIOBJ handles[DEFAULT_GUI_FONT + 1] = {};
        Stock() {
            const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                      RGB(64, 64, 64), RGB(0, 0, 0)};
            // The stock index doubles as the index into greys, so the order of that array must
            // follow the brush constants; the pens below likewise follow WHITE_PEN.
            for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i) {
                handles[i] = AddGdiObject(
                    GdiKind::Brush,
                    std::make_shared<BrushData>(BrushData{LOGBRUSH{BS_SOLID, greys[i], 0}}), true);
            }
            handles[NULL_BRUSH] =
                AddGdiObject(GdiKind::Brush,
                             std::make_shared<BrushData>(BrushData{LOGBRUSH{BS_NULL, 0, 0}}), true);
            const LOGPEN pens[] = {{PS_SOLID, {0, 0}, RGB(255, 255, 255)},
                                   {PS_SOLID, {0, 0}, RGB(0, 0, 0)},
                                   {PS_NULL, {0, 0}, RGB(0, 0, 0)}};
            for (int i = 0; i < 3; ++i) {
                handles[WHITE_PEN + i] =
                    AddGdiObject(GdiKind::Pen, std::make_shared<PenData>(PenData{pens[i]}), true);
            }
            // The three font indexes share one handle, the same one that DefaultDcFont gives to
            // new DCs.
            handles[ANSI_VAR_FONT] = DefaultDcFont();
            handles[SYSTEM_FONT] = DefaultDcFont();
            handles[DEFAULT_GUI_FONT] = DefaultDcFont();
        }
    };
    static const Stock kStock;
    if (index < 0 || index > DEFAULT_GUI_FONT) {
        return nullptr;
    }
    return kStock.handles[index];
}

BOOL IsGdiObject(HGDIOBJ object) {
    GdiKind kind;
    return GdiKindOf(object, &kind) ? TRUE : FALSE;
}

// The caller gets its own share of the surface, so the pixels outlive a later DeleteObject on the
// handle.
std::shared_ptr<PixelSurface> GetBitmapSurface(HBITMAP bitmap) {
    auto data = FindGdiData<BitmapData>(bitmap, GdiKind::Bitmap);
    return data ? data->surface : nullptr;
}

// On a stale handle, another kind of object or a null rect, nothing is written. An empty region
// still returns TRUE, with its empty rectangle.
BOOL GetRgnBox(HRGN region, LPRECT rect) {
    auto data = FindGdiData<RegionData>(region, GdiKind::Region);
    if (!data || rect == nullptr) {
        return FALSE;
    }
    *rect = data->rect;
    return TRUE;
}
