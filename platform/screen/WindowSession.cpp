#include "platform/screen/WindowSession.h"

#include <stdexcept>

namespace {
bool sessionOpen = false;
} // namespace

WindowSession::WindowSession(EventSource& source, Clock* clock) {
    if (sessionOpen)
        throw std::logic_error("a window session is already open");
    sessionOpen = true;
    ResetWindowSystem();
    SetWindowClock(clock);
    SetEventSource(&source);
}

WindowSession::~WindowSession() {
    // The source goes first, so that destroying the windows reports nothing to it.
    SetEventSource(nullptr);
    ResetWindowSystem();
    SetWindowClock(nullptr);
    sessionOpen = false;
}

HeadlessSession::HeadlessSession(std::int64_t startNs)
    : clock(startNs), presenter(clock), session(presenter, &clock) {}
