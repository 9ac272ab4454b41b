// CWnd: the handle maps, subclassing, and the framework's window procedure.
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"

#include "platform/window/Window.h"

#include <memory>
#include <unordered_map>

namespace {

// Both maps live as long as the process: windows may outlive any static object.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
    // Built on first use, so it does not depend on the order in which global objects are
    // constructed, and never deleted, so ~CWnd of a static object can still look itself up at
    // exit.
    static auto* map = new std::unordered_map<HWND, CWnd*>();
    return *map;
}

// Owns its wrappers, whereas PermanentMap only points at objects that belong to someone else.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryMap() {
    static auto* map = new std::unordered_map<HWND, std::unique_ptr<CWnd>>();
    return *map;
}

// Wrappers of destroyed windows go when a new one is made; handles are never reused, so a
// stale entry answers for nothing in the meantime.
void SweepTemporaries() {
    auto& temporaries = TemporaryMap();
    for (auto it = temporaries.begin(); it != temporaries.end();) {
        if (!::IsWindow(it->first)) {
            // With a null handle ~CWnd has nothing to unbind and skips its lookup in the permanent
            // map.
            it->second->m_hWnd = nullptr;
            // erase destroys the wrapper and returns the next valid iterator; advancing the old
            // one would be undefined.
            it = temporaries.erase(it);
        } else {
            ++it;
        }
    }
}

// The message being handled, for Default(). Nested sends save and restore it.
struct CurrentMessage {
    // A null hwnd means that no message is being handled, which Default checks for.
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
CurrentMessage currentMessage;

// The last lookup: most messages in a row go to the same window (the 2 ms timer, paints).
HWND lastHandle = nullptr;
// Meaningful only together with lastHandle; Detach clears both so that the pair cannot outlive the
// binding.
CWnd* lastWindow = nullptr;

} // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    // The null test must come first: lastHandle is null while the cache is empty.
    if (hwnd == lastHandle)
        return lastWindow;
    const auto& permanent = PermanentMap();
    const auto it = permanent.find(hwnd);
    // Misses are not cached. Attach can therefore add a handle without touching the cache, as no
    // stale "not found" answer can be stored there.
    if (it == permanent.end())
        return nullptr;
    lastHandle = hwnd;
    lastWindow = it->second;
    return it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hwnd))
        return permanent;
    auto& temporaries = TemporaryMap();
    if (const auto it = temporaries.find(hwnd); it != temporaries.end())
        return it->second.get();
    // Sweeping before the insertion keeps the map from growing with dead windows. It deletes
    // wrappers, so a pointer from an earlier FromHandle must not be used once its window is
    // destroyed.
    SweepTemporaries();
    auto wrapper = std::make_unique<CWnd>();
    // Set directly rather than through Attach, so the wrapper never enters the permanent map and
    // ~CWnd will not try to unsubclass the window.
    wrapper->m_hWnd = hwnd;
    CWnd* result = wrapper.get();
    temporaries.emplace(hwnd, std::move(wrapper));
    return result;
}

BOOL CWnd::Attach(HWND hwnd) {
    if (m_hWnd != nullptr || !::IsWindow(hwnd) || FromHandlePermanent(hwnd) != nullptr)
        return FALSE;
    auto& temporaries = TemporaryMap();
    // A handle has one object at a time, so the temporary wrapper gives way to the permanent one.
    // Pointers to that wrapper end here.
    if (const auto it = temporaries.find(hwnd); it != temporaries.end()) {
        it->second->m_hWnd = nullptr;
        temporaries.erase(it);
    }
    PermanentMap().emplace(hwnd, this);
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND hwnd = m_hWnd;
    if (hwnd == nullptr)
        return nullptr;
    auto& permanent = PermanentMap();
    // The owner check keeps a wrapper that merely carries the handle from removing another
    // object's binding.
    if (const auto it = permanent.find(hwnd); it != permanent.end() && it->second == this)
        permanent.erase(it);
    // Without this, FromHandlePermanent would keep returning this object, possibly after its
    // deletion.
    if (lastHandle == hwnd) {
        lastHandle = nullptr;
        lastWindow = nullptr;
    }
    m_hWnd = nullptr;
    subclassed = false;
    restoreProc = nullptr;
    return hwnd;
}

WNDPROC* CWnd::GetSuperWndProcAddr() {
    return &superWndProcSlot;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Attach comes first: it refuses windows that are already owned, and FrameworkWndProc can find
    // this object as soon as the procedure is switched.
    if (!Attach(hwnd))
        return FALSE;
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWndProc)));
    *GetSuperWndProcAddr() = previous;
    // UnsubclassWindow uses this copy because, inside ~CWnd, the virtual GetSuperWndProcAddr would
    // resolve to the base version.
    restoreProc = previous;
    subclassed = true;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (parent == nullptr)
        return FALSE;
    const HWND child = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return child != nullptr && SubclassWindow(child);
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == nullptr)
        return nullptr;
    // Put the procedure back only if nobody has subclassed the window on top of us since.
    if (subclassed &&
        ::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&FrameworkWndProc))
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(restoreProc));
    // If another procedure sits on top, ours stays in the chain; FrameworkWndProc then finds no
    // object and uses the system's DefWindowProc.
    return Detach();
}

CWnd::~CWnd() {
    // Temporary wrappers fail the ownership test and so leave the window's procedure alone.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        UnsubclassWindow();
}

void CWnd::FinishNcDestroy() {
    // Detach comes first because an override of PostNcDestroy may delete the object; nothing here
    // touches it afterwards.
    Detach();
    PostNcDestroy();
}

LRESULT FrameworkWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    // Kept on the stack, one copy per nesting level. If a WM_SIZE handler sends WM_SETFOCUS,
    // Default repeats WM_SETFOCUS inside the inner handler and WM_SIZE again once it returns.
    const CurrentMessage outer = currentMessage;
    currentMessage = {hwnd, message, wParam, lParam};
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    currentMessage = outer;
    // The handler may have deleted or detached wnd, so it is compared as a pointer before being
    // used. Letting go waits until now because default processing of WM_NCDESTROY still needs
    // m_hWnd.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd)
        wnd->FinishNcDestroy();
    return result;
}

LRESULT CWnd::Default() {
    // Guards against a call on an object other than the one whose window is receiving the message;
    // that object would otherwise process a foreign message.
    if (currentMessage.hwnd == nullptr || currentMessage.hwnd != m_hWnd)
        return 0;
    return DefWindowProc(currentMessage.message, currentMessage.wParam, currentMessage.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // result matters only when OnWndMsg returns TRUE; otherwise the default procedure's value
    // replaces it.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // WM_COMMAND takes its own route so that the application's map gets a turn before default
    // processing.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), message, wParam);
    if (entry == nullptr)
        return FALSE;
    *result = entry->adapter(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The low word is the command or control id and the high word the notification code: wParam
    // 0x00010418 gives id 1048 and code 1.
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (OnCmdMsg(id, code))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Fetched through the virtual accessor on each call, so a derived class's own slot is
    // honoured. It is null when the object was bound with Attach alone and nothing was stored.
    const WNDPROC super = *GetSuperWndProcAddr();
    if (super != nullptr)
        return ::CallWindowProc(super, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}
