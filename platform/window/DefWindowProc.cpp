// The default handling of messages.
#include "platform/window/WindowState.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/window/Message.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemInfo.h"

#include <algorithm>
#include <cstring>

// Brush of a class background: a real brush, or the (HBRUSH)(COLOR_xxx + 1) idiom.
static HBRUSH ClassBrush(const WindowRecord& w) {
    const HBRUSH brush = w.cls->wc.hbrBackground;
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // The idiom adds one so that colour 0 differs from a null brush, which means no background.
    // COLOR_WINDOW + 1 is 6 and selects system colour 5.
    if (value >= 1 && value <= COLOR_INFOBK + 1)
        return GetSysColorBrush(static_cast<int>(value) - 1);
    return brush;
}

// Returns 1 only after filling the client area. A result of 0 tells the sender that the background
// has not been erased.
static LRESULT EraseWithClassBrush(HWND hwnd, HDC dc) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || !dc)
        return 0;
    const HBRUSH brush = ClassBrush(*w);
    if (!brush)
        return 0;
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    return 1;
}

// Copies at most size - 1 bytes without cutting a UTF-8 sequence.
static LRESULT CopyText(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0)
        return 0;
    std::size_t n = std::min(text.size(), size - 1);
    // If the first byte left out is a continuation byte, the cut falls inside a character and
    // moves back to its start. For the bytes 61 C3 A9 and a size of 3, n starts at 2, text[2] is
    // A9, so n drops to 1 and only "a" is copied. When the whole text fits, n equals text.size()
    // and the loop does not run.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

// The point in lParam is in screen coordinates. The client area begins at the window's top left
// corner, so a point inside the window but beyond the client size is left to the scroll bar test.
static LRESULT HitTest(HWND hwnd, LPARAM lParam) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return HTNOWHERE;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT windowRect{};
    GetWindowRect(hwnd, &windowRect);
    if (!Contains(windowRect, pt))
        return HTNOWHERE;
    const POINT windowPt{pt.x - windowRect.left, pt.y - windowRect.top};
    const SIZE client = ClientSize(*w);
    if (windowPt.x < client.cx && windowPt.y < client.cy)
        return HTCLIENT;
    return ScrollBarHitTest(*w, windowPt);
}

// The text background colour matches the returned brush, so the text shows no differently coloured
// patch behind it.
static LRESULT CtlColor(HDC dc, int textColor) {
    SetTextColor(dc, GetSysColor(textColor));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Only a window without a parent is reported to the event source, and the source may be
        // null.
        if (!w->parent && State().source)
            State().source->TopLevelChanged(hwnd, TopLevelChange::TextChanged);
        return TRUE;
    case WM_GETTEXT:
        return CopyText(w->text, reinterpret_cast<char*>(lParam), wParam);
    // The length is in bytes without the terminator, so a WM_GETTEXT buffer needs one byte more.
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: {
        HICON& slot = wParam == ICON_SMALL ? w->iconSmall : w->iconBig;
        // The old handle is read before the slot is overwritten, because the sender gets it back
        // as the result. The icon itself is not destroyed here.
        const HICON previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
        if (!w->parent && State().source)
            State().source->TopLevelChanged(hwnd, TopLevelChange::IconChanged);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->iconSmall : w->iconBig);
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(w->cls->wc.hIcon);
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return EraseWithClassBrush(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair validates the update region. Without it the window would keep being asked
        // to paint.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCPAINT:
        DrawScrollBars(hwnd);
        return 0;
    case WM_NCHITTEST:
        return HitTest(hwnd, lParam);
    case WM_SETCURSOR: {
        // The parent is asked first, and its TRUE stops further handling. If the parent also ends
        // up here, the question climbs on to its own parent.
        if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The parent's procedure may have destroyed this window, so the old record pointer must
        // not be used after the call.
        if (!(w = FindWindow(hwnd)))
            return FALSE;
        // The low word is a signed hit code: HTERROR is -2, which would read as 65534 without the
        // cast and never match.
        const auto hit = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        if (hit == HTCLIENT) {
            // A class without a cursor leaves the current one as it is.
            if (w->cls->wc.hCursor)
                SetCursor(w->cls->wc.hCursor);
        } else if (hit != HTERROR && hit != HTNOWHERE) {
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
        }
        return FALSE;
    }
    case WM_MOUSEWHEEL:
        // An unhandled wheel message climbs the parent chain until a procedure handles it or a
        // window without a parent returns 0.
        return w->parent ? SendMessage(w->parent, message, wParam, lParam) : 0;
    case WM_CLOSE:
        // The record w may be gone after this call, so nothing reads it afterwards.
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system and must be masked
        // off: 0xF063 still means SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            // A child that receives the command acts on its top-level window, not on itself.
            ShowWindow(GetTopLevel(hwnd), SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(GetTopLevel(hwnd), SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, as everywhere.
        if (wParam == VK_F4 && (GetKeyState(VK_MENU) < 0))
            PostMessage(GetTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return CtlColor(reinterpret_cast<HDC>(wParam), COLOR_WINDOWTEXT);
    case WM_CTLCOLORDLG:
        return CtlColor(reinterpret_cast<HDC>(wParam), COLOR_WINDOWTEXT);
    default:
        return 0;
    }
}
