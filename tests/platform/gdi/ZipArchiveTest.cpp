// The zip of the browser's downloads, read back by another program: Python's zipfile checks
// every member's CRC and lists names and sizes as they were given.
#include "platform/gdi/ZipArchive.h"
#include "platform/gdi/FileBytes.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Builds archives in memory with MakeZipArchive, writes them to a temporary folder and compares
// what a Python script prints about them with the expected listing. The script prints a line
// starting with "bad" only if a member fails its check, then one line per member, so an exact
// match also proves the sums right.
constexpr char kReadBack[] =
    "import sys, zipfile\n"
    "z = zipfile.ZipFile(sys.argv[1])\n"
    "bad = z.testzip()\n"
    "print('bad', bad) if bad else None\n"
    "for i in z.infolist():\n"
    "    print(i.filename, i.file_size, i.compress_type, i.date_time[0])\n";

// A damaged member still exits with 0 and shows only in the output; a file that zipfile cannot
// open fails the exit code check.
std::string ReadBack(const std::vector<std::uint8_t>& archive, const TempFolder& folder) {
    const std::string path = folder.File("out.zip");
    std::string error;
    EXPECT_TRUE(WriteFileBytes(path, archive.data(), archive.size(), error)) << error;
    const ProcessResult run = RunProcess("python3", {"-c", kReadBack, path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

TEST(ZipArchive, AnotherReaderFindsEveryFileWithItsNameSizeAndSum) {
    TempFolder folder;
    std::vector<ZipEntry> entries(3);
    entries[0].name = "schrittmotor-20270103-043000.png";
    // 70000 bytes need a size wider than 16 bits; the cast keeps the low byte, so i = 37 gives 259
    // - 256 = 3.
    for (int i = 0; i < 70000; ++i)
        entries[0].bytes.push_back(static_cast<std::uint8_t>(i * 7));
    entries[1].name = "verlauf-\xC3\xBC.pdf"; // a UTF-8 name
    entries[1].bytes = {'%', 'P', 'D', 'F'};
    entries[2].name = "empty.wmf";
    std::tm when{};
    when.tm_year = 2027 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 3;
    when.tm_hour = 4;
    // Lets mktime work out daylight saving itself.
    when.tm_isdst = -1;
    const std::vector<std::uint8_t> archive = MakeZipArchive(entries, std::mktime(&when));
    ASSERT_FALSE(archive.empty());
    EXPECT_EQ(ReadBack(archive, folder), "schrittmotor-20270103-043000.png 70000 0 2027\n"
                                         "verlauf-\xC3\xBC.pdf 4 0 2027\n"
                                         "empty.wmf 0 0 2027\n");
    // A member changed after the sum was taken is found out.
    std::vector<std::uint8_t> damaged = archive;
    // Flipping all bits guarantees a different byte.
    damaged[100] ^= 0xFF;
    EXPECT_NE(ReadBack(damaged, folder).find("bad schrittmotor"), std::string::npos);
}

TEST(ZipArchive, NoArchiveForANameBeyondTheFormatsLimit) {
    std::vector<ZipEntry> entries(1);
    entries[0].name = std::string(70000, 'a');
    // 70000 exceeds the 65535 that a 16-bit name length holds; failure comes back as an empty
    // vector.
    EXPECT_TRUE(MakeZipArchive(entries, 0).empty());
    TempFolder folder;
    EXPECT_EQ(ReadBack(MakeZipArchive({}, 0), folder), "") << "an empty archive is still one";
}

} // namespace
