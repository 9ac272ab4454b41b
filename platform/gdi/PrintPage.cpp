// The PDF page output through cairo: device pixels are scaled by 72 / dpi onto points, so
// one unit of the drawing is one device pixel. Consecutive LineTo calls in one state become
// one stroked path (a styled pen's pattern runs on along it, as on the raster output).
#include "platform/gdi/PrintPage.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/DcInternal.h"
#include "platform/gdi/DcMapping.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/LoadedLibrary.h"
#include "platform/gdi/OutputFile.h"
#include "platform/gdi/PdfPageOutput.h"
#include "platform/gdi/Texts.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// libcairo's functions that the page calls, as pointers that hide the library's own
// declarations in this file: cairo (with pixman) is opened for the first PDF page, not at start.
#define STEPPER_CAIRO_FUNCTIONS(X)                                                                 \
    X(cairo_append_path)                                                                           \
    X(cairo_arc)                                                                                   \
    X(cairo_clip)                                                                                  \
    X(cairo_close_path)                                                                            \
    X(cairo_copy_path)                                                                             \
    X(cairo_create)                                                                                \
    X(cairo_destroy)                                                                               \
    X(cairo_fill)                                                                                  \
    X(cairo_font_face_destroy)                                                                     \
    X(cairo_font_face_status)                                                                      \
    X(cairo_ft_font_face_create_for_pattern)                                                       \
    X(cairo_get_source)                                                                            \
    X(cairo_image_surface_create)                                                                  \
    X(cairo_image_surface_get_data)                                                                \
    X(cairo_image_surface_get_stride)                                                              \
    X(cairo_line_to)                                                                               \
    X(cairo_move_to)                                                                               \
    X(cairo_new_path)                                                                              \
    X(cairo_new_sub_path)                                                                          \
    X(cairo_path_destroy)                                                                          \
    X(cairo_pattern_set_filter)                                                                    \
    X(cairo_pdf_surface_create_for_stream)                                                         \
    X(cairo_rectangle)                                                                             \
    X(cairo_restore)                                                                               \
    X(cairo_rotate)                                                                                \
    X(cairo_save)                                                                                  \
    X(cairo_scale)                                                                                 \
    X(cairo_set_dash)                                                                              \
    X(cairo_set_fill_rule)                                                                         \
    X(cairo_set_font_face)                                                                         \
    X(cairo_set_font_size)                                                                         \
    X(cairo_set_line_cap)                                                                          \
    X(cairo_set_line_join)                                                                         \
    X(cairo_set_line_width)                                                                        \
    X(cairo_set_source_rgb)                                                                        \
    X(cairo_set_source_surface)                                                                    \
    X(cairo_show_page)                                                                             \
    X(cairo_show_text)                                                                             \
    X(cairo_status)                                                                                \
    X(cairo_status_to_string)                                                                      \
    X(cairo_stroke)                                                                                \
    X(cairo_surface_destroy)                                                                       \
    X(cairo_surface_finish)                                                                        \
    X(cairo_surface_flush)                                                                         \
    X(cairo_surface_mark_dirty)                                                                    \
    X(cairo_surface_status)                                                                        \
    X(cairo_translate)
// The qualified ::name takes only the type from the header's prototype, inside decltype. The
// pointers start out null, so no cairo function may be called before the library is loaded;
// CreatePdfPageDC does that before it builds a CairoPageOutput.
#define STEPPER_CAIRO_POINTER(name) decltype(&::name) name = nullptr;
// A cairo function newly used in this file has to be added to the list above. Without an entry,
// the call would bind to the header's declaration and need libcairo at link time.
STEPPER_CAIRO_FUNCTIONS(STEPPER_CAIRO_POINTER)
#undef STEPPER_CAIRO_POINTER

LoadedLibrary& Cairo() {
// Pairs the symbol's name as text with the store function for the pointer of that name. Both come
// from the one list, so a name and its pointer cannot drift apart.
#define STEPPER_CAIRO_ENTRY(name) {#name, &LoadedLibrary::Store<name>},
    // Built on the first call to Cairo() and shared by the callers after it, which is why
    // CreatePdfPageDC and PdfEngineFault see the same library and the same error text.
    static LoadedLibrary library("libcairo.so.2", {STEPPER_CAIRO_FUNCTIONS(STEPPER_CAIRO_ENTRY)});
#undef STEPPER_CAIRO_ENTRY
    return library;
}

constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;

// The stream writer handed to cairo_pdf_surface_create_for_stream: cairo calls it with each piece
// of the PDF in order, and closure is the page's `bytes`. The data is copied because cairo owns
// the buffer it passes.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// One cairo face per font file, kept for the process like the font engine's faces.
cairo_font_face_t* FaceForFile(const std::string& file) {
    static std::map<std::string, cairo_font_face_t*> faces;
    // A stored null is returned as well, so a file that could not be opened as a font is not tried
    // again for every text.
    if (const auto found = faces.find(file); found != faces.end()) {
        return found->second;
    }
    FcPattern* pattern = FcPatternCreate();
    // A pattern that names the file makes cairo load exactly that file instead of searching for a
    // similar installed font. Index 0 picks the first face in it.
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    // cairo reports failure through an error object, not a null pointer, so the status has to be
    // asked. The error object is then replaced by null, which TextOut takes as "draw nothing".
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = nullptr;
    }
    faces.emplace(file, face);
    return face;
}

class CairoPageOutput final : public PdfPageOutput {
public:
    CairoPageOutput(const PageGeometry& geometry, int dpi) : geometry(geometry) {
        // Millimetres to points: 72 / 25.4 is about 2.835, so an A4 sheet of 210 x 297 mm becomes
        // about 595.3 x 841.9 points.
        const double toPoints = kPointsPerInch / kMmPerInch;
        surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes,
                                                      geometry.paperWidthMm * toPoints,
                                                      geometry.paperHeightMm * toPoints);
        cr = cairo_create(surface);
        // The translation comes first, while the units are still points; after the scaling the
        // same numbers would count as device pixels. At 600 dpi one pixel is then 72 / 600 = 0.12
        // point, and (0, 0) is the corner of the printable area.
        cairo_translate(cr, geometry.areaLeftMm * toPoints, geometry.areaTopMm * toPoints);
        cairo_scale(cr, kPointsPerInch / dpi, kPointsPerInch / dpi);
    }
    // The context goes before the surface it draws on. A surface that was never finished is
    // finished here and may still write through AppendBytes, which works because `bytes` is
    // destroyed only after this body has run.
    ~CairoPageOutput() override {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Not copyable: the surface holds the address of this object's `bytes`, and the destructor
    // releases both cairo objects exactly once.
    CairoPageOutput(const CairoPageOutput&) = delete;
    CairoPageOutput& operator=(const CairoPageOutput&) = delete;

    // A context created on a failed surface carries that surface's error, so this one question
    // covers both steps of the constructor.
    bool Ok() const { return cairo_status(cr) == CAIRO_STATUS_SUCCESS; }

    bool Finish(std::vector<std::uint8_t>& pdf, std::string& error) override {
        // A run of LineTo calls may still be waiting as an unstroked path; without this the last
        // lines would be missing from the page.
        Flush();
        cairo_show_page(cr);
        // Finishing writes the rest of the PDF into `bytes`, so the status can be judged and the
        // bytes handed out only after this.
        cairo_surface_finish(surface);
        const cairo_status_t status = cairo_surface_status(surface);
        // Errors in writing the document show on the surface, errors in drawing on the context.
        // cairo's errors are sticky, so one failed drawing call earlier on the page is still seen
        // here. The surface's error is the one reported when both have failed.
        if (status != CAIRO_STATUS_SUCCESS || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            error =
                std::string("the PDF page could not be made: ") +
                cairo_status_to_string(status != CAIRO_STATUS_SUCCESS ? status : cairo_status(cr));
            return false;
        }
        pdf = std::move(bytes);
        return true;
    }

    // Any call other than LineTo ends the collected path, so lines drawn before and after it keep
    // their order relative to fills and texts.
    void OnCall(DcData& /*dc*/, const DcCall& call) override {
        if (call.op != "LineTo") {
            Flush();
        }
    }

    // Points are moved by half a pixel to the pixel's centre: device pixel 20 spans 20 to 21, so a
    // one-pixel line at y = 20 runs along 20.5 and covers just that row.
    void Polyline(DcData& dc, const POINT* points, int count) override {
        Flush();
        for (int i = 0; i < count; ++i) {
            const DevicePoint p = LogicalToDevice(dc.attrs, points[i].x, points[i].y);
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, p.x + 0.5, p.y + 0.5);
        }
        Stroke(dc);
    }

    // Adds a segment without stroking it; Flush strokes the whole run later. With lines
    // (0,0)-(10,0) and then (10,0)-(10,5) in one state, the second start equals pathEnd, so both
    // become one path with a proper join. A changed stateVersion or another start point begins a
    // new path.
    void LineTo(DcData& dc, POINT to) override {
        const POINT from = dc.attrs.position;
        if (!pathOpen || pathVersion != dc.stateVersion || pathEnd.x != from.x ||
            pathEnd.y != from.y) {
            Flush();
            const DevicePoint p = LogicalToDevice(dc.attrs, from.x, from.y);
            cairo_move_to(cr, p.x + 0.5, p.y + 0.5);
            pathOpen = true;
            // Flush has no DC argument, so the DC is remembered here and has to stay alive until
            // the path has been stroked.
            pathDc = &dc;
            pathVersion = dc.stateVersion;
        }
        const DevicePoint q = LogicalToDevice(dc.attrs, to.x, to.y);
        cairo_line_to(cr, q.x + 0.5, q.y + 0.5);
        pathEnd = to;
    }

    // `points` holds the rings one after another: with counts {4, 3}, the first ring is points 0
    // to 3 and the second 4 to 6. All rings go into one path, so the fill mode decides whether an
    // inner ring is a hole. The fill uses pixel corners, without the half-pixel shift of the
    // outline.
    void PolyPolygon(DcData& dc, const POINT* points, const int* counts, int polygons) override {
        Flush();
        const POINT* p = points;
        for (int ring = 0; ring < polygons; ++ring) {
            for (int i = 0; i < counts[ring]; ++i) {
                const DevicePoint d = LogicalToDevice(dc.attrs, p[i].x, p[i].y);
                (i == 0 ? cairo_move_to : cairo_line_to)(cr, d.x, d.y);
            }
            cairo_close_path(cr);
            p += counts[ring];
        }
        // Set before FillAndStroke saves the state, so the saved copy that does the filling
        // inherits it.
        cairo_set_fill_rule(cr, dc.attrs.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                 : CAIRO_FILL_RULE_EVEN_ODD);
        // The outline on the pixel centres of the same rings.
        FillAndStroke(dc, [&](double inset) {
            if (inset == 0.0) {
                return; // the fill's path is already there
            }
            const POINT* q = points;
            for (int ring = 0; ring < polygons; ++ring) {
                for (int i = 0; i < counts[ring]; ++i) {
                    const DevicePoint d = LogicalToDevice(dc.attrs, q[i].x, q[i].y);
                    (i == 0 ? cairo_move_to : cairo_line_to)(cr, d.x + 0.5, d.y + 0.5);
                }
                cairo_close_path(cr);
                q += counts[ring];
            }
        });
    }

    void Rectangle(DcData& dc, RECT box) override {
        Flush();
        const Box b = DeviceBox(dc, box);
        cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
        FillAndStroke(dc, [&](double inset) {
            if (inset == 0.0) {
                return;
            }
            // With a pen 3 wide, inset is 1.5: a box from 0 to 10 gets its outline at 1.5 and 8.5,
            // and the stroke covers 0 to 3 and 7 to 10, staying inside. A box smaller than the pen
            // gives 0 instead of a negative size.
            const double w = std::max(b.right - b.left - 2 * inset, 0.0);
            const double h = std::max(b.bottom - b.top - 2 * inset, 0.0);
            cairo_rectangle(cr, b.left + inset, b.top + inset, w, h);
        });
    }

    void Ellipse(DcData& dc, RECT box) override {
        Flush();
        const Box b = DeviceBox(dc, box);
        // Draws a unit circle under a scaled matrix and restores the matrix before anything is
        // stroked, so the ellipse is stretched but the pen's width is not. For a 100 x 40 box and
        // a pen 4 wide, the outline has radii 48 and 18.
        const auto path = [&](double inset) {
            const double rx = std::max((b.right - b.left) / 2 - inset, 0.0);
            const double ry = std::max((b.bottom - b.top) / 2 - inset, 0.0);
            cairo_save(cr);
            cairo_translate(cr, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
            // A scale of zero is an invalid matrix and would put the context into its lasting
            // error state, failing the whole page in Finish; a flat ellipse therefore keeps a tiny
            // radius.
            cairo_scale(cr, std::max(rx, 1e-6), std::max(ry, 1e-6));
            // Starts a separate figure, so the arc is not joined by a line to a point already in
            // the path.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
        };
        path(0);
        FillAndStroke(dc, [&](double inset) {
            if (inset != 0.0) {
                path(inset);
            }
        });
    }

    void FillRect(DcData& dc, RECT rect, COLORREF color) override {
        Flush();
        const Box b = DeviceBox(dc, rect);
        // Clip saves the cairo state, and the cairo_restore at the end undoes the clip and the
        // colour together.
        Clip(dc);
        SetColour(cr, color);
        cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // Draws nothing: a focus rectangle is an XOR mark for the screen, which has no counterpart on
    // a printed page.
    void DrawFocusRect(DcData& /*dc*/, RECT /*rect*/) override {}

    void TextOut(DcData& dc, int x, int y, std::string_view utf8) override {
        Flush();
        if (!dc.attrs.font || utf8.empty()) {
            return;
        }
        const LoadedFont& font = LoadedFontOf(*dc.attrs.font);
        cairo_font_face_t* face = font.IsEmpty() ? nullptr : FaceForFile(font.FilePath());
        if (face == nullptr) {
            return;
        }
        const DevicePoint at = LogicalToDevice(dc.attrs, x, y);
        Clip(dc);
        // lfEscapement counts tenths of a degree counterclockwise, so 900 gives pi / 2. cairo
        // turns clockwise for positive angles when y runs downwards, hence the minus sign at
        // cairo_rotate.
        const double angle = dc.attrs.font->log.lfEscapement * M_PI / 1800.0;
        // The background goes first, under the glyphs, and before the matrix is moved and turned,
        // because the corners are already turned and in device pixels.
        if (dc.attrs.bkMode == OPAQUE) {
            const auto corners =
                TextCellCorners(font, utf8, static_cast<int>(at.x), static_cast<int>(at.y),
                                dc.attrs.font->log.lfEscapement);
            for (std::size_t i = 0; i < corners.size(); ++i) {
                (i == 0 ? cairo_move_to : cairo_line_to)(cr, corners[i].x, corners[i].y);
            }
            cairo_close_path(cr);
            SetColour(cr, dc.attrs.bkColor);
            cairo_fill(cr);
        }
        cairo_translate(cr, static_cast<double>(at.x), static_cast<double>(at.y));
        cairo_rotate(cr, -angle);
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, font.Metrics().emHeight);
        SetColour(cr, dc.attrs.textColor);
        // cairo_show_text starts on the baseline, while (x, y) is the top of the text cell. Moving
        // down by the ascent in the turned system keeps the rotation centred on (x, y).
        cairo_move_to(cr, 0, font.Metrics().ascent);
        // A string_view need not end in a zero byte, which cairo_show_text requires.
        const std::string text(utf8);
        cairo_show_text(cr, text.c_str());
        cairo_restore(cr);
    }

    BOOL TransparentBlt(DcData& dest, int x, int y, SIZE size, const PixelSurface& picture,
                        RECT from, COLORREF key) override {
        Flush();
        const int width = from.right - from.left;
        const int height = from.bottom - from.top;
        // An empty source counts as success with nothing to draw, and keeps the divisions by width
        // and height below away from zero.
        if (width <= 0 || height <= 0) {
            return TRUE;
        }
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return FALSE;
        }
        // Direct access to the pixels has to lie between this flush and cairo_surface_mark_dirty,
        // or cairo may work with stale contents.
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int row = 0; row < height; ++row) {
            const std::uint32_t* in = picture.Row(from.top + row) + from.left;
            // The stride is in bytes and may be larger than width * 4, so each row's start is
            // computed on the byte pointer.
            auto* out =
                reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) * stride);
            for (int col = 0; col < width; ++col) {
                // The top byte is dropped, so only the colour is compared with the key. A key of
                // CLR_INVALID means that no colour is transparent and the picture is copied whole.
                const std::uint32_t c = in[col] & 0xFFFFFF;
                const bool clear = key != CLR_INVALID && c == PixelOf(key);
                // Premultiplied 0xAARRGGBB: the pixel made opaque.
                out[col] = clear ? 0u : 0xFF000000u | c;
            }
        }
        cairo_surface_mark_dirty(image);
        const DevicePoint at = LogicalToDevice(dest.attrs, x, y);
        // Both corners are mapped and their difference gives the size, so the DC's mapping applies
        // to the extent too. The wide type keeps x + cx from overflowing.
        const DevicePoint end = LogicalToDevice(dest.attrs, x + static_cast<long long>(size.cx),
                                                y + static_cast<long long>(size.cy));
        Clip(dest);
        // Each picture pixel a block of the destination's size over the picture's.
        cairo_translate(cr, static_cast<double>(at.x), static_cast<double>(at.y));
        // A picture 16 pixels wide drawn over 32 device pixels gets a scale of 2. The image can
        // then be painted at (0, 0) in its own pixel units.
        cairo_scale(cr, static_cast<double>(end.x - at.x) / width,
                    static_cast<double>(end.y - at.y) / height);
        cairo_set_source_surface(cr, image, 0.0, 0.0);
        // The filter belongs to the pattern that cairo_set_source_surface has just made, so it can
        // only be set now. Nearest keeps hard pixel edges; smoothing would blend the clear pixels
        // into their neighbours.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0.0, 0.0, width, height);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(image);
        return TRUE;
    }

private:
    // Saves the cairo state and clips to the printable area and the DC's clip; the caller
    // restores.
    void Clip(const DcData& dc) {
        // The current path is not part of the state that cairo_save keeps, and it is cleared here.
        // A caller with a path to draw has to copy it first, as Stroke and FillAndStroke do.
        cairo_save(cr);
        cairo_new_path(cr);
        double left = 0, top = 0, right = geometry.horzRes, bottom = geometry.vertRes;
        if (dc.attrs.clip) {
            left = std::max<double>(left, dc.attrs.clip->left);
            top = std::max<double>(top, dc.attrs.clip->top);
            right = std::min<double>(right, dc.attrs.clip->right);
            bottom = std::min<double>(bottom, dc.attrs.clip->bottom);
        }
        // The clip is the overlap of both boxes: a printable width of 4700 and a DC clip from 100
        // to 5000 leave 100 to 4700. Boxes that do not meet give an empty rectangle, and nothing
        // is drawn.
        cairo_rectangle(cr, left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0));
        cairo_clip(cr);
    }

    // Sets colour, width, caps, joins and dashes. Both callers use it after Clip, so their
    // cairo_restore takes these settings back.
    void SetPen(const DcData& dc, double width) {
        SetColour(cr, dc.attrs.pen->log.lopnColor);
        cairo_set_line_width(cr, width);
        // Only pens up to one pixel wide show their pattern; a wider pen is drawn solid with round
        // ends, whatever its style.
        if (width > 1.0) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_dash(cr, nullptr, 0, 0);
            return;
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        // Lengths of dash and gap in turn, in device pixels: at 600 dpi the 18 on, 6 off of
        // PS_DASH are 2.16 and 0.72 points.
        static const double kDash[] = {18, 6};
        static const double kDot[] = {3, 3};
        static const double kDashDot[] = {9, 6, 3, 6};
        static const double kDashDotDot[] = {9, 3, 3, 3, 3, 3};
        switch (dc.attrs.pen->log.lopnStyle) {
        case PS_DASH:
            cairo_set_dash(cr, kDash, 2, 0);
            break;
        case PS_DOT:
            cairo_set_dash(cr, kDot, 2, 0);
            break;
        case PS_DASHDOT:
            cairo_set_dash(cr, kDashDot, 4, 0);
            break;
        case PS_DASHDOTDOT:
            cairo_set_dash(cr, kDashDotDot, 6, 0);
            break;
        default:
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
    }

    // Strokes the current path with the pen, inside the clip.
    void Stroke(const DcData& dc) {
        const double width = PenWidth(dc);
        // Width zero means there is nothing to stroke. The path is dropped all the same, or it
        // would become part of the next figure.
        if (width == 0.0) {
            cairo_new_path(cr);
            return;
        }
        // Clip clears the path, so it is copied out before and appended again afterwards; the
        // matrix is the same at both moments, so it returns to the same place.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_new_path(cr);
        Clip(dc);
        cairo_append_path(cr, path);
        SetPen(dc, width);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_path_destroy(path);
    }

    // Fills the current path with the brush, then strokes the outline that outline(inset)
    // makes (inset: half the pen's width, so the outline lies inside the box as on the raster
    // output); outline(0) means "the fill's path".
    template <class Outline> void FillAndStroke(const DcData& dc, Outline outline) {
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_new_path(cr);
        Clip(dc);
        // A missing brush or BS_NULL leaves the inside unpainted; the outline below is still
        // drawn.
        if (dc.attrs.brush && dc.attrs.brush->log.lbStyle != BS_NULL) {
            cairo_append_path(cr, path);
            SetColour(cr, dc.attrs.brush->log.lbColor);
            cairo_fill(cr);
        }
        const double width = PenWidth(dc);
        if (width > 0.0) {
            cairo_new_path(cr);
            // The callback adds its figure to the now empty path, under the clip already set, and
            // must not stroke or clear anything itself. A pen of width 1 passes 0.5.
            outline(width / 2);
            SetPen(dc, width);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        cairo_path_destroy(path);
    }

    // Every drawing method except LineTo starts with this, because the open path lives in the
    // cairo context itself and would otherwise mix with the new figure.
    void Flush() {
        if (!pathOpen) {
            return;
        }
        pathOpen = false;
        Stroke(*pathDc);
    }

    PageGeometry geometry;
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    bool pathOpen = false;
    const DcData* pathDc = nullptr;
    std::uint64_t pathVersion = 0;
    // The end of the last segment in logical coordinates, compared with the DC's position in
    // LineTo. It means something only while pathOpen is true.
    POINT pathEnd;
};

} // namespace

HDC CreatePdfPageDC(const PageSetup& page, PdfEngine engine) {
    if (engine == PdfEngine::Builtin) {
        return CreateBuiltinPdfPageDC(page);
    }
    // Has to come before the CairoPageOutput, whose constructor already calls through the loaded
    // pointers.
    if (!Cairo().Load()) {
        return nullptr;
    }
    PageGeometry geometry;
    // Refuses a resolution outside the allowed range before the constructor divides by dpi.
    if (!GetPageGeometry(page, &geometry)) {
        return nullptr;
    }
    auto output = std::make_unique<CairoPageOutput>(geometry, page.dpi);
    if (!output->Ok()) {
        return nullptr;
    }
    return AttachPdfPageOutput(page, std::move(output));
}

// Asking for the fault really tries to load cairo, so an empty answer means the library is open
// and not merely expected to be there.
std::string PdfEngineFault(PdfEngine engine) {
    if (engine == PdfEngine::Builtin || Cairo().Load()) {
        return "";
    }
    return OutputText("PDF pages need the cairo library, which cannot be loaded (%s)",
                      {QuotedPath(Cairo().Error())});
}
