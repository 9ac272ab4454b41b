// Values, objects and handles: MulDiv, creation and its failures, descriptions, deletion.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CResourceException.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/PixelSurface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

// Checks GDI values, objects and handles through both the plain functions and the wrapper classes
// that own a handle. An object is created, described back into its LOG structure or BITMAP by a
// call that returns a byte count, and compared field by field, while bad input must come back as
// null, FALSE or CResourceException. The later tests follow lifetimes: pixel reuse, deletion,
// stale handles, ownership passing between wrappers, and stock objects. Asserting the byte count
// guards the comparisons after it, because the structures start uninitialised.
TEST(GdiValues, ColourComponentsRoundTrip) {
    constexpr COLORREF kC = RGB(0x12, 0x34, 0x56);
    static_assert(kC == 0x00563412);
    EXPECT_EQ(GetRValue(kC), 0x12);
    EXPECT_EQ(GetGValue(kC), 0x34);
    EXPECT_EQ(GetBValue(kC), 0x56);
}

// Failure is reported as -1, which a true quotient can also be, so a caller can't tell the two
// apart by value. Rounding goes by magnitude: 5 * -1 / 2 is -2.5 and must give -3, whereas adding
// half the divisor regardless of sign would give (-5 + 1) / 2 = -2.
TEST(GdiValues, MulDivRoundsHalfAwayFromZeroAndReportsFailure) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {1024, 2, 1000, 2},  // 2.048
        {768, 2, 1000, 2},   // 1.536
        {4800, 2, 1000, 10}, // 9.6
        {6600, 2, 1000, 13}, // 13.2
        {5, 1, 2, 3},        // 2.5 up
        {-5, 1, 2, -3},      // -2.5 away from zero
        {5, -1, 2, -3},
        {-5, -1, -2, -3},
        {7, 3, 0, -1},             // divisor 0
        {INT_MAX, INT_MAX, 1, -1}, // overflow
        {INT_MAX, 2, 2, INT_MAX},  // the 64-bit product fits again
    };
    for (const Case& k : cases) {
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
    }
}

TEST(GdiObjects, PenDescribesItselfAndRejectsBadInput) {
    CPen pen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN log;
    ASSERT_EQ(pen.GetLogPen(&log), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(log.lopnWidth.x, 3);
    EXPECT_EQ(log.lopnColor, RGB(1, 2, 3));

    // The same bad input has three ways of failing: the constructor throws, the plain function
    // returns null, and the two-step CreatePen returns FALSE.
    EXPECT_THROW(CPen(PS_SOLID, -1, 0), CResourceException);
    EXPECT_THROW(CPen(42, 1, 0), CResourceException);
    EXPECT_EQ(CreatePen(PS_SOLID, -5, 0), nullptr);
    CPen empty;
    EXPECT_FALSE(empty.CreatePen(99, 1, 0));
    // A failed create has to leave the wrapper empty, so that no stale value passes for an owned
    // pen.
    EXPECT_EQ(empty.m_hObject, nullptr);
}

TEST(GdiObjects, FontKeepsAllFourteenFields) {
    CFont font;
    // Nearly every argument differs from its neighbours, so two swapped fields would show up in
    // the comparisons below.
    ASSERT_TRUE(font.CreateFontA(-15, 0, 900, 900, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                 CLIP_TT_ALWAYS, DRAFT_QUALITY, 0x34, "Arial"));
    LOGFONTA log;
    ASSERT_EQ(font.GetLogFont(&log), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(log.lfHeight, -15);
    EXPECT_EQ(log.lfEscapement, 900);
    EXPECT_EQ(log.lfOrientation, 900);
    EXPECT_EQ(log.lfWeight, FW_BOLD);
    EXPECT_EQ(log.lfItalic, 1);
    EXPECT_EQ(log.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(log.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(log.lfClipPrecision, CLIP_TT_ALWAYS);
    EXPECT_EQ(log.lfQuality, DRAFT_QUALITY);
    EXPECT_EQ(log.lfPitchAndFamily, 0x34);
    EXPECT_STREQ(log.lfFaceName, "Arial");

    // A face name longer than LOGFONT holds is cut, never overrun.
    const std::string longName(100, 'x');
    CFont cut;
    ASSERT_TRUE(cut.CreateFont(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, longName.c_str()));
    cut.GetLogFont(&log);
    // LF_FACESIZE counts the terminating zero, so 31 of the 100 letters remain. strlen also
    // depends on that zero having been written.
    EXPECT_EQ(std::strlen(log.lfFaceName), static_cast<std::size_t>(LF_FACESIZE - 1));
}

TEST(GdiObjects, BitmapFormatsAndSizeLimits) {
    CBitmap mono, colour;
    // 17 pixels at one bit need 3 bytes, which the 16-bit padding raises to 4. A width of 16 would
    // fill its 2 bytes exactly and show no padding.
    ASSERT_TRUE(mono.CreateBitmap(17, 3, 1, 1, nullptr));
    ASSERT_TRUE(colour.CreateBitmap(5, 4, 1, 32, nullptr));
    BITMAP info;
    ASSERT_EQ(mono.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 17);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmWidthBytes, 4); // rows padded to 16 bits
    ASSERT_EQ(GetObject(colour.m_hObject, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 32);
    // A null buffer asks for the size needed. With a real buffer that is too short, the next call
    // returns 0 instead of a partial description.
    EXPECT_EQ(GetObject(colour.m_hObject, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObject(colour.m_hObject, 4, &info), 0); // too small a buffer

    struct Bad {
        int w, h;
    };
    // 16385 x 1 has few pixels, so the length of a side must be checked as well as the area. 16384
    // x 16384 is 2^28 pixels, four times the area accepted below. INT_MAX x INT_MAX would come out
    // as 1 in 32-bit arithmetic and look tiny, so the area has to be computed wider.
    for (const Bad b : {Bad{-1, 10}, Bad{10, -1}, Bad{100000, 100000}, Bad{16385, 1},
                        Bad{16384, 16384}, Bad{INT_MAX, INT_MAX}}) {
        EXPECT_EQ(CreateBitmap(b.w, b.h, 1, 32, nullptr), nullptr) << b.w << "x" << b.h;
    }
    EXPECT_NE(CreateBitmap(8192, 8192, 1, 32, nullptr), nullptr); // 2^26 pixels is allowed
}

TEST(GdiObjects, BitmapInitialBits) {
    // 1 bit per pixel, most significant bit first, rows of 16 bits; 1 is white.
    const unsigned char monoBits[] = {0xA0, 0x00, 0x40, 0x00};
    CBitmap mono;
    // 0xA0 starts with bits 1, 0, 1 and 0x40 with 0, 1, 0, giving white, black, white and then
    // black, white, black. The second byte of each pair is row padding and must not turn into
    // pixels.
    ASSERT_TRUE(mono.CreateBitmap(3, 2, 1, 1, monoBits));
    const PixelSurface& m = *mono.GetSurface();
    EXPECT_EQ(m.pixels, (std::vector<std::uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}));

    const std::uint32_t rgbBits[] = {0x00FF0000, 0x000000FF}; // red, blue as 0x00RRGGBB
    CBitmap colour;
    ASSERT_TRUE(colour.CreateBitmap(2, 1, 1, 32, rgbBits));
    // COLORREF keeps red in its low byte while these input words keep it in the third, so the
    // pixel goes through ColorOf before it is compared.
    EXPECT_EQ(ColorOf(colour.GetSurface()->pixels[0]), RGB(255, 0, 0));
    EXPECT_EQ(ColorOf(colour.GetSurface()->pixels[1]), RGB(0, 0, 255));
    EXPECT_EQ(CreateBitmap(2, 1, 1, 24, rgbBits), nullptr); // unknown layout: refused
}

// Compatible colour bitmaps take the pixels of a deleted one of the same size, but only once
// nothing holds them: two live bitmaps never share pixels.
TEST(GdiObjects, CompatibleBitmapsReusePixelsNothingHolds) {
    struct Case {
        const char* what;
        int width, height;      // of the second bitmap; the first is 40 x 30
        bool firstStaysInDc;    // the first is still selected when it is deleted
        bool firstKeptByCaller; // a surface reference outlives the handle
        bool shared;
    };
    const Case cases[] = {
        {"same size, deleted", 40, 30, false, false, true},
        {"other size", 30, 40, false, false, false},
        {"deleted while selected", 40, 30, true, false, false},
        {"pixels still referenced", 40, 30, false, true, false},
    };
    // A fresh memory DC holds a monochrome bitmap, and CreateCompatibleBitmap copies the format of
    // what is selected. Selecting a 32-bit bitmap first is what makes the bitmaps below colour
    // ones.
    HDC colourDc = CreateCompatibleDC(nullptr);
    HBITMAP colourTarget = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ stock = SelectObject(colourDc, colourTarget);
    for (const Case& c : cases) {
        HBITMAP first = CreateCompatibleBitmap(colourDc, 40, 30);
        ASSERT_NE(first, nullptr) << c.what;
        std::shared_ptr<PixelSurface> kept = GetBitmapSurface(first);
        const std::uint32_t* firstPixels = kept->pixels.data();
        // The test's own reference counts as a holder too. It must go before DeleteObject, or the
        // first case could not see its pixels reused.
        if (!c.firstKeptByCaller)
            kept.reset();
        HDC holder = CreateCompatibleDC(colourDc);
        // Selecting the bitmap into a second DC keeps its pixels in use after the handle is
        // deleted. A null here also tells the cleanup that there is nothing to select back.
        HGDIOBJ previous = c.firstStaysInDc ? SelectObject(holder, first) : nullptr;
        EXPECT_TRUE(DeleteObject(first)) << c.what;
        HBITMAP second = CreateCompatibleBitmap(colourDc, c.width, c.height);
        ASSERT_NE(second, nullptr) << c.what;
        const PixelSurface& pixels = *GetBitmapSurface(second);
        EXPECT_EQ(pixels.width, c.width) << c.what;
        EXPECT_EQ(pixels.height, c.height) << c.what;
        EXPECT_EQ(pixels.bitsPerPixel, 32) << c.what;
        // The old address is compared but not read through, since its memory may be gone by now.
        EXPECT_EQ(pixels.pixels.data() == firstPixels, c.shared) << c.what;
        if (previous)
            SelectObject(holder, previous);
        DeleteDC(holder);
        DeleteObject(second);
    }
    SelectObject(colourDc, stock);
    DeleteObject(colourTarget);
    DeleteDC(colourDc);
}

TEST(GdiObjects, DeletedAndForeignHandlesAreHarmless) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    ASSERT_NE(pen, nullptr);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)); // twice
    LOGPEN log;
    EXPECT_EQ(GetObject(pen, sizeof log, &log), 0);
    // The slot is reused, but the old handle does not reach the new object.
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    // Although the slot is reused, the handle values differ, so a handle must carry more than its
    // slot number. Otherwise deleting the old pen again would destroy the brush.
    EXPECT_NE(static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(IsGdiObject(brush));
    EXPECT_TRUE(DeleteObject(brush));

    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(0x12345678)));
    // With all bits set, whatever part of the handle serves as an index is at its largest, so the
    // lookup must check its range.
    EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(~std::uintptr_t{0}), sizeof log, &log), 0);
}

TEST(GdiObjects, WrapperDeletesItsObjectAndDetachHandsItOver) {
    HGDIOBJ handle = nullptr;
    {
        CBrush brush(RGB(9, 9, 9));
        handle = brush.m_hObject;
        EXPECT_TRUE(IsGdiObject(handle));
    }
    // Leaving the block ran the wrapper's destructor, which deleted the brush; the copied handle
    // value owns nothing.
    EXPECT_FALSE(IsGdiObject(handle));

    HGDIOBJ kept = nullptr;
    {
        CRgn region;
        ASSERT_TRUE(region.CreateRectRgn(5, 6, 1, 2)); // corners in any order
        RECT box;
        ASSERT_TRUE(region.GetRgnBox(&box));
        // The corners (5, 6) and (1, 2) are sorted into left 1, top 2, right 5, bottom 6.
        EXPECT_EQ(box.left, 1);
        EXPECT_EQ(box.bottom, 6);
        // Detach empties the wrapper, so its destructor at the end of the block leaves the region
        // alive for the caller to own.
        kept = region.Detach();
    }
    EXPECT_TRUE(IsGdiObject(kept));
    CRgn adopter;
    EXPECT_TRUE(adopter.Attach(kept));
    // Attaching over a held object is refused, because replacing the handle would lose the one
    // already owned.
    EXPECT_FALSE(adopter.Attach(kept)); // already holds one
}

TEST(GdiObjects, StockObjectsSurviveDeletion) {
    HGDIOBJ nullPen = GetStockObject(NULL_PEN);
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(nullPen, nullptr);
    // Deleting a stock object reports success yet leaves it usable, as the description read next
    // proves. Code may therefore delete a brush without asking where it came from.
    EXPECT_TRUE(DeleteObject(white));
    LOGBRUSH log;
    ASSERT_EQ(GetObject(white, sizeof log, &log), static_cast<int>(sizeof log));
    EXPECT_EQ(log.lbColor, RGB(255, 255, 255));
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(9999), nullptr);
}
