// One run of the window system on a presenter, as a scope.
//
// WindowSession installs a presenter and a clock and starts from an empty window system
// (ResetWindowSystem); its destructor uninstalls the source, destroys every window that is
// left and goes back to the steady clock. Window classes, resources and icons stay. One
// session at a time: a second one while another lives throws std::logic_error, since the two
// would take each other's windows down.
//
// HeadlessSession is the usual case for tests, benchmarks and headless runs: its own virtual
// clock and headless presenter inside one WindowSession.
#pragma once

#include "platform/screen/HeadlessPresenter.h"
#include "platform/window/Clock.h"
#include "platform/window/Presenter.h"

#include <cstdint>

class WindowSession {
public:
    // clock: null for the machine's steady clock. Neither is owned; both outlive the session.
    WindowSession(Presenter& source, Clock* clock);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
};

class HeadlessSession {
public:
    explicit HeadlessSession(std::int64_t startNs = 0);

    VirtualClock& GetClock() { return clock; }
    HeadlessPresenter& GetPresenter() { return presenter; }

private:
    VirtualClock clock;
    HeadlessPresenter presenter;
    WindowSession session;
};
