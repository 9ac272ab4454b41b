// Block transfers, colour/monochrome conversions, fills and focus rectangles.
#include "platform/gdi/GdiObjects.h"
#include "tests/support/TestCanvas.h"

#include "platform/gdi/CRgn.h"
#include "platform/gdi/DcApi.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

// Red and blue are equal in this colour, so it reads the same in either byte order.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Fills the surface with a repeatable pattern: the same stream number gives the same pixels on
// surfaces of equal size, which lets tests start two canvases from one picture.
void Scribble(TestCanvas& canvas, unsigned stream) {
    std::mt19937 random(stream);
    for (std::uint32_t& pixel : canvas.surface->pixels) {
        // The top byte is cleared, as it holds no colour and would otherwise disturb comparisons
        // of whole pixels.
        pixel = random() & 0x00FFFFFF;
    }
}

} // namespace

TEST(GdiBlit, SrcInvertTwiceRestoresThePicture) {
    TestCanvas target(20, 15), picture(8, 6);
    Scribble(target, 1);
    Scribble(picture, 2);
    const std::vector<std::uint32_t> before = target.surface->pixels;
    target.dc.BitBlt(3, 4, 8, 6, &picture.dc, 0, 0, SRCINVERT);
    // Without this check a blit that does nothing would pass the final comparison as well.
    EXPECT_NE(target.surface->pixels, before);
    // Surface pixels lie row by row, so (3, 4) on a canvas 20 wide is index 4 * 20 + 3 = 83.
    EXPECT_EQ(target.At(3, 4), ColorOf(before[4 * 20 + 3]) ^ picture.At(0, 0));
    target.dc.BitBlt(3, 4, 8, 6, &picture.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(target.surface->pixels, before);
}

TEST(GdiBlit, TernaryOperationsCombineTheRightOperands) {
    struct Case {
        DWORD rop;
        COLORREF expected; // for destination 0x0F0F0F, source 0x336699, brush 0xFF0000 (blue)
    };
    const Case cases[] = {
        {SRCCOPY, 0x336699},   {SRCAND, 0x030609},    {SRCPAINT, 0x3F6F9F},  {SRCINVERT, 0x3C6996},
        {DSTINVERT, 0xF0F0F0}, {BLACKNESS, 0x000000}, {WHITENESS, 0xFFFFFF}, {NOTSRCCOPY, 0xCC9966},
        {PATCOPY, 0xFF0000},   {PATINVERT, 0xF00F0F},
    };
    // The three operands differ in their bits, so a mix-up shows in the result. SRCAND gives 0x0F
    // & 0x33 = 0x03 in the top byte, PATINVERT 0x0F ^ 0xFF = 0xF0.
    for (const Case& k : cases) {
        // The canvas is one pixel wider than the block, so the second pixel shows whether the
        // operation stays inside its width.
        TestCanvas target(2, 1, 0x0F0F0F), source(2, 1, 0x336699);
        HBRUSH brush = CreateSolidBrush(0xFF0000);
        HGDIOBJ old = SelectObject(target.dc.m_hDC, brush);
        EXPECT_TRUE(target.dc.BitBlt(0, 0, 1, 1, &source.dc, 0, 0, k.rop));
        EXPECT_EQ(target.At(0, 0), k.expected) << std::hex << k.rop;
        EXPECT_EQ(target.At(1, 0), 0x0F0F0Fu);
        // The brush is selected out before it is deleted, as GDI expects of an object that a DC is
        // using.
        SelectObject(target.dc.m_hDC, old);
        DeleteObject(brush);
    }
}

TEST(GdiBlit, ColourToMonochromeKeysOnTheSourceBackground) {
    TestCanvas picture(4, 1);
    picture.surface->pixels = {PixelOf(kMagenta), PixelOf(RGB(0, 0, 0)), PixelOf(kMagenta),
                               PixelOf(RGB(255, 255, 255))};
    CDC maskDc;
    maskDc.CreateCompatibleDC(&picture.dc);
    CBitmap mask;
    mask.CreateBitmap(4, 1, 1, 1, nullptr);
    CBitmap* old = maskDc.SelectObject(&mask);
    // The key is the background colour of the source DC. Source pixels equal to it become white in
    // the mask and the others black, so even the white pixel at the end of the picture gives 0.
    picture.dc.SetBkColor(kMagenta);
    maskDc.BitBlt(0, 0, 4, 1, &picture.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.GetSurface()->pixels, (std::vector<std::uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0}));
    // mask is declared after maskDc and so is destroyed first, while the DC still exists; it must
    // not be selected in it by then.
    maskDc.SelectObject(old);
}

TEST(GdiBlit, MonochromeToColourUsesTheDestinationColours) {
    // The highest bit is the leftmost pixel, so 0x80 sets the first and clears the second. A row
    // takes two bytes because CreateBitmap expects rows aligned to 16 bits.
    const unsigned char bits[] = {0x80, 0x00}; // white, black
    CBitmap mask;
    mask.CreateBitmap(2, 1, 1, 1, bits);
    CDC maskDc;
    maskDc.CreateCompatibleDC(nullptr);
    CBitmap* old = maskDc.SelectObject(&mask);
    TestCanvas target(2, 1);
    // In this direction the destination DC decides: set bits take its background colour and clear
    // bits its text colour.
    target.dc.SetBkColor(RGB(1, 2, 3));
    target.dc.SetTextColor(RGB(4, 5, 6));
    maskDc.SetBkColor(RGB(200, 0, 0)); // the source DC's colours do not matter here
    target.dc.BitBlt(0, 0, 2, 1, &maskDc, 0, 0, SRCCOPY);
    EXPECT_EQ(target.At(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(target.At(1, 0), RGB(4, 5, 6));
    maskDc.SelectObject(old);
}

TEST(GdiBlit, MaskedDrawingSequenceLeavesTheKeyColourTransparent) {
    // The transparent-bitmap recipe: mask from the key colour, then
    // SRCCOPY target->work, SRCINVERT picture, SRCAND mask, SRCINVERT picture, SRCCOPY back.
    TestCanvas target(6, 3), picture(3, 2);
    Scribble(target, 3);
    const std::vector<std::uint32_t> before = target.surface->pixels;
    picture.surface->pixels = {PixelOf(kMagenta), PixelOf(RGB(10, 20, 30)),
                               PixelOf(kMagenta), PixelOf(RGB(40, 50, 60)),
                               PixelOf(kMagenta), PixelOf(RGB(70, 80, 90))};
    HDC hdc = target.dc.m_hDC;
    HDC maskDc = CreateCompatibleDC(hdc);
    HBITMAP mask = CreateBitmap(3, 2, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // The key colour is read from the top left pixel of the picture, so that pixel must belong to
    // the transparent part.
    SetBkColor(picture.dc.m_hDC, GetPixel(picture.dc.m_hDC, 0, 0));
    // The mask is now white where the picture has the key colour and black where it is to be
    // drawn.
    BitBlt(maskDc, 0, 0, 3, 2, picture.dc.m_hDC, 0, 0, SRCCOPY);
    HDC workDc = CreateCompatibleDC(hdc);
    HBITMAP work = CreateBitmap(3, 2, GetDeviceCaps(hdc, PLANES) & 0xFF,
                                GetDeviceCaps(hdc, BITSPIXEL) & 0xFF, nullptr);
    HGDIOBJ oldWork = SelectObject(workDc, work);
    BitBlt(workDc, 0, 0, 3, 2, hdc, 2, 1, SRCCOPY);
    // The mask is expanded with the colours of this DC. White for its set bits makes the AND keep
    // those pixels, and the default black text colour clears the others.
    SetBkColor(workDc, RGB(255, 255, 255));
    // For a key pixel the steps give ((d ^ s) & white) ^ s = d, so the target shows through. For a
    // picture pixel they give ((d ^ s) & 0) ^ s = s. The order matters, because the second XOR
    // undoes the first only where the mask kept it.
    BitBlt(workDc, 0, 0, 3, 2, picture.dc.m_hDC, 0, 0, SRCINVERT);
    BitBlt(workDc, 0, 0, 3, 2, maskDc, 0, 0, SRCAND);
    BitBlt(workDc, 0, 0, 3, 2, picture.dc.m_hDC, 0, 0, SRCINVERT);
    BitBlt(hdc, 2, 1, 3, 2, workDc, 0, 0, SRCCOPY);
    // Bitmaps leave their DCs first, then bitmaps and DCs are deleted.
    SelectObject(workDc, oldWork);
    SelectObject(maskDc, oldMask);
    DeleteObject(work);
    DeleteObject(mask);
    DeleteDC(workDc);
    DeleteDC(maskDc);

    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool under = x >= 2 && x < 5 && y >= 1;
            // Pixels outside the block count as key-coloured, so one rule covers the whole canvas:
            // where the key colour stands, the earlier pixel is expected.
            const COLORREF p = under ? picture.At(x - 2, y - 1) : kMagenta;
            const COLORREF expected = p == kMagenta ? ColorOf(before[y * 6 + x]) : p;
            EXPECT_EQ(target.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST(GdiBlit, CopiesAreCutToSurfacesAndClip) {
    TestCanvas target(10, 10), source(4, 4, RGB(0, 0, 0));
    // The source moves with the cut: its pixels (2, 2) to (3, 3) land on (0, 0) to (1, 1), which
    // makes 4.
    target.dc.BitBlt(-2, -2, 100, 100, &source.dc, 0, 0, SRCCOPY); // source is 4x4
    EXPECT_EQ(target.Count(RGB(0, 0, 0)), 4);
    target.Fill(RGB(255, 255, 255));
    target.dc.BitBlt(8, 8, 4, 4, &source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(target.Count(RGB(0, 0, 0)), 4);
    target.Fill(RGB(255, 255, 255));
    // The clip leaves 3 columns and 2 rows of the 4 x 4 block, so 6 pixels change.
    target.dc.IntersectClipRect(0, 0, 3, 2);
    target.dc.BitBlt(0, 0, 4, 4, &source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(target.Count(RGB(0, 0, 0)), 6);
    target.Fill(RGB(255, 255, 255));
    // A block entirely out of sight still counts as success, though sums such as 2000000000 +
    // 2000000000 exceed int. A negative width, in contrast, is refused, and neither call may draw.
    EXPECT_TRUE(target.dc.BitBlt(-2000000000, 2000000000, 2000000000, 2000000000, &source.dc,
                                 -2000000000, -2000000000, SRCCOPY));
    EXPECT_FALSE(target.dc.BitBlt(0, 0, -5, 3, &source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.Count(RGB(0, 0, 0)), 0);
}

TEST(GdiBlit, OverlappingCopyWithinOneSurface) {
    TestCanvas canvas(6, 1);
    canvas.surface->pixels = {1, 2, 3, 4, 5, 6};
    // Source and destination share columns 1 to 4. A plain copy from left to right would read
    // pixels it had just written and spread the 1 over the whole row.
    canvas.dc.BitBlt(1, 0, 5, 1, &canvas.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.surface->pixels, (std::vector<std::uint32_t>{1, 1, 2, 3, 4, 5}));
}

TEST(GdiBlit, WholeRowsGiveThePixelsOfTwoHalves) {
    // A block as wide as both surfaces is combined in one pass over all its rows; split into
    // a left and a right part it goes row by row. Both must leave the same pixels.
    const struct {
        DWORD rop;
        bool fromItself; // the source is the destination, one row further up
    } cases[] = {
        {SRCCOPY, false},   {SRCINVERT, false}, {SRCAND, false}, {NOTSRCCOPY, false},
        {PATINVERT, false}, {DSTINVERT, false}, {SRCCOPY, true}, {SRCPAINT, true},
    };
    for (const auto& c : cases) {
        TestCanvas whole(7, 6), halves(7, 6), source(7, 9);
        // Both targets get the same stream, so any difference at the end comes from the way the
        // block was split.
        Scribble(whole, 3);
        Scribble(halves, 3);
        Scribble(source, 4);
        const std::vector<std::uint32_t> before = whole.surface->pixels;
        for (TestCanvas* target : {&whole, &halves}) {
            HBRUSH brush = CreateSolidBrush(RGB(200, 30, 90));
            HGDIOBJ old = SelectObject(target->dc.m_hDC, brush);
            CDC* from = c.fromItself ? &target->dc : &source.dc;
            // From itself, rows 1 to 3 go to rows 2 to 4, so two rows are both read and written.
            // The separate source is taller and is read from row 4, which also checks the row
            // offset.
            const int sourceY = c.fromItself ? 1 : 4;
            if (target == &whole) {
                EXPECT_TRUE(target->dc.BitBlt(0, 2, 7, 3, from, 0, sourceY, c.rop));
            } else {
                // Right part first: from itself, the left part's source rows stay unwritten.
                EXPECT_TRUE(target->dc.BitBlt(3, 2, 4, 3, from, 3, sourceY, c.rop));
                EXPECT_TRUE(target->dc.BitBlt(0, 2, 3, 3, from, 0, sourceY, c.rop));
            }
            SelectObject(target->dc.m_hDC, old);
            DeleteObject(brush);
        }
        // Shows that the operation changed something; two untouched canvases would also be equal.
        EXPECT_NE(whole.surface->pixels, before) << std::hex << c.rop;
        EXPECT_EQ(whole.surface->pixels, halves.surface->pixels) << std::hex << c.rop;
        // Rows outside the block keep their pixels.
        for (int y : {0, 1, 5}) {
            for (int x = 0; x < 7; ++x) {
                EXPECT_EQ(whole.At(x, y), ColorOf(before[y * 7 + x])) << std::hex << c.rop;
            }
        }
    }
}

TEST(GdiBlit, FillOfWholeRowsMatchesFillOfTwoHalves) {
    TestCanvas whole(9, 5), halves(9, 5);
    Scribble(whole, 5);
    Scribble(halves, 5);
    const std::vector<std::uint32_t> before = whole.surface->pixels;
    // The fill spans the full width in one call, while the other canvas gets columns 0 to 3 and 4
    // to 8 separately. Both cover 9 * 3 = 27 pixels.
    whole.dc.FillSolidRect(0, 1, 9, 3, RGB(9, 8, 7));
    halves.dc.FillSolidRect(0, 1, 4, 3, RGB(9, 8, 7));
    halves.dc.FillSolidRect(4, 1, 5, 3, RGB(9, 8, 7));
    EXPECT_EQ(whole.surface->pixels, halves.surface->pixels);
    EXPECT_EQ(whole.Count(RGB(9, 8, 7)), 27);
    for (int y : {0, 4}) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(whole.At(x, y), ColorOf(before[y * 9 + x]));
        }
    }
}

TEST(GdiBlit, FillSolidRectIgnoresPenAndRasterOp) {
    TestCanvas canvas(5, 4);
    // With this raster operation a pen would combine its colour with the pixels below; the fill
    // must write the plain colour.
    canvas.dc.SetROP2(R2_XORPEN);
    canvas.dc.FillSolidRect(1, 1, 3, 2, RGB(9, 8, 7));
    EXPECT_EQ(canvas.Picture({{RGB(9, 8, 7), 'o'}}), (Rows{".....", ".ooo.", ".ooo.", "....."}));
}

TEST(GdiBlit, FillSolidRectWithEdgesPastTheIntegerRangeStaysInOrder) {
    // Position plus extent beyond the int range is cut to it, never wrapped around.
    const struct {
        int x, y, width, height;
        Rows expected;
    } cases[] = {
        {-5, 1, INT_MAX, 2, {".....", "ooooo", "ooooo", "....."}},
        {-10, 0, INT_MIN, 2, {".....", ".....", ".....", "....."}},
        {INT_MAX - 1, 0, 10, 4, {".....", ".....", ".....", "....."}},
        {2, -3, 1, INT_MAX, {"..o..", "..o..", "..o..", "..o.."}},
    };
    for (const auto& c : cases) {
        TestCanvas canvas(5, 4);
        canvas.dc.FillSolidRect(c.x, c.y, c.width, c.height, RGB(9, 8, 7));
        EXPECT_EQ(canvas.Picture({{RGB(9, 8, 7), 'o'}}), c.expected) << c.x << ", " << c.width;
    }
}

TEST(GdiBlit, FocusRectangleIsADottedInversionThatUndoesItself) {
    TestCanvas canvas(8, 6);
    // Right and bottom are exclusive, so the frame runs over columns 1 to 6 and rows 1 to 4. On it
    // the pixels with an even x + y are inverted, for example (5, 1) and (6, 2), which carries the
    // dots around the corners.
    const RECT rect{1, 1, 7, 5};
    canvas.dc.DrawFocusRect(&rect);
    EXPECT_EQ(canvas.Picture(), (Rows{
                                    "........",
                                    ".#.#.#..",
                                    "......#.",
                                    ".#......",
                                    "..#.#.#.",
                                    "........",
                                }));
    Scribble(canvas, 9);
    const std::vector<std::uint32_t> before = canvas.surface->pixels;
    // The rectangles cover the whole surface, a single column, an empty area and one with its
    // edges outside. Two calls must hit the same pixels to restore the random picture.
    for (const RECT r :
         {RECT{0, 0, 8, 6}, RECT{2, 2, 3, 5}, RECT{3, 3, 3, 3}, RECT{-5, -5, 50, 50}}) {
        canvas.dc.DrawFocusRect(&r);
        canvas.dc.DrawFocusRect(&r);
        EXPECT_EQ(canvas.surface->pixels, before);
    }
}
