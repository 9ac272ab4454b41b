/*
 * Checks PNG output and input by passing surfaces through WritePng or WritePngMasked and reading
 * the result with ReadPng or libpng itself. Colours given to PixelOf have red in the low byte, so
 * 0x0000FF is red. Input in other formats comes from WriteWithLibpng, while broken or oversized
 * input is made from altered bytes of a valid file or by PngHeaderClaiming. Failed writes must
 * leave no new file, and failed reads must keep the caller's surface and name both the path and
 * the reason.
 */
#include "platform/gdi/Png.h"

#include "tests/support/PngChunks.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PngFiles : public TempFolderTest {
protected:
    // A PNG in any format libpng's writer offers, for the reader's conversions.
    void WriteWithLibpng(const std::string& name, png_uint_32 format, int width, int height,
                         const std::vector<png_byte>& bytes,
                         const std::vector<png_byte>& colormap = {}) const {
        // libpng's simplified interface expects a zeroed structure with the version set before its
        // first call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = format;
        // Three bytes make one entry, which fits PNG_FORMAT_RGB_COLORMAP: nine bytes give three
        // entries, and an empty map gives none. A colour map with alpha would need another
        // divisor.
        image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
        // A row stride of 0 tells libpng that the rows are tightly packed. A failed ASSERT leaves
        // only this helper, so the calling test goes on to its own ReadPng check.
        ASSERT_NE(png_image_write_to_file(&image, PathOf(name).c_str(), 0, bytes.data(), 0,
                                          colormap.empty() ? nullptr : colormap.data()),
                  0)
            << image.message;
    }
};

TEST_F(PngFiles, ColourRoundTripIsExact) {
    // Seven RGB pixels take 21 bytes, not a multiple of four, so a mistake about row padding would
    // shift the later rows.
    PixelSurface surface(7, 5);
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            // The factor puts different values into the three colour bytes: at x = 1, y = 0 it
            // gives 37 * 0x010305 = 0x256FB9. The mask removes what carries past 24 bits.
            surface.Row(y)[x] =
                static_cast<std::uint32_t>((x * 37 + y * 101) * 0x010305) & 0xFFFFFF;
        }
    }
    surface.Row(0)[0] = PixelOf(0x000000);
    surface.Row(0)[1] = PixelOf(0xFFFFFF);
    surface.Row(4)[6] = PixelOf(0xFF00FF); // magenta: red and blue must not swap
    surface.Row(4)[5] = PixelOf(0x0000FF); // pure red
    std::string error;
    ASSERT_TRUE(WritePng(surface, PathOf("colour.png"), error)) << error;
    EXPECT_EQ(Names(), std::vector<std::string>{"colour.png"}) << "no temporary file is left";
    PixelSurface read;
    ASSERT_TRUE(ReadPng(PathOf("colour.png"), read, error)) << error;
    EXPECT_EQ(read.width, 7);
    EXPECT_EQ(read.height, 5);
    EXPECT_EQ(read.bitsPerPixel, 32);
    EXPECT_EQ(read.pixels, surface.pixels);
}

TEST_F(PngFiles, MonochromeWritesBlackAndWhite) {
    PixelSurface mono(3, 2, 1);
    // Even at one bit per pixel the surface holds one 32-bit value for each pixel, row by row, so
    // the first three values are the top row.
    mono.pixels = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
    std::string error;
    ASSERT_TRUE(WritePng(mono, PathOf("mono.png"), error)) << error;
    PixelSurface read;
    ASSERT_TRUE(ReadPng(PathOf("mono.png"), read, error)) << error;
    // The depth does not survive the round trip: a 1-bit surface comes back with 32 bits per pixel
    // and the same values.
    EXPECT_EQ(read.bitsPerPixel, 32);
    EXPECT_EQ(read.pixels, mono.pixels);
}

TEST_F(PngFiles, ReplacesAnExistingFile) {
    WriteBytes("old.png", "old contents");
    PixelSurface surface(2, 2, 32, 0x123456);
    std::string error;
    ASSERT_TRUE(WritePng(surface, PathOf("old.png"), error)) << error;
    PixelSurface read;
    ASSERT_TRUE(ReadPng(PathOf("old.png"), read, error)) << error;
    EXPECT_EQ(read.pixels, surface.pixels);
}

TEST_F(PngFiles, LinksAndPipesStayWhatTheyAre) {
    const PixelSurface surface(3, 2, 32, 0x00AA00);
    WriteBytes("real.png", "old");
    fs::create_symlink("real.png", folder / "link.png");
    std::string error;
    ASSERT_TRUE(WritePng(surface, PathOf("link.png"), error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    PixelSurface read;
    // Reading by the real name, not through the link, shows that the write reached the link's
    // target.
    ASSERT_TRUE(ReadPng(PathOf("real.png"), read, error)) << error;
    EXPECT_EQ(read.pixels, surface.pixels);

    const int pipe = MakeFifo("pipe");
    ASSERT_GE(pipe, 0);
    // One thread writes and then reads, so the whole picture has to fit the pipe's buffer. These
    // six pixels do; a large picture would block before TakeFifo gets its turn.
    EXPECT_TRUE(WritePng(surface, PathOf("pipe"), error)) << error;
    const std::string received = TakeFifo(pipe);
    EXPECT_EQ(fs::status(folder / "pipe").type(), fs::file_type::fifo);
    // Bytes taken from a pipe are gone from it, so they are stored in a regular file for ReadPng
    // to open.
    WriteBytes("copy.png", received);
    ASSERT_TRUE(ReadPng(PathOf("copy.png"), read, error)) << error;
    EXPECT_EQ(read.pixels, surface.pixels);
}

TEST_F(PngFiles, ReaderConvertsOtherFormats) {
    std::string error;
    PixelSurface read;

    WriteWithLibpng("grey.png", PNG_FORMAT_GRAY, 3, 1, {0, 128, 255});
    ASSERT_TRUE(ReadPng(PathOf("grey.png"), read, error)) << error;
    EXPECT_EQ(read.pixels, (std::vector<std::uint32_t>{0x000000, 0x808080, 0xFFFFFF}));

    // The pixels are indices into red, green and blue, so 2, 0, 1 must read as blue, red, green;
    // in PixelOf's order blue is 0xFF0000.
    WriteWithLibpng("palette.png", PNG_FORMAT_RGB_COLORMAP, 3, 1, {2, 0, 1},
                    {255, 0, 0, 0, 255, 0, 0, 0, 255});
    ASSERT_TRUE(ReadPng(PathOf("palette.png"), read, error)) << error;
    EXPECT_EQ(read.pixels, (std::vector<std::uint32_t>{PixelOf(0xFF0000), PixelOf(0x0000FF),
                                                       PixelOf(0x00FF00)}));

    // Transparent pixels come out white, opaque ones as they are.
    WriteWithLibpng("alpha.png", PNG_FORMAT_RGBA, 2, 1, {10, 20, 30, 255, 10, 20, 30, 0});
    ASSERT_TRUE(ReadPng(PathOf("alpha.png"), read, error)) << error;
    // The bytes 10, 20, 30 are 0x0A, 0x14, 0x1E, which PixelOf takes as 0x1E140A. The second pixel
    // has the same colour with alpha 0 and must still come out white.
    EXPECT_EQ(read.pixels, (std::vector<std::uint32_t>{PixelOf(0x1E140A), PixelOf(0xFFFFFF)}));
}

// An icon's mask becomes the alpha channel: white lets the background through.
TEST_F(PngFiles, MaskedPicturesAreTransparentWhereTheMaskIsWhite) {
    PixelSurface colour(3, 1);
    colour.pixels = {PixelOf(0x0000FF), PixelOf(0x00FF00), PixelOf(0x000000)};
    PixelSurface mask(3, 1, 1);
    mask.pixels = {0x000000, 0xFFFFFF, 0x000000};
    std::string error;
    ASSERT_TRUE(WritePngMasked(colour, mask, PathOf("icon.png"), error)) << error;
    // libpng reads the file here because ReadPng turns transparent pixels white and returns no
    // alpha.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, PathOf("icon.png").c_str()), 0);
    // At this point format still describes the file. The next assignment replaces it with the
    // layout wanted for the output, so the check has to come first.
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "the file has an alpha channel";
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format just set: three pixels of four bytes make 12.
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr), 0);
    // In groups of four: opaque red, green with alpha 0, opaque black. The colour under the
    // transparent pixel is kept.
    EXPECT_EQ(rgba, (std::vector<png_byte>{255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 0, 255}));

    // Against the 3 x 1 picture the first mask is too narrow and the second too tall.
    for (const PixelSurface& wrongMask : {PixelSurface(2, 1, 1), PixelSurface(3, 2, 1)}) {
        EXPECT_FALSE(WritePngMasked(colour, wrongMask, PathOf("bad.png"), error));
        EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"icon.png"});
}

TEST_F(PngFiles, WriteFailuresLeaveNoFile) {
    PixelSurface surface(4, 4, 32, 0x00FF00);
    fs::create_directory(folder / "taken");
    // The first two cases pair a good picture with an unusable path; the last two pair a usable
    // path with a picture that has no pixels or is one pixel too wide.
    const struct {
        std::string path;
        PixelSurface picture;
    } cases[] = {
        {PathOf("missing-folder/out.png"), surface},
        {PathOf("taken"), surface}, // a folder stands where the file should go
        {PathOf("empty.png"), PixelSurface()},
        {PathOf("wide.png"), PixelSurface(kMaxBitmapSide + 1, 1)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WritePng(c.picture, c.path, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
}

// A valid start of an 8-bit RGB picture of this size: the header, then a first data chunk
// with one row's worth of zeros, far too little for the picture.
std::string PngHeaderClaiming(png_uint_32 width, png_uint_32 height) {
    // IHDR holds 13 bytes: width, height, then bit depth 8, colour type 2 for RGB, and zeros for
    // compression, filter and interlace. The length 5 is passed because the literal contains zero
    // bytes, at which a plain C string would end.
    const std::string header =
        BigEndian(width) + BigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
    // One filter byte and 16 pixels of three bytes make 49 bytes, a full row only for a picture 16
    // pixels wide.
    const std::string row(1 + 3 * 16, '\0');
    // compressBound gives the largest size compress can need; the string is cut to the actual size
    // afterwards.
    std::string packed(compressBound(static_cast<uLong>(row.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(row.data()), static_cast<uLong>(row.size()));
    packed.resize(packedSize);
    return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
           PngChunk("IEND", "");
}

TEST_F(PngFiles, BadFilesGiveAnErrorAndKeepTheSurface) {
    PixelSurface valid(8, 8, 32, 0xABCDEF);
    std::string error;
    ASSERT_TRUE(WritePng(valid, PathOf("valid.png"), error)) << error;
    const std::string good = ReadBytes("valid.png");
    WriteBytes("truncated.png", good.substr(0, good.size() / 2));
    WriteBytes("empty.png", "");
    WriteBytes("text.png", "this is not a picture");
    std::string flipped = good;
    // A PNG ends with the 12 bytes of IEND, preceded by the 4-byte CRC of the chunk before. The
    // twentieth byte from the end therefore lies in that chunk's data, so the header stays intact
    // and the checksum no longer matches.
    flipped[flipped.size() - 20] = static_cast<char>(~flipped[flipped.size() - 20]);
    WriteBytes("flipped.png", flipped);
    // Pictures larger than a bitmap can be: refused before any pixel is decoded, which the
    // reason shows (decoding would fail later on the missing data, after allocating for all).
    WriteBytes("small.png", PngHeaderClaiming(16, 16));
    WriteBytes("huge.png", PngHeaderClaiming(100000, 100000));
    // Each side is within the limit here, so only a limit on the whole picture can refuse it. The
    // next two exceed one side by a single pixel and have few pixels in all.
    WriteBytes("square.png", PngHeaderClaiming(kMaxBitmapSide, kMaxBitmapSide));
    WriteBytes("wide.png", PngHeaderClaiming(kMaxBitmapSide + 1, 1));
    WriteBytes("tall.png", PngHeaderClaiming(1, kMaxBitmapSide + 1));
    // Drawable, but 4 KB hold no 8000 x 8000 pixels: refused by the reason that names the
    // file's size, before rows for 192 MB are allocated and decoding finds the data missing.
    std::string cut = PngHeaderClaiming(8000, 8000);
    // Zeros pad the short file to exactly 4096 bytes, the number the message must quote. Deflate
    // expands at most about 1032 to 1, so this much could yield some 4.2 million bytes, far below
    // the 192 million needed.
    cut.resize(4096, '\0');
    WriteBytes("cut.png", cut);

    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.png", "No such file"},
        {"truncated.png", "not a PNG"},
        {"empty.png", "not a PNG"},
        {"text.png", "not a PNG"},
        {"flipped.png", "damaged"},
        {"small.png", "damaged"},
        {"huge.png", "too large"},
        {"square.png", "too large"},
        {"wide.png", "too large"},
        {"tall.png", "too large"},
        {"cut.png", "4096 bytes cannot hold 8000 x 8000"},
    };
    for (const auto& c : cases) {
        // A new surface with a recognisable pixel for each case, so that any change made by a
        // failed read shows.
        PixelSurface surface(1, 1, 32, 0x42);
        std::string message;
        EXPECT_FALSE(ReadPng(PathOf(c.name), surface, message)) << c.name;
        EXPECT_NE(message.find(PathOf(c.name)), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(surface.pixels, std::vector<std::uint32_t>{0x42}) << c.name;
    }
}

// The size check is a bound, not a guess: a picture that deflate packed as tightly as it can
// (one colour throughout) is still read.
TEST_F(PngFiles, TightlyPackedLargePicturesAreRead) {
    // As 8-bit RGB, the first picture has 3000 rows of 9001 bytes, about 27 million. At 1032 to 1
    // that could shrink to roughly 26 KB, so a stricter bound in ReadPng could refuse a valid
    // file.
    const struct {
        int width;
        int height;
        int bits;
    } cases[] = {{3000, 3000, 32}, {4000, 1000, 1}};
    for (const auto& c : cases) {
        PixelSurface picture(c.width, c.height, c.bits, 0xFFFFFF);
        std::string error;
        ASSERT_TRUE(WritePng(picture, PathOf("white.png"), error)) << error;
        // Starts at 1 x 1, so the sizes below can only match if ReadPng replaced the surface.
        PixelSurface read(1, 1);
        ASSERT_TRUE(ReadPng(PathOf("white.png"), read, error)) << error;
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        EXPECT_EQ(read.pixels.front(), 0xFFFFFFU);
    }
}

} // namespace
