#include "platform/gdi/FileBytes.h"

#include "platform/gdi/OutputFile.h"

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
