/*
 * Writes a buffer to a file through OutputFile and reads a whole file into memory, each returning
 * false with a message in error on failure.
 */
#include "platform/gdi/FileBytes.h"

#include "platform/gdi/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

bool WriteFileBytes(const std::string& path, const void* data, std::size_t size,
                    std::string& error) {
    error.clear();
    OutputFile file;
    if (!file.Open(path, error)) {
        return false;
    }
    // A short write is an error of the stream, which Commit reports with the path.
    if (size > 0) {
        std::fwrite(data, 1, size, file.Stream());
    }
    return file.Commit(error);
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    if (!file) {
        error = "cannot read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // Reached only once the file is open, so a failed open leaves the caller's bytes as they were.
    bytes.clear();
    std::uint8_t buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. After an
    // error bytes holds the part read so far.
    if (std::ferror(file.get())) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    return true;
}
