/*
 * Runs a program as a child process with its standard streams redirected, and gathers its exit
 * code and output through temporary files. RunProcess builds the argument and environment strings
 * first, then the pointer arrays into them, spawns, waits for the child and only then reads the
 * files back. Output goes to files rather than pipes, so a child that prints a lot cannot block on
 * a full pipe while the parent sits in waitpid.
 */
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// The child's environment: ours, without the removed names and with the set ones replaced.
std::vector<std::string> ChildEnvironment(const ProcessRun& how) {
    std::vector<std::string> env;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = nameOf(entry);
        const bool removed = std::find(how.unset.begin(), how.unset.end(), name) != how.unset.end();
        const bool replaced = std::any_of(how.set.begin(), how.set.end(),
                                          [&](const auto& kv) { return kv.first == name; });
        if (!removed && !replaced) {
            env.push_back(entry);
        }
    }
    // Appended after the filter, so a name in both lists ends up set: unset LANG together with set
    // LANG=de gives one entry, LANG=de.
    for (const auto& [name, value] : how.set) {
        env.push_back(name + "=" + value);
    }
    return env;
}

// The pointers lead into `strings` itself, which must outlive the result and stay unchanged; the
// closing null marks the end of the array for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

} // namespace

TempFile::TempFile(const std::string& suffix) {
    path = TempFolderRoot() + "stepper-test-XXXXXX" + suffix;
    // mkstemps writes the chosen name over the X's in `path` itself; the suffix length, 4 for
    // ".png", tells it where they end.
    const int fd = ::mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        ADD_FAILURE() << "cannot make a temporary file " << path << ": " << std::strerror(errno);
        return;
    }
    ::close(fd);
}

TempFile::~TempFile() {
    ::unlink(path.c_str());
}

std::string TempFile::Read() const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> AsUnprivilegedUser() {
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
        return {};
    }
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessRun& how) {
    TempFile outFile;
    TempFile errFile;
    std::vector<std::string> argStrings = how.prefix;
    argStrings.push_back(program);
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = ChildEnvironment(how);
    std::vector<char*> argv = Pointers(argStrings);
    std::vector<char*> envp = Pointers(envStrings);
    const std::string& outPath = how.stdoutPath.empty() ? outFile.Path() : how.stdoutPath;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (how.closeStdout) {
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.Path().c_str(),
                                     O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    // The front string is the first word of the prefix when there is one, else the program. The
    // error comes back as the return value, not in errno.
    const int spawnError =
        posix_spawnp(&pid, argStrings.front().c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    ProcessResult result;
    if (spawnError != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawnError);
        return result;
    }
    if (how.cpuSeconds > 0) {
        // Set from outside once the child has been started; its pid cannot be reused before the
        // waitpid below, even if it has already ended.
        const rlimit limit{static_cast<rlim_t>(how.cpuSeconds),
                           static_cast<rlim_t>(how.cpuSeconds)};
        ::prlimit(pid, RLIMIT_CPU, &limit, nullptr);
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A child ended by a signal, as at the processor limit, keeps the -1.
    if (waited == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    if (how.stdoutPath.empty() && !how.closeStdout) {
        result.out = outFile.Read();
    }
    result.err = errFile.Read();
    return result;
}
