// Timers: absolute deadlines on the window clock, handed out by the loop when due.
#include "platform/window/WindowState.h"

#include "platform/window/Message.h"

#include <algorithm>

// Setting a timer again under the same window and id restarts it from now, so the list holds one
// record per pair.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC callback) {
    if (!FindWindow(hwnd) || id == 0)
        return 0;
    // An interval of 0 counts as 1 ms: TakeDueTimer adds it to the deadline, which would otherwise
    // never move on.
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

// The presenter may ask for a timer early, by at most kMaxTimerLeadNs; the clamp keeps it from
// being put off past its deadline.
std::int64_t TimerHandOutNs(std::int64_t deadlineNs, std::int64_t nowNs) {
    Presenter* presenter = State().source;
    if (presenter == nullptr)
        return deadlineNs;
    const std::int64_t asked = presenter->NextDeadlineNs(PendingWork{nowNs, deadlineNs, nullptr});
    return std::clamp(asked, deadlineNs - kMaxTimerLeadNs, deadlineNs);
}

std::int64_t EarliestTimerDeadline() {
    std::int64_t earliest = kNoDeadline;
    for (const TimerRecord& t : State().timers)
        earliest = std::min(earliest, t.deadlineNs);
    return earliest;
}

// Unlike EarliestTimerDeadline, this counts the lead and the scroll bar's repeat.
std::int64_t EarliestDeadline(std::int64_t nowNs) {
    const WindowState& s = State();
    std::int64_t earliest = s.scroll.repeatDeadlineNs;
    for (const TimerRecord& t : s.timers)
        earliest = std::min(earliest, TimerHandOutNs(t.deadlineNs, nowNs));
    return earliest;
}

// The due timer with the earliest deadline wins, the first in the list on a tie; with remove false
// its deadline stays as it is.
bool TakeDueTimer(std::int64_t nowNs, bool remove, MSG* msg) {
    TimerRecord* due = nullptr;
    for (TimerRecord& t : State().timers)
        if (TimerHandOutNs(t.deadlineNs, nowNs) <= nowNs &&
            (!due || t.deadlineNs < due->deadlineNs))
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
        // Interval 100 ms, no lead: a tick due at 1000 and taken at 1030 is next due at 1100;
        // taken at 1250, 1100 has passed, so 1350.
        if (TimerHandOutNs(due->deadlineNs, nowNs) <= nowNs)
            due->deadlineNs = nowNs + due->intervalNs;
    }
    return true;
}

// A frame still to come waits for a timer that follows within joinNs: with now 0 and joinNs 3,
// frame 10 and timer 12 give 12, frame 10 and timer 14 give 10.
std::int64_t JoinTimer(std::int64_t frameNs, std::int64_t timerHandOutNs, std::int64_t joinNs,
                       std::int64_t nowNs) {
    if (frameNs <= nowNs || timerHandOutNs <= frameNs || timerHandOutNs - frameNs > joinNs)
        return frameNs;
    return timerHandOutNs;
}
