// PNG through libpng's simplified interface: libpng keeps its longjmp-based error handling
// inside its own frames, so no C++ object of ours is ever jumped over.
#include "platform/gdi/Png.h"

#include "platform/gdi/OutputFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHolder = std::unique_ptr<std::FILE, FileCloser>;

// Frees libpng's state for the image whatever way the function is left.
struct ImageHolder {
    png_image image{};
    ImageHolder() { image.version = PNG_IMAGE_VERSION; }
    ~ImageHolder() { png_image_free(&image); }
    ImageHolder(const ImageHolder&) = delete;
    ImageHolder& operator=(const ImageHolder&) = delete;
};

std::string SystemError() {
    return std::strerror(errno);
}

std::vector<png_byte> PackRows(const PixelSurface& surface, bool monochrome) {
    const std::size_t channels = monochrome ? 1 : 3;
    std::vector<png_byte> bytes(surface.pixels.size() * channels);
    png_byte* out = bytes.data();
    for (std::uint32_t pixel : surface.pixels) {
        if (monochrome) {
            *out++ = (pixel & 0xFFFFFF) != 0 ? 255 : 0;
        } else {
            *out++ = static_cast<png_byte>(pixel & 0xFF);
            *out++ = static_cast<png_byte>((pixel >> 8) & 0xFF);
            *out++ = static_cast<png_byte>((pixel >> 16) & 0xFF);
        }
    }
    return bytes;
}

bool WriteImage(const PixelSurface& surface, std::FILE* file, std::string& message) {
    const bool monochrome = surface.bitsPerPixel == 1;
    const std::vector<png_byte> bytes = PackRows(surface, monochrome);
    ImageHolder holder;
    holder.image.width = static_cast<png_uint_32>(surface.width);
    holder.image.height = static_cast<png_uint_32>(surface.height);
    holder.image.format = monochrome ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    if (png_image_write_to_stdio(&holder.image, file, 0, bytes.data(), 0, nullptr) == 0) {
        message = holder.image.message;
        return false;
    }
    return true;
}

} // namespace

bool WritePng(const PixelSurface& surface, const std::string& path, std::string& error) {
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() != static_cast<std::size_t>(surface.width) * surface.height) {
        error = "cannot write " + QuotedPath(path) + ": the picture is empty or malformed";
        return false;
    }
    if (!FitsBitmap(surface.width, surface.height)) {
        error = "cannot write " + QuotedPath(path) + ": the picture is too large";
        return false;
    }
    OutputFile output;
    if (!output.Open(path, error)) {
        return false;
    }
    std::string message;
    if (!WriteImage(surface, output.Stream(), message)) {
        error = "cannot write " + QuotedPath(path) + ": " + message;
        return false;
    }
    return output.Commit(error);
}

bool ReadPng(const std::string& path, PixelSurface& surface, std::string& error) {
    FileHolder file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        error = "cannot read " + QuotedPath(path) + ": " + SystemError();
        return false;
    }
    ImageHolder holder;
    png_image& image = holder.image;
    if (png_image_begin_read_from_stdio(&image, file.get()) == 0) {
        error = "cannot read " + QuotedPath(path) + ": not a PNG file (" + image.message + ")";
        return false;
    }
    if (!FitsBitmap(image.width, image.height)) {
        error = "cannot read " + QuotedPath(path) + ": the picture is too large (" +
                std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels; a bitmap has at most " + std::to_string(kMaxBitmapSide) + " a side and " +
                std::to_string(kMaxBitmapPixels) + " in all)";
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    if (png_image_finish_read(&image, &white, bytes.data(), 0, nullptr) == 0) {
        error = "cannot read " + QuotedPath(path) + ": damaged PNG data (" + image.message + ")";
        return false;
    }
    PixelSurface result(static_cast<int>(image.width), static_cast<int>(image.height), 32);
    const png_byte* in = bytes.data();
    for (std::uint32_t& pixel : result.pixels) {
        pixel = static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
                (static_cast<std::uint32_t>(in[2]) << 16);
        in += 3;
    }
    surface = std::move(result);
    return true;
}
