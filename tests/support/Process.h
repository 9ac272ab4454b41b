// Running a built program of the project from a test, and temporary files for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

// A file made with mkstemp in $TMPDIR (else /tmp), removed with the object.
class TempFile {
public:
    // `suffix` ends the name, e.g. ".png" for programs that look at the extension.
    explicit TempFile(const std::string& suffix = "");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& Path() const { return path; }
    std::string Read() const;

private:
    std::string path;
};

struct ProcessRun {
    // The child's environment is ours with these variables set and those removed.
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
    // When not empty, standard output goes to this file and is not read back.
    std::string stdoutPath;
    // Starts the program with standard output closed (stdoutPath is then ignored).
    bool closeStdout = false;
    // A program still busy after this much processor time is killed (exitCode -1): a bound
    // for runs that must stop early, far above what they take when they do. 0: no bound.
    int cpuSeconds = 0;
    // A command the program is started through, e.g. AsUnprivilegedUser().
    std::vector<std::string> prefix;
};

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not exit normally or could not start
    std::string out;
    std::string err;
};

// setpriv as user and group nobody, with no supplementary groups: a user without any of root's
// rights. Empty when this process is not root or setpriv is missing (the test is skipped then).
std::vector<std::string> AsUnprivilegedUser();

// Starts `program` (a path, or a name looked up in PATH) with `args` (posix_spawnp, standard
// input from /dev/null), waits for it and returns what it printed. A program that cannot be
// started fails the current test.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessRun& how = {});
