// Posting from other threads: the one door into the window manager that is not on its own
// thread. Such messages wait in a list of their own under a lock until the loop's thread takes
// them over into the queue; the presenter's wait is woken so that it does not sleep until its
// next deadline first.
#include "platform/window/WindowState.h"

#include "platform/window/Message.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

struct Posted {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct AnyThreadPosts {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Posted> waiting;
    Presenter* wake = nullptr; // the installed presenter, under `lock`
};

AnyThreadPosts& Shared() {
    static AnyThreadPosts posts;
    return posts;
}

} // namespace

void PostMessageFromAnyThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    AnyThreadPosts& posts = Shared();
    const std::lock_guard<std::mutex> held(posts.lock);
    posts.waiting.push_back(Posted{hwnd, message, wParam, lParam});
    if (posts.wake != nullptr)
        posts.wake->WakeFromAnyThread();
    posts.arrived.notify_all();
}

void SetAnyThreadWake(Presenter* presenter) {
    AnyThreadPosts& posts = Shared();
    const std::lock_guard<std::mutex> held(posts.lock);
    posts.wake = presenter;
}

bool TakeAnyThreadPosts() {
    AnyThreadPosts& posts = Shared();
    std::vector<Posted> taken;
    {
        const std::lock_guard<std::mutex> held(posts.lock);
        taken.swap(posts.waiting);
    }
    for (const Posted& p : taken)
        PostMessage(p.hwnd, p.message, p.wParam, p.lParam); // drops a window gone meanwhile
    return !taken.empty();
}

void SleepUntilPostedOr(std::int64_t waitNs) {
    AnyThreadPosts& posts = Shared();
    std::unique_lock<std::mutex> held(posts.lock);
    posts.arrived.wait_for(held, std::chrono::nanoseconds(waitNs),
                           [&posts] { return !posts.waiting.empty(); });
}
