// Windows: classes, creation and destruction, properties, geometry, focus and capture.
//
// A window is a handle with a window procedure. Handles are never reused: a handle of a
// destroyed window (a stale handle) is safe everywhere: IsWindow gives FALSE, queries give
// 0/FALSE/empty and changes do nothing.
//
// Geometry. A child window's position is given in the client coordinates of its parent; a
// top-level window (no parent) has a screen position that its presenter sets, and no frame:
// its window rectangle is its client rectangle. A window's client area is its window
// rectangle less its scroll bars (vertical bar on the right, horizontal bar at the bottom,
// SM_CXVSCROLL / SM_CYHSCROLL pixels each). There are no borders or captions drawn here; the
// presenter's window supplies the title bar.
//
// Z order among siblings is creation order: later windows lie above earlier ones, so hit
// testing tries the last child first and painting draws parents before children, earlier
// siblings before later ones.
//
// Destruction (DestroyWindow) sends WM_DESTROY to the window, then to its descendants
// (parent first), then WM_NCDESTROY to the descendants and last to the window (children
// first); after that every handle of the tree is stale. Timers and queued messages of the
// destroyed windows are dropped; focus and capture inside the tree are cleared (capture with
// WM_CAPTURECHANGED).
//
// Strings are UTF-8.
#pragma once

#include "platform/window/WindowTypes.h"

#include <string>

struct WNDCLASS {
    UINT style = 0; // CS_DBLCLKS: a second click within the double-click time
                    // and distance gives WM_xBUTTONDBLCLK instead of DOWN
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0; // ignored
    int cbWndExtra = 0; // bytes of per-window storage for Get/SetWindowLongPtr(>= 0)
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;      // set by DefWindowProc's WM_SETCURSOR in the client area
    HBRUSH hbrBackground = nullptr; // for DefWindowProc's WM_ERASEBKGND (see RegisterClass)
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// Registers a class by name. FALSE when the name is empty, the procedure null, or the name
// already registered. hbrBackground may be a brush from GetSysColorBrush or the Win32 idiom
// (HBRUSH)(COLOR_xxx + 1); null means DefWindowProc does not erase.
BOOL RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out);

// Creates a window of a registered class. x, y in the parent's client coordinates (screen
// coordinates for a top-level window), width and height of the window rectangle. `id` is
// the control id of a child (GetDlgCtrlID). Sends WM_NCCREATE (lParam points to a
// CREATESTRUCT), WM_NCCALCSIZE (FALSE, the window rectangle; the answer is not used), WM_CREATE
// (the CREATESTRUCT), then WM_SIZE and WM_MOVE, and shows the window when WS_VISIBLE is set.
// Returns null when the class is unknown, the parent is stale, WS_CHILD has no parent, or
// WM_NCCREATE returns FALSE / WM_CREATE returns -1 (the window is then destroyed).
// A window with a parent but without WS_CHILD is a top-level window owned by that parent
// (GetParent and GetWindow(GW_OWNER) give the owner); destroying the owner destroys it first.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr; // the control id for a child
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u); // taken as 0
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowText, DWORD style,
                    int x, int y, int width, int height, HWND parent, int id,
                    void* createParam = nullptr);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// The default behaviour of every message.
// Handled here: WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH, WM_SETICON/WM_GETICON, WM_ERASEBKGND
// (fills with the class background, returns TRUE), WM_ICONERASEBKGND (the same on the DC in
// wParam), WM_PAINT (validates), WM_NCPAINT (draws the scroll bars), WM_NCHITTEST,
// WM_SETCURSOR (asks the parent first, then sets the class cursor over the client area),
// WM_MOUSEWHEEL (passed on to the parent), WM_CLOSE (DestroyWindow), WM_SYSCOMMAND SC_CLOSE
// (sends WM_CLOSE), WM_NCCREATE (TRUE); everything else returns 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls `proc` (null: returns 0). The way a subclassing procedure passes a message on.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// GWLP_WNDPROC (set: the new procedure; the result is the previous one, which the caller
// keeps for CallWindowProc), GWLP_USERDATA, GWLP_ID, GWL_STYLE (WS_VISIBLE, WS_DISABLED,
// WS_HSCROLL and WS_VSCROLL changed here take effect as with ShowWindow, EnableWindow,
// ShowScrollBar, without messages), GWL_EXSTYLE, and 0..cbWndExtra-8 (extra bytes).
// A stale handle or a bad index gives 0 and changes nothing.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
int GetClassName(HWND hwnd, char* buffer, int bufferSize);
std::string GetClassNameString(HWND hwnd);

// Tree. GetParent of a top-level window is null. GetTopLevel gives the root of the tree
// (the window itself for a top-level window). Children are listed bottom to top.
HWND GetParent(HWND hwnd);
HWND GetTopLevel(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd); // any descendant
HWND GetDlgItem(HWND parent, int id); // direct children only
int GetDlgCtrlID(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation); // GW_ values below
inline constexpr UINT GW_HWNDFIRST = 0;   // first sibling (bottom of the z order)
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2; // the next sibling above
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4; // the owner of a top-level window created with a parent
inline constexpr UINT GW_CHILD = 5; // the first child

// Geometry. GetWindowRect gives screen coordinates; GetClientRect gives (0, 0, w, h).
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Moves/sizes a window (x, y in the parent's client coordinates). Sends WM_MOVE when the
// position changes and WM_SIZE (SIZE_RESTORED, client width and height) when the size
// changes; invalidates the old and new area in the parent when repaint is TRUE. A top-level
// window's back buffer follows its client size.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL ClientToScreen(HWND hwnd, POINT* point);
// Maps points from the client coordinates of `from` to those of `to` (null = screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// Visibility and state. ShowWindow returns whether the window was visible before; it sends
// WM_SHOWWINDOW and invalidates. A window is drawn only when it and all its ancestors are
// visible. SW_MINIMIZE/SW_SHOWMINIMIZED and SW_RESTORE ask the presenter; IsIconic follows
// what the presenter reports (see Presenter.h).
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd); // this window and all its ancestors
BOOL IsIconic(HWND hwnd);
// EnableWindow returns whether the window was disabled before; on a change it sends
// WM_ENABLE (wParam TRUE/FALSE). Disabling the focus window or the capture window clears
// focus or capture. A disabled window (or one inside a disabled parent) gets no mouse input.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Text through WM_SETTEXT / WM_GETTEXT, so a window procedure can take them over.
// GetWindowText copies at most bufferSize-1 bytes plus a terminating zero and returns the
// bytes copied; a cut never splits a UTF-8 sequence.
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int bufferSize);
int GetWindowTextLength(HWND hwnd);
std::string GetWindowTextString(HWND hwnd);

// Focus: SetFocus sends WM_KILLFOCUS (wParam = the new focus) to the old window, then
// WM_SETFOCUS (wParam = the old focus) to the new one, and returns the old focus. Null
// clears the focus. A stale or disabled window leaves the focus as it is and returns null.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// The active window: the top-level window that gets keys when nothing has the focus. The
// last top-level window shown (other than with SW_SHOWNA or SW_SHOWNOACTIVATE), the one that
// gets the focus, the one the window system gives its keyboard focus to (InputKind::Focus),
// and the owner of an active window that is destroyed become active; the old one gets
// WM_ACTIVATE (WA_INACTIVE, lParam = the new one), then the new one WM_ACTIVATE (WA_ACTIVE,
// lParam = the old one). When the focus lies outside the new active window it then gets the
// focus (SetFocus: a dialog hands it on to the control that had it last), and the presenter
// is told (TopLevelChange::Activated). DefWindowProc does nothing with WM_ACTIVATE.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);

// Capture: while a window holds the capture, every mouse message goes to it, in its client
// coordinates (which may be negative or beyond its size), and no WM_SETCURSOR is sent.
// SetCapture returns the previous holder; the holder that loses the capture gets
// WM_CAPTURECHANGED (lParam = the new holder).
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();

// Cursor. LoadCursor knows the standard cursors (IDC_ARROW, IDC_CROSS, IDC_IBEAM, IDC_WAIT,
// IDC_SIZEALL, IDC_HAND); the instance is ignored; other ids give null. SetCursor returns
// the previous cursor and tells the presenter; null hides the pointer.
HCURSOR LoadCursor(HINSTANCE instance, int cursorId);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int GetStandardCursorId(HCURSOR cursor); // IDC_ value of a standard cursor, 0 otherwise
// The pointer in screen coordinates. SetCursorPos moves the real pointer (the presenter
// warps it) and records the new position at once.
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* point);
// The window under a screen point: the deepest visible, enabled child, skipping windows that
// answer WM_NCHITTEST with HTTRANSPARENT; a disabled child lets the point through to what
// lies below it (its parent or a lower sibling). Mouse input is routed the same way and is
// dropped when the window found is disabled (e.g. a disabled top-level window).
HWND WindowFromPoint(POINT screenPoint);

// Key state: high bit (negative result) while the key is down, as reported by the
// presenter; VK_LBUTTON/VK_RBUTTON/VK_MBUTTON follow the mouse buttons.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
