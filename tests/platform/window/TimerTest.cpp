// Timers on the virtual clock: due times, restart on re-arm, failures, a long run of ticks.
#include "tests/platform/window/WindowTestSupport.h"

namespace {

class TimerTest : public WindowTest {
protected:
    // Virtual times (ns) at which WM_TIMER with `id` reached the window.
    std::vector<std::int64_t> tickTimes;
    void RecordTicks(HWND hwnd, UINT_PTR id, std::function<void()> onTick = {}) {
        On(hwnd, [this, id, onTick](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_TIMER && w == id) {
                tickTimes.push_back(clock.Now());
                if (onTick)
                    onTick();
                return 0;
            }
            return std::nullopt;
        });
    }
    void PumpTicks(std::size_t n) {
        Pump([&] { return tickTimes.size() >= n; });
    }
    // The presenter's lead: how early it has timers handed out.
    void SetLead(std::int64_t ns) { source.timerLeadNs = ns; }
};

// Zero means failure, which is why it cannot serve as an id. A null or destroyed window is refused
// too, and killing the same timer twice succeeds only once.
TEST_F(TimerTest, SetTimerReturnsTheIdAndFailsWithZero) {
    const HWND w = Top();
    EXPECT_EQ(SetTimer(w, 4720, 2, nullptr), 4720u);
    EXPECT_EQ(SetTimer(w, 0, 2, nullptr), 0u);
    EXPECT_EQ(SetTimer(nullptr, 5, 2, nullptr), 0u);
    const HWND gone = Top();
    DestroyWindow(gone);
    EXPECT_EQ(SetTimer(gone, 5, 2, nullptr), 0u);
    EXPECT_TRUE(KillTimer(w, 4720));
    EXPECT_FALSE(KillTimer(w, 4720));
}

TEST_F(TimerTest, PeriodicTimerKeepsAbsoluteDeadlines) {
    const HWND w = Top();
    // Each deadline is counted from the one before and not from the end of the handler, so the
    // ticks stay at 2, 4, 6, 8 and 10 ms.
    RecordTicks(w, 7, [this] { clock.Advance(Ms(0.3)); }); // handler work does not shift the beat
    SetTimer(w, 7, 2, nullptr);
    PumpTicks(5);
    ASSERT_EQ(tickTimes.size(), 5u);
    for (std::size_t i = 0; i < tickTimes.size(); ++i)
        EXPECT_EQ(tickTimes[i], Ms(2.0 * static_cast<double>(i + 1))) << "tick " << i;
}

// A new interval begins at the call: the tick at 2 ms sets the timer again at 2.5, which gives
// 4.5, and that one at 5, which gives 7.
TEST_F(TimerTest, ReArmInsideTheHandlerIsDueOneIntervalAfterTheReArm) {
    const HWND w = Top();
    RecordTicks(w, 4720, [this, w] {
        clock.Advance(Ms(0.5));
        SetTimer(w, 4720, 2, nullptr);
    });
    SetTimer(w, 4720, 2, nullptr);
    PumpTicks(3);
    ASSERT_EQ(tickTimes.size(), 3u);
    EXPECT_EQ(tickTimes[0], Ms(2));
    EXPECT_EQ(tickTimes[1], Ms(4.5));
    EXPECT_EQ(tickTimes[2], Ms(7));
}

// A presenter whose waits end late hands timers out early by a lead: ticks are handed out that much
// before their deadlines, a re-arm still counts from when it happens, and the lead is kept within
// bounds.
TEST_F(TimerTest, ATimerLeadHandsTicksOutThatMuchEarly) {
    const HWND w = Top();
    RecordTicks(w, 4720, [w] { SetTimer(w, 4720, 2, nullptr); });
    SetLead(Ms(0.25));
    SetTimer(w, 4720, 2, nullptr);
    PumpTicks(2);
    SetLead(-Ms(1));
    PumpTicks(3);
    SetLead(Ms(10));
    PumpTicks(4);
    ASSERT_EQ(tickTimes.size(), 4u);
    EXPECT_EQ(tickTimes[0], Ms(1.75));
    EXPECT_EQ(tickTimes[1], Ms(3.5));
    EXPECT_EQ(tickTimes[2], Ms(5.5));
    EXPECT_EQ(tickTimes[3], Ms(7.5) - kMaxTimerLeadNs);
}

TEST_F(TimerTest, SettingAnIdAgainRestartsItsInterval) {
    const HWND w = Top();
    RecordTicks(w, 3);
    SetTimer(w, 3, 10, nullptr);
    clock.AdvanceTo(Ms(6));
    SetTimer(w, 3, 10, nullptr);
    PumpTicks(1);
    ASSERT_EQ(tickTimes.size(), 1u);
    // The second call at 6 ms drops the deadline at 10 ms and counts afresh, 6 + 10 = 16.
    EXPECT_EQ(tickTimes[0], Ms(16));
}

TEST_F(TimerTest, KilledOrDestroyedTimersDeliverNothing) {
    const HWND w = Top();
    const HWND other = Top();
    RecordTicks(w, 1);
    SetTimer(w, 1, 2, nullptr);
    SetTimer(other, 1, 2, nullptr);
    KillTimer(w, 1);
    // The window takes its timer with it, so no KillTimer is needed for this one.
    DestroyWindow(other);
    Pump(); // ends when nothing is left to wait for
    EXPECT_TRUE(tickTimes.empty());
    EXPECT_TRUE(Messages(WM_TIMER).empty());
}

// A timer taken late starts its beat again from then, also when its next deadline would be
// within the timer lead (it would be handed out at once: a burst of two).
TEST_F(TimerTest, ALateTimerDoesNotDeliverABurst) {
    struct Case {
        double leadMs;
        double lateToMs;
        std::vector<double> ticksMs; // after the timer was set
    };
    const Case cases[] = {
        {0, 11, {11, 13, 15}}, // five intervals pass without a loop
        {0.5, 3.7, {3.7, 5.2, 7.2}},
    };
    const HWND w = Top();
    RecordTicks(w, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leadMs);
        tickTimes.clear();
        SetLead(Ms(c.leadMs));
        const std::int64_t start = clock.Now();
        SetTimer(w, 1, 2, nullptr);
        clock.AdvanceTo(start + Ms(c.lateToMs));
        PumpTicks(c.ticksMs.size());
        KillTimer(w, 1);
        std::vector<std::int64_t> expected;
        for (double ms : c.ticksMs)
            expected.push_back(start + Ms(ms));
        EXPECT_EQ(tickTimes, expected);
    }
}

TEST_F(TimerTest, TwoTimersComeInDeadlineOrder) {
    const HWND w = Top();
    std::vector<WPARAM> order;
    On(w, [&](HWND, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER)
            order.push_back(id);
        return std::nullopt;
    });
    SetTimer(w, 1, 3, nullptr);
    SetTimer(w, 2, 2, nullptr);
    Pump([&] { return order.size() >= 4; });
    EXPECT_EQ(order,
              (std::vector<WPARAM>{
                  2, 1, 2, 1})); // 2, 3, 4 ms; at 6 ms both are due and the one set first wins
}

// The handler uses no virtual time, so each new interval starts exactly at its tick and nothing
// adds up: 1000 times 2 ms is 2000 ms.
TEST_F(TimerTest, AThousandReArmedTwoMillisecondTicksTakeTwoVirtualSeconds) {
    const HWND w = Top();
    RecordTicks(w, 4720, [w] { SetTimer(w, 4720, 2, nullptr); });
    SetTimer(w, 4720, 2, nullptr);
    PumpTicks(1000);
    ASSERT_EQ(tickTimes.size(), 1000u);
    EXPECT_EQ(tickTimes.back(), Ms(2000));
}

TEST_F(TimerTest, TimerProcIsCalledByDispatch) {
    const HWND w = Top();
    // The callback cannot capture, so the count is static, and it is set to 0 each time in case
    // the test runs more than once in a process.
    static int calls = 0;
    calls = 0;
    SetTimer(w, 9, 5, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (id == 9)
            ++calls;
    });
    Pump([] { return calls >= 2; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(clock.Now(), Ms(10));
    // A WM_TIMER whose lParam is not the callback of a live timer calls nothing.
    MSG forged;
    forged.hwnd = w;
    forged.message = WM_TIMER;
    forged.wParam = 9;
    // This number is no function. Dispatch must compare it with the callbacks of live timers
    // before calling, since a jump to it would crash.
    forged.lParam = 12345;
    EXPECT_EQ(DispatchMessage(&forged), 0);
    KillTimer(w, 9);
    MSG stale = forged;
    // This is a real function, but no live timer has it as its callback, so the count must stay at
    // 2.
    stale.lParam = reinterpret_cast<LPARAM>(
        static_cast<TIMERPROC>([](HWND, UINT, UINT_PTR, DWORD) { ++calls; }));
    DispatchMessage(&stale);
    EXPECT_EQ(calls, 2);
}

} // namespace
