// libFuzzer target: the PNG reader on arbitrary file contents.
//
// The input is the file. It is written to a memory file that the reader opens by its name, as
// it opens a user's picture; the size check against the header and libpng's decoding then see
// every header, chunk and cut a file can have. A picture that is read must have the size its
// header gives and fit a bitmap; a refusal must say why, naming the file, and leave the surface
// as it was. The sanitizers report any fault.
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/Png.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// One memory file for the process, rewritten for every input.
struct MemoryFile {
    int fd = memfd_create("fuzz.png", 0);
    std::string path = "/proc/self/fd/" + std::to_string(fd);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    if (file.fd < 0 || ftruncate(file.fd, 0) != 0 ||
        (size > 0 && pwrite(file.fd, data, size, 0) != static_cast<ssize_t>(size))) {
        std::abort(); // the harness itself failed
    }
    PixelSurface surface(1, 1, 32, 0x123456);
    std::string error;
    if (ReadPng(file.path, surface, error)) {
        if (!FitsBitmap(surface.width, surface.height) ||
            surface.pixels.size() != static_cast<std::size_t>(surface.width) * surface.height) {
            std::abort();
        }
    } else if (error.find(file.path) == std::string::npos || surface.width != 1 ||
               surface.pixels.size() != 1 || surface.pixels[0] != 0x123456) {
        std::abort();
    }
    return 0;
}
