// The metafile DC: the header, the records that calls become, the object table, 16-bit safety,
// the file on disk, the bits, the placeable header, the attribute DC and pictures.
#include "platform/gdi/GdiObjects.h"
#include "tests/platform/gdi/MetaRecords.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCanvas.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DcApi.h"
#include "platform/gdi/DcData.h"
#include "platform/gdi/MetaFile.h"
#include "platform/gdi/PrintPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace {

// Draws through a metafile DC and checks the bytes that come out, without playing them back. Most
// tests hand a Drawing to Recorded, which runs it on a memory metafile, closes it and parses the
// bits into records, and then compare function numbers and parameters with an expected list. The
// rest work on handles and raw bytes: the stream header, the file on disk, buffer sizes, the
// placeable header and the attribute DC. Closing the DC is what yields the metafile handle, and
// the bits must be copied before that handle is deleted.
enum : int {
    Eof = 0x0000,
    SAVEDC = 0x001E,
    SETBKMODE = 0x0102,
    SETMAPMODE = 0x0103,
    SETPOLYFILLMODE = 0x0106,
    RESTOREDC = 0x0127,
    SELECTOBJECT = 0x012D,
    DELETEOBJECT = 0x01F0,
    SETTEXTCOLOR = 0x0209,
    SETWINDOWEXT = 0x020C,
    SETVIEWPORTORG = 0x020D,
    LINETO = 0x0213,
    MOVETO = 0x0214,
    CREATEPEN = 0x02FA,
    CREATEFONT = 0x02FB,
    CREATEBRUSH = 0x02FC,
    POLYGON = 0x0324,
    POLYLINE = 0x0325,
    ELLIPSE = 0x0418,
    RECTANGLE = 0x041B,
    SETPIXEL = 0x041F,
    TEXTOUT = 0x0521,
    POLYPOLYGON = 0x0538,
    STRETCHDIB = 0x0F43,
};

using Drawing = std::function<void(CDC&)>;

// Asks for the size with a null buffer first, then fetches exactly that many bytes. A dead or null
// handle reports size 0 and so gives an empty vector.
std::vector<std::uint8_t> BitsOf(HMETAFILE metafile) {
    std::vector<std::uint8_t> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    return bits;
}

// What a memory metafile holds after `draw`, without the end record.
ParsedMeta Recorded(const Drawing& draw) {
    // The metafile lives just long enough for its bits to be copied and parsed, so the result
    // stays valid after the handle is deleted. Closing may itself append records, such as the DC's
    // brush being selected again, and those are part of the result.
    CMetaFileDC meta;
    EXPECT_TRUE(meta.Create());
    draw(meta);
    HMETAFILE metafile = meta.Close();
    ParsedMeta parsed = ParseMeta(BitsOf(metafile));
    DeleteMetaFile(metafile);
    EXPECT_TRUE(parsed.ok);
    // Removing the end record makes back() the last record the drawing caused. The checks keep a
    // failed parse from popping an empty list or dropping a real record.
    if (!parsed.records.empty() && parsed.records.back().function == Eof) {
        parsed.records.pop_back();
    }
    return parsed;
}

std::vector<int> Functions(const ParsedMeta& meta) {
    std::vector<int> out;
    for (const MetaRecord& r : meta.records) {
        out.push_back(r.function);
    }
    return out;
}

// A file that can't be opened gives an empty vector rather than an error, so a missing file shows
// up as a mismatch in the comparison.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(MetaFileRecords, HeaderDescribesTheStream) {
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen blue(PS_DASH, 0, RGB(0, 0, 255));
    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    meta.SelectObject(&red);
    meta.SelectObject(&blue);
    meta.MoveTo(1, 2);
    meta.LineTo(30, 40);
    // The text is long so that its record outgrows those for the pens and lines, which makes the
    // largest record known in advance.
    meta.TextOut(0, 0, "a text long enough to be the largest record");
    HMETAFILE metafile = meta.Close();
    ASSERT_NE(metafile, nullptr);
    const std::vector<std::uint8_t> bits = BitsOf(metafile);
    const ParsedMeta parsed = ParseMeta(bits);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.header.type, 1);
    EXPECT_EQ(parsed.header.headerWords, 9);
    EXPECT_EQ(parsed.header.version, 0x0300);
    // The header counts 16-bit words, hence the factor 2 against a size in bytes.
    EXPECT_EQ(parsed.header.sizeWords * 2, bits.size());
    EXPECT_EQ(parsed.header.objects, 2); // both pens are in the table at once
    std::uint32_t largest = 0;
    for (const MetaRecord& r : parsed.records) {
        largest = std::max(largest, r.sizeWords);
    }
    // The largest size is worked out again from the parsed records, so the header field is checked
    // against the stream and not against a fixed number.
    EXPECT_EQ(parsed.header.maxRecordWords, largest);
    EXPECT_EQ(RecordsOf(parsed, TEXTOUT).at(0).sizeWords, largest);
    ASSERT_FALSE(parsed.records.empty());
    EXPECT_EQ(parsed.records.back().function, Eof);
    // Three words is the smallest record: two for its own size and one for the function number,
    // with no parameters.
    EXPECT_EQ(parsed.records.back().sizeWords, 3u);
    DeleteMetaFile(metafile);
}

TEST(MetaFileRecords, EachCallBecomesItsRecord) {
    const POINT three[] = {{1, 2}, {3, -4}, {5, 6}};
    // Each step is (2, -6), so the points lie on one line. An open polyline that bends would be
    // recorded as separate lines and leave no Polyline record to check.
    const POINT straight[] = {{1, 2}, {3, -4}, {5, -10}};
    // The first three points are a triangle and the next four a square, matching the counts in
    // ringSizes.
    const POINT rings[] = {{0, 0}, {4, 0}, {0, 4}, {10, 10}, {14, 10}, {14, 14}, {10, 14}};
    const int ringSizes[] = {3, 4};
    struct Case {
        const char* name;
        Drawing draw;
        int function; // of the last record
        std::vector<std::uint16_t> words;
    };
    // Scalar arguments are stored last to first, so MoveTo(3, -4) becomes {0xFFFC, 3}: y as a
    // 16-bit two's complement word, then x. Point arrays keep the order of the call behind their
    // count. A colour takes two words, low one first: RGB(0x12, 0x34, 0x56) is 0x00563412 and is
    // stored as 0x3412, 0x0056.
    const Case cases[] = {
        {"MoveTo", [](CDC& dc) { dc.MoveTo(3, -4); }, MOVETO, {0xFFFC, 3}},
        {"LineTo", [](CDC& dc) { dc.LineTo(10, 20); }, LINETO, {20, 10}},
        {"Rectangle", [](CDC& dc) { dc.Rectangle(1, 2, 30, 40); }, RECTANGLE, {40, 30, 2, 1}},
        {"Ellipse", [](CDC& dc) { dc.Ellipse(-5, -6, 7, 8); }, ELLIPSE, {8, 7, 0xFFFA, 0xFFFB}},
        {"SetBkMode", [](CDC& dc) { dc.SetBkMode(TRANSPARENT); }, SETBKMODE, {1, 0}},
        {"SetPolyFillMode", [](CDC& dc) { dc.SetPolyFillMode(WINDING); }, SETPOLYFILLMODE, {2, 0}},
        {"SetTextColor",
         [](CDC& dc) { dc.SetTextColor(RGB(0x12, 0x34, 0x56)); },
         SETTEXTCOLOR,
         {0x3412, 0x0056}},
        {"SetMapMode", [](CDC& dc) { dc.SetMapMode(MM_ANISOTROPIC); }, SETMAPMODE, {8}},
        {"SetWindowExt", [](CDC& dc) { dc.SetWindowExt(120, 70); }, SETWINDOWEXT, {70, 120}},
        {"SetViewportOrg", [](CDC& dc) { dc.SetViewportOrg(5, 6); }, SETVIEWPORTORG, {6, 5}},
        {"SaveDC", [](CDC& dc) { dc.SaveDC(); }, SAVEDC, {}},
        {"RestoreDC",
         [](CDC& dc) {
             // RestoreDC(-1) needs a saved state to go back to. The extra SaveDC record does no
             // harm, as the last record is the one compared.
             dc.SaveDC();
             dc.RestoreDC(-1);
         },
         RESTOREDC,
         {0xFFFF}},
        {"Polyline",
         [&](CDC& dc) { dc.Polyline(straight, 3); },
         POLYLINE,
         {3, 1, 2, 3, 0xFFFC, 5, 0xFFF6}},
        {"Polygon", [&](CDC& dc) { dc.Polygon(three, 3); }, POLYGON, {3, 1, 2, 3, 0xFFFC, 5, 6}},
        {"PolyPolygon",
         [&](CDC& dc) { dc.PolyPolygon(rings, ringSizes, 2); },
         POLYPOLYGON,
         {2, 3, 4, 0, 0, 4, 0, 0, 4, 10, 10, 14, 10, 14, 14, 10, 14}},
        // UTF-8 in, code page 1252 out: u-umlaut 0xFC, sharp s 0xDF; an odd length is padded.
        {"TextOut",
         [](CDC& dc) { dc.TextOut(5, 6, "Grüße"); },
         TEXTOUT,
         {5, 'G' | ('r' << 8), 0xFC | (0xDF << 8), 'e', 6, 5}},
        {"SetPixel",
         [](CDC& dc) { dc.SetPixel(2, 3, RGB(1, 2, 3)); },
         SETPIXEL,
         {0x0201, 0x0003, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedMeta parsed = Recorded(c.draw);
        ASSERT_FALSE(parsed.records.empty());
        EXPECT_EQ(parsed.records.back().function, c.function);
        EXPECT_EQ(parsed.records.back().Words(), c.words);
    }
}

// libwmf's SVG writer fills what a Polyline record encloses. So a closed polyline is a Polygon
// under the null brush, which every reader draws as the same outline, with the DC's brush
// selected again before anything fills and at the end; an open one that encloses nothing
// (on one line) stays a Polyline; any other is its chain of lines, and the reader's position
// is where that chain ends.
TEST(MetaFilePolylines, EachRunIsRecordedAsTheLineEveryReaderDraws) {
    // The last point repeats the first, which is what makes the polyline closed. The polygon drops
    // the repeat and counts 4 points.
    const POINT square[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}};
    const POINT bent[] = {{1, 2}, {3, -4}, {5, 6}};
    // The line runs from 1 to 5 and back to 3 on the same diagonal, so it is open and encloses
    // nothing.
    const POINT back[] = {{1, 1}, {5, 5}, {3, 3}};
    // The line leaves the 16-bit range at x = 32767, runs down outside it and comes back at
    // (32767, 10). That leaves a straight first run and a bent second one, which are recorded in
    // different ways.
    const POINT far[] = {{0, 0}, {100000, 0}, {100000, 10}, {40, 10}, {40, 0}};
    CBrush green(RGB(0, 255, 0));
    using Records = std::vector<std::pair<int, std::vector<int>>>;
    const std::vector<int> nullBrush = {BS_NULL, 0, 0, 0};
    // Parameters are read here as signed words. White is 0x00FFFFFF, so its low word 0xFFFF
    // appears as -1 and its high word as 0xFF.
    const std::vector<int> whiteBrush = {BS_SOLID, -1, 0xFF, 0};
    const std::vector<int> squareAsPolygon = {4, 0, 0, 9, 0, 9, 9, 0, 9};
    struct Case {
        const char* name;
        Drawing draw;
        Records records;
    };
    const Case cases[] = {
        {"closed: a polygon under the null brush, the DC's brush again at the end",
         [&](CDC& dc) { dc.Polyline(square, 5); },
         {{CREATEBRUSH, nullBrush},
          {SELECTOBJECT, {0}},
          {POLYGON, squareAsPolygon},
          {CREATEBRUSH, whiteBrush},
          {SELECTOBJECT, {1}}}},
        {"two closed ones select the null brush once; a fill takes the DC's brush first",
         [&](CDC& dc) {
             // After the first polygon the null brush stays selected in the record stream, so the
             // second needs no brush records. Rectangle fills, so the DC's white brush has to be
             // recorded before it, or the reader would draw an empty box.
             dc.Polyline(square, 5);
             dc.Polyline(square, 5);
             dc.Rectangle(1, 2, 3, 4);
         },
         {{CREATEBRUSH, nullBrush},
          {SELECTOBJECT, {0}},
          {POLYGON, squareAsPolygon},
          {POLYGON, squareAsPolygon},
          {CREATEBRUSH, whiteBrush},
          {SELECTOBJECT, {1}},
          {RECTANGLE, {4, 3, 2, 1}}}},
        {"a brush selected after it needs no restoring",
         [&](CDC& dc) {
             // The null brush took slot 0, so green goes to slot 1. Its selection already replaces
             // the null brush for the reader, and a white brush recorded in between would be
             // wasted.
             dc.Polyline(square, 5);
             dc.SelectObject(&green);
         },
         {{CREATEBRUSH, nullBrush},
          {SELECTOBJECT, {0}},
          {POLYGON, squareAsPolygon},
          {CREATEBRUSH, {BS_SOLID, static_cast<std::int16_t>(0xFF00), 0, 0}},
          {SELECTOBJECT, {1}}}},
        {"the DC's own null brush is not selected again",
         [&](CDC& dc) {
             // Here the null brush is the DC's own choice. The polyline finds it selected already,
             // and closing has nothing to put back.
             dc.SelectStockObject(NULL_BRUSH);
             dc.Polyline(square, 5);
         },
         {{CREATEBRUSH, nullBrush}, {SELECTOBJECT, {0}}, {POLYGON, squareAsPolygon}}},
        {"every saved state holds the DC's brush",
         [&](CDC& dc) {
             // The DC's brush is recorded ahead of SAVEDC. Otherwise the reader would save the
             // temporary null brush and bring it back on a later restore.
             dc.Polyline(square, 5);
             dc.SaveDC();
         },
         {{CREATEBRUSH, nullBrush},
          {SELECTOBJECT, {0}},
          {POLYGON, squareAsPolygon},
          {CREATEBRUSH, whiteBrush},
          {SELECTOBJECT, {1}},
          {SAVEDC, {}}}},
        {"open and bent: its lines, and a line after it starts at the DC's position",
         [&](CDC& dc) {
             // Polyline leaves the DC's current position at (0, 0), but the recorded chain moves
             // the reader to (5, 6). The extra MOVETO to (0, 0) brings the two together before the
             // line to (7, 8).
             dc.Polyline(bent, 3);
             dc.LineTo(7, 8);
         },
         {{MOVETO, {2, 1}},
          {LINETO, {-4, 3}},
          {LINETO, {6, 5}},
          {MOVETO, {0, 0}},
          {LINETO, {8, 7}}}},
        {"open on one line, even turning back: a polyline",
         [&](CDC& dc) { dc.Polyline(back, 3); },
         {{POLYLINE, {3, 1, 1, 5, 5, 3, 3}}}},
        {"cut at the 16-bit box: each run on its own",
         [&](CDC& dc) { dc.Polyline(far, 5); },
         {{POLYLINE, {2, 0, 0, 32767, 0}},
          {MOVETO, {10, 32767}},
          {LINETO, {10, 40}},
          {LINETO, {0, 40}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedMeta parsed = Recorded(c.draw);
        Records got;
        for (const MetaRecord& r : parsed.records) {
            got.emplace_back(r.function, r.params);
        }
        // The whole list is compared, so a superfluous brush or move record fails the case as
        // surely as a missing one.
        EXPECT_EQ(got, c.records);
    }
}

TEST(MetaFileObjects, TableTakesTheLowestFreeSlotAndFreesItOnDelete) {
    CPen a(PS_DASH, 3, RGB(1, 2, 3));
    CPen b(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush d(RGB(0, 255, 0));
    // This pen and the next look alike but have different handles. Just this one is selected, so
    // the deletion of the other must not leave a trace in the records.
    HPEN c = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN unseen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const ParsedMeta parsed = Recorded([&](CDC& dc) {
        dc.SelectObject(&a);         // slot 0
        dc.SelectObject(&b);         // slot 1
        dc.SelectObject(&a);         // already in the table: selected only
        // The pen is still the selected one when it is deleted, and the deletion is recorded all
        // the same.
        a.DeleteObject();            // frees slot 0
        DeleteObject(unseen);        // never in this metafile: no record
        ::SelectObject(dc.m_hDC, c); // slot 0 again
        dc.SelectObject(&d);         // slot 2
    });
    const std::vector<int> expected = {CREATEPEN,    SELECTOBJECT, CREATEPEN, SELECTOBJECT,
                                       SELECTOBJECT, DELETEOBJECT, CREATEPEN, SELECTOBJECT,
                                       CREATEBRUSH,  SELECTOBJECT};
    // This must hold before the fixed record numbers below are used as indexes.
    ASSERT_EQ(Functions(parsed), expected);
    const std::vector<int> slots = {parsed.records[1].params[0], parsed.records[3].params[0],
                                    parsed.records[4].params[0], parsed.records[5].params[0],
                                    parsed.records[7].params[0], parsed.records[9].params[0]};
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 0, 0, 0, 2}));
    // Four objects were created, but the red pen took over slot 0, so the table never needed more
    // than three. The header gives the size of the table, not the number of creations.
    EXPECT_EQ(parsed.header.objects, 3);
    // Pen: style, width as a point (x, 0), colour.
    EXPECT_EQ(parsed.records[0].Words(), (std::vector<std::uint16_t>{1, 3, 0, 0x0201, 0x0003}));
    // Brush: style, colour, hatch.
    EXPECT_EQ(parsed.records[8].Words(), (std::vector<std::uint16_t>{0, 0xFF00, 0, 0}));
    DeleteObject(c);
}

TEST(MetaFileObjects, FontRecordCarriesTheLogicalFont) {
    CFont font;
    font.CreateFont(-24, 0, 900, 900, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                    CLIP_TT_ALWAYS, DRAFT_QUALITY, FF_MODERN | 4, "Arial");
    const ParsedMeta parsed = Recorded([&](CDC& dc) { dc.SelectObject(&font); });
    const std::vector<MetaRecord> fonts = RecordsOf(parsed, CREATEFONT);
    ASSERT_EQ(fonts.size(), 1u);
    const std::vector<std::uint16_t> w = fonts[0].Words();
    // Nine words of fields come first, then the face name: five letters and a zero make 6 bytes,
    // or 3 words, so 12 in all.
    ASSERT_GE(w.size(), 12u);
    // The height -24 is stored as 65536 - 24 = 0xFFE8. Unlike the arguments of drawing calls, the
    // font fields keep their LOGFONT order.
    EXPECT_EQ(std::vector<std::uint16_t>(w.begin(), w.begin() + 5),
              (std::vector<std::uint16_t>{0xFFE8, 0, 900, 900, 700}));
    EXPECT_EQ(w[5], 1); // italic, no underline
    EXPECT_EQ(w[6], 0); // no strike-out, the ANSI set for the default one
    // One-byte fields share a word, the earlier field in the low byte.
    EXPECT_EQ(w[7], OUT_TT_PRECIS | (CLIP_TT_ALWAYS << 8));
    EXPECT_EQ(w[8], 1 | ((FF_MODERN | 4) << 8));
    std::string face;
    // Each word holds two letters, low byte first. Going through c_str() afterwards cuts the text
    // at its terminator and so ignores padding.
    for (std::size_t i = 9; i < w.size(); ++i) {
        face.push_back(static_cast<char>(w[i] & 0xFF));
        face.push_back(static_cast<char>(w[i] >> 8));
    }
    EXPECT_EQ(std::string(face.c_str()), "Arial");
}

// Cutting a coordinate down to 16 bits would turn 100000 into -31072 and throw the line across the
// picture. Lines are therefore clipped to -32768..32767, while boxes and text positions are
// clamped.
TEST(MetaFile16Bit, NoCoordinateIsWrapped) {
    struct Case {
        const char* name;
        Drawing draw;
        std::vector<std::pair<int, std::vector<int>>> records;
    };
    const POINT far[] = {{0, 0}, {100000, 0}, {100000, 10}, {0, 10}};
    // Clipping has to keep a line's slope. The diagonal to (80000, 40000) reaches x = 32767 at y =
    // 16383.5, recorded as 16384; clamping both coordinates would give (32767, 32767) and bend it.
    // A line that starts at the reader's position gets no MOVETO.
    const Case cases[] = {
        {"a line cut at the right edge",
         [](CDC& dc) { dc.LineTo(100000, 0); },
         {{LINETO, {0, 32767}}}},
        {"a line through the whole box",
         [](CDC& dc) {
             // Both ends lie outside. The move is recorded at the left edge of the box, where the
             // line enters, not where the caller put it.
             dc.MoveTo(-100000, 5);
             dc.LineTo(100000, 5);
         },
         {{MOVETO, {5, -32768}}, {LINETO, {5, 32767}}}},
        {"a line wholly outside, then one coming back in",
         [](CDC& dc) {
             // The first line stays right of 32767 and leaves no record, yet the DC must remember
             // its end at (50000, 0). The second then enters the box at (32767, 0), which needs a
             // MOVETO of its own.
             dc.MoveTo(40000, 40000);
             dc.LineTo(50000, 0);
             dc.LineTo(0, 0);
         },
         {{MOVETO, {0, 32767}}, {LINETO, {0, 0}}}},
        {"a diagonal cut on its own line",
         [](CDC& dc) { dc.LineTo(2 * 40000, 40000); },
         {{LINETO, {16384, 32767}}}},
        {"a polyline split where it leaves the box",
         [&](CDC& dc) { dc.Polyline(far, 4); },
         {{POLYLINE, {2, 0, 0, 32767, 0}}, {POLYLINE, {2, 32767, 10, 0, 10}}}},
        {"a box clamped",
         [](CDC& dc) { dc.Rectangle(-50000, 0, 50000, 70000); },
         {{RECTANGLE, {32767, 32767, 0, -32768}}}},
        {"a text position clamped",
         [](CDC& dc) { dc.TextOut(-40000, 40000, "ab"); },
         {{TEXTOUT, {2, 'a' | ('b' << 8), 32767, -32768}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedMeta parsed = Recorded(c.draw);
        std::vector<std::pair<int, std::vector<int>>> got;
        for (const MetaRecord& r : parsed.records) {
            got.emplace_back(r.function, r.params);
        }
        EXPECT_EQ(got, c.records);
    }
}

TEST(MetaFileFile, OnDiskCompleteOrAbsent) {
    TempFolder folder;
    const std::string good = (folder.Path() / "good.wmf").string();
    HDC dc = CreateMetaFileA(good.c_str());
    ASSERT_NE(dc, nullptr);
    Rectangle(dc, 1, 2, 3, 4);
    HMETAFILE metafile = CloseMetaFile(dc);
    ASSERT_NE(metafile, nullptr);
    // The file holds the same bytes as the handle, with no placeable header in front.
    EXPECT_EQ(ReadFile(good), BitsOf(metafile));
    DeleteMetaFile(metafile);
    // Deleting the handle frees the metafile in memory; the file stays on disk as the folder's
    // single entry.
    EXPECT_EQ(folder.Entries(), 1u);

    // A folder that is not there, and a folder in the file's place: no handle, no file, and
    // no temporary file left beside the target.
    std::filesystem::create_directory(folder.Path() / "taken.wmf");
    for (const std::filesystem::path& bad :
         {folder.Path() / "missing" / "bad.wmf", folder.Path() / "taken.wmf"}) {
        SCOPED_TRACE(bad.string());
        HDC badDc = CreateMetaFileA(bad.c_str());
        // A bad path is not noticed on creation. Drawing goes on as usual and the failure surfaces
        // in CloseMetaFile, so callers have to check that result.
        ASSERT_NE(badDc, nullptr);
        Rectangle(badDc, 1, 2, 3, 4);
        EXPECT_EQ(CloseMetaFile(badDc), nullptr);
        EXPECT_FALSE(IsGdiObject(badDc)); // the DC is gone either way
    }
    // The two entries are good.wmf and the directory taken.wmf. A leftover temporary file or a
    // newly made "missing" folder would raise the count.
    EXPECT_EQ(folder.Entries(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken.wmf"));
}

TEST(MetaFileBits, SizesBuffersAndStaleHandles) {
    HDC dc = CreateMetaFileA(nullptr);
    MoveToEx(dc, 1, 1, nullptr);
    HMETAFILE metafile = CloseMetaFile(dc);
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    // MoveTo takes 5 words, three of record head and two coordinates, so the total is 18 + 10 + 6
    // = 34 bytes.
    EXPECT_EQ(size, 18u + 2 * 5 + 2 * 3); // header, one MoveTo, the end record
    std::vector<std::uint8_t> small(size - 1), exact(size);
    // One byte short is refused with 0 rather than filled in part, since a cut metafile could not
    // be parsed.
    EXPECT_EQ(GetMetaFileBitsEx(metafile, size - 1, small.data()), 0u);
    EXPECT_EQ(GetMetaFileBitsEx(metafile, size, exact.data()), size);
    EXPECT_TRUE(DeleteMetaFile(metafile));
    EXPECT_FALSE(DeleteMetaFile(metafile));
    EXPECT_EQ(GetMetaFileBitsEx(metafile, size, exact.data()), 0u);
    EXPECT_EQ(GetMetaFileBitsEx(nullptr, 0, nullptr), 0u);

    // Closing a DC that records nothing is refused, and the DC stays as it was.
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    EXPECT_EQ(CloseMetaFile(memory.m_hDC), nullptr);
    // The refused close must not consume the DC, because the CDC wrapper still owns it.
    EXPECT_TRUE(IsGdiObject(memory.m_hDC));
    EXPECT_EQ(CloseMetaFile(nullptr), nullptr);
}

TEST(MetaFileBits, PlaceableHeaderAndItsChecksum) {
    HDC dc = CreateMetaFileA(nullptr);
    HMETAFILE metafile = CloseMetaFile(dc);
    const std::vector<std::uint8_t> plain = BitsOf(metafile);
    // At 1200 units per inch, 9449 by 13559 is about 200 by 287 millimetres.
    const std::vector<std::uint8_t> placed =
        PlaceableMetaFileBytes(metafile, RECT{0, 0, 9449, 13559}, 1200);
    ASSERT_EQ(placed.size(), 22 + plain.size());
    // Joins two bytes into a 16-bit word, low byte first, independent of the machine's byte order.
    // The 22-byte header is words 0 to 10.
    const auto word = [&](std::size_t i) { return placed[2 * i] | (placed[2 * i + 1] << 8); };
    EXPECT_EQ(word(0) | (word(1) << 16), 0x9AC6CDD7);
    EXPECT_EQ(word(5), 9449);
    EXPECT_EQ(word(6), 13559);
    EXPECT_EQ(word(7), 1200);
    int checksum = 0;
    // The checksum is the XOR of the ten words before it, so changing a header field means
    // computing it again.
    for (int i = 0; i < 10; ++i) {
        checksum ^= word(i);
    }
    EXPECT_EQ(word(10), checksum);
    EXPECT_EQ(std::vector<std::uint8_t>(placed.begin() + 22, placed.end()), plain);
    // The box is stored in signed 16-bit words, which end at 32767, so 40000 gives an empty result
    // instead of a wrapped box. Zero units per inch is refused as well, as it leaves the picture
    // without a size.
    EXPECT_TRUE(PlaceableMetaFileBytes(metafile, RECT{0, 0, 40000, 10}, 1200).empty());
    EXPECT_TRUE(PlaceableMetaFileBytes(metafile, RECT{0, 0, 10, 10}, 0).empty());
    DeleteMetaFile(metafile);
    EXPECT_TRUE(PlaceableMetaFileBytes(metafile, RECT{0, 0, 10, 10}, 1200).empty());
}

TEST(MetaFileDc, QueriesGoToTheAttributeDc) {
    DeviceCaps page;
    page.horzRes = 4724;
    page.vertRes = 6780;
    page.horzSize = 200;
    page.vertSize = 287;
    page.logPixelsX = page.logPixelsY = 600;
    page.technology = DT_RASPRINTER;
    HDC info = CreateInfoDC(page);
    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create());
    meta.SetAttribDC(info);
    // The member function answers from the attribute DC, here a page described by hand, while the
    // plain function on the metafile's own handle still reports a metafile.
    EXPECT_EQ(meta.GetDeviceCaps(HORZRES), 4724);
    EXPECT_EQ(meta.GetDeviceCaps(VERTSIZE), 287);
    EXPECT_EQ(::GetDeviceCaps(meta.m_hDC, TECHNOLOGY), DT_METAFILE);

    // A font selected through the metafile DC reaches the attribute DC, which measures.
    CFont font;
    font.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* previous = meta.SelectObject(&font);
    SIZE viaMeta{}, viaInfo{};
    meta.GetTextExtentPoint32A("Geschwindigkeit", 15, &viaMeta);
    ::GetTextExtentPoint32A(info, "Geschwindigkeit", 15, &viaInfo);
    // Equal widths alone would also hold if both calls had failed and left 0, so the width must be
    // plausible first.
    EXPECT_GT(viaMeta.cx, 100);
    EXPECT_EQ(viaMeta.cx, viaInfo.cx);
    // The old font goes back before the close, so that neither DC still has the test's font
    // selected when that is destroyed.
    meta.SelectObject(previous);
    DeleteMetaFile(meta.Close());
    DeleteDC(info);
}

TEST(MetaFilePictures, BlocksBecomeDibRecords) {
    // A 3 x 2 picture whose black pixels are the transparent key.
    TestCanvas picture(3, 2);
    picture.dc.SetPixel(0, 0, RGB(0, 0, 0));
    picture.dc.SetPixel(2, 1, RGB(0, 0, 0));
    picture.dc.SetPixel(1, 0, RGB(255, 0, 0));
    const ParsedMeta parsed = Recorded([&](CDC& dc) {
        ::TransparentBlt(dc.m_hDC, 10, 20, 3, 2, picture.dc.m_hDC, 0, 0, 3, 2, RGB(0, 0, 0));
        dc.BitBlt(5, 6, 3, 2, &picture.dc, 0, 0, SRCCOPY);
    });
    const std::vector<MetaRecord> dibs = RecordsOf(parsed, STRETCHDIB);
    // TransparentBlt becomes three records and BitBlt one.
    ASSERT_EQ(dibs.size(), 4u);
    // The first three draw with a mask and need no transparency in the reader. With target D and
    // picture S, the target becomes D ^ S, then is ANDed with the mask, then XORed with S again.
    // Under a white mask pixel this gives D ^ S ^ S = D, so the target shows through; under a
    // black one it gives 0 ^ S = S.
    const DWORD rops[] = {SRCINVERT, SRCAND, SRCINVERT, SRCCOPY};
    for (std::size_t i = 0; i < dibs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::uint16_t> w = dibs[i].Words();
        // The raster operation is 32 bits wide and takes the first two words, low word first.
        EXPECT_EQ(w[0] | (DWORD{w[1]} << 16), rops[i]);
        // Source and destination sizes 2 high, 3 wide, at the given place; 24-bit DIB header.
        EXPECT_EQ(std::vector<std::uint16_t>(w.begin() + 3, w.begin() + 11),
                  (i < 3 ? std::vector<std::uint16_t>{2, 3, 0, 0, 2, 3, 20, 10}
                         : std::vector<std::uint16_t>{2, 3, 0, 0, 2, 3, 6, 5}));
        // The bitmap header starts at word 11. Its size, width and height are 32-bit fields, so
        // their low words are 11, 13 and 15.
        EXPECT_EQ(w[11], 40); // header size
        EXPECT_EQ(w[13], 3);  // width
        EXPECT_EQ(w[15], 2);  // height
        EXPECT_EQ(w[18], 24); // bits per pixel
    }
    // The mask: white where the key is. Bottom-up rows of 12 bytes (9 and padding) after the
    // 40-byte header; the first pixel of the top row is a key pixel, the second is not.
    const auto byteAt = [](const MetaRecord& record, std::size_t i) {
        const std::uint16_t w = record.Words()[11 + i / 2];
        return i % 2 == 0 ? (w & 0xFF) : (w >> 8);
    };
    // Rows are stored bottom-up, so in a picture two rows high the top row follows the header and
    // one row of 12 bytes: byte 52.
    const std::size_t topRow = 40 + 12;
    EXPECT_EQ(byteAt(dibs[1], topRow), 0xFF);
    // Pixels are 3 bytes apart, so this is the second pixel of the row, the red one, where the
    // mask is black.
    EXPECT_EQ(byteAt(dibs[1], topRow + 3), 0x00);
    // The picture keeps its colours: red is blue 00, green 00, red FF.
    EXPECT_EQ(byteAt(dibs[0], topRow + 3), 0x00);
    EXPECT_EQ(byteAt(dibs[0], topRow + 4), 0x00);
    EXPECT_EQ(byteAt(dibs[0], topRow + 5), 0xFF);
}

TEST(MetaFilePictures, TransparentBltOnPixelsLeavesTheKeyOut) {
    TestCanvas picture(3, 1);
    picture.dc.SetPixel(0, 0, RGB(0, 0, 0));
    picture.dc.SetPixel(1, 0, RGB(255, 0, 0));
    // Drawn at (1, 1), the key pixel leaves column 1 blue, red lands in column 2 and white in
    // column 3, while row 0 stays untouched.
    TestCanvas target(5, 2, RGB(0, 0, 255));
    EXPECT_TRUE(
        ::TransparentBlt(target.dc.m_hDC, 1, 1, 3, 1, picture.dc.m_hDC, 0, 0, 3, 1, RGB(0, 0, 0)));
    EXPECT_EQ(
        target.Picture({{RGB(0, 0, 255), 'b'}, {RGB(255, 0, 0), 'r'}, {RGB(255, 255, 255), 'w'}}),
        (std::vector<std::string>{"bbbbb", "bbrwb"}));
    // Stretched: each picture pixel a block, the key's blocks left out.
    TestCanvas wide(6, 3, RGB(0, 0, 255));
    // Stretching 3 x 1 to 6 x 2 makes each pixel a 2 x 2 block, starting at row 1. The key's block
    // leaves columns 0 and 1 blue.
    EXPECT_TRUE(
        ::TransparentBlt(wide.dc.m_hDC, 0, 1, 6, 2, picture.dc.m_hDC, 0, 0, 3, 1, RGB(0, 0, 0)));
    EXPECT_EQ(
        wide.Picture({{RGB(0, 0, 255), 'b'}, {RGB(255, 0, 0), 'r'}, {RGB(255, 255, 255), 'w'}}),
        (std::vector<std::string>{"bbbbbb", "bbrrww", "bbrrww"}));
    // In a metafile the record says both sizes.
    const ParsedMeta parsed = Recorded([&](CDC& dc) {
        ::TransparentBlt(dc.m_hDC, 10, 20, 30, 5, picture.dc.m_hDC, 0, 0, 3, 1, RGB(0, 0, 0));
    });
    const std::vector<MetaRecord> dibs = RecordsOf(parsed, STRETCHDIB);
    ASSERT_EQ(dibs.size(), 3u);
    // The pixels are stored unstretched, 1 high and 3 wide, and the reader scales them to 5 high
    // and 30 wide. The three records must agree on place and sizes, or mask and picture would not
    // line up.
    for (const MetaRecord& dib : dibs) {
        const std::vector<std::uint16_t> w = dib.Words();
        EXPECT_EQ(std::vector<std::uint16_t>(w.begin() + 3, w.begin() + 11),
                  (std::vector<std::uint16_t>{1, 3, 0, 0, 5, 30, 20, 10}));
    }
    // A destination of zero width is reported as a failure, not as an empty success.
    EXPECT_FALSE(
        ::TransparentBlt(target.dc.m_hDC, 0, 0, 0, 1, picture.dc.m_hDC, 0, 0, 3, 1, RGB(0, 0, 0)));
}
