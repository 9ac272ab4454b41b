/*
 * Makes a uniquely named folder for a test, lists it, and deletes it when the TempFolder goes
 * away. The fixture's helpers work on names inside that folder: bytes are written and read back
 * unchanged, and a FIFO is opened by MakeFifo and later drained and closed by TakeFifo.
 */
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

std::string TempFolderRoot() {
    const char* dir = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both give /tmp, so back() below has a character to look at;
    // "/var/x" becomes "/var/x/".
    std::string folder = dir != nullptr && *dir != '\0' ? dir : "/tmp";
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

TempFolder::TempFolder() {
    std::string pattern = TempFolderRoot() + "stepper-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so on success pattern holds the real name. On failure
    // path stays empty, which the destructor checks.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder " << pattern << ": "
                      << std::strerror(errno);
        return;
    }
    path = pattern;
}

TempFolder::~TempFolder() {
    if (!path.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

std::size_t TempFolder::Entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path),
                                                  std::filesystem::directory_iterator()));
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

void TempFolderTest::WriteBytes(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a caller reads the file.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
}

std::string TempFolderTest::ReadBytes(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int TempFolderTest::MakeFifo(const std::string& name) const {
    EXPECT_EQ(::mkfifo(PathOf(name).c_str(), 0600), 0);
    return ::open(PathOf(name).c_str(), O_RDONLY | O_NONBLOCK);
}

std::string TempFolderTest::TakeFifo(int fd) {
    std::string bytes;
    char buffer[4096];
    // Reading ends at 0, when no writer is left, or at -1 on an error.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}
