#include "platform/gdi/OutputFile.h"
#include "platform/gdi/Texts.h"

#include "platform/gdi/SafeEcho.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Temporary files that a fatal signal must not leave behind ----

// A fixed table, because the signal handler may neither allocate nor lock. Each entry points
// at the temporary name an OutputFile owns while that file exists.
constexpr int kTemporarySlots = 16;
std::atomic<const char*> temporaries[kTemporarySlots];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
struct sigaction previousActions[std::size(kCleanedSignals)];

void RemoveTemporaries() {
    for (std::atomic<const char*>& entry : temporaries) {
        if (const char* name = entry.load()) {
            unlink(name);
        }
    }
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
        if (kCleanedSignals[i] != signal) {
            continue;
        }
        const struct sigaction& previous = previousActions[i];
        if ((previous.sa_flags & SA_SIGINFO) != 0) {
            previous.sa_sigaction(signal, info, context);
        } else if (previous.sa_handler != SIG_DFL) {
            previous.sa_handler(signal);
        } else {
            RemoveTemporaries();
            // The default action ends the process once this handler returns.
            sigaction(signal, &previous, nullptr);
            raise(signal);
        }
    }
    errno = savedErrno;
}

// Done whenever a temporary file is made, so that a program that set its own handlers (or the
// defaults again) since the last time is taken into account.
void InstallSignalCleanup() {
    static std::mutex installing;
    const std::lock_guard<std::mutex> lock(installing);
    IgnoreFileSizeSignal();
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
        struct sigaction current {};
        if (sigaction(kCleanedSignals[i], nullptr, &current) != 0 ||
            ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnFatalSignal) ||
            ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)) {
            continue; // ours already, or ignored: an ignored signal ends nothing
        }
        // Blocked while the previous action is replaced, so the handler never sees half of it.
        sigset_t block;
        sigset_t saved;
        sigemptyset(&block);
        sigaddset(&block, kCleanedSignals[i]);
        pthread_sigmask(SIG_BLOCK, &block, &saved);
        previousActions[i] = current;
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(kCleanedSignals[i], &action, nullptr);
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    }
}

int RegisterTemporary(const char* name) {
    InstallSignalCleanup();
    for (int i = 0; i < kTemporarySlots; ++i) {
        const char* empty = nullptr;
        if (temporaries[i].compare_exchange_strong(empty, name)) {
            return i;
        }
    }
    return -1;
}

void UnregisterTemporary(int& slot) {
    if (slot >= 0) {
        temporaries[slot].store(nullptr);
        slot = -1;
    }
}

// ---- What a path names ----

std::string Failure(const std::string& path, const std::string& why) {
    return OutputText("cannot write %s: %s", {QuotedPath(path), why});
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The descriptor a name of the process's own open files stands for, or -1.
int DescriptorNamed(std::string_view path) {
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(prefix)) {
            continue;
        }
        const std::string_view digits = path.substr(prefix.size());
        if (digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return -1;
        }
        int fd = 0;
        for (const char digit : digits) {
            fd = fd * 10 + (digit - '0');
        }
        return fd;
    }
    return -1;
}

enum class TargetKind {
    Replace,    // a regular file or a new name: temporary file, then rename
    InPlace,    // a regular file that may be written but not replaced: truncated and written
    Descriptor, // an open descriptor of this process
    Direct,     // a FIFO or character device, opened and written in place
    Refused,
};

struct Target {
    TargetKind kind = TargetKind::Refused;
    std::string path; // where the data goes, links followed
    int descriptor = -1;
    bool exists = false;
    struct stat status {};
    std::string why; // for Refused
};

Target Refuse(std::string why) {
    Target target;
    target.why = std::move(why);
    return target;
}

// Whether the folder lets this process put a new file in the place of `path`: it may make
// files there, and in a sticky folder (such as /tmp) only the file's or the folder's owner
// may replace a file.
bool FolderReplaces(const std::string& path, const struct stat& file) {
    const std::string parent = ParentOf(path);
    struct stat folder {};
    if (stat(parent.c_str(), &folder) != 0 || access(parent.c_str(), W_OK | X_OK) != 0) {
        return false;
    }
    if ((folder.st_mode & S_ISVTX) == 0) {
        return true;
    }
    const uid_t me = geteuid();
    return me == 0 || me == file.st_uid || me == folder.st_uid;
}

Target Resolve(const std::string& path) {
    if (path.empty()) {
        return Refuse(OutputText("no file name given"));
    }
    if (path.size() >= PATH_MAX) {
        return Refuse(
            OutputText("the name is longer than %s bytes", {std::to_string(PATH_MAX - 1)}));
    }
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        Target target;
        target.path = current;
        target.descriptor = DescriptorNamed(current);
        if (target.descriptor >= 0) {
            const int flags = fcntl(target.descriptor, F_GETFL);
            if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
                return Refuse(OutputText("descriptor %s is not open for writing",
                                         {std::to_string(target.descriptor)}));
            }
            target.kind = TargetKind::Descriptor;
            return target;
        }
        if (current.back() == '/') {
            return Refuse(OutputText("the name ends in '/', so it names a folder"));
        }
        if (lstat(current.c_str(), &target.status) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                return Refuse(SystemReasonText(errno));
            }
            struct stat folder {};
            const std::string parent = ParentOf(current);
            if (stat(parent.c_str(), &folder) != 0) {
                return Refuse(OutputText("the folder %s cannot be used (%s)",
                                         {QuotedPath(parent), SystemReasonText(errno)}));
            }
            if (!S_ISDIR(folder.st_mode)) {
                return Refuse(OutputText("%s is not a folder", {QuotedPath(parent)}));
            }
            target.kind = TargetKind::Replace;
            return target;
        }
        const mode_t type = target.status.st_mode & S_IFMT;
        if (type == S_IFLNK) {
            char link[PATH_MAX];
            const ssize_t length = readlink(current.c_str(), link, sizeof link);
            if (length < 0 || length >= static_cast<ssize_t>(sizeof link)) {
                return Refuse(OutputText("the symbolic link cannot be read"));
            }
            const std::string linked(link, static_cast<std::size_t>(length));
            current = linked.front() == '/' ? linked : ParentOf(current) + "/" + linked;
            if (current.size() >= PATH_MAX) {
                return Refuse(OutputText("the symbolic link leads to a name that is too long"));
            }
            continue;
        }
        target.exists = true;
        switch (type) {
        case S_IFREG:
            // Replacing needs only the folder's permission; a file its owner made read-only
            // is refused as writing into it would be.
            if (access(current.c_str(), W_OK) != 0) {
                return Refuse(SystemReasonText(errno));
            }
            target.kind =
                FolderReplaces(current, target.status) ? TargetKind::Replace : TargetKind::InPlace;
            return target;
        case S_IFIFO:
        case S_IFCHR:
            target.kind = TargetKind::Direct;
            return target;
        case S_IFDIR:
            return Refuse(OutputText("it is a folder"));
        case S_IFBLK:
            return Refuse(OutputText("it is a block device, which is never overwritten"));
        default:
            return Refuse(OutputText("it is neither a file nor a device that can be written"));
        }
    }
    return Refuse(OutputText("too many levels of symbolic links"));
}

// A name for the temporary file in the target's folder that the folder accepts: the target's
// name is shortened (at a character boundary) so that the suffix fits the name limit, and the
// whole path the path limit.
std::string TemporaryName(const std::string& finalPath) {
    static std::atomic<unsigned> counter{0};
    const std::string parent = ParentOf(finalPath);
    const std::string name = NameOf(finalPath);
    const std::string suffix =
        ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
    long nameMax = pathconf(parent.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) {
        nameMax = NAME_MAX;
    }
    // The folder's part of the path, slash included, when the target names one.
    const std::size_t folderBytes = finalPath.size() - name.size();
    std::size_t room = static_cast<std::size_t>(nameMax);
    if (folderBytes + room > PATH_MAX - 1) {
        room = PATH_MAX - 1 > folderBytes ? PATH_MAX - 1 - folderBytes : 0;
    }
    std::size_t keep = name.size();
    if (keep + suffix.size() > room) {
        keep = room > suffix.size() ? room - suffix.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
            --keep;
        }
    }
    const std::string shortened = name.substr(0, keep) + suffix;
    return finalPath.find('/') == std::string::npos ? shortened : parent + "/" + shortened;
}

// The temporary file: created new, never opened over something that exists. A new target
// gets the mode the umask gives; a replaced one keeps its own.
int CreateTemporary(const Target& target, std::string& temporaryPath) {
    const mode_t createMode = target.exists ? S_IRUSR | S_IWUSR : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = TemporaryName(target.path);
        const int fd =
            open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0 || !target.exists) {
            return fd;
        }
        // Owner first: changing it clears the set-id bits that the mode then restores. Only a
        // privileged process may give a file away; otherwise the new file stays ours.
        if (fchown(fd, target.status.st_uid, target.status.st_gid) != 0) {
            errno = 0;
        }
        if (fchmod(fd, target.status.st_mode & 07777) != 0) {
            const int saved = errno;
            close(fd);
            unlink(temporaryPath.c_str());
            errno = saved;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

int OpenInPlace(const std::string& path, bool truncate) {
    return open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
}

// Why the folder of `path` took no temporary file, naming it (errno as creating it left it).
std::string TemporaryRefused(const std::string& path, int errorNumber) {
    return OutputText("the folder %s takes no new file (%s)",
                      {QuotedPath(ParentOf(path)), SystemReasonText(errorNumber)});
}

} // namespace

ssize_t OutputFile::SinkWrite(void* cookie, const char* data, std::size_t size) {
    Sink& sink = *static_cast<Sink*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(sink.fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (sink.failure == 0) {
                sink.failure = n < 0 ? errno : EIO;
            }
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

void IgnoreFileSizeSignal() {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
        current.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
}

void RemoveOutputTemporaries() {
    RemoveTemporaries();
}

std::string QuotedPath(const std::string& path) {
    // Appended, not `"\"" + std::string`: GCC 12 warns (-Wrestrict) about that at -O2.
    std::string quoted = "\"";
    quoted += SafeEcho(path);
    quoted += '"';
    return quoted;
}

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Open(const std::string& path, std::string& error) {
    return OpenTarget(path, error, true);
}

bool OutputFile::OpenTarget(const std::string& path, std::string& error, bool emptyInPlace) {
    error.clear();
    Discard();
    const Target resolved = Resolve(path);
    if (resolved.kind == TargetKind::Refused) {
        error = Failure(path, resolved.why);
        return false;
    }
    int fd = -1;
    switch (resolved.kind) {
    case TargetKind::Descriptor:
        // What the program already wrote there comes first.
        std::fflush(resolved.descriptor == STDERR_FILENO ? stderr : stdout);
        fd = fcntl(resolved.descriptor, F_DUPFD_CLOEXEC, 3);
        break;
    case TargetKind::Direct:
        fd = open(resolved.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        break;
    case TargetKind::InPlace:
        fd = OpenInPlace(resolved.path, emptyInPlace);
        inPlace = fd >= 0;
        break;
    case TargetKind::Replace:
        fd = CreateTemporary(resolved, temporaryPath);
        if (fd < 0 && resolved.exists && (errno == EACCES || errno == EPERM)) {
            // Refused by what permission bits do not show (an ACL, a security module).
            temporaryPath.clear();
            fd = OpenInPlace(resolved.path, emptyInPlace);
            inPlace = fd >= 0;
        } else if (fd < 0) {
            error = Failure(path, TemporaryRefused(resolved.path, errno));
            temporaryPath.clear();
            return false;
        }
        break;
    case TargetKind::Refused:
        break;
    }
    if (fd < 0) {
        error = Failure(path, SystemReasonText(errno));
        temporaryPath.clear();
        return false;
    }
    if (!temporaryPath.empty()) {
        slot = RegisterTemporary(temporaryPath.c_str());
        if (slot < 0) {
            close(fd);
            unlink(temporaryPath.c_str());
            temporaryPath.clear();
            error = Failure(path, OutputText("too many files are being written at once"));
            return false;
        }
    }
    sink = Sink{fd, 0};
    const cookie_io_functions_t functions{nullptr, SinkWrite, nullptr, nullptr};
    stream = fopencookie(&sink, "wb", functions);
    if (stream == nullptr) {
        error = Failure(path, SystemReasonText(errno));
        close(fd);
        sink.fd = -1;
        Discard();
        return false;
    }
    target = path;
    finalPath = resolved.path;
    return true;
}

bool OutputFile::Commit(std::string& error) {
    error.clear();
    if (stream == nullptr) {
        error = Failure(target, OutputText("nothing is open for writing"));
        return false;
    }
    std::string why;
    if (std::fflush(stream) != 0 || std::ferror(stream) != 0) {
        // The first failed write says why (a full disk, the file-size limit), whoever wrote.
        why = SystemReasonText(sink.failure != 0 ? sink.failure : EIO);
    } else if ((inPlace || !temporaryPath.empty()) && fsync(sink.fd) != 0 && errno != EINVAL) {
        why = SystemReasonText(errno);
    }
    std::fclose(stream);
    stream = nullptr;
    // Closing reports late write errors (a full disk over NFS), so it is checked, not assumed.
    const int closed = close(sink.fd);
    sink.fd = -1;
    if (closed != 0 && why.empty()) {
        why = SystemReasonText(errno);
    }
    if (why.empty() && !temporaryPath.empty() &&
        std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0) {
        why = SystemReasonText(errno);
    }
    if (!why.empty()) {
        error = Failure(target, why);
        Discard();
        return false;
    }
    UnregisterTemporary(slot);
    temporaryPath.clear();
    inPlace = false;
    return true;
}

void OutputFile::Discard() {
    if (stream != nullptr) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (sink.fd >= 0) {
        close(sink.fd);
        sink.fd = -1;
    }
    inPlace = false;
    if (!temporaryPath.empty()) {
        unlink(temporaryPath.c_str());
        UnregisterTemporary(slot);
        temporaryPath.clear();
    }
}

bool OutputFile::Check(const std::string& path, std::string& error) {
    error.clear();
    const Target resolved = Resolve(path);
    switch (resolved.kind) {
    case TargetKind::Refused:
        error = Failure(path, resolved.why);
        return false;
    case TargetKind::Descriptor:
        return true;
    case TargetKind::Direct:
        // Opening a FIFO would wait for its reader, so only the permission is asked.
        if (access(resolved.path.c_str(), W_OK) != 0) {
            error = Failure(path, SystemReasonText(errno));
            return false;
        }
        return true;
    case TargetKind::InPlace:
    case TargetKind::Replace:
        break;
    }
    // Creating the temporary is the one test that a folder takes a new file (permissions,
    // a read-only file system, quotas and the name limit all show here). A file to be written
    // in place is opened but not emptied: that waits until the data is there.
    OutputFile probe;
    return probe.OpenTarget(path, error, false);
}
