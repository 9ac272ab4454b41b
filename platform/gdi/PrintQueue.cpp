// Sending a PDF page to CUPS: the only source that sees the CUPS library.
//
// Every call opens a connection of its own with a bounded wait (libcups's default connection
// would wait about a minute for a server that accepts and never answers), so that the reason
// of a failure can be told from the connection's own result: whether it connected at all,
// whether the server stayed silent, and only then what the server said (cupsLastError).
#include "platform/gdi/PrintPage.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kEarlyLookMs = 1000;

// The PDF in a temporary file of its own, removed again when the job has been handed over.
class TemporaryPdf {
public:
    explicit TemporaryPdf(const std::vector<std::uint8_t>& pdf) {
        const char* folder = std::getenv("TMPDIR");
        path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
               "/stepper-print-XXXXXX";
        const int fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) {
            why = std::strerror(errno);
            path.clear();
            return;
        }
        std::size_t done = 0;
        while (done < pdf.size()) {
            const ssize_t n = write(fd, pdf.data() + done, pdf.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                why = std::strerror(n < 0 ? errno : ENOSPC);
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        written = done == pdf.size();
        if (close(fd) != 0 && written) {
            why = std::strerror(errno);
            written = false;
        }
    }
    ~TemporaryPdf() {
        if (!path.empty()) {
            unlink(path.c_str());
        }
    }
    TemporaryPdf(const TemporaryPdf&) = delete;
    TemporaryPdf& operator=(const TemporaryPdf&) = delete;

    bool Ok() const { return !path.empty() && written; }
    const std::string& Path() const { return path; }
    const std::string& Why() const { return why; }

private:
    std::string path;
    std::string why;
    bool written = false;
};

std::string LastCupsText() {
    const char* text = cupsLastErrorString();
    return text != nullptr ? text : "";
}

// Why a socket of the local server takes no connection: httpConnect2 says only "Host is
// down" for every reason, and a file that is missing is not a server that refuses.
std::string WhySocketRefuses(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return std::strerror(ENAMETOOLONG);
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return std::strerror(errno);
    }
    const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int why = errno;
    close(fd);
    return result == 0 ? "" : std::strerror(why);
}

// A connection to the server that CUPS_SERVER, client.conf or the default socket names,
// which gives up when connecting or any one wait for an answer takes longer than the timeout.
class Connection {
public:
    Connection(int timeoutMs, PrintOutcome& outcome) : outcome(outcome) {
        const char* named = std::getenv("CUPS_SERVER");
        const std::string host = cupsServer();
        outcome.serverFromEnv = named != nullptr && *named != '\0';
        outcome.server = host.starts_with("/") ? host : host + ":" + std::to_string(ippPort());
        outcome.timeoutMs = timeoutMs;
        http = httpConnect2(host.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            timeoutMs, nullptr);
        if (http == nullptr) {
            // A connect that timed out leaves its errno's text with CUPS (errno itself is
            // gone by the time httpConnect2 has cleaned up).
            outcome.fault = errno == ETIMEDOUT || LastCupsText() == std::strerror(ETIMEDOUT)
                                ? PrintFault::ServerSilent
                                : PrintFault::NoServer;
            if (host.starts_with("/")) {
                outcome.detail = WhySocketRefuses(host);
            }
            return;
        }
        // libcups looks for an early answer for a second before the wait that this timeout
        // bounds, so the silence is noticed within timeoutMs all told.
        const double waitSeconds = std::max(timeoutMs - kEarlyLookMs, kEarlyLookMs) / 1000.0;
        httpSetTimeout(http, waitSeconds, &Connection::GiveUp, this);
    }
    ~Connection() {
        if (http != nullptr) {
            httpClose(http);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* Http() const { return http; }

    // After a request that failed: the connection's own trouble first, then the server's word.
    // False when neither explains it (the caller decides what the server's answer means).
    bool Failed() {
        if (silent) {
            outcome.fault = PrintFault::ServerSilent;
            outcome.detail.clear();
            return true;
        }
        const int broken = httpError(http);
        if (broken != 0) {
            outcome.fault = PrintFault::NoServer;
            outcome.detail = std::strerror(broken);
            return true;
        }
        return false;
    }

private:
    static int GiveUp(http_t*, void* self) {
        static_cast<Connection*>(self)->silent = true;
        return 0; // stop waiting
    }

    PrintOutcome& outcome;
    http_t* http = nullptr;
    bool silent = false;
};

// The destination asked for, checked to take jobs; null with the outcome's fault set.
cups_dest_t* FindDest(Connection& connection, const std::string& queue, PrintOutcome& outcome) {
    outcome.queue = queue;
    cups_dest_t* dest =
        cupsGetNamedDest(connection.Http(), queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (dest == nullptr) {
        if (connection.Failed()) {
            return nullptr;
        }
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND) {
            outcome.fault = queue.empty() ? PrintFault::NoDefaultQueue : PrintFault::NoSuchQueue;
        } else {
            outcome.fault = PrintFault::Failed;
            outcome.detail = LastCupsText();
        }
        return nullptr;
    }
    outcome.queue = dest->name;
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting != nullptr && std::strcmp(accepting, "false") == 0) {
        outcome.fault = PrintFault::QueueRefuses;
        const char* why = cupsGetOption("printer-state-message", dest->num_options, dest->options);
        outcome.detail = why != nullptr ? why : "";
        cupsFreeDests(1, dest);
        return nullptr;
    }
    return dest;
}

int BoundedTimeout(int timeoutMs) {
    return timeoutMs < 1 || timeoutMs > kPrintTimeoutMs ? kPrintTimeoutMs : timeoutMs;
}

} // namespace

PrintOutcome FindPrintQueue(const std::string& queue, int timeoutMs) {
    PrintOutcome outcome;
    Connection connection(BoundedTimeout(timeoutMs), outcome);
    if (connection.Http() == nullptr) {
        return outcome;
    }
    cups_dest_t* dest = FindDest(connection, queue, outcome);
    if (dest != nullptr) {
        cupsFreeDests(1, dest);
    }
    return outcome;
}

PrintOutcome PrintPdf(const PrintJob& job) {
    PrintOutcome outcome;
    Connection connection(BoundedTimeout(job.timeoutMs), outcome);
    if (connection.Http() == nullptr) {
        return outcome;
    }
    cups_dest_t* dest = FindDest(connection, job.queue, outcome);
    if (dest == nullptr) {
        return outcome;
    }
    cupsFreeDests(1, dest);
    TemporaryPdf file(job.pdf);
    if (!file.Ok()) {
        outcome.fault = PrintFault::NotStored;
        outcome.detail = file.Why();
        return outcome;
    }
    int optionCount = 0;
    cups_option_t* options = nullptr;
    for (const auto& [name, value] : PrintJobOptions(job.page)) {
        optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &options);
    }
    const int id = cupsPrintFile2(connection.Http(), outcome.queue.c_str(), file.Path().c_str(),
                                  job.title.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (id == 0 && !connection.Failed()) {
        switch (cupsLastError()) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            outcome.fault = PrintFault::QueueRefuses;
            break;
        case IPP_STATUS_ERROR_NOT_FOUND:
            outcome.fault = PrintFault::NoSuchQueue;
            break;
        default:
            outcome.fault = PrintFault::Failed;
            outcome.detail = LastCupsText();
            break;
        }
    }
    return outcome;
}
