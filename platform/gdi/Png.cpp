// PNG through libpng's simplified interface: libpng keeps its longjmp-based error handling
// inside its own frames, so no C++ object of ours is ever jumped over.
#include "platform/gdi/Png.h"
#include "platform/gdi/Texts.h"

#include "platform/gdi/OutputFile.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The deleter runs only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHolder = std::unique_ptr<std::FILE, FileCloser>;

// Frees libpng's state for the image whatever way the function is left.
struct ImageHolder {
    png_image image{};
    // libpng's simplified calls refuse an image whose version is not set, so it is set before the
    // first of them.
    ImageHolder() { image.version = PNG_IMAGE_VERSION; }
    ~ImageHolder() { png_image_free(&image); }
    // Two holders of one image would free the same libpng state twice, so copying is ruled out.
    ImageHolder(const ImageHolder&) = delete;
    ImageHolder& operator=(const ImageHolder&) = delete;
};

std::string SystemError() {
    return std::strerror(errno);
}

// Deflate writes at most 258 bytes for two bits of a code, so no stream holds more than 1032
// times its own size.
constexpr unsigned long long kMaxDeflateRatio = 1032;

// The fewest bytes of image data a picture of the file's header can have after decompression:
// each row is its filter byte and its pixels at the header's bits per pixel (interlacing only
// adds rows). 0 when the header cannot be read here; libpng judges it then.
unsigned long long LeastImageBytes(std::FILE* file) {
    // Signature (8), IHDR length and type (8), width, height, depth and colour type.
    // Read by position: libpng's stream stays where it is.
    unsigned char start[26] = {};
    if (pread(fileno(file), start, sizeof start, 0) != static_cast<ssize_t>(sizeof start)) {
        return 0;
    }
    const auto be32 = [&](int at) {
        return (static_cast<unsigned long long>(start[at]) << 24) | (start[at + 1] << 16) |
               (start[at + 2] << 8) | start[at + 3];
    };
    const unsigned long long width = be32(16);
    const unsigned long long height = be32(20);
    const unsigned depth = start[24];
    unsigned channels = 0;
    switch (start[25]) {
    case 0: // grey
    case 3: // palette
        channels = 1;
        break;
    case 4: // grey and alpha
        channels = 2;
        break;
    case 2: // RGB
        channels = 3;
        break;
    case 6: // RGBA
        channels = 4;
        break;
    default:
        return 0;
    }
    const unsigned long long rowBytes = 1 + (width * channels * depth + 7) / 8;
    return height * rowBytes;
}

// The file's size when it is a regular file, else 0 (a pipe says nothing in advance).
unsigned long long RegularFileBytes(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        return 0;
    }
    return static_cast<unsigned long long>(status.st_size);
}

// Rows of RGB (or grey for a monochrome surface), or RGBA when a mask says where the picture
// is transparent (its white pixels).
std::vector<png_byte> PackRows(const PixelSurface& surface, const PixelSurface* mask) {
    const bool monochrome = surface.bitsPerPixel == 1 && mask == nullptr;
    const std::size_t channels = monochrome ? 1 : mask != nullptr ? 4 : 3;
    std::vector<png_byte> bytes(surface.pixels.size() * channels);
    png_byte* out = bytes.data();
    for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
        const std::uint32_t pixel = surface.pixels[i];
        if (monochrome) {
            *out++ = (pixel & 0xFFFFFF) != 0 ? 255 : 0;
            continue;
        }
        *out++ = static_cast<png_byte>((pixel >> 16) & 0xFF);
        *out++ = static_cast<png_byte>((pixel >> 8) & 0xFF);
        *out++ = static_cast<png_byte>(pixel & 0xFF);
        if (mask != nullptr)
            *out++ = (mask->pixels[i] & 0xFFFFFF) != 0 ? 0 : 255;
    }
    return bytes;
}

bool WriteImage(const PixelSurface& surface, const PixelSurface* mask, std::FILE* file,
                std::string& message) {
    const std::vector<png_byte> bytes = PackRows(surface, mask);
    ImageHolder holder;
    holder.image.width = static_cast<png_uint_32>(surface.width);
    holder.image.height = static_cast<png_uint_32>(surface.height);
    holder.image.format = mask != nullptr             ? PNG_FORMAT_RGBA
                          : surface.bitsPerPixel == 1 ? PNG_FORMAT_GRAY
                                                      : PNG_FORMAT_RGB;
    // The first 0 asks for no conversion to 8 bits, as the rows already are; the second is the row
    // stride and means rows packed without padding, as PackRows lays them out. A masked 100 x 50
    // picture is 100 * 50 * 4 = 20000 bytes.
    if (png_image_write_to_stdio(&holder.image, file, 0, bytes.data(), 0, nullptr) == 0) {
        // The text lives inside the holder's image, so it is copied out before the holder goes.
        message = holder.image.message;
        return false;
    }
    return true;
}

// The members are public, so the pixel vector can disagree with the sides; PackRows goes by the
// vector and libpng by the sides, and a mismatch would read past the rows.
bool WellFormed(const PixelSurface& surface) {
    return surface.width > 0 && surface.height > 0 &&
           surface.pixels.size() == static_cast<std::size_t>(surface.width) * surface.height;
}

bool WritePngFile(const PixelSurface& surface, const PixelSurface* mask, const std::string& path,
                  std::string& error) {
    error.clear();
    if (!WellFormed(surface) ||
        (mask != nullptr &&
         (!WellFormed(*mask) || mask->width != surface.width || mask->height != surface.height))) {
        error = OutputText("cannot write %s: %s",
                           {QuotedPath(path), OutputText("the picture is empty or malformed")});
        return false;
    }
    if (!FitsBitmap(surface.width, surface.height)) {
        error = OutputText("cannot write %s: %s",
                           {QuotedPath(path), OutputText("the picture is too large")});
        return false;
    }
    OutputFile output;
    if (!output.Open(path, error)) {
        return false;
    }
    std::string message;
    if (!WriteImage(surface, mask, output.Stream(), message)) {
        // A write that failed says why through the output ("No space left on device"); libpng
        // only says "Write Error".
        if (std::ferror(output.Stream()) == 0 || output.Commit(error)) {
            error = OutputText("cannot write %s: %s", {QuotedPath(path), message});
        }
        return false;
    }
    return output.Commit(error);
}

} // namespace

bool WritePng(const PixelSurface& surface, const std::string& path, std::string& error) {
    error.clear();
    return WritePngFile(surface, nullptr, path, error);
}

bool WritePngMasked(const PixelSurface& colour, const PixelSurface& mask, const std::string& path,
                    std::string& error) {
    error.clear();
    return WritePngFile(colour, &mask, path, error);
}

bool ReadPng(const std::string& path, PixelSurface& surface, std::string& error) {
    error.clear();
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
    // A damaged or cut file that claims a large picture is refused before rows are allocated
    // for it: its data could not hold that many pixels.
    const unsigned long long fileBytes = RegularFileBytes(file.get());
    const unsigned long long leastBytes = LeastImageBytes(file.get());
    if (fileBytes > 0 && fileBytes * kMaxDeflateRatio < leastBytes) {
        error = "cannot read " + QuotedPath(path) + ": damaged PNG data (" +
                std::to_string(fileBytes) + " bytes cannot hold " + std::to_string(image.width) +
                " x " + std::to_string(image.height) + " pixels; the file is cut short)";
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
        pixel = (static_cast<std::uint32_t>(in[0]) << 16) |
                (static_cast<std::uint32_t>(in[1]) << 8) | static_cast<std::uint32_t>(in[2]);
        in += 3;
    }
    surface = std::move(result);
    return true;
}
