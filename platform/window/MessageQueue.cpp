// Sending and posting, the queue and the loop that hands messages out.
#include "platform/window/WindowState.h"

#include "platform/window/Message.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowRecord* w = FindWindow(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = NowMs();
    msg.pt = State().cursorPos;
    return msg;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !FindWindow(hwnd))
        return FALSE;
    QueueEntry entry;
    entry.msg = MakeMsg(hwnd, message, wParam, lParam);
    State().queue.push_back(entry);
    return TRUE;
}

void PostInput(const InputEvent& event) {
    QueueEntry entry;
    entry.isInput = true;
    entry.input = event;
    State().queue.push_back(entry);
}

void PostQuitMessage(int exitCode) {
    State().quitPosted = true;
    State().quitCode = exitCode;
}

// Blocks until input or the deadline; without a presenter the clock itself is waited on.
static bool WaitForEvents(std::int64_t deadlineNs) {
    WindowState& s = State();
    if (s.source) {
        s.source->WaitEvents(deadlineNs);
        return true;
    }
    if (deadlineNs == kNoDeadline)
        return false;
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(&WindowClock())) {
        virtualClock->AdvanceTo(deadlineNs);
        return true;
    }
    const std::int64_t waitNs = deadlineNs - NowNs();
    if (waitNs > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(waitNs));
    return true;
}

enum class Wait { No, Yes };

// The one place that decides what comes next (see Message.h for the order).
static bool NextMessage(MSG* out, bool remove, Wait wait) {
    WindowState& s = State();
    for (;;) {
        if (s.source && s.queue.empty())
            s.source->WaitEvents(NowNs()); // poll: input is read even while timers keep us busy
        while (!s.queue.empty()) {
            QueueEntry& front = s.queue.front();
            if (front.isInput) {
                const InputEvent input = front.input;
                s.queue.pop_front();
                MSG routed;
                if (!RouteInput(input, &routed))
                    continue;
                if (!remove) {
                    QueueEntry entry;
                    entry.msg = routed;
                    s.queue.push_front(entry);
                }
                *out = routed;
                return true;
            }
            *out = front.msg;
            if (remove)
                s.queue.pop_front();
            return true;
        }
        if (s.quitPosted) {
            *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
            if (remove)
                s.quitPosted = false;
            return true;
        }
        const std::int64_t now = NowNs();
        if (RunScrollRepeat(now))
            continue;
        if (TakeDueTimer(now, remove, out))
            return true;
        std::int64_t paintHeldUntil = kNoDeadline;
        if (const HWND paint = NextWindowToPaint(now, &paintHeldUntil)) {
            *out = MakeMsg(paint, WM_PAINT, 0, 0);
            return true;
        }
        if (!s.queue.empty())
            continue; // the non-client paints may have posted something
        if (wait == Wait::No)
            return false;
        // With no window and no timer, no input can ever have a target: waiting would hang.
        // The presenter's answers: when the next timer is handed out, when a held paint goes.
        const std::int64_t deadline = std::min(EarliestDeadline(now), paintHeldUntil);
        const bool hopeless = s.windows.empty() && deadline == kNoDeadline;
        if (!WaitForEvents(deadline) || (hopeless && s.queue.empty() && !s.quitPosted)) {
            std::fprintf(stderr,
                         "window: the message loop has nothing to wait for (%s); "
                         "ending it\n",
                         hopeless ? "no window, no timer" : "no presenter, no timer");
            *out = MakeMsg(nullptr, WM_QUIT, 0, 0);
            return true;
        }
    }
}

BOOL GetMessage(MSG* msg, HWND /*filter*/, UINT /*filterMin*/, UINT /*filterMax*/) {
    MSG local;
    MSG* target = msg ? msg : &local;
    NextMessage(target, true, Wait::Yes);
    return target->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND /*filter*/, UINT /*filterMin*/, UINT /*filterMax*/,
                 UINT removeFlags) {
    MSG local;
    return NextMessage(msg ? msg : &local, (removeFlags & PM_REMOVE) != 0, Wait::No) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    MSG msg;
    return NextMessage(&msg, false, Wait::Yes) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    WPARAM ch = 0;
    switch (msg->wParam) {
    case VK_RETURN:
        ch = '\r';
        break;
    case VK_ESCAPE:
        ch = 0x1B;
        break;
    case VK_TAB:
        ch = '\t';
        break;
    case VK_BACK:
        ch = 0x08;
        break;
    default:
        return FALSE;
    }
    // Right behind the key, ahead of anything queued later, as a translated key would be.
    QueueEntry entry;
    entry.msg = MakeMsg(msg->hwnd, WM_CHAR, ch, msg->lParam);
    State().queue.push_front(entry);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !FindWindow(msg->hwnd))
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a callback that a live timer was set with is called: a forged lParam is not.
        for (const TimerRecord& t : State().timers)
            if (t.hwnd == msg->hwnd && t.id == msg->wParam &&
                reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
                t.proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
                return 0;
            }
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
