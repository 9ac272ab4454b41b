// example_drawing: a program of its own that uses the installed display component.
//
//   example_drawing BASE
//
// It records a 400 x 300 pixel drawing of every kind of record (lines, circles, a closed
// outline, markers, arcs, an open polyline, a polygon set with a hole, labels straight and
// turned) with named palette colours, line styles, marker styles and alignments, turns one
// group, replaces another and moves it, fits the view to the whole drawing, and writes it three
// ways: rendered into
// a memory DC as BASE.png, and printed at scale onto an A4 page as the metafile BASE.wmf and
// the PDF BASE.pdf. It reads each file back and checks it: in the picture each drawing where it
// belongs, in the metafile the records that the polygon set, the square markers and the labels
// make, in the PDF a page with fonts. Exit status 0 when every check passes, 1 when one fails
// (each failure is named on stderr), 2 for a bad command line or a file that cannot be written
// or read.
#include <stepper/display/CDisplayDoc.h>
#include <stepper/display/PenTable.h>
#include <stepper/display/PrintOutput.h>
#include <stepper/gdi/CBitmap.h>
#include <stepper/gdi/CDC.h>
#include <stepper/gdi/Png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// World units: the drawing spans 40 x 30, ten pixels per unit.
constexpr double kWorldWidth = 40.0;
constexpr double kWorldHeight = 30.0;
constexpr double kPi = 3.14159265358979323846;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kOrange = RGB(255, 160, 0); // marker and polygon fills are free colours
constexpr COLORREF kSky = RGB(0, 128, 255);

enum GroupId { Frame = 1, Symbols, Curves, Areas, Labels, Pointer, Replaced };

void RecordFrame(CDisplayDoc& doc) {
    doc.BeginGroup(Frame);
    doc.SetColor(ColorSilver);
    doc.SetLineStyle(LineDash);
    for (double x = 0.5; x < kWorldWidth; x += 10.0) {
        doc.AddLine(x, 0.5, x, kWorldHeight - 0.5, 1);
    }
    doc.SetLineStyle(LineSolid);
    doc.SetColor(ColorBlack);
    doc.BeginPolygon(1); // closed by EndPolygon
    doc.AddVertex(0.2, 0.2);
    doc.AddVertex(kWorldWidth - 0.2, 0.2);
    doc.AddVertex(kWorldWidth - 0.2, kWorldHeight - 0.2);
    doc.AddVertex(0.2, kWorldHeight - 0.2);
    doc.EndPolygon();
    doc.EndGroup();
}

void RecordSymbols(CDisplayDoc& doc) {
    doc.BeginGroup(Symbols);
    doc.SetColor(ColorBlack);
    for (int i = 0; i < 5; ++i) {
        doc.AddMarker(22.0 + 3.0 * i, 4.0, MarkerSquare, kOrange, 1); // filled
    }
    doc.AddMarker(22.0, 8.0, MarkerCross, kOrange, 1);
    doc.AddCircle(34.0, 8.0, 1.5, 1);
    doc.EndGroup();
}

void RecordCurves(CDisplayDoc& doc) {
    doc.BeginGroup(Curves);
    doc.SetColor(ColorDarkRed);
    doc.AddArc(8.0, 22.0, 5.0, 0.0, kPi / 2.0, 1); // the upper right quarter
    doc.SetColor(ColorBlue);
    const double xs[] = {14.0, 18.0, 22.0, 26.0};
    const double ys[] = {16.0, 22.0, 16.0, 22.0};
    doc.AddPolyline(4, xs, ys, 1); // stays open
    doc.EndGroup();
}

void RecordAreas(CDisplayDoc& doc) {
    doc.BeginGroup(Areas);
    doc.SetColor(ColorBlue);
    // An outer square counter-clockwise and a hole clockwise: under non-zero winding the hole
    // stays empty. Both rings are left open; the builder closes them.
    const double xs[] = {2, 12, 12, 2, 5, 5, 9, 9};
    const double ys[] = {2, 2, 12, 12, 5, 9, 9, 5};
    const int rings[] = {4, 4};
    doc.AddPolygonSet(2, rings, xs, ys, kSky, 0, 1);
    doc.EndGroup();
}

void RecordLabels(CDisplayDoc& doc) {
    doc.BeginGroup(Labels);
    doc.SetColor(ColorRed);
    doc.SetTextFont("DejaVu Sans", true, false);
    doc.AddText(20.0, 27.0, 2.5, "Schrittmotor", 0, TextCentre, TextMiddle);
    doc.AddText(37.0, 18.0, 2.0, "gedreht", 900, TextCentre, TextMiddle); // reads upwards
    doc.EndGroup();
}

void RecordPointer(CDisplayDoc& doc) {
    doc.BeginGroup(Pointer);
    doc.SetColor(ColorGreen);
    doc.AddLine(28.0, 12.0, 34.0, 12.0, 1);
    doc.EndGroup();
    // A quarter turn about its start: the line now points up.
    doc.RotateGroup(Pointer, CVector2D{28.0, 12.0}, 90.0);
}

void RecordReplaced(CDisplayDoc& doc) {
    doc.BeginGroup(Replaced);
    doc.SetColor(ColorRed);
    doc.AddCircle(20.0, 10.0, 1.0, 1);
    doc.EndGroup();
    // Recording the id again drops what it held: only the second circle remains, and it is
    // moved 4 units to the right, to (16, 10).
    doc.BeginGroup(Replaced);
    doc.SetColor(ColorRed);
    doc.AddCircle(12.0, 10.0, 1.0, 1);
    doc.EndGroup();
    doc.TranslateGroup(Replaced, 4.0, 0.0);
}

std::shared_ptr<PixelSurface> Render(CDisplayDoc& doc) {
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr)) {
        return nullptr;
    }
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
    doc.DrawDocument(&dc);
    dc.SelectObject(previous);
    return bitmap.GetSurface();
}

// Checks on the picture read back from the file, in world coordinates.
class Picture {
public:
    Picture(const PixelSurface& surface, const CDisplayDoc& doc) : surface(surface), doc(doc) {}

    // How many pixels of `color` lie within `radius` pixels of the world point.
    int CountNear(double x, double y, COLORREF color, int radius = 1) const {
        doc.WorldToDevice(&x, &y);
        const int cx = static_cast<int>(std::lround(x));
        const int cy = static_cast<int>(std::lround(y));
        int n = 0;
        for (int py = cy - radius; py <= cy + radius; ++py) {
            for (int px = cx - radius; px <= cx + radius; ++px) {
                n += surface.Contains(px, py) && ColorOf(surface.Row(py)[px]) == color ? 1 : 0;
            }
        }
        return n;
    }
    // The device pixel of a world point.
    POINT Device(double x, double y) const {
        doc.WorldToDevice(&x, &y);
        return {static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
    }
    bool Near(double x, double y, COLORREF color) const { return CountNear(x, y, color) > 0; }
    bool Blank(double x, double y) const { return CountNear(x, y, kWhite) == 9; }

    // The pixel box of every pixel of `color` within the world rectangle; empty when there
    // is none.
    RECT Ink(double x0, double y0, double x1, double y1, COLORREF color) const {
        doc.WorldToDevice(&x0, &y0);
        doc.WorldToDevice(&x1, &y1);
        RECT box{kWidth, kHeight, -1, -1};
        for (int py = static_cast<int>(y1); py <= static_cast<int>(y0); ++py) {
            for (int px = static_cast<int>(x0); px <= static_cast<int>(x1); ++px) {
                if (surface.Contains(px, py) && ColorOf(surface.Row(py)[px]) == color) {
                    box.left = std::min<LONG>(box.left, px);
                    box.right = std::max<LONG>(box.right, px + 1);
                    box.top = std::min<LONG>(box.top, py);
                    box.bottom = std::max<LONG>(box.bottom, py + 1);
                }
            }
        }
        return box;
    }

private:
    const PixelSurface& surface;
    const CDisplayDoc& doc;
};

struct Check {
    const char* what;
    std::function<bool(const Picture&)> holds;
};

COLORREF Pen(DisplayColor color) {
    return PaletteColor(color);
}

// Standard metafile records (function numbers of the format) that the checks count.
constexpr std::uint16_t kMetaEof = 0x0000;
constexpr std::uint16_t kMetaRectangle = 0x041B;
constexpr std::uint16_t kMetaTextOut = 0x0521;
constexpr std::uint16_t kMetaPolyPolygon = 0x0538;
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderBytes = 22;
constexpr std::size_t kStandardHeaderBytes = 18;

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

std::uint32_t Word32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// How often each record function occurs, walking the records from the headers to the end
// record; false when the file is no placeable metafile or a record runs past its end.
bool CountRecords(const std::vector<std::uint8_t>& b, std::map<std::uint16_t, int>& counts) {
    if (b.size() < kPlaceableHeaderBytes + kStandardHeaderBytes || Word32(b, 0) != kPlaceableKey) {
        return false;
    }
    for (std::size_t at = kPlaceableHeaderBytes + kStandardHeaderBytes; at + 6 <= b.size();) {
        const std::size_t words = Word32(b, at);
        const std::uint16_t function = static_cast<std::uint16_t>(b[at + 4] | (b[at + 5] << 8));
        if (words < 3 || at + 2 * words > b.size()) {
            return false;
        }
        ++counts[function];
        at += 2 * words;
        if (function == kMetaEof) {
            return at == b.size();
        }
    }
    return false;
}

int Failed(const char* file, const char* what) {
    std::fprintf(stderr, "example_drawing: %s: %s\n", file, what);
    return 1;
}

// 0 when the picture holds every drawing, else the number of checks that failed; -1 when the
// file cannot be written or read.
int CheckPicture(CDisplayDoc& doc, const std::string& path) {
    const std::shared_ptr<PixelSurface> rendered = Render(doc);
    std::string error;
    PixelSurface surface;
    if (!rendered || !WritePng(*rendered, path, error) || !ReadPng(path, surface, error) ||
        surface.width != kWidth || surface.height != kHeight) {
        std::fprintf(stderr, "example_drawing: %s\n",
                     error.empty() ? "cannot make the picture" : error.c_str());
        return -1;
    }
    const Check checks[] = {
        {"frame line along the bottom",
         [](const Picture& p) { return p.Near(20, 0.2, Pen(ColorBlack)); }},
        {"dashed grid line from bottom to top",
         [](const Picture& p) {
             const RECT ink = p.Ink(10.3, 0, 10.7, 30, Pen(ColorSilver));
             return ink.bottom - ink.top > 270 && p.CountNear(10.5, 15, Pen(ColorSilver), 12) < 25;
         }},
        {"square marker filled", [](const Picture& p) { return p.CountNear(28, 4, kOrange) == 9; }},
        {"cross marker", [](const Picture& p) { return p.Near(22, 8, Pen(ColorBlack)); }},
        {"circle outline", [](const Picture& p) { return p.Near(35.5, 8, Pen(ColorBlack)); }},
        {"inside of the circle", [](const Picture& p) { return p.Blank(34, 8); }},
        {"arc inside its angles",
         [](const Picture& p) {
             return p.Near(8 + 5 * std::cos(kPi / 4), 22 + 5 * std::sin(kPi / 4),
                           Pen(ColorDarkRed));
         }},
        {"arc outside its angles", [](const Picture& p) { return p.Blank(3, 22); }},
        {"polyline", [](const Picture& p) { return p.Near(16, 19, Pen(ColorBlue)); }},
        {"polyline stays open", [](const Picture& p) { return p.Blank(20, 16); }},
        {"polygon set filled", [](const Picture& p) { return p.CountNear(3.5, 3.5, kSky) == 9; }},
        {"hole of the polygon set", [](const Picture& p) { return p.Blank(7, 7); }},
        {"outline of the polygon set",
         [](const Picture& p) { return p.Near(12, 7, Pen(ColorBlue)); }},
        {"label centred on its anchor",
         [](const Picture& p) {
             // The text is 25 pixels high, its box centred on the anchor (20, 27).
             const RECT ink = p.Ink(0, 24, 40, 30, Pen(ColorRed));
             const POINT anchor = p.Device(20, 27);
             return std::abs((ink.left + ink.right) / 2 - anchor.x) <= 3 &&
                    std::abs((ink.top + ink.bottom) / 2 - anchor.y) <= 4 &&
                    ink.right - ink.left > 100;
         }},
        {"turned label runs upwards",
         [](const Picture& p) {
             const RECT ink = p.Ink(34, 8, 40, 28, Pen(ColorRed));
             return ink.bottom - ink.top > 2 * (ink.right - ink.left) && ink.right - ink.left > 5;
         }},
        {"turned group", [](const Picture& p) { return p.Near(28, 16, Pen(ColorGreen)); }},
        {"turned group left its old place", [](const Picture& p) { return p.Blank(32, 12); }},
        {"replacing group", [](const Picture& p) { return p.Near(17, 10, Pen(ColorRed)); }},
        {"replaced group is gone", [](const Picture& p) { return p.Blank(21, 10); }},
    };
    const Picture picture(surface, doc);
    int failed = 0;
    for (const Check& check : checks) {
        if (!check.holds(picture)) {
            failed += Failed(path.c_str(), check.what);
        }
    }
    return failed;
}

// The metafile and the PDF of the drawing printed at scale on A4; the same return values.
int CheckPrinted(CDisplayDoc& doc, const std::string& wmf, const std::string& pdf) {
    const PageSetup page;
    std::string error;
    std::vector<std::uint8_t> metafile;
    std::vector<std::uint8_t> document;
    if (!WriteDrawingMetafile(doc, page, wmf, error) || !WriteDrawingPdf(doc, page, pdf, error) ||
        !ReadFile(wmf, metafile) || !ReadFile(pdf, document)) {
        std::fprintf(stderr, "example_drawing: %s\n",
                     error.empty() ? "cannot read what was written" : error.c_str());
        return -1;
    }
    int failed = 0;
    std::map<std::uint16_t, int> records;
    if (!CountRecords(metafile, records)) {
        failed += Failed(wmf.c_str(), "no placeable metafile ending in its end record");
    }
    if (records[kMetaPolyPolygon] < 1) {
        failed += Failed(wmf.c_str(), "no polygon set");
    }
    if (records[kMetaRectangle] < 5) {
        failed += Failed(wmf.c_str(), "fewer than five square markers");
    }
    if (records[kMetaTextOut] != 2) {
        failed += Failed(wmf.c_str(), "the two labels are not two texts");
    }
    const std::string text(document.begin(), document.end());
    if (text.rfind("%PDF-", 0) != 0 || text.find("%%EOF") == std::string::npos) {
        failed += Failed(pdf.c_str(), "no complete PDF");
    }
    if (text.find("/Font") == std::string::npos) {
        failed += Failed(pdf.c_str(), "the labels are not text");
    }
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: example_drawing BASE (writes BASE.png, BASE.wmf, BASE.pdf)\n");
        return 2;
    }
    const std::string base = argv[1];

    CDisplayDoc doc;
    doc.SetDeviceSize(kWidth, kHeight);
    RecordFrame(doc);
    RecordSymbols(doc);
    RecordCurves(doc);
    RecordAreas(doc);
    RecordLabels(doc);
    RecordPointer(doc);
    RecordReplaced(doc);
    // The view and the limits (the area the metafile takes) on the whole drawing, whose frame
    // lies 0.2 units inside 40 x 30: about ten pixels per unit.
    if (!doc.FitViewToDrawing(0.0)) {
        std::fprintf(stderr, "example_drawing: the drawing is empty\n");
        return 2;
    }

    const int picture = CheckPicture(doc, base + ".png");
    const int printed = picture < 0 ? -1 : CheckPrinted(doc, base + ".wmf", base + ".pdf");
    if (picture < 0 || printed < 0) {
        return 2;
    }
    std::printf("example_drawing: %s.png, .wmf and .pdf written, %d checks failed\n", base.c_str(),
                picture + printed);
    return picture + printed == 0 ? 0 : 1;
}
