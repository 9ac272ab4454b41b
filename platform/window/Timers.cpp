// Timers: absolute deadlines on the window clock, handed out by the loop when due.
#include "platform/window/WindowState.h"

#include "platform/window/Message.h"

#include <algorithm>

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC callback) {
    if (!FindWindow(hwnd) || id == 0)
        return 0;
    const std::int64_t intervalNs = static_cast<std::int64_t>(std::max(1u, ms)) * kNsPerMs;
    const std::int64_t deadline = NowNs() + intervalNs;
    auto& timers = State().timers;
    for (TimerRecord& t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.intervalNs = intervalNs;
            t.deadlineNs = deadline;
            t.proc = callback;
            return id;
        }
    }
    timers.push_back(TimerRecord{hwnd, id, intervalNs, deadline, callback});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = State().timers;
    const auto removed = std::erase_if(
        timers, [hwnd, id](const TimerRecord& t) { return t.hwnd == hwnd && t.id == id; });
    return removed ? TRUE : FALSE;
}

void DropTimersOf(HWND hwnd) {
    std::erase_if(State().timers, [hwnd](const TimerRecord& t) { return t.hwnd == hwnd; });
}

void SetTimerLead(std::int64_t ns) {
    State().timerLeadNs = std::clamp<std::int64_t>(ns, 0, kMaxTimerLeadNs);
}

std::int64_t EarliestDeadline() {
    const WindowState& s = State();
    std::int64_t earliest = s.scroll.repeatDeadlineNs;
    for (const TimerRecord& t : s.timers)
        earliest = std::min(earliest, t.deadlineNs - s.timerLeadNs);
    return earliest;
}

bool TakeDueTimer(std::int64_t nowNs, bool remove, MSG* msg) {
    const std::int64_t dueBy = nowNs + State().timerLeadNs;
    TimerRecord* due = nullptr;
    for (TimerRecord& t : State().timers)
        if (t.deadlineNs <= dueBy && (!due || t.deadlineNs < due->deadlineNs))
            due = &t;
    if (!due)
        return false;
    msg->hwnd = due->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = due->id;
    msg->lParam = reinterpret_cast<LPARAM>(due->proc);
    msg->time = static_cast<DWORD>(nowNs / kNsPerMs);
    msg->pt = State().cursorPos;
    if (remove) {
        // Keep the beat of absolute deadlines, but never owe a burst of late ticks (one that
        // would be due at once, the lead counted).
        due->deadlineNs += due->intervalNs;
        if (due->deadlineNs <= dueBy)
            due->deadlineNs = nowNs + due->intervalNs;
    }
    return true;
}
