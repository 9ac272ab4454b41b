// The state of one device context, as its outputs see it.
//
// DcAttributes is what SaveDC saves: the selected objects (each a handle, for answering
// SelectObject, and the shared data, which outlives a deletion of the handle), colours,
// modes, position, mapping and clip. DcData adds what belongs to the DC itself: its output,
// the saved states, the surface of a surface DC, its device capabilities and its call log.
// The clip is in device pixels of the DC (before a surface DC's origin is added).
// Every call that changes attrs (or what a primitive derives from them) calls StateChanged,
// so that an output may keep what it derives (the clip in surface pixels, the pen's ink) until
// the version moves on. Position and style phase are read afresh by every primitive and do not
// count as a change.
#pragma once

#include "platform/gdi/DcCallLog.h"
#include "platform/gdi/GdiObjectData.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DeviceOutput;

struct DcAttributes {
    HGDIOBJ penHandle = nullptr;
    std::shared_ptr<const PenData> pen;
    HGDIOBJ brushHandle = nullptr;
    std::shared_ptr<const BrushData> brush;
    HGDIOBJ fontHandle = nullptr;
    std::shared_ptr<FontData> font;
    HGDIOBJ bitmapHandle = nullptr; // memory DCs only
    std::shared_ptr<const BitmapData> bitmap;

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    POINT position;           // logical
    long long stylePhase = 0; // pixels of the styled-pen pattern used since the last MoveTo

    int mapMode = MM_TEXT;
    POINT windowOrg;
    SIZE windowExt{1, 1};
    POINT viewportOrg;
    SIZE viewportExt{1, 1};

    std::optional<RECT> clip; // none: the whole surface
};

// What a DC's GetDeviceCaps answers.
struct DeviceCaps {
    int horzRes = 0; // pixels
    int vertRes = 0;
    int horzSize = 0; // millimetres
    int vertSize = 0;
    int bitsPixel = 32;
    int planes = 1;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int technology = DT_RASDISPLAY;
};

enum class DcKind { Memory, Surface, Screen, Other };

struct DcData {
    DcKind kind = DcKind::Other;
    DcAttributes attrs;
    std::vector<DcAttributes> saved;
    std::unique_ptr<DeviceOutput> output;
    // Surface DCs: the surface, where logical (0, 0) lies on it, and the part it may draw on.
    std::shared_ptr<PixelSurface> fixedSurface;
    POINT originPx;
    RECT baseClipPx;
    // None: the screen's figures, read when asked, so a presenter's change shows at once.
    std::optional<DeviceCaps> caps;
    std::vector<DcCall>* log = nullptr;
    std::uint64_t stateVersion = 0;

    void StateChanged() { ++stateVersion; }

    DcData();
    ~DcData();
    DcData(const DcData&) = delete;
    DcData& operator=(const DcData&) = delete;
};
