// The window manager's own state: window records, classes, the queue, timers, focus and
// capture. Internal to platform/window; other folders use the public headers.
//
// Records live in one table keyed by handle; a handle is never reused, so looking a handle up
// is the one validity check. Code that calls a window procedure must look its window up
// again afterwards: the procedure may have destroyed it.
#pragma once

#include "platform/gdi/DcApi.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/window/Clock.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct WindowClassRecord {
    std::string name;
    WNDCLASS wc;
};

struct ScrollBarState {
    int minPos = 0;
    int maxPos = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
};

struct WindowRecord {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClassRecord> cls;
    WNDPROC proc = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra;
    HWND parent = nullptr;      // child windows only
    HWND owner = nullptr;       // top-level windows created with a parent
    std::vector<HWND> children; // bottom to top
    RECT rect{};                // in the parent's client coordinates; screen for top-level windows
    bool hasInvalid = false;
    RECT invalid{}; // client coordinates
    bool erase = false;
    bool ncDirty = false;
    // Something else drew over the client area since the window's last paint (or it never
    // painted): its next paint cannot name what it changes (SetPaintChanges).
    bool overdrawn = true;
    ScrollBarState bars[2];
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    bool iconic = false;
    bool destroying = false;
    // Paint rounds: once the presenter lets a top-level window's tree paint, every window of
    // the tree that is invalid paints once before the presenter is asked again, so a window
    // painted every frame cannot keep the windows after it waiting. Top-level windows count
    // their rounds (roundOpen while one runs); every window remembers the round it was
    // painted in.
    bool roundOpen = false;
    std::uint64_t round = 0;
    std::uint64_t paintedInRound = 0;
    std::shared_ptr<PixelSurface> backBuffer; // top-level windows only
};

struct TimerRecord {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    std::int64_t intervalNs = 0;
    std::int64_t deadlineNs = 0;
    TIMERPROC proc = nullptr;
};

struct QueueEntry {
    bool isInput = false;
    MSG msg;
    InputEvent input;
};

// A press on a scroll bar being tracked until the button is released.
enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };
struct ScrollTracking {
    HWND hwnd = nullptr;
    int bar = SB_VERT;
    ScrollPart part = ScrollPart::None;
    int grabOffsetPx = 0; // pointer offset into the thumb at the press
    POINT pointer{};      // last pointer position, window coordinates
    std::int64_t repeatDeadlineNs = kNoDeadline;
};

struct ClickMemory {
    HWND hwnd = nullptr;
    UINT downMessage = 0;
    std::int64_t timeNs = 0;
    POINT screen{};
};

struct DcRecord {
    HWND hwnd = nullptr;
    HWND topLevel = nullptr;
    RECT clipInTop{};
    // A paint DC whose window named what its paint changed (SetPaintChanges): those
    // rectangles in the top-level window's coordinates, reported instead of the clip.
    bool paint = false; // from BeginPaint
    bool changesNamed = false;
    std::vector<RECT> changedInTop;
};

struct WindowState {
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
    std::vector<HWND> topLevels; // creation order
    std::uintptr_t nextHandle = 0x10000;
    std::map<std::string, std::shared_ptr<const WindowClassRecord>> classes; // lower-case keys
    std::deque<QueueEntry> queue;
    std::vector<TimerRecord> timers;
    bool quitPosted = false;
    int quitCode = 0;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    HCURSOR cursor = nullptr;
    bool cursorSet = false; // false: the arrow shows
    POINT cursorPos{};
    bool keyDown[256] = {};
    ScrollTracking scroll;
    ClickMemory lastClick;
    std::map<HDC, DcRecord> openDcs;
    Clock* clock = nullptr;
    Presenter* source = nullptr;
};

WindowState& State();
WindowRecord* FindWindow(HWND hwnd);
Clock& WindowClock();
std::int64_t NowNs();
DWORD NowMs();
// Installs the drawing layer's hooks (GetDC for windows, icon pictures) once.
void InstallGdiHooks();

// ---- geometry helpers (WindowTree.cpp) ----
int RectWidth(const RECT& r);
int RectHeight(const RECT& r);
bool RectEmpty(const RECT& r);
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
RECT Offset(const RECT& r, int dx, int dy);
bool Contains(const RECT& r, POINT p);
bool Contains(const RECT& outer, const RECT& inner); // inner not empty
bool HasBar(const WindowRecord& w, int bar);
SIZE ClientSize(const WindowRecord& w);
WindowRecord* TopLevelOf(WindowRecord* w);
// The window's client origin and rectangles in the client coordinates of its top-level window.
POINT ClientOriginInTop(const WindowRecord& w);
RECT WindowRectInTop(const WindowRecord& w);
RECT ClientClipInTop(const WindowRecord& w); // client area cut by the ancestors' client areas
RECT WindowClipInTop(const WindowRecord& w); // window area cut likewise
POINT TopScreenOrigin(const WindowRecord& w);
bool IsVisibleChain(const WindowRecord& w);
bool IsEnabledChain(const WindowRecord& w);
// Handles of the tree under `root`, root first, parents before children (pre-order).
std::vector<HWND> PreOrder(HWND root);
// The top-level window's back buffer follows its window size.
void ResizeBackBuffer(WindowRecord& w);

// ---- painting (Painting.cpp) ----
void InvalidateClient(HWND hwnd, const RECT* rect, bool erase);
void InvalidateInParent(WindowRecord& w, const RECT& rectInParent);
void MarkNcDirty(WindowRecord& w);
// Runs pending non-client paints; returns a window that needs WM_PAINT, or null. Trees whose
// presenter holds their paints back (Presenter::NextDeadlineNs after nowNs) are skipped;
// *heldUntilNs is then the earliest time one of them waits for (kNoDeadline: none waits).
HWND NextWindowToPaint(std::int64_t nowNs, std::int64_t* heldUntilNs);
void NotifyChanged(HWND topLevel, const RECT& rectInTop);
HDC CreateWindowDc(const WindowRecord& w, const RECT& clipInTop, POINT originInTop);

// ---- focus (FocusCapture.cpp) ----
// Makes a top-level window the active one: WM_ACTIVATE WA_INACTIVE to the old, WA_ACTIVE to
// the new (lParam the other window).
// Makes `topLevel` the active window (see GetActiveWindow in Window.h); the presenter is told
// unless the change came from it.
void Activate(HWND topLevel, bool tellPresenter = true);
// The window system gave its keyboard focus to `topLevel` (InputKind::Focus).
void TakeFocusFromWindowSystem(HWND topLevel);

// ---- queue (MessageQueue.cpp) ----
// A message stamped with the clock's time and the pointer position.
MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- posts from other threads (AnyThreadPost.cpp) ----
// The presenter to wake when another thread posts (SetPresenter keeps it current).
void SetAnyThreadWake(Presenter* presenter);
// Moves what other threads posted into the queue; true when there was something.
bool TakeAnyThreadPosts();
// Sleeps for waitNs of the steady clock, or until another thread posts.
void SleepUntilPostedOr(std::int64_t waitNs);

// ---- timers (Timers.cpp) ----
// The earliest time anything of the timers (as the presenter hands them out) or the scroll
// repeat is due; kNoDeadline when nothing is armed. EarliestTimerDeadline: the timers' own.
std::int64_t EarliestDeadline(std::int64_t nowNs);
std::int64_t EarliestTimerDeadline();
bool TakeDueTimer(std::int64_t nowNs, bool remove, MSG* msg);
void DropTimersOf(HWND hwnd);

// ---- input (Input.cpp) ----
// Turns raw input into a message for its window; false when the input was used up here
// (scroll bars) or has no window.
bool RouteInput(const InputEvent& input, MSG* msg);
WPARAM MouseKeyFlags();
void ForgetWindowForInput(HWND hwnd);

// ---- scroll bars (ScrollBars.cpp) ----
LRESULT ScrollBarHitTest(const WindowRecord& w, POINT windowPt);
bool BeginScrollTracking(HWND hwnd, LRESULT hit, POINT windowPt);
void ContinueScrollTracking(POINT windowPt);
void EndScrollTracking();
bool RunScrollRepeat(std::int64_t nowNs);
bool PointerOnPressedPart();
void DrawScrollBars(HWND hwnd);
// Where the parts of a shown bar lie, along its axis, from the bar's start (pixels).
struct ScrollBarLayout {
    RECT barRect{}; // window coordinates
    int length = 0; // along the axis
    int arrow = 0;  // length of each arrow button
    int thumbStart = 0;
    int thumbLength = 0; // 0: no thumb (the bar cannot scroll or has no room)
    bool enabled = false;
};
ScrollBarLayout LayoutScrollBar(const WindowRecord& w, int bar);
bool ScrollBarTracking(HWND hwnd, int bar, ScrollPart* part);

// ---- icons (SystemInfo.cpp) ----
const IconImage* ResolveIconImage(HICON icon);
