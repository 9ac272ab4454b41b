// stepper-trace at the limits of the system: a closed pipe, the file-size limit, a full disk,
// path names at PATH_MAX, files an unprivileged user may write but not replace, and hostile
// bytes in what a message quotes.
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

ProcessResult Trace(const std::vector<std::string>& args, ProcessRun how = {}) {
    return RunProcess(STEPPER_TRACE_PATH, args, how);
}

// Runs `script` in bash with $0 the trace tool and $1.. `args`.
ProcessResult TraceInShell(const std::string& script, const std::vector<std::string>& args = {}) {
    std::vector<std::string> all{"-c", script, STEPPER_TRACE_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess("bash", all);
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool IsPng(const std::string& bytes) {
    return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

// A CSV filter's reader that stops early ends the run as for any filter: by SIGPIPE, with
// status 141 and nothing said. Where SIGPIPE is ignored the write fails: one line, status 1.
TEST(TraceLimits, ClosedPipeEndsQuietlyUnlessSigpipeIsIgnored) {
    const struct {
        const char* what;
        const char* setup;
        int status;
        const char* said;
    } cases[] = {
        {"default SIGPIPE", "", 141, nullptr},
        {"SIGPIPE ignored", "trap '' PIPE; ", 1,
         "stepper-trace: cannot write to standard output: Broken pipe\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r =
            TraceInShell(std::string(c.setup) + "\"$0\" --ticks 5000000 | head -n 1 >/dev/null; "
                                                "echo \"${PIPESTATUS[0]}\"");
        EXPECT_EQ(r.out, std::to_string(c.status) + "\n");
        EXPECT_EQ(r.err, c.said != nullptr ? c.said : "");
    }
}

class TraceFiles : public TempFolderTest {};

// ulimit -f: the write that passes the limit fails; the temporary file goes, one line says why.
TEST_F(TraceFiles, FileSizeLimitIsOneLineAndStatusOneLeavingNothing) {
    const ProcessResult picture = TraceInShell(
        "ulimit -f 50; exec \"$0\" --ticks 100 --size 4000x4000 --png \"$1\" >/dev/null",
        {PathOf("out.png")});
    EXPECT_EQ(picture.exitCode, 1);
    EXPECT_EQ(picture.err,
              "stepper-trace: cannot write \"" + PathOf("out.png") + "\": File too large\n");
    EXPECT_EQ(Names(), std::vector<std::string>{});

    const ProcessResult csv =
        TraceInShell("ulimit -f 1; exec \"$0\" --ticks 10000 >\"$1\"", {PathOf("trace.csv")});
    EXPECT_EQ(csv.exitCode, 1);
    EXPECT_EQ(csv.err, "stepper-trace: cannot write to standard output: File too large\n");
}

// A full disk says so, whoever wrote the bytes (libpng, the metafile, cairo's PDF).
TEST(TraceLimits, FullDiskSaysNoSpaceLeft) {
    for (const std::vector<std::string>& output : {std::vector<std::string>{"--png", "/dev/full"},
                                                   {"--size", "2000x2000", "--png", "/dev/full"},
                                                   {"--wmf", "/dev/full"},
                                                   {"--pdf", "/dev/full"}}) {
        std::vector<std::string> args{"--ticks", "10"};
        args.insert(args.end(), output.begin(), output.end());
        ProcessRun how;
        how.stdoutPath = "/dev/null";
        const ProcessResult r = Trace(args, how);
        EXPECT_EQ(r.exitCode, 1) << output.front();
        EXPECT_EQ(r.err, "stepper-trace: cannot write \"/dev/full\": No space left on device\n");
    }
}

// Absolute names just under PATH_MAX: the temporary file's name is cut to fit beside them.
TEST_F(TraceFiles, NamesUpToThePathLimitAreWritten) {
    std::string deep = folder.string();
    while (deep.size() < PATH_MAX - 300) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0) << deep.size();
    }
    for (const std::size_t length : {PATH_MAX - 11, PATH_MAX - 6, PATH_MAX - 1}) {
        const std::string path = deep + "/" + std::string(length - deep.size() - 1, 'p');
        ASSERT_EQ(path.size(), length);
        ProcessRun how;
        how.stdoutPath = "/dev/null";
        const ProcessResult r = Trace({"--ticks", "10", "--png", path}, how);
        EXPECT_EQ(r.exitCode, 0) << length << ": " << r.err;
        EXPECT_EQ(r.err, "");
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(deep)) {
            if (entry.is_regular_file()) {
                left.push_back(entry.path().string());
            }
        }
        EXPECT_EQ(left, std::vector<std::string>{path}) << length;
        std::filesystem::remove(path);
    }
}

// As a user who may write a file but whose folder takes no new file from it: a root-owned
// 0666 file in a sticky 1777 folder (/tmp's case), and a 0666 file in a folder it may not
// write. Such a file is written in place; a new name in the folder is refused before the
// first tick, with the folder and the reason named.
TEST_F(TraceFiles, UnprivilegedUserWritesWritableFilesItCannotReplace) {
    const std::vector<std::string> unprivileged = AsUnprivilegedUser();
    if (unprivileged.empty()) {
        GTEST_SKIP() << "needs root and setpriv, to run the program as nobody";
    }
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    const std::string sticky = PathOf("sticky");
    const std::string locked = PathOf("locked");
    ASSERT_EQ(mkdir(sticky.c_str(), 0700), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    for (const std::string& file : {sticky + "/root.png", locked + "/open.png"}) {
        WriteBytes(std::filesystem::relative(file, folder).string(), "old picture");
        ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    }
    ProcessRun how;
    how.prefix = unprivileged;
    how.cpuSeconds = 20;
    for (const std::string& file : {sticky + "/root.png", locked + "/open.png"}) {
        SCOPED_TRACE(file);
        const ProcessResult r = Trace({"--ticks", "20", "--png", file}, how);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(IsPng(ReadBytes(std::filesystem::relative(file, folder).string())));
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 0u) << "the file was replaced, not written";
        EXPECT_EQ(status.st_mode & 07777, 0666u);
        const std::string parent = std::filesystem::path(file).parent_path().string();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parent),
                                std::filesystem::directory_iterator()),
                  1)
            << "a temporary file was left";
    }
    // A new name in the folder nobody may write: refused at once, before any CSV and long
    // before the 100000000 ticks would have ended.
    const ProcessResult refused =
        Trace({"--ticks", "100000000", "--png", locked + "/new.png"}, how);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "stepper-trace: cannot write \"" + locked + "/new.png\": the folder \"" +
                               locked + "\" takes no new file (Permission denied)\n");
    // Checking the file to be written in place leaves it as it was until the picture is ready.
    WriteBytes("locked/open.png", "old picture");
    const ProcessResult checked =
        Trace({"--ticks", "20", "--png", locked + "/open.png", "--wmf", locked + "/new.wmf"}, how);
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(checked.err.find("/new.wmf\": the folder"), std::string::npos) << checked.err;
    EXPECT_EQ(ReadBytes("locked/open.png"), "old picture");
}

// Whatever a message quotes (an argument, CUPS_SERVER) reaches the terminal
// without control characters or broken UTF-8, cut at 60 bytes between characters.
TEST(TraceLimits, QuotedValuesAreSafeOnATerminal) {
    // The print queue is looked for before the first tick; the server named here is not there.
    ProcessRun noServer;
    noServer.set = {{"CUPS_SERVER", "/nonexistent/\x1b]0;x\x07.sock"}};
    noServer.stdoutPath = "/dev/null";
    const struct {
        std::vector<std::string> args;
        std::string shown;
    } cases[] = {
        {{"--ticks", "1", "--print", "Q"}, "\"/nonexistent/?]0;x?.sock\""},
        {{"--ticks", "\xC2\x9B"
                     "31m"},
         "'?31m'"},
        {{"--ticks", "7\xFF\xC3"},
         "'7?"
         "?'"},
        {{"--ticks", std::string(59, '1') + "\xC3\xBC"
                                            "2"},
         "'" + std::string(59, '1') + "...'"},
        {{"--chart", "\x1b]0;title\x07.txt"}, "'?]0;title?.txt'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const ProcessResult r = Trace(c.args, noServer);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        for (const char byte : r.err.substr(0, r.err.size() - 1)) {
            const auto value = static_cast<unsigned char>(byte);
            EXPECT_FALSE(value < 0x20 || value == 0x7F) << r.err;
        }
        EXPECT_EQ(r.err.find("\xC2\x9B"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\xFF'), std::string::npos) << r.err;
    }
}

} // namespace
