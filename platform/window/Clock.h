// Time for the window manager: timers, MSG::time and double-click detection.
//
// Now() is monotonic nanoseconds from an arbitrary start. On screen the steady clock of the
// machine is used; tests and headless runs use a VirtualClock, which moves only when told
// (Advance, AdvanceTo) — the headless presenter moves it to the next timer deadline when
// the program waits, so a thousand 2 ms ticks take no real time.
#pragma once

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    std::int64_t Now() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t startNs = 0) : nowNs(startNs) {}
    std::int64_t Now() const override { return nowNs; }
    void Advance(std::int64_t ns) {
        if (ns > 0)
            nowNs += ns;
    }
    // Never goes back in time.
    void AdvanceTo(std::int64_t ns) {
        if (ns > nowNs)
            nowNs = ns;
    }

private:
    std::int64_t nowNs;
};

inline constexpr std::int64_t kNsPerMs = 1000000;
