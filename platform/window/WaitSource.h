// A source of events beside the presenter's input that the message loop waits on too: the
// file descriptors of another library's main loop (the accessibility bridge's D-Bus
// connection), polled with the presenter's own so that waiting never turns into spinning.
//
// A presenter that waits (the SDL window) calls, around every wait and every poll for input:
//   Prepare(fds, capacity, &wakeNs): the descriptors to watch (at most capacity; the count
//       is returned) and, lowered when the source needs it, the latest window-clock time to
//       wake up for it;
//   Dispatch(fds, count): the same descriptors with their revents filled in by poll; the
//       source handles what is ready. It may send messages, never wait.
// Every Prepare is followed by exactly one Dispatch. Calls come on the user-interface thread.
#pragma once

#include <cstdint>
#include <poll.h>

class WaitSource {
public:
    virtual ~WaitSource() = default;
    virtual int Prepare(pollfd* fds, int capacity, std::int64_t* wakeNs) = 0;
    virtual void Dispatch(const pollfd* fds, int count) = 0;
};

// The one source (null: none); the caller keeps it alive while installed.
void SetWaitSource(WaitSource* source);
WaitSource* GetWaitSource();
