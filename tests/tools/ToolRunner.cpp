#include "tests/tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

// A temporary file that goes away with the object.
class TempFile {
public:
    TempFile() {
        path = ::testing::TempDir() + "stepper-trace-XXXXXX";
        const int fd = ::mkstemp(path.data());
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ~TempFile() { ::unlink(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string path;
};

} // namespace

ToolOutput RunTraceTool(const std::vector<std::string>& args, const char* stdoutPath,
                        int cpuSeconds) {
    TempFile outFile;
    TempFile errFile;
    const std::string program = STEPPER_TRACE_PATH;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (stdoutPath != nullptr && *stdoutPath == '\0') {
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                         stdoutPath ? stdoutPath : outFile.path.c_str(),
                                         O_WRONLY | O_TRUNC, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.path.c_str(),
                                     O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    const int spawnError =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    ToolOutput output;
    if (spawnError != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return output;
    }
    if (cpuSeconds > 0) {
        const rlimit limit{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds)};
        prlimit(pid, RLIMIT_CPU, &limit, nullptr);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        output.exitCode = WEXITSTATUS(status);
    }
    if (!stdoutPath) {
        output.out = outFile.Read();
    }
    output.err = errFile.Read();
    return output;
}
