// Icons, system metrics and the classic system colours.
#include "platform/window/WindowState.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Screen.h"
#include "platform/window/SystemInfo.h"

#include <map>

namespace {
struct IconRecord {
    IconImage big;
    IconImage small;
};
// Lookup takes two steps, from resource id to handle and from handle to images, so an icon's
// images can be replaced while handles already given out stay valid.
struct IconTable {
    std::map<HICON, IconRecord> byHandle;
    std::map<int, HICON> byId;
    std::uintptr_t nextHandle = 0x20000;
};
// Built on first use, so registration does not depend on the order in which globals are
// initialised.
IconTable& Icons() {
    static IconTable table;
    return table;
}
} // namespace

BOOL RegisterIconResource(int resourceId, const IconImage& big, const IconImage& small) {
    if (!big.colour)
        return FALSE;
    InstallGdiHooks();
    IconTable& t = Icons();
    // operator[] adds a null handle for a new id, which the test below replaces with a fresh one.
    // Registering an id again keeps its handle and overwrites only the images.
    HICON& handle = t.byId[resourceId];
    if (!handle) {
        handle = reinterpret_cast<HICON>(t.nextHandle);
        t.nextHandle += 16;
    }
    // Without a small image the big one serves both sizes, so a registered icon has an image for
    // each request.
    t.byHandle[handle] = IconRecord{big, small.colour ? small : big};
    return TRUE;
}

// Null for an id that was never registered. The instance plays no part, as there is one table for
// all.
HICON LoadIcon(HINSTANCE /*instance*/, int resourceId) {
    InstallGdiHooks();
    const IconTable& t = Icons();
    auto it = t.byId.find(resourceId);
    return it == t.byId.end() ? nullptr : it->second;
}

// The pointer refers into the table. Map entries do not move, so it survives later registrations,
// but registering the same id again changes the image behind it.
const IconImage* GetIconImage(HICON icon, int sizePx) {
    const IconTable& t = Icons();
    auto it = t.byHandle.find(icon);
    if (it == t.byHandle.end())
        return nullptr;
    return sizePx <= 16 ? &it->second.small : &it->second.big;
}

// Size 32 is above the limit of 16, so this picks the big image.
const IconImage* ResolveIconImage(HICON icon) {
    return GetIconImage(icon, 32);
}

// Converts a length given for 96 dpi: 16 stays 16 at 96 dpi and becomes 24 at 144 dpi.
int ScaleForScreenDpi(int px96) {
    return MulDiv(px96, GetScreenInfo().dpiY, 96);
}

// Only the scroll bar and caption sizes follow the screen's dpi; borders, edges, icons and the
// double-click area are fixed pixel counts. An unknown index gives 0, which callers cannot tell
// from a real size.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return GetScreenInfo().widthPx;
    case SM_CYSCREEN:
        return GetScreenInfo().heightPx;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return ScaleForScreenDpi(16);
    case SM_CYCAPTION:
        return ScaleForScreenDpi(18);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

// An unknown index falls through to black, together with the text and frame colours.
COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_SCROLLBAR:
    case COLOR_MENU:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
    case COLOR_BTNFACE:
    case COLOR_INACTIVECAPTIONTEXT:
        return RGB(192, 192, 192);
    case COLOR_BACKGROUND:
        return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION:
    case COLOR_APPWORKSPACE:
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
        return RGB(128, 128, 128);
    case COLOR_WINDOW:
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_3DLIGHT:
        return RGB(223, 223, 223);
    case COLOR_INFOBK:
        return RGB(255, 255, 225);
    case COLOR_WINDOWFRAME:
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_3DDKSHADOW:
    case COLOR_INFOTEXT:
    default:
        return RGB(0, 0, 0);
    }
}

// Brushes are created once per index and shared by all callers. The IsGdiObject test replaces a
// cached brush that someone has deleted in the meantime, so a dead handle is not returned.
HBRUSH GetSysColorBrush(int index) {
    static std::map<int, HBRUSH> brushes;
    HBRUSH& brush = brushes[index];
    if (!brush || !IsGdiObject(brush))
        brush = CreateSolidBrush(GetSysColor(index));
    return brush;
}

// In milliseconds.
DWORD GetDoubleClickTime() {
    return 500;
}
