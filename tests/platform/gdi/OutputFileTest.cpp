/*
 * Exercises OutputFile from opening a path to committing or abandoning the write, on real files,
 * pipes and devices. WriteThrough drives the successful order, Open, then text through Stream,
 * then Commit, and the tests inspect the folder afterwards. A regular target is expected to change
 * only at the commit, with a temporary file beside it until then, while pipes, devices and
 * descriptor names keep their kind and receive the bytes. Refusals from Check and Open are
 * compared word for word, and a forked child shows what a fatal signal leaves behind.
 */
#include "platform/gdi/OutputFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using OutputFiles = TempFolderTest;

// Opens, writes `text` and commits; the error of the first step that failed.
bool WriteThrough(const std::string& path, const std::string& text, std::string& error) {
    OutputFile output;
    if (!output.Open(path, error)) {
        return false;
    }
    // The result of fputs is not looked at here: a failed write has to surface in Commit, which
    // the /dev/full test covers.
    std::fputs(text.c_str(), output.Stream());
    return output.Commit(error);
}

// lstat describes a symlink itself where stat would follow it, so S_ISLNK can tell whether a link
// survived the write. If lstat fails, the expectation records it and the zeroed status gives mode
// 0, which is no file type.
mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

TEST_F(OutputFiles, EachKindOfTargetIsWrittenAndKeepsWhatItIs) {
    // Each case prepares its target, then checks what stands there after the write.
    struct Case {
        const char* what;
        std::string name;
        // prepare runs in a freshly emptied folder and check after the commit, so no case sees
        // what an earlier one left.
        std::function<void()> prepare;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a new file", "new.txt", [] {},
         [&] {
             EXPECT_TRUE(S_ISREG(ModeOf(folder / "new.txt")));
             EXPECT_EQ(ReadBytes("new.txt"), "data");
         }},
        {"an existing file keeps its mode", "old.txt",
         [&] {
             // Longer than the four bytes written later, so a tail of old text would show if the
             // file were overwritten without being cut.
             WriteBytes("old.txt", "old contents that are longer");
             chmod(PathOf("old.txt").c_str(), 0640);
         },
         [&] {
             // The mask 07777 drops the file type bits and leaves the permission, set-id and
             // sticky bits to compare.
             EXPECT_EQ(ModeOf(folder / "old.txt") & 07777, 0640u);
             EXPECT_EQ(ReadBytes("old.txt"), "data");
         }},
        {"a symlink stays a link to the written file", "link.txt",
         [&] {
             WriteBytes("real.txt", "old");
             // A relative link target counts from the link's own folder, not from the working
             // directory of the test.
             fs::create_symlink("real.txt", folder / "link.txt");
         },
         [&] {
             EXPECT_TRUE(S_ISLNK(ModeOf(folder / "link.txt")));
             EXPECT_EQ(ReadBytes("real.txt"), "data");
         }},
        {"a dangling symlink gets its file", "dangling.txt",
         [&] {
             fs::create_directory(folder / "sub");
             fs::create_symlink("sub/made.txt", folder / "dangling.txt");
         },
         [&] {
             EXPECT_TRUE(S_ISLNK(ModeOf(folder / "dangling.txt")));
             EXPECT_EQ(ReadBytes("sub/made.txt"), "data");
         }},
        {"a link to a link", "outer.txt",
         [&] {
             WriteBytes("inner-target.txt", "old");
             fs::create_symlink("inner-target.txt", folder / "inner.txt");
             // The outer link holds an absolute path and the inner one a relative path, so one
             // chain covers both forms.
             fs::create_symlink(folder / "inner.txt", folder / "outer.txt");
         },
         [&] {
             EXPECT_TRUE(S_ISLNK(ModeOf(folder / "outer.txt")));
             EXPECT_TRUE(S_ISLNK(ModeOf(folder / "inner.txt")));
             EXPECT_EQ(ReadBytes("inner-target.txt"), "data");
         }},
        {"a 249-character name", std::string(249, 'n'), [] {},
         [&] { EXPECT_EQ(ReadBytes(std::string(249, 'n')), "data"); }},
        {"a name at the limit, replacing a file", std::string(255, 'm'),
         [&] { WriteBytes(std::string(255, 'm'), "old"); },
         [&] { EXPECT_EQ(ReadBytes(std::string(255, 'm')), "data"); }},
        {"a long name of two-byte characters",
         [] {
             // 127 characters of two bytes make 254 bytes, one below the 255 that Linux file
             // systems commonly allow for a name. Counting characters would give a different
             // answer from counting bytes. The case has no check of its own; the successful write
             // and the folder listing are what it tests.
             std::string name;
             for (int i = 0; i < 127; ++i) {
                 name += "\xC3\xA4"; // ä
             }
             return name;
         }(),
         [] {}, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directory(folder);
        c.prepare();
        const std::vector<std::string> before = Names();
        std::string error;
        ASSERT_TRUE(WriteThrough(PathOf(c.name), "data", error)) << error;
        c.check();
        std::vector<std::string> expected = before;
        // A target that already stood there leaves the listing unchanged, and a new one adds just
        // its own name. For new.txt, before is empty and expected becomes {new.txt}. The sort is
        // needed because the vectors are compared in order.
        if (std::find(expected.begin(), expected.end(), c.name) == expected.end()) {
            expected.push_back(c.name);
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(Names(), expected) << "no temporary file is left beside the target";
    }
}

TEST_F(OutputFiles, FifoAndDeviceAreWrittenInPlace) {
    // The descriptor is obtained before the write and drained after it. Opening a FIFO for writing
    // normally waits until some reader has it open, so the order matters.
    const int fifo = MakeFifo("fifo");
    ASSERT_GE(fifo, 0);
    std::string error;
    EXPECT_TRUE(WriteThrough(PathOf("fifo"), "through the pipe", error)) << error;
    EXPECT_EQ(TakeFifo(fifo), "through the pipe");
    EXPECT_TRUE(S_ISFIFO(ModeOf(folder / "fifo")));

    // A null device of our own, so that a fault cannot replace the system's; where creating
    // device nodes is not allowed the FIFO above stands for it.
    if (mknod(PathOf("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_TRUE(WriteThrough(PathOf("null"), "gone", error)) << error;
        EXPECT_TRUE(S_ISCHR(ModeOf(folder / "null")));
    }
    // The device is a second entry only where mknod succeeded; a higher count would mean a
    // leftover file.
    EXPECT_EQ(Names().size(), fs::exists(folder / "null") ? 2u : 1u);
}

TEST_F(OutputFiles, OwnDescriptorNamesWriteTheOpenDescriptor) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string error;
    // Both prefixes name the pipe's write end in this process. The second pass can only work if
    // the first commit left ends[1] itself open, and the two writes of "ab" add up to the four
    // bytes read below.
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        EXPECT_TRUE(WriteThrough(prefix + std::to_string(ends[1]), "ab", error)) << error;
    }
    // Reading an empty pipe waits as long as a write end is open, so closing it turns missing
    // output into a failed expectation instead of a hang.
    close(ends[1]);
    char buffer[16] = {};
    EXPECT_EQ(read(ends[0], buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "abab");
    close(ends[0]);
}

TEST_F(OutputFiles, UnwritableTargetsAreRefusedAndLeftAlone) {
    fs::create_directory(folder / "taken");
    WriteBytes("file", "keep");
    // The name of 256 bytes is one past the 255 accepted above, and the path of 5001 characters
    // exceeds Linux's PATH_MAX of 4096. Descriptor 999 is taken to be closed in the test process.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {PathOf("missing/out.txt"), "cannot be used"},
        {PathOf("file/out.txt"), "is not a folder"},
        {PathOf("taken"), "folder"},
        {PathOf("taken/"), "folder"},
        {PathOf("out/"), "folder"},
        {"", "no file name"},
        // Appended, not `"/" + std::string`: GCC 12 warns (-Wrestrict) about that at -O2.
        {std::string("/").append(5000, 'x'), "longer than"},
        {PathOf(std::string(256, 'x')), "too long"},
        {"/dev/fd/999", "not open for writing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        std::string checkError;
        EXPECT_FALSE(OutputFile::Check(c.path, checkError));
        OutputFile output;
        std::string error;
        EXPECT_FALSE(output.Open(c.path, error));
        EXPECT_EQ(output.Stream(), nullptr);
        EXPECT_EQ(error, checkError) << "Check says what Open would";
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // Holds for the path of 5001 characters only if the message shortens it.
        EXPECT_LT(error.size(), 500u);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"file", "taken"}));
    EXPECT_EQ(ReadBytes("file"), "keep");
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
}

TEST_F(OutputFiles, ReadOnlyFileIsNotReplaced) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    WriteBytes("locked.txt", "keep");
    // Renaming over a file needs write permission on the folder, not on the file, so the refusal
    // has to come from looking at the file's own mode.
    chmod(PathOf("locked.txt").c_str(), 0444);
    std::string error;
    EXPECT_FALSE(WriteThrough(PathOf("locked.txt"), "data", error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes("locked.txt"), "keep");
    EXPECT_EQ(Names(), std::vector<std::string>{"locked.txt"});
}

TEST_F(OutputFiles, CheckAndDiscardLeaveTheTargetAsItWas) {
    WriteBytes("kept.txt", "original");
    std::string error;
    EXPECT_TRUE(OutputFile::Check(PathOf("kept.txt"), error)) << error;
    // Check must not create the file it is asked about; otherwise the count of two below would be
    // three.
    EXPECT_TRUE(OutputFile::Check(PathOf("new.txt"), error)) << error;
    {
        OutputFile output;
        ASSERT_TRUE(output.Open(PathOf("kept.txt"), error)) << error;
        std::fputs("half of it", output.Stream());
        // Pushes the text out of the stdio buffer, so that an unchanged target is not merely due
        // to data still waiting in memory.
        std::fflush(output.Stream());
        EXPECT_EQ(ReadBytes("kept.txt"), "original") << "nothing shows before the commit";
        EXPECT_EQ(Names().size(), 2u) << "the temporary file is there meanwhile";
    } // destroyed without a commit
    EXPECT_EQ(ReadBytes("kept.txt"), "original");
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.txt"});
}

TEST_F(OutputFiles, WriteErrorsFailTheCommit) {
    std::string error;
    OutputFile output;
    // This Linux device can be opened, but writing to it fails with "no space left". The short
    // text may sit in the stdio buffer, so the failure can first appear when Commit flushes.
    ASSERT_TRUE(output.Open("/dev/full", error)) << error;
    std::fputs("more than nothing", output.Stream());
    EXPECT_FALSE(output.Commit(error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    EXPECT_FALSE(output.Commit(error)) << "a second commit has nothing to commit";
    struct stat status {};
    ASSERT_EQ(stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(OutputFiles, FatalSignalRemovesTheTemporaryFile) {
    WriteBytes("target.txt", "original");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(signal, SIG_DFL); // as a program starts, whatever the test runner set
            OutputFile output;
            std::string error;
            // The exit codes 3 and 4 tell a failed Open from a survived signal. _exit also keeps
            // the child from running destructors and the fixture's teardown on the folder it
            // shares with the parent.
            if (!output.Open(PathOf("target.txt"), error)) {
                _exit(3);
            }
            std::fputs("partial", output.Stream());
            std::fflush(output.Stream());
            // The signal ends the child without unwinding, so the destructor of output cannot be
            // what removes the temporary file.
            raise(signal);
            _exit(4); // not reached: the default action ends the process
        }
        int status = 0;
        // Waiting first guarantees that the child has finished before the folder is inspected.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(Names(), std::vector<std::string>{"target.txt"});
        EXPECT_EQ(ReadBytes("target.txt"), "original");
    }
}

TEST(OutputFileMessages, PathsAreShownOnOneLine) {
    const std::string raw = "/no such folder/a\nb\x1b[31m";
    std::string error;
    EXPECT_FALSE(OutputFile::Check(raw, error));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    // The newline and the escape character each become one question mark, while the printable rest
    // of the sequence, [31m, stays.
    EXPECT_NE(error.find("\"/no such folder/a?b?[31m\""), std::string::npos) << error;
    // Of 1000 characters the first 60 are kept, and the three dots stand inside the closing quote.
    EXPECT_EQ(QuotedPath(std::string(1000, 'z')), "\"" + std::string(60, 'z') + "...\"");
}

} // namespace
