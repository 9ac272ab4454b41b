// A fresh folder of its own (mkdtemp in $TMPDIR, else /tmp), removed with everything in it,
// and a fixture with one such folder per test for tests of files on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The folder temporary files go to, with a trailing slash.
std::string TempFolderRoot();

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string File(const std::string& name) const { return (path / name).string(); }
    // The number of entries in the folder, and their names, sorted.
    std::size_t Entries() const;
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path;
};

class TempFolderTest : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }
    std::vector<std::string> Names() const { return temp.Names(); }
    void WriteBytes(const std::string& name, const std::string& bytes) const;
    std::string ReadBytes(const std::string& name) const;
    // A FIFO in the folder with its read end open, so that a writer opening it does not wait;
    // TakeFifo then reads what was written, little enough to fit the pipe's buffer. Should no
    // writer have opened the FIFO at all, the read ends at once with nothing.
    int MakeFifo(const std::string& name) const;
    static std::string TakeFifo(int fd);

    TempFolder temp;
    const std::filesystem::path folder = temp.Path();
};
