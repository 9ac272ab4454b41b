// The floor of the running program: a bare SDL2 window of the dialog's client size that
// fills its window surface and presents it 60 times a second through the same shared-memory
// path as the program's presenter (SDL_UpdateWindowSurfaceRects), and with --wake also
// wakes every 2 ms, as the dialog's timer does. What it costs is what any program doing this
// job costs on the machine of the hour; bench/app/xvfb_rate.sh runs it beside the program.
//
//   stepper-floor [--wake] [--seconds N] [--rows PERCENT]
//
// --rows sends only that share of the rows in each frame (a bound for presenting only what
// changed). It ends after N seconds (default: on Escape or the close box) and prints its
// frame and wake-up rates.
#include <SDL2/SDL.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kWidth = 510;
constexpr int kHeight = 382;
constexpr std::int64_t kNsPerSecond = 1000000000;
constexpr std::int64_t kFrameNs = kNsPerSecond / 60;
constexpr std::int64_t kWakeNs = 2000000;

std::int64_t Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

void SleepUntil(std::int64_t ns) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
    until.tv_nsec = static_cast<long>(ns % kNsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

struct Options {
    bool wake = false;
    double seconds = 0;
    int rowsPercent = 100;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wake") {
            options.wake = true;
        } else if (arg == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            options.seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(options.seconds > 0))
                return false;
        } else if (arg == "--rows" && i + 1 < argc) {
            char* end = nullptr;
            const long percent = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || percent < 1 || percent > 100)
                return false;
            options.rowsPercent = static_cast<int>(percent);
        } else {
            return false;
        }
    }
    return true;
}

// Fills the surface with a colour that moves each frame, so every present sends new pixels.
void Fill(SDL_Surface& surface, int rows, std::uint32_t colour) {
    for (int y = 0; y < rows; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            row[x] = colour;
    }
}

// True when the window was closed or Escape pressed.
bool Quit() {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event))
        quit = quit || event.type == SDL_QUIT ||
               (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) ||
               (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
    return quit;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: stepper-floor [--wake] [--seconds N] [--rows PERCENT]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "stepper-floor: %s\n", SDL_GetError());
        return 1;
    }
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    SDL_Window* window = SDL_CreateWindow("Boden", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "stepper-floor: no 32-bit window surface: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const SDL_Rect sent{0, 0, kWidth, std::max(1, kHeight * options.rowsPercent / 100)};
    const std::int64_t start = Now();
    const std::int64_t end = options.seconds > 0
                                 ? start + static_cast<std::int64_t>(options.seconds * kNsPerSecond)
                                 : INT64_MAX;
    std::int64_t nextFrame = start;
    std::int64_t nextWake = start + kWakeNs;
    long long frames = 0;
    long long wakes = 0;
    std::uint32_t colour = 0x00C0C0C0;
    for (;;) {
        const std::int64_t now = Now();
        if (now >= end || Quit())
            break;
        if (now >= nextFrame) {
            colour = (colour + 0x00010203) & 0x00FFFFFF;
            Fill(*surface, sent.h, colour);
            SDL_UpdateWindowSurfaceRects(window, &sent, 1);
            ++frames;
            nextFrame += kFrameNs;
            if (nextFrame <= now)
                nextFrame = now + kFrameNs;
        }
        std::int64_t wake = nextFrame;
        if (options.wake) {
            while (nextWake <= now)
                nextWake += kWakeNs;
            wake = std::min(wake, nextWake);
        }
        SleepUntil(std::min(wake, end));
        ++wakes;
    }
    const double seconds = static_cast<double>(Now() - start) / kNsPerSecond;
    std::printf("floor: %.2f s, %lld frames (%.1f per second), %lld wake-ups (%.1f per second)\n",
                seconds, frames, frames / seconds, wakes, wakes / seconds);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
