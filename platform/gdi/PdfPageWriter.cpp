// The program's own PDF page writer: the drawing of a page DC as PDF operators, laid out as
// cairo's page output lays it out (PrintPage.cpp), so that both pages look the same. The
// content stream's space is the printable area in device pixels, y down (one `cm` maps it onto
// the sheet's points); a line of pen width w is stroked on the pixel centres, an outline inside
// its box by half the pen; consecutive LineTo calls in one state become one stroked path.
#include "platform/gdi/DcInternal.h"
#include "platform/gdi/DcMapping.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/PdfFile.h"
#include "platform/gdi/PdfPageOutput.h"
#include "platform/gdi/PrintPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Turns the drawing calls of a page DC into the text of one PDF content stream.
// CreateBuiltinPdfPageDC works out the page geometry and attaches an output to a DC; its drawing
// methods map logical coordinates to device pixels and append operators to one shared string.
// Lines from LineTo are held back as an open path, which has to be written before anything else is
// added, so that the page keeps the order of the calls. Finish writes the last open path and
// passes the string to the PDF file object, which has gathered the fonts and images on the way.
constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;
// The control points of a quarter circle of radius 1 drawn as one cubic curve.
constexpr double kQuarterCircle = 0.5522847498307936;

// Three decimals are a thousandth of a device pixel for coordinates; the colours and matrices go
// through the same rounding.
std::string Num(double value) {
    return PdfNumber(value, 3);
}

// PDF takes each channel as 0 to 1, so RGB(255, 128, 0) with "rg" gives "1 0.502 0 rg". The
// operator "rg" sets the fill colour, "RG" the stroke colour.
std::string Colour(COLORREF c, const char* op) {
    return Num(GetRValue(c) / 255.0) + " " + Num(GetGValue(c) / 255.0) + " " +
           Num(GetBValue(c) / 255.0) + " " + op + "\n";
}

// What a drawing adds to the content stands between its own q and Q, so its clip, colours and
// matrix never reach the next one. An early return must therefore come before Clip, which writes
// the q.
class BuiltinPageOutput final : public PdfPageOutput {
public:
    BuiltinPageOutput(const PageGeometry& geometry, int dpi)
        : geometry(geometry), file(geometry.paperWidthMm / kMmPerInch * kPointsPerInch,
                                   geometry.paperHeightMm / kMmPerInch * kPointsPerInch) {
        const double toPoints = kPointsPerInch / kMmPerInch;
        const double scale = kPointsPerInch / dpi;
        // PDF counts y upwards from the sheet's bottom, hence the negative y scale and the offset
        // measured from the bottom. At 600 dpi the scale is 0.12; on a 297 mm high sheet with the
        // area 10 mm from the top, pixel row 0 lies at 287 mm, or 813.543 points.
        content = Num(scale) + " 0 0 " + Num(-scale) + " " + Num(geometry.areaLeftMm * toPoints) +
                  " " + Num((geometry.paperHeightMm - geometry.areaTopMm) * toPoints) + " cm\n";
    }

    bool Finish(std::vector<std::uint8_t>& pdf, std::string& error) override {
        Flush();
        return file.Finish(content, pdf, error);
    }

    // Any other call ends the open path, even one that draws nothing, because it may change the
    // pen, the clip or the position.
    void OnCall(DcData& /*dc*/, const DcCall& call) override {
        if (call.op != "LineTo") {
            Flush();
        }
    }

    void Polyline(DcData& dc, const POINT* points, int count) override {
        Flush();
        std::string path;
        for (int i = 0; i < count; ++i) {
            const DevicePoint p = LogicalToDevice(dc.attrs, points[i].x, points[i].y);
            path += Point(p.x + 0.5, p.y + 0.5) + (i == 0 ? " m\n" : " l\n");
        }
        Stroke(dc, path);
    }

    void LineTo(DcData& dc, POINT to) override {
        const POINT from = dc.attrs.position;
        // The path goes on only if the DC's state is unchanged and its position is where the last
        // line ended. One path keeps the corners joined and lets a dash pattern run on; strokes of
        // their own would start the dashes anew at each point.
        if (!pathOpen || pathVersion != dc.stateVersion || pathEnd.x != from.x ||
            pathEnd.y != from.y) {
            Flush();
            const DevicePoint p = LogicalToDevice(dc.attrs, from.x, from.y);
            path = Point(p.x + 0.5, p.y + 0.5) + " m\n";
            pathOpen = true;
            pathDc = &dc;
            pathVersion = dc.stateVersion;
        }
        const DevicePoint q = LogicalToDevice(dc.attrs, to.x, to.y);
        path += Point(q.x + 0.5, q.y + 0.5) + " l\n";
        // Kept in logical units, since it is compared with the DC's position and not with mapped
        // pixels.
        pathEnd = to;
    }

    void PolyPolygon(DcData& dc, const POINT* points, const int* counts, int polygons) override {
        Flush();
        // The rings lie one after the other in `points`, so `p` moves on by each ring's count. "h"
        // closes a ring, so its last point need not repeat the first.
        const auto rings = [&](double offset) {
            std::string out;
            const POINT* p = points;
            for (int ring = 0; ring < polygons; ++ring) {
                for (int i = 0; i < counts[ring]; ++i) {
                    const DevicePoint d = LogicalToDevice(dc.attrs, p[i].x, p[i].y);
                    out += Point(d.x + offset, d.y + offset) + (i == 0 ? " m\n" : " l\n");
                }
                out += "h\n";
                p += counts[ring];
            }
            return out;
        };
        // The outline on the pixel centres of the same rings.
        FillAndStroke(dc, rings(0), dc.attrs.polyFillMode == WINDING ? "f" : "f*",
                      [&](double) { return rings(0.5); });
    }

    void Rectangle(DcData& dc, RECT box) override {
        Flush();
        const Box b = DeviceBox(dc, box);
        FillAndStroke(dc, Rect(b.left, b.top, b.right - b.left, b.bottom - b.top), "f",
                      [&](double inset) {
                          // With a box from 0,0 to 10,6 and a pen of 2, the inset is 1 and the
                          // outline 1,1 with size 8 x 4, so the stroke's outer edge meets the box.
                          // A pen wider than the box is held at size 0, as a negative size would
                          // turn the rectangle over.
                          return Rect(b.left + inset, b.top + inset,
                                      std::max(b.right - b.left - 2 * inset, 0.0),
                                      std::max(b.bottom - b.top - 2 * inset, 0.0));
                      });
    }

    void Ellipse(DcData& dc, RECT box) override {
        Flush();
        const Box b = DeviceBox(dc, box);
        // Four curves run from the rightmost point through the bottom, left and top. A box 10 wide
        // with a pen of 2 strokes a radius of 4 about the centre 5, reaching 0 and 10 with the
        // pen's width.
        const auto path = [&](double inset) {
            const double rx = std::max((b.right - b.left) / 2 - inset, 0.0);
            const double ry = std::max((b.bottom - b.top) / 2 - inset, 0.0);
            const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
            const double kx = rx * kQuarterCircle, ky = ry * kQuarterCircle;
            return Point(cx + rx, cy) + " m\n" +                            //
                   Curve(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry) + //
                   Curve(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy) + //
                   Curve(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry) + //
                   Curve(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy) + "h\n";
        };
        FillAndStroke(dc, path(0), "f", path);
    }

    void FillRect(DcData& dc, RECT rect, COLORREF color) override {
        Flush();
        const Box b = DeviceBox(dc, rect);
        Clip(dc);
        content += Colour(color, "rg") + Rect(b.left, b.top, b.right - b.left, b.bottom - b.top) +
                   "f\nQ\n";
    }

    // GDI draws this rectangle by XOR with what lies beneath, which has no counterpart here, so
    // nothing is written.
    void DrawFocusRect(DcData& /*dc*/, RECT /*rect*/) override {}

    void TextOut(DcData& dc, int x, int y, std::string_view utf8) override {
        Flush();
        if (!dc.attrs.font || utf8.empty()) {
            return;
        }
        const LoadedFont& font = LoadedFontOf(*dc.attrs.font);
        const std::vector<FontGlyph> glyphs = FontGlyphsOf(font, utf8);
        // This also notes the glyphs as used in the file. It comes before Clip, so a font that
        // cannot be read leaves no q without its Q.
        const std::string name = file.UseFont(font, glyphs);
        if (name.empty()) {
            return;
        }
        const DevicePoint at = LogicalToDevice(dc.attrs, x, y);
        Clip(dc);
        // The background goes in before the turning matrix below, because its corners are already
        // computed with the escapement, in page pixels.
        if (dc.attrs.bkMode == OPAQUE) {
            const auto corners =
                TextCellCorners(font, utf8, static_cast<int>(at.x), static_cast<int>(at.y),
                                dc.attrs.font->log.lfEscapement);
            content += Colour(dc.attrs.bkColor, "rg");
            for (std::size_t i = 0; i < corners.size(); ++i) {
                content += Point(corners[i].x, corners[i].y) + (i == 0 ? " m\n" : " l\n");
            }
            content += "h f\n";
        }
        // Turned about the reference point, counter-clockwise on the page; the glyphs upright
        // in the content's y-down space.
        const double angle = dc.attrs.font->log.lfEscapement * M_PI / 1800.0;
        // lfEscapement counts tenths of a degree: 900 gives c = 0 and s = 1, so the text's x axis
        // points to (0, -1), up the page.
        const double c = std::cos(angle), s = std::sin(angle);
        content += Num(c) + " " + Num(-s) + " " + Num(s) + " " + Num(c) + " " +
                   Num(static_cast<double>(at.x)) + " " + Num(static_cast<double>(at.y)) + " cm\n" +
                   Colour(dc.attrs.textColor, "rg");
        const double size = font.Metrics().emHeight;
        // The font is selected at size 1 and scaled by the text matrix, whose negative y scale
        // undoes the flip of the y-down space. With emHeight 40 and ascent 32 the baseline lies 32
        // pixels below the reference point.
        content += "BT\n/" + name + " 1 Tf\n" + Num(size) + " 0 0 " + Num(-size) + " 0 " +
                   Num(font.Metrics().ascent) + " Tm\n<";
        for (const FontGlyph& g : glyphs) {
            char hex[8];
            // Identity-H reads two bytes a glyph, so each index needs exactly four digits: 300
            // becomes 012C.
            std::snprintf(hex, sizeof hex, "%04X", g.index & 0xFFFF);
            content += hex;
        }
        content += "> Tj\nET\nQ\n";
    }

    BOOL TransparentBlt(DcData& dest, int x, int y, SIZE size, const PixelSurface& picture,
                        RECT from, COLORREF key) override {
        Flush();
        const int width = from.right - from.left;
        const int height = from.bottom - from.top;
        if (width <= 0 || height <= 0) {
            return TRUE;
        }
        std::vector<std::uint8_t> rgb;
        rgb.reserve(static_cast<std::size_t>(width) * height * 3);
        for (int row = 0; row < height; ++row) {
            // Row checks no bounds, so `from` must lie inside the picture.
            const std::uint32_t* in = picture.Row(from.top + row) + from.left;
            for (int col = 0; col < width; ++col) {
                const COLORREF c = ColorOf(in[col]);
                // A COLORREF holds red in its low byte: the pixel 0x112233 becomes 0x332211 and is
                // stored as 11, 22, 33.
                rgb.push_back(static_cast<std::uint8_t>(c));
                rgb.push_back(static_cast<std::uint8_t>(c >> 8));
                rgb.push_back(static_cast<std::uint8_t>(c >> 16));
            }
        }
        // The key is compared with CLR_INVALID before masking; masked, "no key" would look like
        // white.
        const std::string name =
            file.AddImage(width, height, std::move(rgb), key != CLR_INVALID, key & 0xFFFFFF);
        const DevicePoint at = LogicalToDevice(dest.attrs, x, y);
        // Both corners are mapped, so the picture follows the DC's scaling. The sums are made in
        // long long, where x plus the width cannot overflow.
        const DevicePoint end = LogicalToDevice(dest.attrs, x + static_cast<long long>(size.cx),
                                                y + static_cast<long long>(size.cy));
        Clip(dest);
        // The image's unit square onto the destination, its first row at the top: each
        // picture pixel a block of the destination's size over the picture's.
        content += Num(static_cast<double>(end.x - at.x)) + " 0 0 " +
                   Num(static_cast<double>(at.y - end.y)) + " " + Num(static_cast<double>(at.x)) +
                   " " + Num(static_cast<double>(end.y)) + " cm\n/" + name + " Do\nQ\n";
        return TRUE;
    }

private:
    static std::string Point(double x, double y) { return Num(x) + " " + Num(y); }
    static std::string Rect(double x, double y, double w, double h) {
        return Point(x, y) + " " + Num(w) + " " + Num(h) + " re\n";
    }
    static std::string Curve(double x1, double y1, double x2, double y2, double x3, double y3) {
        return Point(x1, y1) + " " + Point(x2, y2) + " " + Point(x3, y3) + " c\n";
    }

    // Saves the graphics state and clips to the printable area and the DC's clip; the caller
    // writes Q.
    void Clip(const DcData& dc) {
        double left = 0, top = 0, right = geometry.horzRes, bottom = geometry.vertRes;
        if (dc.attrs.clip) {
            left = std::max<double>(left, dc.attrs.clip->left);
            top = std::max<double>(top, dc.attrs.clip->top);
            right = std::min<double>(right, dc.attrs.clip->right);
            bottom = std::min<double>(bottom, dc.attrs.clip->bottom);
        }
        // A clip wholly outside the area would give a negative size, which PDF reads as a real
        // rectangle on the other side; size 0 shows nothing instead. "n" ends the path unpainted
        // once "W" has made it the clip.
        content += "q\n" +
                   Rect(left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0)) +
                   "W n\n";
    }

    void SetPen(const DcData& dc, double width) {
        content += Colour(dc.attrs.pen->log.lopnColor, "RG") + Num(width) + " w\n";
        // As in GDI, a pen wider than one pixel is solid whatever its style, with round caps and
        // joins.
        if (width > 1.0) {
            content += "1 J 1 j [] 0 d\n";
            return;
        }
        content += "0 J 0 j ";
        switch (dc.attrs.pen->log.lopnStyle) {
        case PS_DASH:
            // Dash and gap lengths are in device pixels, the unit of the content stream's space.
            content += "[18 6] 0 d\n";
            break;
        case PS_DOT:
            content += "[3 3] 0 d\n";
            break;
        case PS_DASHDOT:
            content += "[9 6 3 6] 0 d\n";
            break;
        case PS_DASHDOTDOT:
            content += "[9 3 3 3 3 3] 0 d\n";
            break;
        default:
            content += "[] 0 d\n";
            break;
        }
    }

    void Stroke(const DcData& dc, const std::string& linePath) {
        const double width = PenWidth(dc);
        // The null pen must stop here: in PDF a line width of 0 still draws the thinnest line the
        // device can make.
        if (width == 0.0) {
            return;
        }
        Clip(dc);
        SetPen(dc, width);
        content += linePath + "S\nQ\n";
    }

    // Fills `fillPath` with the brush (fillOp: f or f*), then strokes outline(half the pen's
    // width), so that the outline lies inside the box as on the raster output.
    template <class Outline>
    void FillAndStroke(const DcData& dc, const std::string& fillPath, const char* fillOp,
                       Outline outline) {
        // One clip serves both the fill and the outline; the outline comes second so that it
        // covers the fill's edge.
        Clip(dc);
        if (dc.attrs.brush && dc.attrs.brush->log.lbStyle != BS_NULL) {
            content += Colour(dc.attrs.brush->log.lbColor, "rg") + fillPath + fillOp + "\n";
        }
        const double width = PenWidth(dc);
        if (width > 0.0) {
            SetPen(dc, width);
            content += outline(width / 2) + "S\n";
        }
        content += "Q\n";
    }

    void Flush() {
        if (!pathOpen) {
            return;
        }
        pathOpen = false;
        // The points were mapped when they were recorded, but the pen and clip are read from the
        // DC now, so it must still exist and hold the state the lines were drawn in.
        Stroke(*pathDc, path);
        path.clear();
    }

    PageGeometry geometry;
    PdfFile file;
    std::string content;
    bool pathOpen = false;
    std::string path;
    // Not owned; used only while pathOpen is true.
    const DcData* pathDc = nullptr;
    std::uint64_t pathVersion = 0;
    POINT pathEnd{};
};

} // namespace

HDC CreateBuiltinPdfPageDC(const PageSetup& page) {
    PageGeometry geometry;
    // A bad setup ends here with null, before an output is built from its geometry.
    if (!GetPageGeometry(page, &geometry)) {
        return nullptr;
    }
    return AttachPdfPageOutput(page, std::make_unique<BuiltinPageOutput>(geometry, page.dpi));
}
