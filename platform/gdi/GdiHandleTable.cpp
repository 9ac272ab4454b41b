#include "platform/gdi/GdiHandleTable.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/DcData.h"
#include "platform/gdi/GdiObjectData.h"

#include <memory>
#include <vector>

namespace {

// A handle packs a 24-bit slot index and the slot's generation above it. With 32-bit
// pointers (the browser build) only 8 bits are left for the generation: a slot whose
// generation would run out is retired instead of reused, so a stale handle never names a
// newer object.
constexpr int kIndexBits = 24;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;
constexpr std::uintptr_t kLastGeneration = ~std::uintptr_t{0} >> kIndexBits;

struct GdiSlot {
    std::uintptr_t generation = 1;
    bool live = false;
    bool stock = false;
    GdiKind kind = GdiKind::Pen;
    std::shared_ptr<void> data;
    CGdiObject* wrapper = nullptr;
    std::unique_ptr<CGdiObject> permanent;
};

// Slots live in chunks of fixed size, so a slot found stays put while others are added, and
// finding one is a shift and a mask (handles are looked up on every drawing call).
constexpr int kChunkBits = 8;
constexpr std::size_t kChunkSlots = std::size_t{1} << kChunkBits;

struct GdiTable {
    std::vector<std::unique_ptr<GdiSlot[]>> chunks;
    std::size_t count = 0; // slots made so far, live or free
    std::vector<std::size_t> freeSlots;

    GdiSlot& At(std::size_t index) {
        return chunks[index >> kChunkBits][index & (kChunkSlots - 1)];
    }
    std::size_t Grow() {
        if (count == chunks.size() * kChunkSlots) {
            chunks.push_back(std::make_unique<GdiSlot[]>(kChunkSlots));
        }
        return count++;
    }

    ~GdiTable() {
        // Permanent wrappers must not delete through a table that is going away.
        for (std::size_t i = 0; i < count; ++i) {
            if (At(i).permanent) {
                At(i).permanent->m_hObject = nullptr;
            }
        }
    }
};

// Both are on the path of every drawing call: inline whatever the inliner's budget says.
[[gnu::always_inline]] inline GdiTable& Table() {
    static GdiTable table;
    return table;
}

[[gnu::always_inline]] inline GdiSlot* FindSlot(HGDIOBJ handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const std::uintptr_t index = value & kIndexMask;
    GdiTable& table = Table();
    if (index == 0 || index > table.count) {
        return nullptr;
    }
    GdiSlot& slot = table.At(index - 1);
    if (!slot.live || slot.generation != (value >> kIndexBits)) {
        return nullptr;
    }
    return &slot;
}

std::unique_ptr<CGdiObject> MakeWrapper(GdiKind kind) {
    switch (kind) {
    case GdiKind::Pen:
        return std::make_unique<CPen>();
    case GdiKind::Brush:
        return std::make_unique<CBrush>();
    case GdiKind::Font:
        return std::make_unique<CFont>();
    case GdiKind::Bitmap:
        return std::make_unique<CBitmap>();
    case GdiKind::Region:
        return std::make_unique<CRgn>();
    case GdiKind::Dc:
        break;
    }
    return nullptr;
}

} // namespace

HGDIOBJ AddGdiObject(GdiKind kind, std::shared_ptr<void> data, bool stock) {
    GdiTable& table = Table();
    std::size_t index = 0;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        if (table.count >= kIndexMask) {
            return nullptr;
        }
        index = table.Grow();
    }
    GdiSlot& slot = table.At(index);
    slot.live = true;
    slot.stock = stock;
    slot.kind = kind;
    slot.data = std::move(data);
    slot.wrapper = nullptr;
    return reinterpret_cast<HGDIOBJ>((slot.generation << kIndexBits) | (index + 1));
}

BOOL RemoveGdiObject(HGDIOBJ handle) {
    GdiSlot* slot = FindSlot(handle);
    if (slot == nullptr) {
        return FALSE;
    }
    if (slot->stock) {
        return TRUE;
    }
    // Take everything out of the slot before anything is destroyed: a DcData being freed may
    // release objects, which re-enters the table.
    std::shared_ptr<void> data = std::move(slot->data);
    std::unique_ptr<CGdiObject> permanent = std::move(slot->permanent);
    slot->live = false;
    slot->wrapper = nullptr;
    // Chunks are not contiguous: the index comes from the handle, not the address.
    if (slot->generation < kLastGeneration) {
        ++slot->generation;
        Table().freeSlots.push_back((reinterpret_cast<std::uintptr_t>(handle) & kIndexMask) - 1);
    }
    if (permanent) {
        permanent->m_hObject = nullptr;
    }
    permanent.reset();
    data.reset();
    return TRUE;
}

bool GdiKindOf(HGDIOBJ handle, GdiKind* kind) {
    const GdiSlot* slot = FindSlot(handle);
    if (slot == nullptr) {
        return false;
    }
    *kind = slot->kind;
    return true;
}

bool IsStockGdiObject(HGDIOBJ handle) {
    const GdiSlot* slot = FindSlot(handle);
    return slot != nullptr && slot->stock;
}

std::shared_ptr<void> GdiDataOf(HGDIOBJ handle, GdiKind kind) {
    const GdiSlot* slot = FindSlot(handle);
    if (slot == nullptr || slot->kind != kind) {
        return nullptr;
    }
    return slot->data;
}

DcData* FindDc(HDC dc) {
    const GdiSlot* slot = FindSlot(dc);
    if (slot == nullptr || slot->kind != GdiKind::Dc) {
        return nullptr;
    }
    return static_cast<DcData*>(slot->data.get());
}

void RegisterGdiWrapper(HGDIOBJ handle, CGdiObject* wrapper) {
    if (GdiSlot* slot = FindSlot(handle)) {
        slot->wrapper = wrapper;
    }
}

void UnregisterGdiWrapper(HGDIOBJ handle, CGdiObject* wrapper) {
    GdiSlot* slot = FindSlot(handle);
    if (slot != nullptr && slot->wrapper == wrapper) {
        slot->wrapper = nullptr;
    }
}

CGdiObject* GdiWrapperFor(HGDIOBJ handle) {
    GdiSlot* slot = FindSlot(handle);
    if (slot == nullptr) {
        return nullptr;
    }
    if (slot->wrapper != nullptr) {
        return slot->wrapper;
    }
    if (!slot->permanent) {
        slot->permanent = MakeWrapper(slot->kind);
        if (slot->permanent) {
            slot->permanent->m_hObject = handle;
        }
    }
    return slot->permanent.get();
}

HBITMAP DefaultDcBitmap() {
    static const HGDIOBJ kBitmap = AddGdiObject(
        GdiKind::Bitmap,
        std::make_shared<BitmapData>(BitmapData{std::make_shared<PixelSurface>(1, 1, 1, 0)}), true);
    return static_cast<HBITMAP>(kBitmap);
}

HFONT DefaultDcFont() {
    static const HGDIOBJ kFont = [] {
        auto data = std::make_shared<FontData>();
        data->log.lfHeight = -11;
        data->log.lfWeight = FW_NORMAL;
        data->log.lfCharSet = DEFAULT_CHARSET;
        const char face[] = "MS Shell Dlg";
        static_assert(sizeof(face) <= LF_FACESIZE);
        for (std::size_t i = 0; i < sizeof(face); ++i) {
            data->log.lfFaceName[i] = face[i];
        }
        return AddGdiObject(GdiKind::Font, std::move(data), true);
    }();
    return static_cast<HFONT>(kFont);
}
