// A server that takes connections and never answers: a socket on 127.0.0.1, on a port the
// system chose, that listens (the kernel completes the connections) and is never read.
#pragma once

#include <string>

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // "127.0.0.1:PORT", as CUPS_SERVER names a server; empty when no socket could be made.
    const std::string& Address() const { return address; }

private:
    int fd = -1;
    std::string address;
};
