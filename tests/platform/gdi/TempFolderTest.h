// A fixture with a fresh folder of its own for each test, for tests of files on disk.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class TempFolderTest : public testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        std::string pattern = testing::TempDir() + "file-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    void WriteBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::string ReadBytes(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A FIFO in the folder with its read end open, so that a writer opening it does not wait;
    // TakeFifo then reads what was written, little enough to fit the pipe's buffer. Should no
    // writer have opened the FIFO at all, the read ends at once with nothing.
    int MakeFifo(const std::string& name) const {
        EXPECT_EQ(mkfifo(PathOf(name).c_str(), 0600), 0);
        return open(PathOf(name).c_str(), O_RDONLY | O_NONBLOCK);
    }
    static std::string TakeFifo(int fd) {
        std::string bytes;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        close(fd);
        return bytes;
    }
};
