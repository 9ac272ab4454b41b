#include "platform/screen/SdlPresenter.h"

#include "platform/gdi/OutputFile.h"
#include "platform/gdi/SafeEcho.h"
#include "platform/gdi/Screen.h"
#include "platform/gdi/Texts.h"
#include "platform/screen/ScreenDpi.h"
#include "platform/screen/SdlConnection.h"
#include "platform/screen/SdlInput.h"
#include "platform/screen/SdlWindowSet.h"
#include "platform/screen/XDisplayLoss.h"
#include "platform/screen/XResources.h"
#include "platform/window/Clock.h"
#include "platform/window/Dialog.h"
#include "platform/window/WaitSource.h"

#include <SDL2/SDL.h>
#include <csignal>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <utility>

namespace {

// SDL_WaitEventTimeout counts whole milliseconds and may wake late by a fraction of one;
// it is asked to wake at least this long before a deadline, and the rest is slept on the
// monotonic clock.
constexpr std::int64_t kFineWaitNs = kNsPerMs + kNsPerMs / 2;
// Reading the X connection costs a dozen system calls; the many polls between two ticks
// (one per GetMessage) read it at most this often. Input waits at most this long more.
constexpr std::int64_t kPollIntervalNs = kNsPerMs / 2;
// SDL reads the X connection with several system calls even when nothing came, once per
// tick. So it is asked only when the kernel has something on the connection or when SDL
// itself may have read events while doing something else (a present, a window change);
// and at least this often, for what reaches SDL by other ways (a signal's quit).
constexpr std::int64_t kQuietPumpNs = 10 * kNsPerMs;
constexpr int kMaxRefreshHz = 60;
// Room left before a deadline beyond what a present takes, for the paint after it.
constexpr std::int64_t kPresentSpareNs = kNsPerMs / 10;
constexpr std::int64_t kCostStepNs = 5000;
constexpr int kMaxCoarseWaitMs = 1000;
// Descriptors of another wait source polled beside the X connection (WaitSource.h).
constexpr int kMaxSourceFds = 16;
// Without a connection to poll (SDL on Wayland) a wait for the other source and SDL together
// looks at SDL this often.
constexpr int kSourceOnlyWaitMs = 10;

// Sleeps until the window clock reads wakeNs, on an absolute deadline of the kernel's
// monotonic clock, so that an interrupted sleep never adds up.
//
// The dialog re-arms its timer in every tick, so each tick's wake-up lateness lengthens the
// period: 100 µs late on each 2 ms tick is 5 % fewer ticks. So the lateness measured lately
// (a running median) becomes the timer lead: the presenter has a timer handed out that long
// before its deadline (NextDeadlineNs), its wait ends that much earlier, and on average the
// tick comes on time. Nothing is spun on the clock. (Sleeps on the virtual machines measured end 25
// to 130 µs late, by the hour.)
class AbsoluteSleeper {
public:
    void SleepUntil(const Clock& clock, std::int64_t wakeNs) {
        const std::int64_t left = wakeNs - clock.Now();
        if (left <= 0)
            return;
        const std::int64_t targetNs = MonotonicNow() + left;
        const timespec until = ToTimespec(targetNs);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
        // A step of the median towards this sleep's lateness.
        const std::int64_t late = MonotonicNow() - targetNs;
        lateNs += late > lateNs ? kStepNs : -kStepNs;
        lateNs = std::clamp<std::int64_t>(lateNs, 0, kMaxTimerLeadNs);
    }
    // How late sleeps end lately: how early a timer is handed out.
    std::int64_t LeadNs() const { return lateNs; }

private:
    static constexpr std::int64_t kStepNs = 2000;
    static std::int64_t MonotonicNow() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    static timespec ToTimespec(std::int64_t ns) {
        timespec t{};
        t.tv_sec = static_cast<time_t>(ns / 1000000000);
        t.tv_nsec = static_cast<long>(ns % 1000000000);
        return t;
    }
    std::int64_t lateNs = 0;
};

SDL_SystemCursor SdlCursorFor(int standardCursorId) {
    switch (standardCursorId) {
    case IDC_CROSS:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_IBEAM:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT:
        return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_SIZEALL:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_HAND:
        return SDL_SYSTEM_CURSOR_HAND;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// A UTF-8 title needs a UTF-8 character type locale before the first window exists.
void UseUtf8Locale() {
    const char* locale = std::setlocale(LC_CTYPE, "");
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The display as SDL's drivers name it: the Wayland one when there is one, else the X one.
std::string DisplayName() {
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

void ReportScreen(const ScreenDpi& dpi) {
    ScreenInfo info = GetScreenInfo();
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        info.widthPx = bounds.w;
        info.heightPx = bounds.h;
    }
    info.dpiX = dpi.x;
    info.dpiY = dpi.y;
    info.widthMm = 0;
    info.heightMm = 0;
    SetScreenInfo(info);
}

// SDL turns SIGINT and SIGTERM into a quit that the loop reads with the next events; while the
// X server is stopped the loop waits inside an X call and never gets there. So after such a
// signal the process ends on its own once a grace period has passed without the loop having
// ended it.
constexpr unsigned kQuitGraceSeconds = 3;
struct sigaction sdlQuitActions[2];
constexpr int kQuitSignals[2] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t quitSignal = SIGTERM;
// SDL has turned a signal into a quit that only its next read of events hands over.
volatile std::sig_atomic_t quitWaiting = 0;

void OnQuitGraceOver(int) {
    static const char kMessage[] = ": the display does not answer; ending without it\n";
    const char* name = program_invocation_short_name;
    if (write(STDERR_FILENO, name, std::strlen(name)) >= 0 &&
        write(STDERR_FILENO, kMessage, sizeof kMessage - 1) >= 0) {
    }
    _exit(128 + quitSignal);
}

void OnQuitSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    for (int i = 0; i < 2; ++i) {
        const struct sigaction& sdl = sdlQuitActions[i];
        if (kQuitSignals[i] != signal) {
            continue;
        }
        if ((sdl.sa_flags & SA_SIGINFO) != 0) {
            sdl.sa_sigaction(signal, info, context);
        } else if (sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN) {
            sdl.sa_handler(signal);
        }
    }
    quitSignal = signal;
    quitWaiting = 1;
    struct sigaction grace {};
    grace.sa_handler = OnQuitGraceOver;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, nullptr);
    alarm(kQuitGraceSeconds);
    errno = savedErrno;
}

// Puts OnQuitSignal in front of the handlers SDL installed; signals SDL left alone stay so.
void InstallQuitGrace() {
    for (int i = 0; i < 2; ++i) {
        struct sigaction& sdl = sdlQuitActions[i];
        if (sigaction(kQuitSignals[i], nullptr, &sdl) != 0 ||
            ((sdl.sa_flags & SA_SIGINFO) == 0 &&
             (sdl.sa_handler == SIG_DFL || sdl.sa_handler == SIG_IGN))) {
            continue;
        }
        struct sigaction action {};
        action.sa_sigaction = OnQuitSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(kQuitSignals[i], &action, nullptr);
    }
}

ScreenDpi MeasureScreenDpi() {
    const std::optional<int> forced = DpiOverrideFromEnvironment();
    std::optional<int> xft;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!forced && driver != nullptr && std::strcmp(driver, "x11") == 0)
        xft = XftDpiFromResources(ReadXResourceDatabase());
    float diagonal = 0;
    float horizontal = 0;
    float vertical = 0;
    std::optional<float> displayX;
    std::optional<float> displayY;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0) {
        displayX = horizontal;
        displayY = vertical;
    }
    return ChooseScreenDpi(forced, xft, displayX, displayY);
}

} // namespace

struct SdlPresenter::Impl {
    bool open = false;
    // Another thread posted (WakeFromAnyThread): an event of this type wakes SDL's wait, and
    // the flag makes the next Drain report it even when that event was read on the way.
    std::atomic<std::uint32_t> wakeEventType{0};
    std::atomic<bool> woken{false};
    // Read end and write end: while another wait source is polled instead of SDL's wait,
    // a wake-up from another thread comes through here.
    int wakePipe[2] = {-1, -1};
    Impl() {
        if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
            wakePipe[0] = wakePipe[1] = -1;
    }
    ~Impl() {
        for (int fd : wakePipe)
            if (fd >= 0)
                close(fd);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    std::string windowClass;
    SdlWindowSet windows;
    std::int64_t framePeriodNs = 1000000000 / kMaxRefreshHz;
    std::int64_t lastPresentNs = 0;
    // What presents take, nine in ten of them at most (a running estimate): a present that
    // takes longer than its room makes the timer late.
    std::int64_t presentCostNs = kNsPerMs / 2;
    std::int64_t presents = 0;
    std::int64_t changes = 0;
    int cursorId = -1;
    std::map<int, SdlHandle<SDL_Cursor>> cursors;

    void MeasureRefreshRate(SDL_Window* window) {
        SDL_DisplayMode mode{};
        int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
        int hz = kMaxRefreshHz;
        if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
            mode.refresh_rate > 0)
            hz = std::min(mode.refresh_rate, kMaxRefreshHz);
        framePeriodNs = 1000000000 / hz;
    }

    std::int64_t NextFrameNs() const { return lastPresentNs + framePeriodNs; }

    // A present waits for the display server (half a millisecond or more under Xvfb), so it
    // starts only when it ends before the deadline, or when its frame is a quarter frame late
    // and would otherwise wait longer still.
    bool MayPresentAt(std::int64_t at, std::int64_t deadline) const {
        return at - NextFrameNs() >= framePeriodNs / 4 ||
               deadline - at >= presentCostNs + kPresentSpareNs;
    }

    // Presents when a frame is due and may go now; true when something went to the screen.
    // Frames keep their schedule (a present a little after its time does not push the next
    // one back), so the rate stays that of the display.
    bool PresentIfDue(std::int64_t now, std::int64_t deadline) {
        const std::int64_t due = NextFrameNs();
        if (!windows.AnyDirty() || due > now || !MayPresentAt(now, deadline))
            return false;
        Clock& clock = GetWindowClock();
        const std::int64_t start = clock.Now();
        presents += windows.PresentDirty();
        eventsMayWait = true;
        const std::int64_t cost = clock.Now() - start;
        presentCostNs += cost > presentCostNs ? 9 * kCostStepNs : -kCostStepNs;
        presentCostNs = std::clamp<std::int64_t>(presentCostNs, 0, framePeriodNs);
        lastPresentNs = now - due < framePeriodNs ? due : now;
        return true;
    }

    // When to wake for the next frame: at the deadline when its present could not go before.
    std::int64_t Wake(std::int64_t now, std::int64_t deadline) const {
        const std::int64_t frame = NextFrameNs();
        if (!windows.AnyDirty() || frame >= deadline)
            return deadline;
        return MayPresentAt(std::max(frame, now), deadline) ? frame : deadline;
    }

    std::int64_t lastPumpNs = 0;
    std::int64_t lastSdlPumpNs = 0;
    AbsoluteSleeper sleeper;
    int connection = -1; // the X connection, when SDL runs on X
    // SDL may hold events it read on the way (a present, a window change), with nothing
    // left on the connection itself.
    bool eventsMayWait = true;

    // True when SDL would find no events now (the cheap test: one poll of the connection).
    bool NothingToRead(std::int64_t now) const {
        if (connection < 0 || woken || eventsMayWait || quitWaiting ||
            now - lastSdlPumpNs >= kQuietPumpNs)
            return false;
        pollfd waiting{connection, POLLIN, 0};
        return poll(&waiting, 1, 0) == 0;
    }

    // Lets the other wait source handle what is ready now, without waiting; true when
    // something was (it may have sent messages).
    static bool PollSource() {
        WaitSource* source = GetWaitSource();
        if (source == nullptr)
            return false;
        pollfd fds[kMaxSourceFds];
        std::int64_t wake = kNoDeadline;
        const int count = std::clamp(source->Prepare(fds, kMaxSourceFds, &wake), 0, kMaxSourceFds);
        if (count > 0)
            poll(fds, static_cast<nfds_t>(count), 0);
        source->Dispatch(fds, count);
        return std::any_of(fds, fds + count, [](const pollfd& f) { return f.revents != 0; });
    }

    // Waits up to `ms` for X input and the other source together, then hands over what came;
    // true when input was posted or the source had something ready.
    bool WaitWithSource(WaitSource& source, std::int64_t now, std::int64_t ms) {
        pollfd fds[kMaxSourceFds + 2];
        fds[0] = pollfd{connection, POLLIN, 0};
        std::int64_t wake = kNoDeadline;
        const int count =
            std::clamp(source.Prepare(fds + 1, kMaxSourceFds, &wake), 0, kMaxSourceFds);
        if (wake != kNoDeadline)
            ms = std::clamp<std::int64_t>((wake - now + kNsPerMs - 1) / kNsPerMs, 0, ms);
        if (connection < 0)
            ms = std::min<std::int64_t>(ms, kSourceOnlyWaitMs);
        // SDL may already hold events it read, or another thread posted: then only look.
        if (eventsMayWait || woken)
            ms = 0;
        // Another thread's wake-up (WakeFromAnyThread) ends the poll through the pipe.
        fds[count + 1] = pollfd{wakePipe[0], POLLIN, 0};
        const int first = connection >= 0 ? 0 : 1;
        const int last = wakePipe[0] >= 0 ? count + 2 : count + 1;
        poll(fds + first, static_cast<nfds_t>(last - first), static_cast<int>(ms));
        char drained[64];
        while (wakePipe[0] >= 0 && read(wakePipe[0], drained, sizeof drained) > 0) {
        }
        source.Dispatch(fds + 1, count);
        const bool ready =
            std::any_of(fds + 1, fds + 1 + count, [](const pollfd& f) { return f.revents != 0; });
        const bool wokenNow = woken.exchange(false);
        return Drain() || ready || wokenNow;
    }

    // Hands every pending SDL event over; true when input was posted or another thread
    // posted a message.
    bool Drain() {
        const std::int64_t now = GetWindowClock().Now();
        lastPumpNs = now;
        if (NothingToRead(now))
            return false;
        lastSdlPumpNs = now;
        eventsMayWait = false;
        quitWaiting = 0;
        bool posted = woken.exchange(false);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            posted = HandleSdlEvent(event, windows) || posted;
            eventsMayWait = true; // handling it may have called SDL
        }
        return posted;
    }
};

SdlPresenter::SdlPresenter() : impl(std::make_unique<Impl>()) {}

SdlPresenter::~SdlPresenter() {
    if (!impl->open)
        return;
    impl.reset(); // windows and cursors before SDL itself
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void SdlPresenter::SetWindowClass(std::string windowClass) {
    impl->windowClass = std::move(windowClass);
}

bool SdlPresenter::Open(std::string& error) {
    error.clear();
    if (impl->open)
        return true;
    UseUtf8Locale();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The close box is the dialog's business; SDL must not invent a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!impl->windowClass.empty())
        for (const char* variable : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"})
            setenv(variable, impl->windowClass.c_str(), 0);
    // With only an X display named, X it is: no probing of other systems (their complaints
    // would reach the terminal), and no fallback when the server is not there.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && (wayland == nullptr || *wayland == '\0'))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = OutputText("cannot open display %s (SDL: %s)",
                           {QuotedPath(DisplayName()), SafeEcho(SDL_GetError())});
        return false;
    }
    // When the display cannot be reached SDL falls back to an invisible window of its own;
    // that is only wanted when asked for by name (SDL_VIDEODRIVER, as the tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                   std::strcmp(driver, "evdev") == 0);
    if (invisible && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = OutputText("cannot open display %s (SDL found only its invisible '%s' driver)",
                           {QuotedPath(DisplayName()), driver});
        return false;
    }
    // Sleeps before a timer deadline should end when asked, not 50 µs later.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    InstallQuitGrace();
    const std::uint32_t wakeType = SDL_RegisterEvents(1);
    impl->wakeEventType = wakeType != static_cast<std::uint32_t>(-1) ? wakeType : 0;
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        const char* display = std::getenv("DISPLAY");
        EndOnLostDisplay(display != nullptr ? display : "");
    }
    impl->open = true;
    ReportScreen(MeasureScreenDpi());
    impl->MeasureRefreshRate(nullptr);
    SDL_StartTextInput();
    return true;
}

void SdlPresenter::WaitEvents(std::int64_t deadlineNs) {
    if (!impl->open)
        return;
    Clock& clock = GetWindowClock();
    std::int64_t start = clock.Now();
    if (deadlineNs <= start && start - impl->lastPumpNs < kPollIntervalNs) {
        impl->PresentIfDue(start, deadlineNs);
        return;
    }
    const bool sourceReady = impl->PollSource();
    if (impl->Drain() || sourceReady) {
        impl->PresentIfDue(clock.Now(), deadlineNs);
        return;
    }
    for (;;) {
        std::int64_t now = clock.Now();
        // After a present the window manager may hand out the paint it held back for it.
        if (impl->PresentIfDue(now, deadlineNs))
            return;
        if (deadlineNs <= now) {
            // The timer goes first: the polls right after it (the queue polls before it hands
            // out a timer) need not read the X connection again; the next wait will.
            impl->lastPumpNs = now;
            return;
        }
        std::int64_t wake = impl->Wake(now, deadlineNs);
        std::int64_t ms =
            std::min<std::int64_t>((wake - now - kFineWaitNs) / kNsPerMs, kMaxCoarseWaitMs);
        if (WaitSource* source = GetWaitSource(); source != nullptr && ms >= 1) {
            if (impl->WaitWithSource(*source, now, ms)) {
                impl->PresentIfDue(clock.Now(), deadlineNs);
                return;
            }
            continue;
        }
        if (ms >= 1) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) {
                impl->eventsMayWait = true;
                bool posted =
                    event.type != impl->wakeEventType && HandleSdlEvent(event, impl->windows);
                posted = impl->Drain() || posted;
                if (posted) {
                    impl->PresentIfDue(clock.Now(), deadlineNs);
                    return;
                }
            }
            continue;
        }
        impl->sleeper.SleepUntil(clock, wake);
        if (clock.Now() >= deadlineNs)
            continue;
        if (impl->Drain()) {
            impl->PresentIfDue(clock.Now(), deadlineNs);
            return;
        }
    }
}

void SdlPresenter::WakeFromAnyThread() {
    impl->woken = true;
    if (impl->wakePipe[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(impl->wakePipe[1], &byte, 1);
    }
    const std::uint32_t type = impl->wakeEventType;
    if (type != 0) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event); // thread-safe; it ends a wait in SDL_WaitEventTimeout
    }
}

void SdlPresenter::FitScreenDpiTo(const DialogTemplate* mainDialog) {
    if (!impl->open || mainDialog == nullptr)
        return;
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0)
        return;
    const RECT frame = WindowManagerRuns() ? SdlWindowSet::kFrameAllowance : RECT{0, 0, 0, 0};
    const ScreenInfo asked = GetScreenInfo();
    const auto sizeAt = [&](int dpi) {
        SetScreenDpi(ScreenDpi{asked.dpiX * dpi / asked.dpiY, dpi});
        const SIZE size = DialogTemplatePixelSize(mainDialog);
        return std::pair<int, int>(size.cx + frame.left + frame.right,
                                   size.cy + frame.top + frame.bottom);
    };
    const int dpi = LargestFittingDpi(asked.dpiY, area.w, area.h, sizeAt);
    SetScreenDpi(ScreenDpi{asked.dpiX * dpi / asked.dpiY, dpi});
}

void SdlPresenter::KeepRoomBeside(int width) {
    impl->windows.KeepRoomBeside(width);
}

std::int64_t SdlPresenter::NextDeadlineNs(const PendingWork& pending) {
    const std::int64_t lead = impl->sleeper.LeadNs();
    if (pending.paintOf == nullptr)
        return pending.timerNs - lead;
    const ScreenWindow* entry = impl->open ? impl->windows.Find(pending.paintOf) : nullptr;
    // A window that is not on the screen shows nothing either way: no reason to hold it.
    if (!entry || entry->iconic || entry->hiddenByProgram)
        return 0;
    // One paint per frame: the one after the last frame waits until that frame is shown.
    if (!entry->dirty.empty())
        return kNoDeadline;
    // A timer due within a quarter frame after the frame's time takes the paint with it.
    const std::int64_t timer =
        pending.timerNs == kNoDeadline ? kNoDeadline : pending.timerNs - lead;
    return JoinTimer(impl->NextFrameNs(), timer, impl->framePeriodNs / 4, pending.nowNs);
}

void SdlPresenter::BackBufferChanged(HWND topLevel, const RECT& dirty) {
    ++impl->changes;
    impl->windows.MarkDirty(topLevel, dirty);
}

void SdlPresenter::BackBufferRegionChanged(HWND topLevel, const RECT* rects, int count) {
    ++impl->changes; // one drawing
    for (int i = 0; i < count; ++i)
        impl->windows.MarkDirty(topLevel, rects[i]);
}

void SdlPresenter::TopLevelChanged(HWND topLevel, TopLevelChange change) {
    if (!impl->open)
        return;
    impl->eventsMayWait = true;
    SdlWindowSet& windows = impl->windows;
    switch (change) {
    case TopLevelChange::Shown:
        if (windows.Show(topLevel)) {
            SDL_Window* shown = windows.Find(topLevel)->window.get();
            impl->MeasureRefreshRate(shown);
            if (impl->connection < 0)
                impl->connection = DisplayConnectionOf(shown);
        }
        break;
    case TopLevelChange::Hidden:
        windows.Hide(topLevel);
        break;
    case TopLevelChange::Resized:
        windows.Resize(topLevel);
        break;
    case TopLevelChange::TextChanged:
        windows.UpdateTitle(topLevel);
        break;
    case TopLevelChange::IconChanged:
        windows.UpdateIcon(topLevel);
        break;
    case TopLevelChange::MinimizeRequested:
        if (ScreenWindow* entry = windows.Find(topLevel))
            SDL_MinimizeWindow(entry->window.get());
        break;
    case TopLevelChange::RestoreRequested:
        if (ScreenWindow* entry = windows.Find(topLevel))
            SDL_RestoreWindow(entry->window.get());
        break;
    case TopLevelChange::Destroyed:
        windows.Destroy(topLevel);
        break;
    case TopLevelChange::Activated:
        windows.GiveFocus(topLevel);
        break;
    }
}

void SdlPresenter::SetCursorShape(int standardCursorId) {
    if (!impl->open || standardCursorId == impl->cursorId)
        return;
    impl->cursorId = standardCursorId;
    impl->eventsMayWait = true;
    if (standardCursorId == 0) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    auto found = impl->cursors.find(standardCursorId);
    if (found == impl->cursors.end())
        found = impl->cursors
                    .emplace(standardCursorId, SdlHandle<SDL_Cursor>(SDL_CreateSystemCursor(
                                                   SdlCursorFor(standardCursorId))))
                    .first;
    // Some drivers have no system cursors at all: the pointer then keeps its shape.
    if (found->second)
        SDL_SetCursor(found->second.get());
}

void SdlPresenter::WarpPointer(POINT screenPoint) {
    ScreenWindow* entry = impl->open ? impl->windows.First() : nullptr;
    if (!entry)
        return;
    impl->eventsMayWait = true;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(entry->window.get(), &x, &y);
    SDL_WarpMouseInWindow(entry->window.get(), screenPoint.x - x, screenPoint.y - y);
}

std::int64_t SdlPresenter::PresentCount() const {
    return impl->presents;
}

std::int64_t SdlPresenter::ChangeCount() const {
    return impl->changes;
}
