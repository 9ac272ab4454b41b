/*
 * Checks that CMaskedBitmap draws a picture without the pixels of its key colour, and when it
 * builds, keeps and drops its mask. Pictures are spelled as rows of letters and drawn into a small
 * blue canvas, where ExpectDrawn compares each pixel with what picture and key call for. A call
 * log on the canvas DC shows what pixels cannot: how many DCs are made and how often the target is
 * written. The loading tests write real PNG files first.
 */
#include "platform/gdi/CMaskedBitmap.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/DcCallLog.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelSurface.h"
#include "platform/gdi/Png.h"
#include "tests/support/Process.h"
#include "tests/support/TestCanvas.h"

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
// None of the picture letters stands for this colour, so a target pixel left alone cannot be
// mistaken for a copied one.
constexpr COLORREF kTargetBlue = RGB(20, 40, 200);

// A picture drawn as rows of letters: M magenta, b black, w white, r red, g green.
PixelSurface Picture(const std::vector<std::string>& rows) {
    const std::map<char, COLORREF> colours = {
        {'M', kMagenta}, {'b', kBlack}, {'w', kWhite}, {'r', kRed}, {'g', kGreen}};
    // The width comes from the first row, so there must be at least one row and the others must be
    // as long. An unknown letter makes at() throw.
    PixelSurface picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.Row(y)[x] = PixelOf(colours.at(rows[y][x]));
        }
    }
    return picture;
}

// An 8 x 6 canvas filled with kTargetBlue.
struct Target : TestCanvas {
    Target() : TestCanvas(8, 6, kTargetBlue) {}
    // Returns a copy, so it can serve as a snapshot to compare with after drawing.
    std::vector<COLORREF> Pixels() const { return surface->pixels; }
};

// What a drawing at (x, y) must leave: the key colour shows the target, the rest the picture.
void ExpectDrawn(Target& target, const PixelSurface& picture, int x, int y,
                 std::optional<COLORREF> key, const std::string& what) {
    // Walks the whole canvas, so stray writes outside the picture are caught too. With a picture
    // at (2, 1), canvas pixel (3, 2) is checked against picture pixel (1, 1).
    for (int ty = 0; ty < 6; ++ty) {
        for (int tx = 0; tx < 8; ++tx) {
            COLORREF expected = kTargetBlue;
            if (picture.Contains(tx - x, ty - y)) {
                const COLORREF pixel = ColorOf(picture.Row(ty - y)[tx - x]);
                // Without a key the picture is opaque and each of its pixels counts.
                expected = key && pixel == *key ? kTargetBlue : pixel;
            }
            EXPECT_EQ(target.dc.GetPixel(tx, ty), expected) << what << " at " << tx << "," << ty;
        }
    }
}

long Count(const std::vector<DcCall>& log, const std::string& op) {
    return std::count_if(log.begin(), log.end(),
                         [&op](const DcCall& call) { return call.op == op; });
}

std::vector<long long> BlitOperations(const std::vector<DcCall>& log) {
    std::vector<long long> operations;
    for (const DcCall& call : log) {
        if (call.op == "BitBlt") {
            // The raster operation is the last logged argument of a BitBlt.
            operations.push_back(call.args.back());
        }
    }
    return operations;
}

TEST(CMaskedBitmap, KeyColourLeavesTheTargetEverythingElseIsCopied) {
    // With sampleX of 0 or more, the key is the picture's pixel at the sample point: (2, 1) in the
    // second case hits the w of "rMwg", so white. A negative sampleX uses the set colour, black by
    // default. A sample point beyond the picture, or a negative sampleY alone, gives no key, and
    // the picture is drawn opaque.
    const struct {
        const char* what;
        int sampleX, sampleY;
        std::optional<COLORREF> transparentColor; // set by the client, or left as built
        std::vector<std::string> rows;
        std::optional<COLORREF> key; // none: drawn as an opaque rectangle
    } cases[] = {
        {"magenta sample at (0, 0)", 0, 0, std::nullopt, {"Mrgb", "rMMg", "bgMM"}, kMagenta},
        {"sample inside the picture", 2, 1, std::nullopt, {"Mrgb", "rMwg", "bgMw"}, kWhite},
        {"negative sampleX, black", -1, 0, kBlack, {"Mrbb", "bgMb", "rbbw"}, kBlack},
        {"negative sampleX, black from the start", -1, 0, std::nullopt, {"Mbr", "bwb"}, kBlack},
        {"no pixel of the key colour", -1, 0, kWhite, {"Mrgb", "rMMg"}, std::nullopt},
        {"sample outside the picture", 9, 9, std::nullopt, {"Mw", "gb"}, std::nullopt},
        {"sample above the picture", 0, -1, std::nullopt, {"wM", "bw"}, std::nullopt},
    };
    for (const auto& c : cases) {
        CMaskedBitmap bitmap(c.sampleX, c.sampleY);
        // Set before the picture arrives, so the key is already known when the picture is taken
        // in.
        if (c.transparentColor) {
            bitmap.SetTransparentColor(*c.transparentColor);
        }
        const PixelSurface picture = Picture(c.rows);
        bitmap.SetPicture(picture);
        EXPECT_EQ(bitmap.GetWidth(), picture.width) << c.what;
        EXPECT_EQ(bitmap.GetHeight(), picture.height) << c.what;
        Target target;
        bitmap.Draw(&target.dc, 2, 1);
        ExpectDrawn(target, picture, 2, 1, c.key, c.what);
    }
}

TEST(CMaskedBitmap, WithoutPictureDrawsNothingAndBuildsNoMask) {
    CMaskedBitmap bitmap(0, 0);
    Target target;
    const std::vector<COLORREF> before = target.Pixels();
    std::vector<DcCall> log;
    target.dc.SetCallLog(&log);
    bitmap.Draw(&target.dc, 1, 1);
    bitmap.Draw(nullptr, 1, 1);
    // Detached before the checks, so the log holds only what the two Draw calls did, which must be
    // nothing.
    target.dc.SetCallLog(nullptr);
    EXPECT_EQ(target.Pixels(), before);
    EXPECT_EQ(FormatDcCalls(log), std::vector<std::string>{});
    EXPECT_EQ(bitmap.GetMask(), nullptr);
}

TEST(CMaskedBitmap, PictureLargerThanAnyBitmapDrawsNothing) {
    // Wider than the largest bitmap that the drawing layer makes, so neither a mask nor a
    // work bitmap can be made for it.
    PixelSurface picture(16385, 2, 32, kGreen);
    // One pixel of another colour at the sample point: the key is magenta, so the green rest would
    // show if anything were drawn.
    picture.Row(0)[0] = PixelOf(kMagenta);
    CMaskedBitmap bitmap(0, 0);
    bitmap.SetPicture(picture);
    Target target;
    const std::vector<COLORREF> before = target.Pixels();
    bitmap.Draw(&target.dc, 0, 0);
    // A second try, since the first failed attempt must not leave something half made that then
    // gets drawn.
    bitmap.Draw(&target.dc, 3, 2);
    EXPECT_EQ(target.Pixels(), before);
}

TEST(CMaskedBitmap, MaskIsBuiltOnceAndTheTargetWrittenOncePerDrawing) {
    CMaskedBitmap bitmap(0, 0);
    const PixelSurface picture = Picture({"Mrg", "gMr"});
    bitmap.SetPicture(picture);
    Target first;
    std::vector<DcCall> log;
    first.dc.SetCallLog(&log);
    bitmap.Draw(&first.dc, 0, 0);
    first.dc.SetCallLog(nullptr);
    const HBITMAP firstMask = bitmap.GetMask();
    ASSERT_NE(firstMask, nullptr);
    // Both targets append to the same log; this size marks where the second drawing begins.
    const std::size_t firstDrawing = log.size();
    Target target;
    target.dc.SetCallLog(&log);
    bitmap.Draw(&target.dc, 4, 3);
    target.dc.SetCallLog(nullptr);
    EXPECT_EQ(bitmap.GetMask(), firstMask) << "the second drawing reuses the mask";
    ExpectDrawn(target, picture, 4, 3, kMagenta, "second drawing");

    // The target's own calls: building the mask makes two DCs from it (mask and picture),
    // every drawing three (work, picture, mask); the target is written once, by the last call.
    const auto split = log.begin() + static_cast<long>(firstDrawing);
    const std::vector<DcCall> firstCalls(log.begin(), split);
    const std::vector<DcCall> secondCalls(split, log.end());
    EXPECT_EQ(Count(firstCalls, "CreateCompatibleDC"), 5);
    EXPECT_EQ(Count(secondCalls, "CreateCompatibleDC"), 3);
    // Only blits onto the target itself are in this log, so masking must happen in other DCs, and
    // the target receives one finished copy.
    EXPECT_EQ(BlitOperations(firstCalls), std::vector<long long>{SRCCOPY});
    EXPECT_EQ(BlitOperations(secondCalls), std::vector<long long>{SRCCOPY});
    ASSERT_FALSE(secondCalls.empty());
    EXPECT_EQ(secondCalls.back().op, "BitBlt");
    // Destination (4, 3), size 3 x 2 as the picture, source origin (0, 0), then the operation.
    EXPECT_EQ(secondCalls.back().args, (std::vector<long long>{4, 3, 3, 2, 0, 0, SRCCOPY}));
}

TEST(CMaskedBitmap, NewPictureRenewsMaskAndSizes) {
    CMaskedBitmap bitmap(0, 0);
    bitmap.SetPicture(Picture({"Mrg", "gMr"}));
    Target first;
    bitmap.Draw(&first.dc, 0, 0);
    ASSERT_NE(bitmap.GetMask(), nullptr);

    // Differs in size and in key: the sample at (0, 0) is now green, so magenta has to be drawn
    // like any other colour. A mask kept from the old picture would fail on both counts.
    const PixelSurface taller = Picture({"gr", "rM", "rg", "Mg"});
    bitmap.SetPicture(taller);
    // The old mask goes as soon as the picture changes, not at the next drawing.
    EXPECT_EQ(bitmap.GetMask(), nullptr);
    Target second;
    bitmap.Draw(&second.dc, 3, 1);
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(bitmap.GetHeight(), 4);
    ExpectDrawn(second, taller, 3, 1, kGreen, "the new picture's own key");

    bitmap.SetPicture(PixelSurface());
    Target third;
    const std::vector<COLORREF> before = third.Pixels();
    bitmap.Draw(&third.dc, 0, 0);
    EXPECT_EQ(third.Pixels(), before) << "an empty picture removes the picture";
}

TEST(CMaskedBitmap, PictureFromPngFile) {
    const TempFile file(".png");
    const std::string& path = file.Path();
    const PixelSurface picture = Picture({"Mrg", "gbM"});
    std::string error;
    ASSERT_TRUE(WritePng(picture, path, error)) << error;
    CMaskedBitmap bitmap(0, 0);
    ASSERT_TRUE(bitmap.LoadPicture(path, error)) << error;
    Target target;
    bitmap.Draw(&target.dc, 1, 2);
    ExpectDrawn(target, picture, 1, 2, kMagenta, "from the file");

    // A failed load must name the path in its error and leave the loaded picture in use.
    EXPECT_FALSE(bitmap.LoadPicture(path + ".missing", error));
    EXPECT_NE(error.find(".missing"), std::string::npos) << error;
    Target again;
    bitmap.Draw(&again.dc, 1, 2);
    ExpectDrawn(again, picture, 1, 2, kMagenta, "the old picture stays after a failed load");
}

// Pictures of one colour written by libpng itself, since our writer refuses oversized ones.
bool WriteRedPng(const std::string& path, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The cast comes first so the product is computed in size_t, not int. All bytes start at 0,
    // and the loop then sets the first of each three, the red one.
    std::vector<png_byte> bytes(static_cast<std::size_t>(width) * height * 3, 0);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        bytes[i] = 255;
    }
    // A row stride of 0 tells libpng that the rows are packed without padding.
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

TEST(CMaskedBitmap, PictureLoadsOnlyWhenItCanBeDrawn) {
    // Each side is tried at exactly kMaxBitmapSide and one beyond it, with the other side at 1, so
    // width and height are limited separately.
    const struct {
        int width;
        int height;
        bool loads;
    } cases[] = {
        {kMaxBitmapSide, 1, true},
        {1, kMaxBitmapSide, true},
        {kMaxBitmapSide + 1, 1, false},
        {1, kMaxBitmapSide + 1, false},
    };
    const TempFile file(".png");
    const std::string& path = file.Path();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ASSERT_TRUE(WriteRedPng(path, c.width, c.height));
        // A negative sampleX makes black the key. A key sampled at (0, 0) would match the whole
        // one-coloured picture and leave nothing to see.
        CMaskedBitmap bitmap(-1, 0);
        const PixelSurface old = Picture({"g"});
        // A green picture is in place before loading, so the pixel at (0, 0) tells which one is
        // held: red after a successful load, green after a refused one.
        bitmap.SetPicture(old);
        std::string error;
        EXPECT_EQ(bitmap.LoadPicture(path, error), c.loads) << error;
        Target target;
        bitmap.Draw(&target.dc, 0, 0);
        EXPECT_EQ(target.dc.GetPixel(0, 0), c.loads ? kRed : kGreen);
        if (!c.loads) {
            EXPECT_NE(error.find("too large"), std::string::npos) << error;
        }
    }
    std::remove(path.c_str());
}

TEST(CMaskedBitmap, DrawingPartlyOutsideTheTargetKeepsTheRest) {
    CMaskedBitmap bitmap(0, 0);
    const PixelSurface picture = Picture({"Mrg", "gMr", "rrM"});
    bitmap.SetPicture(picture);
    Target target;
    // Picture column 0 and row 2 fall outside. Canvas row 4 begins with r, g and row 5 with the
    // key pixel, which stays blue, then r.
    bitmap.Draw(&target.dc, -1, 4);
    ExpectDrawn(target, picture, -1, 4, kMagenta, "cut at the left and bottom edges");
    // Wholly outside the canvas; the earlier drawing must remain untouched.
    bitmap.Draw(&target.dc, 100000, -100000);
    ExpectDrawn(target, picture, -1, 4, kMagenta, "far away");
}

} // namespace
