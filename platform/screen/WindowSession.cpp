#include "platform/screen/WindowSession.h"

#include <stdexcept>

namespace {
bool sessionOpen = false;
} // namespace

WindowSession::WindowSession(Presenter& source, Clock* clock) {
    if (sessionOpen)
        throw std::logic_error("a window session is already open");
    sessionOpen = true;
    ResetWindowSystem();
    SetWindowClock(clock);
    SetPresenter(&source);
}

WindowSession::~WindowSession() {
    // The source goes first, so that destroying the windows reports nothing to it.
    SetPresenter(nullptr);
    ResetWindowSystem();
    SetWindowClock(nullptr);
    sessionOpen = false;
}

HeadlessSession::HeadlessSession(std::int64_t startNs)
    : clock(startNs), presenter(clock), session(presenter, &clock) {}
