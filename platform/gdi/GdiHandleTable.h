// The process-wide table behind every handle (objects and DCs); internal to platform/gdi.
//
// A handle encodes a slot index and the slot's generation; freeing a slot bumps its
// generation, so an old handle never finds the slot's next object. A slot found stays put
// while others are added. The table also keeps, per handle, the wrapper (CPen, ...) that owns
// it, or a permanent wrapper made on demand for handles without one, so that
// CDC::SelectObject can return a wrapper for any previous object.
// Single user-interface thread, like the rest of the drawing layer.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <memory>

class CGdiObject;
struct DcData;

enum class GdiKind : std::uint8_t { Pen, Brush, Font, Bitmap, Region, Dc };

HGDIOBJ AddGdiObject(GdiKind kind, std::shared_ptr<void> data, bool stock = false);
// FALSE for stale handles; TRUE without effect for stock objects.
BOOL RemoveGdiObject(HGDIOBJ handle);
// The kind of a live handle; false when stale.
bool GdiKindOf(HGDIOBJ handle, GdiKind* kind);
bool IsStockGdiObject(HGDIOBJ handle);
std::shared_ptr<void> GdiDataOf(HGDIOBJ handle, GdiKind kind);

template <class T> std::shared_ptr<T> FindGdiData(HGDIOBJ handle, GdiKind kind) {
    return std::static_pointer_cast<T>(GdiDataOf(handle, kind));
}
// Raw access for the DC calls, valid until the DC is deleted.
DcData* FindDc(HDC dc);

// Wrapper bookkeeping for CGdiObject.
void RegisterGdiWrapper(HGDIOBJ handle, CGdiObject* wrapper);
void UnregisterGdiWrapper(HGDIOBJ handle, CGdiObject* wrapper);
// The owning wrapper, or a permanent one made now; null for stale handles and DCs.
CGdiObject* GdiWrapperFor(HGDIOBJ handle);

// The 1x1 monochrome bitmap that every new memory DC holds.
HBITMAP DefaultDcBitmap();
// The font of a new DC: "MS Shell Dlg", height -11 (8 points at 96 dpi).
HFONT DefaultDcFont();
