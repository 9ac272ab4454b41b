// Sending a PDF page to CUPS: the only source that sees the CUPS library.
//
// Every call opens a connection of its own with a bounded wait (libcups's default connection
// would wait about a minute for a server that accepts and never answers), so that the reason
// of a failure can be told from the connection's own result: whether it connected at all,
// whether the server stayed silent, and only then what the server said (cupsLastError).
#include "platform/gdi/PrintPage.h"

#include "platform/gdi/LoadedLibrary.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// libcups's functions that the jobs call, as pointers that hide the library's own declarations
// in this file: CUPS, with its TLS, Kerberos and Avahi libraries, is opened for the first job
// (or look-up of a queue), not at start.
#define STEPPER_CUPS_FUNCTIONS(X)                                                                  \
    X(cupsAddOption)                                                                               \
    X(cupsDoIORequest)                                                                             \
    X(cupsDoRequest)                                                                               \
    X(cupsEncodeOptions2)                                                                          \
    X(cupsEncryption)                                                                              \
    X(cupsFreeDests)                                                                               \
    X(cupsFreeOptions)                                                                             \
    X(cupsGetNamedDest)                                                                            \
    X(cupsLastError)                                                                               \
    X(cupsLastErrorString)                                                                         \
    X(cupsServer)                                                                                  \
    X(cupsUser)                                                                                    \
    X(httpAssembleURIf)                                                                            \
    X(httpClose)                                                                                   \
    X(httpConnect2)                                                                                \
    X(httpError)                                                                                   \
    X(httpGetFd)                                                                                   \
    X(httpSetTimeout)                                                                              \
    X(ippAddString)                                                                                \
    X(ippAddStrings)                                                                               \
    X(ippDelete)                                                                                   \
    X(ippFindAttribute)                                                                            \
    X(ippGetBoolean)                                                                               \
    X(ippGetString)                                                                                \
    X(ippNewRequest)                                                                               \
    X(ippPort)
#define STEPPER_CUPS_POINTER(name) decltype(&::name) name = nullptr;
STEPPER_CUPS_FUNCTIONS(STEPPER_CUPS_POINTER)
#undef STEPPER_CUPS_POINTER

// False, with the outcome's fault set, when libcups cannot be loaded.
bool LoadCups(PrintOutcome& outcome) {
#define STEPPER_CUPS_ENTRY(name) {#name, &LoadedLibrary::Store<name>},
    static LoadedLibrary library("libcups.so.2", {STEPPER_CUPS_FUNCTIONS(STEPPER_CUPS_ENTRY)});
#undef STEPPER_CUPS_ENTRY
    if (library.Load()) {
        return true;
    }
    outcome.fault = PrintFault::NoLibrary;
    outcome.detail = library.Error();
    return false;
}

constexpr int kEarlyLookMs = 1000;

// The PDF in an anonymous file that the job's request reads from (nothing on disk to leave
// behind).
class PageFile {
public:
    explicit PageFile(const std::vector<std::uint8_t>& pdf)
        : fd(memfd_create("stepper-print", MFD_CLOEXEC)) {
        if (fd < 0) {
            why = errno;
            return;
        }
        std::size_t done = 0;
        while (done < pdf.size()) {
            const ssize_t n = write(fd, pdf.data() + done, pdf.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                why = n < 0 ? errno : ENOSPC;
                return;
            }
            done += static_cast<std::size_t>(n);
        }
        if (lseek(fd, 0, SEEK_SET) != 0) {
            why = errno;
            return;
        }
        ok = true;
    }
    ~PageFile() {
        if (fd >= 0) {
            close(fd);
        }
    }
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    bool Ok() const { return ok; }
    int Descriptor() const { return fd; }
    int Why() const { return why; } // an errno

private:
    int fd;
    bool ok = false;
    int why = 0;
};

std::string LastCupsText() {
    const char* text = cupsLastErrorString();
    return text != nullptr ? text : "";
}

// Why a socket of the local server takes no connection (an errno; 0: it takes one now):
// httpConnect2 says only "Host is down" for every reason, and a file that is missing is not a
// server that refuses.
int WhySocketRefuses(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return ENAMETOOLONG;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return errno;
    }
    const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int why = errno;
    close(fd);
    return result == 0 ? 0 : why;
}

void SetSystemError(PrintOutcome& outcome, int error) {
    outcome.systemError = error;
    outcome.detail = error != 0 ? std::strerror(error) : "";
}

// A connection to the server that CUPS_SERVER, client.conf or the default socket names,
// which gives up when connecting or any one wait for an answer takes longer than the timeout.
class Connection {
public:
    Connection(int timeoutMs, PrintCancel* cancel, PrintOutcome& outcome)
        : outcome(outcome), cancel(cancel) {
        const char* named = std::getenv("CUPS_SERVER");
        const std::string host = cupsServer();
        outcome.serverFromEnv = named != nullptr && *named != '\0';
        outcome.server = host.starts_with("/") ? host : host + ":" + std::to_string(ippPort());
        outcome.timeoutMs = timeoutMs;
        http = httpConnect2(host.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            timeoutMs, cancel != nullptr ? cancel->ConnectFlag() : nullptr);
        if (cancel != nullptr) {
            cancel->Attach(http != nullptr ? httpGetFd(http) : -1);
        }
        if (WasCancelled()) {
            return;
        }
        if (http == nullptr) {
            // A connect that timed out leaves its errno's text with CUPS (errno itself is
            // gone by the time httpConnect2 has cleaned up).
            outcome.fault = LastCupsText() == std::strerror(ETIMEDOUT) ? PrintFault::ServerSilent
                                                                       : PrintFault::NoServer;
            if (host.starts_with("/")) {
                SetSystemError(outcome, WhySocketRefuses(host));
            }
            return;
        }
        // libcups looks for an early answer for a second before the wait that this timeout
        // bounds, so the silence is noticed within timeoutMs all told.
        const double waitSeconds = std::max(timeoutMs - kEarlyLookMs, kEarlyLookMs) / 1000.0;
        httpSetTimeout(http, waitSeconds, &Connection::GiveUp, this);
    }
    ~Connection() {
        if (cancel != nullptr) {
            cancel->Attach(-1); // before the descriptor is closed and its number used again
        }
        if (http != nullptr) {
            httpClose(http);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // False when there is no connection (the outcome says why). Never pass a null Http() to
    // libcups: null is its own default connection, which waits a minute.
    bool Usable() const { return http != nullptr && outcome.fault == PrintFault::None; }
    http_t* Http() const { return http; }

    // After a request that failed: the connection's own trouble first, then the server's word.
    // False when neither explains it (the caller decides what the server's answer means).
    bool Failed() {
        if (WasCancelled()) {
            return true;
        }
        if (silent) {
            outcome.fault = PrintFault::ServerSilent;
            outcome.detail.clear();
            return true;
        }
        const int broken = httpError(http);
        if (broken != 0) {
            outcome.fault = PrintFault::NoServer;
            SetSystemError(outcome, broken);
            return true;
        }
        return false;
    }

private:
    bool WasCancelled() {
        if (cancel == nullptr || !cancel->Cancelled()) {
            return false;
        }
        outcome.fault = PrintFault::Cancelled;
        outcome.detail.clear();
        return true;
    }
    static int GiveUp(http_t*, void* self) {
        static_cast<Connection*>(self)->silent = true;
        return 0; // stop waiting
    }

    PrintOutcome& outcome;
    PrintCancel* cancel;
    http_t* http = nullptr;
    bool silent = false;
};

// A request to the queue's own resource on the server, as libcups addresses it.
ipp_t* QueueRequest(ipp_op_t operation, const std::string& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Whether a queue takes jobs, and why not, from its attributes.
bool Accepting(ipp_t* attributes, PrintOutcome& outcome) {
    ipp_attribute_t* accepting =
        ippFindAttribute(attributes, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting == nullptr || ippGetBoolean(accepting, 0)) {
        return true;
    }
    outcome.fault = PrintFault::QueueRefuses;
    ipp_attribute_t* message = ippFindAttribute(attributes, "printer-state-message", IPP_TAG_TEXT);
    const char* why = message != nullptr ? ippGetString(message, 0, nullptr) : nullptr;
    outcome.detail = why != nullptr ? why : "";
    return false;
}

// The queue asked for (or the default destination for an empty name), checked to exist and
// take jobs; false with the outcome's fault set. A named queue is asked for with a request of
// our own: cupsGetNamedDest would look for a name it does not find on the server once more
// over libcups's own connection, which waits a minute for a silent server.
bool FindQueue(Connection& connection, const std::string& queue, PrintOutcome& outcome) {
    outcome.queue = queue;
    if (queue.empty()) {
        cups_dest_t* dest = cupsGetNamedDest(connection.Http(), nullptr, nullptr);
        if (dest == nullptr) {
            if (!connection.Failed()) {
                const ipp_status_t status = cupsLastError();
                outcome.fault = status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND
                                    ? PrintFault::NoDefaultQueue
                                    : PrintFault::Failed;
                outcome.detail = outcome.fault == PrintFault::Failed ? LastCupsText() : "";
            }
            return false;
        }
        outcome.queue = dest->name;
        cupsFreeDests(1, dest);
    }
    ipp_t* request = QueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, outcome.queue);
    static const char* const kWanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    ipp_t* response = cupsDoRequest(connection.Http(), request, "/");
    const ipp_status_t status = cupsLastError();
    const bool found = response != nullptr && status <= IPP_STATUS_OK_EVENTS_COMPLETE;
    const bool taking = found && Accepting(response, outcome);
    ippDelete(response);
    if (!found && !connection.Failed()) {
        outcome.fault =
            status == IPP_STATUS_ERROR_NOT_FOUND ? PrintFault::NoSuchQueue : PrintFault::Failed;
        outcome.detail = outcome.fault == PrintFault::Failed ? LastCupsText() : "";
    }
    return taking;
}

int BoundedTimeout(int timeoutMs) {
    return timeoutMs < 1 || timeoutMs > kPrintTimeoutMs ? kPrintTimeoutMs : timeoutMs;
}

PrintOutcome AskForQueue(const std::string& queue, int timeoutMs, PrintCancel* cancel) {
    PrintOutcome outcome;
    Connection connection(BoundedTimeout(timeoutMs), cancel, outcome);
    if (connection.Usable()) {
        FindQueue(connection, queue, outcome);
    }
    return outcome;
}

PrintOutcome SendJob(const PrintJob& job) {
    PrintOutcome outcome;
    Connection connection(BoundedTimeout(job.timeoutMs), job.cancel, outcome);
    if (!connection.Usable() || !FindQueue(connection, job.queue, outcome)) {
        return outcome;
    }
    const PageFile page(job.pdf);
    if (!page.Ok()) {
        outcome.fault = PrintFault::NotStored;
        SetSystemError(outcome, page.Why());
        return outcome;
    }
    // Print-Job with the page, as cupsPrintFile2 would send it, but on this connection only.
    ipp_t* request = QueueRequest(IPP_OP_PRINT_JOB, outcome.queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 "application/pdf");
    int optionCount = 0;
    cups_option_t* options = nullptr;
    for (const auto& [name, value] : PrintJobOptions(job.page)) {
        optionCount = cupsAddOption(name.c_str(), value.c_str(), optionCount, &options);
    }
    cupsEncodeOptions2(request, optionCount, options, IPP_TAG_JOB);
    cupsFreeOptions(optionCount, options);
    ippDelete(cupsDoIORequest(connection.Http(), request, "/", page.Descriptor(), -1));
    const ipp_status_t status = cupsLastError();
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE && !connection.Failed()) {
        switch (status) {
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

} // namespace

PrintOutcome FindPrintQueue(const std::string& queue, int timeoutMs, PrintCancel* cancel) {
    PrintOutcome outcome;
    return LoadCups(outcome) ? AskForQueue(queue, timeoutMs, cancel) : outcome;
}

PrintOutcome PrintPdf(const PrintJob& job) {
    PrintOutcome outcome;
    return LoadCups(outcome) ? SendJob(job) : outcome;
}
