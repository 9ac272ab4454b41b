// Posting from another thread: the message reaches the loop's thread while it waits for a far
// timer (with no presenter on the steady clock, and with a presenter that blocks until woken),
// in the order posted, and a window gone before the loop takes the message drops it.
#include "tests/platform/window/WindowTestSupport.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr UINT kPosted = WM_USER + 7;
// A timer far off: a post that did not wake the wait would come only after it.
constexpr UINT kFarTimerMs = 20000;

// A presenter that blocks in WaitEvents until its deadline or a wake, on the steady clock.
class BlockingSource : public Presenter {
public:
    void WaitEvents(std::int64_t deadlineNs) override {
        std::unique_lock<std::mutex> held(lock);
        const std::int64_t waitNs = deadlineNs - GetWindowClock().Now();
        if (waitNs > 0)
            woken.wait_for(held, std::chrono::nanoseconds(waitNs), [this] { return wakes > 0; });
        wakes = 0;
    }
    void WakeFromAnyThread() override {
        const std::lock_guard<std::mutex> held(lock);
        ++wakes;
        ++wakesSeen;
        woken.notify_all();
    }
    void BackBufferChanged(HWND, const RECT&) override {}
    void TopLevelChanged(HWND, TopLevelChange) override {}
    void SetCursorShape(int) override {}
    void WarpPointer(POINT) override {}

    std::mutex lock;
    std::condition_variable woken;
    int wakes = 0;
    int wakesSeen = 0;
};

class AnyThreadPostTest : public WindowTest {
protected:
    // Posts to `w` from another thread while the loop waits for a far timer; true when the
    // loop handed the post out before that timer was due (so the post ended the wait).
    bool PostEndsTheWait(HWND w) {
        ClearLog();
        const std::int64_t startNs = GetWindowClock().Now();
        SetTimer(w, 1, kFarTimerMs, nullptr);
        std::thread poster([w] {
            // Mostly after the loop has begun to wait, which is what is tested.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            PostMessageFromAnyThread(w, kPosted, 1, 2);
        });
        Pump([&] { return !Messages(kPosted).empty(); });
        poster.join();
        const std::vector<LoggedMessage> posted = Messages(kPosted);
        EXPECT_EQ(posted.size(), 1u);
        EXPECT_TRUE(Messages(WM_TIMER).empty());
        return !posted.empty() && posted[0].hwnd == w && posted[0].lParam == 2 &&
               GetWindowClock().Now() - startNs < std::int64_t{kFarTimerMs} * kNsPerMs;
    }
};

TEST_F(AnyThreadPostTest, WakesALoopWithoutPresenterOnTheSteadyClock) {
    SetPresenter(nullptr);
    SetWindowClock(nullptr);
    EXPECT_TRUE(PostEndsTheWait(Top()));
}

TEST_F(AnyThreadPostTest, WakesAPresenterThatBlocks) {
    BlockingSource blocking;
    SetWindowClock(nullptr);
    SetPresenter(&blocking);
    EXPECT_TRUE(PostEndsTheWait(Top()));
    EXPECT_GE(blocking.wakesSeen, 1);
    SetPresenter(nullptr);
}

TEST_F(AnyThreadPostTest, KeepsTheOrderAndDropsWhatAGoneWindowWasSent) {
    const HWND gone = Top();
    const HWND stays = Top();
    std::thread poster([&] {
        PostMessageFromAnyThread(stays, kPosted, 1, 0);
        PostMessageFromAnyThread(gone, kPosted, 2, 0);
        PostMessageFromAnyThread(stays, kPosted, 3, 0);
    });
    poster.join();
    DestroyWindow(gone);
    ClearLog();
    Drain();
    std::vector<WPARAM> seen;
    for (const LoggedMessage& m : Messages(kPosted))
        seen.push_back(m.wParam);
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 3}));
}

} // namespace
