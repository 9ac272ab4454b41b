// Window classes, creation and destruction, window longs and text.
#include "platform/window/WindowState.h"

#include "platform/window/Accessible.h"

#include "platform/window/Message.h"
#include "platform/window/Paint.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Keeps the window classes and the windows in the shared State() and creates, alters and destroys
// windows there. Class names are looked up by a lower-cased key, so case does not matter, and a
// null name becomes the empty key, which RegisterClass refuses. CreateWindowEx enters the record
// before it sends the first message and DestroyWindow removes it after the last, so procedures can
// use the handle throughout. A procedure may destroy its own window, so the handle is looked up
// again after messages rather than an old pointer reused.
static std::string ClassKey(const char* name) {
    std::string key = name ? name : "";
    // tolower is defined only for unsigned char values and EOF, so a negative char has to be cast
    // first.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The first registration of a name wins: a second one, even in other case, returns FALSE and
// leaves the stored class alone.
BOOL RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName)
        return FALSE;
    auto& classes = State().classes;
    const std::string key = ClassKey(wc->lpszClassName);
    if (classes.count(key))
        return FALSE;
    auto record = std::make_shared<WindowClassRecord>();
    record->name = wc->lpszClassName;
    record->wc = *wc;
    // The copied struct still points at the caller's strings, which need not outlive this call, so
    // both pointers are cleared.
    record->wc.lpszClassName = nullptr; // the name lives in `name`
    record->wc.lpszMenuName = nullptr;
    // A negative count would turn into a huge one when CreateWindowEx casts it to size_t.
    record->wc.cbWndExtra = std::max(0, wc->cbWndExtra);
    classes.emplace(key, std::move(record));
    return TRUE;
}

BOOL UnregisterClass(const char* className, HINSTANCE /*instance*/) {
    // Windows of the class keep their record of it alive.
    return State().classes.erase(ClassKey(className)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE /*instance*/, const char* className, WNDCLASS* out) {
    auto& classes = State().classes;
    auto it = classes.find(ClassKey(className));
    if (it == classes.end() || !out)
        return FALSE;
    *out = it->second->wc;
    // This pointer belongs to the class record, so it is valid only while the class is registered
    // or a window still holds the record.
    out->lpszClassName = it->second->name.c_str();
    return TRUE;
}

std::string GetClassNameString(HWND hwnd) {
    const WindowRecord* w = FindWindow(hwnd);
    return w ? w->cls->name : std::string();
}

// Cuts the name to fit: "Button" with a bufferSize of 4 gives "But" and returns 3. An unknown
// window gives an empty string and 0.
int GetClassName(HWND hwnd, char* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    const std::string name = GetClassNameString(hwnd);
    const int n = std::min(static_cast<int>(name.size()), bufferSize - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

BOOL IsWindow(HWND hwnd) {
    return FindWindow(hwnd) ? TRUE : FALSE;
}

// Sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE in that order, then shows the
// window if asked. Zero from the first or -1 from WM_CREATE destroys the window and returns null,
// as does a window that was destroyed by a procedure on the way.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowText, DWORD style,
                    int x, int y, int width, int height, HWND parent, int id, void* createParam) {
    WindowState& s = State();
    auto it = s.classes.find(ClassKey(className));
    if (it == s.classes.end())
        return nullptr;
    if (parent && !FindWindow(parent))
        return nullptr;
    // WS_CHILD decides what `parent` means: a child must have one, while for other windows it is
    // the owner and may be null.
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent)
        return nullptr;
    InstallGdiHooks();
    // There is no default placement: the marker becomes 0, so a window with default width and
    // height starts empty.
    if (x == CW_USEDEFAULT)
        x = 0;
    if (y == CW_USEDEFAULT)
        y = 0;
    if (width == CW_USEDEFAULT)
        width = 0;
    if (height == CW_USEDEFAULT)
        height = 0;

    auto record = std::make_unique<WindowRecord>();
    const HWND hwnd = reinterpret_cast<HWND>(s.nextHandle);
    // Numbers are not taken back on destruction, so a stale handle does not come to name a newer
    // window.
    s.nextHandle += 16;
    record->handle = hwnd;
    record->cls = it->second;
    record->proc = it->second->wc.lpfnWndProc;
    record->text = windowText ? windowText : "";
    record->style = style & ~WS_VISIBLE; // shown after WM_CREATE, as usual
    record->exStyle = exStyle;
    record->id = child ? id : 0;
    // Extra bytes are rounded up to whole slots: with 8-byte slots, 12 bytes give (12 + 7) / 8 =
    // 2, both zero.
    record->extra.assign(
        (static_cast<std::size_t>(it->second->wc.cbWndExtra) + sizeof(LONG_PTR) - 1) /
            sizeof(LONG_PTR),
        0);
    record->parent = child ? parent : nullptr;
    record->owner = child ? nullptr : parent;
    record->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    // Moving the unique_ptr into the map does not move the record, so this reference stays good.
    WindowRecord& w = *record;
    s.windows.emplace(hwnd, std::move(record));
    if (child)
        FindWindow(parent)->children.push_back(hwnd);
    else
        s.topLevels.push_back(hwnd);
    ResizeBackBuffer(w);

    CREATESTRUCT cs;
    cs.lpCreateParams = createParam;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id));
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = std::max(0, width);
    cs.cy = std::max(0, height);
    // The procedure sees the style as requested, WS_VISIBLE included, although the record lacks
    // that bit for now.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowText;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A copy, so what the procedure writes here does not reach the window's own rectangle.
    RECT proposed = w.rect;
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // Sent for procedures that expect it; the client area always follows from the scroll bars
    // here, whatever it answers.
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    // WM_NCCALCSIZE may already have destroyed the window. DestroyWindow then just returns FALSE
    // for the unknown handle.
    if (!FindWindow(hwnd) || SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (WindowRecord* created = FindWindow(hwnd)) {
        const SIZE client = ClientSize(*created);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    }
    if ((style & WS_VISIBLE) && FindWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    if (FindWindow(hwnd))
        RaiseAccessibleEvent(AccessibleEvent::Created, hwnd);
    return FindWindow(hwnd) ? hwnd : nullptr;
}

// Clears what refers to the window (list entry, timers, queued entries, open DCs, input state)
// before the record itself goes, so nothing later is delivered to a dead handle.
static void RemoveRecord(HWND hwnd) {
    WindowState& s = State();
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    std::vector<HWND>& siblings =
        w->parent && FindWindow(w->parent) ? FindWindow(w->parent)->children : s.topLevels;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    DropTimersOf(hwnd);
    // An entry holds either input or a message, and isInput tells which of the two window fields
    // counts.
    std::erase_if(s.queue, [hwnd](const QueueEntry& e) {
        return e.isInput ? e.input.window == hwnd : e.msg.hwnd == hwnd;
    });
    for (auto it = s.openDcs.begin(); it != s.openDcs.end();) {
        if (it->second.hwnd == hwnd) {
            DeleteDC(it->first);
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = s.openDcs.erase(it);
        } else {
            ++it;
        }
    }
    ForgetWindowForInput(hwnd);
    if (s.active == hwnd)
        s.active = nullptr;
    s.windows.erase(hwnd);
}

// Destroys owned windows first, then the whole subtree in passes: WM_DESTROY from parents down,
// WM_NCDESTROY from children up, then the records. The destroying flag makes a nested call for the
// same window return FALSE.
BOOL DestroyWindow(HWND hwnd) {
    WindowState& s = State();
    WindowRecord* w = FindWindow(hwnd);
    if (!w || w->destroying)
        return FALSE;
    // Owned top-level windows go first, as their owner's children do.
    if (!w->parent) {
        w->destroying = true;
        // Iterates over a copy because the nested calls erase from s.topLevels. An entry may be
        // gone by its turn, hence the lookup.
        const std::vector<HWND> tops = s.topLevels;
        for (HWND other : tops)
            if (const WindowRecord* o = FindWindow(other); o && o->owner == hwnd)
                DestroyWindow(other);
        if (!(w = FindWindow(hwnd)))
            return TRUE;
    }
    const std::vector<HWND> tree = PreOrder(hwnd);
    for (HWND h : tree)
        FindWindow(h)->destroying = true;
    auto inTree = [&tree](HWND h) {
        return h && std::find(tree.begin(), tree.end(), h) != tree.end();
    };
    if (inTree(s.capture))
        ReleaseCapture();
    if (inTree(s.focus))
        s.focus = nullptr;
    // Has to come while the record still exists and counts as visible, so that the parent repaints
    // the area it covered.
    if ((w = FindWindow(hwnd)) && IsVisibleChain(*w))
        InvalidateInParent(*w, w->rect);
    // Read now, because the record is gone when the activation below needs these.
    const bool topLevel = w && !w->parent;
    const HWND owner = topLevel ? w->owner : nullptr;

    for (HWND h : tree)
        if (FindWindow(h))
            SendMessage(h, WM_DESTROY, 0, 0);
    // Reversed pre-order: every window after all of its descendants.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        if (FindWindow(*it))
            SendMessage(*it, WM_NCDESTROY, 0, 0);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        // Raised before the removal, so a listener can still query the window.
        if (FindWindow(*it))
            RaiseAccessibleEvent(AccessibleEvent::Destroyed, *it);
        RemoveRecord(*it);
    }
    if (topLevel) {
        // As a closed message box gives the keys back to its owner.
        const WindowRecord* o = FindWindow(owner);
        // s.active is null here if the destroyed window was the active one; closing an inactive
        // window leaves the activation as it is.
        if (!s.active && o && (o->style & WS_VISIBLE) && IsEnabledChain(*o))
            Activate(owner);
        if (!s.active && !s.topLevels.empty())
            Activate(s.topLevels.back());
        if (s.source)
            s.source->TopLevelChanged(hwnd, TopLevelChange::Destroyed);
    }
    return TRUE;
}

// ---- window longs ----

static LONG_PTR* ExtraSlot(WindowRecord& w, int index) {
    // The index is a byte offset on a slot boundary: with 8-byte slots, 8 gives slot 1 and 4 gives
    // null.
    if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0)
        return nullptr;
    const std::size_t slot = static_cast<std::size_t>(index) / sizeof(LONG_PTR);
    return slot < w.extra.size() ? &w.extra[slot] : nullptr;
}

// Zero is also the answer for an unknown window or index, so a caller cannot tell it from a stored
// zero.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_HINSTANCE:
        return 0;
    default:
        if (LONG_PTR* slot = ExtraSlot(*w, index))
            return *slot;
        return 0;
    }
}

// The visible and disabled bits keep their old values here; EnableWindow and ShowWindow are called
// to change them, so that their other effects happen too.
static void ApplyStyle(WindowRecord& w, DWORD style) {
    const DWORD changed = w.style ^ style;
    const DWORD kept = style & ~(WS_VISIBLE | WS_DISABLED);
    // Measured before the new style is stored, since the scroll bar bits affect the client size.
    const SIZE before = ClientSize(w);
    w.style = (w.style & (WS_VISIBLE | WS_DISABLED)) | kept;
    if (changed & (WS_HSCROLL | WS_VSCROLL)) {
        const SIZE after = ClientSize(w);
        if (after.cx != before.cx || after.cy != before.cy)
            InvalidateClient(w.handle, nullptr, true);
        MarkNcDirty(w);
    }
    // EnableWindow may lead to the window's destruction, so from here on only the handle is used,
    // not w.
    const HWND hwnd = w.handle;
    if (changed & WS_DISABLED)
        EnableWindow(hwnd, (style & WS_DISABLED) ? FALSE : TRUE);
    if ((changed & WS_VISIBLE) && FindWindow(hwnd))
        ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return 0;
    // Taken before the switch, because ApplyStyle may leave w dangling.
    const LONG_PTR previous = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure would leave the window deaf; keep the old one.
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        else
            return 0;
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    case GWLP_ID:
        w->id = static_cast<int>(value);
        break;
    case GWL_STYLE:
        ApplyStyle(*w, static_cast<DWORD>(value));
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    default:
        if (LONG_PTR* slot = ExtraSlot(*w, index))
            *slot = value;
        else
            return 0;
    }
    return previous;
}

// Bypasses the window's current procedure, so a replacement can pass messages on to the one
// SetWindowLongPtr returned.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// ---- text ----

BOOL SetWindowText(HWND hwnd, const char* text) {
    if (!FindWindow(hwnd))
        return FALSE;
    // The window procedure stores the text and may refuse it; a null text is sent as an empty one.
    const BOOL set =
        SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
    if (set && FindWindow(hwnd))
        RaiseAccessibleEvent(AccessibleEvent::NameChanged, hwnd);
    return set;
}

int GetWindowText(HWND hwnd, char* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    // Leaves a valid empty string even if the window is unknown or its procedure writes nothing.
    buffer[0] = '\0';
    if (!FindWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferSize),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!FindWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

std::string GetWindowTextString(HWND hwnd) {
    const int length = GetWindowTextLength(hwnd);
    if (length <= 0)
        return std::string();
    // One more for the terminator: a length of 5 needs 6 bytes, and the resize below drops the
    // extra one again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return text;
}
