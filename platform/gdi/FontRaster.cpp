// Placing and rasterizing strings: glyph outlines from FreeType, turned by the escapement and
// filled by FreeType's anti-aliasing rasterizer into a coverage canvas that is then reported
// as row spans.
#include "platform/gdi/FontEngine.h"

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Utf8.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// FreeType reports span positions as 16-bit values; a canvas stays within them.
constexpr int kMaxCanvasSide = 32767;
// Slant of a synthesized italic: tan(12 degrees).
constexpr double kObliqueShear = 0.2126;

struct Direction {
    double cosine;
    double sine;
};

// Exact values for the right angles, so that text at 900 lands on whole pixels.
int TurnTenths(int escapementTenthsDeg) {
    const int tenths = escapementTenthsDeg % 3600;
    return tenths < 0 ? tenths + 3600 : tenths;
}

Direction DirectionOf(int escapementTenthsDeg) {
    const int tenths = TurnTenths(escapementTenthsDeg);
    switch (tenths) {
    case 0:
        return {1, 0};
    case 900:
        return {0, 1};
    case 1800:
        return {-1, 0};
    case 2700:
        return {0, -1};
    default:
        break;
    }
    const double radians = tenths * std::numbers::pi / 1800.0;
    return {std::cos(radians), std::sin(radians)};
}

// A point given along the turned baseline and down the turned cell, in screen pixels. On a
// y-down screen the baseline runs along (cos, -sin) and "down" is (sin, cos).
struct TextFrame {
    TextPoint origin;
    Direction dir;
    TextPoint At(double along, double down) const {
        return {origin.x + along * dir.cosine + down * dir.sine,
                origin.y - along * dir.sine + down * dir.cosine};
    }
    double AlongOf(TextPoint p) const {
        return (p.x - origin.x) * dir.cosine - (p.y - origin.y) * dir.sine;
    }
};

FT_Fixed ToFixed(double value) {
    return static_cast<FT_Fixed>(std::lround(value * 65536.0));
}

// Adds one of FreeType's coverage spans to a row of `lineWidth` pixels, cut to the row, and
// gives the columns [begin, end) it covered. Neighbouring glyphs may share an edge pixel;
// their coverage adds up.
std::pair<int, int> AddSpan(std::uint8_t* line, int lineWidth, const FT_Span& span) {
    const int begin = std::max(0, static_cast<int>(span.x));
    const int end = std::min(lineWidth, span.x + static_cast<int>(span.len));
    for (int x = begin; x < end; ++x) {
        line[x] = static_cast<std::uint8_t>(std::min(255, line[x] + span.coverage));
    }
    return {begin, end};
}

// Coverage of the pixels [left, left + width) x [top, top + height), filled by FreeType's
// rasterizer. Raster coordinates have y upwards from the canvas's bottom edge.
class Canvas {
public:
    Canvas(int leftPx, int topPx, int widthPx, int heightPx)
        : left(leftPx), top(topPx), width(widthPx), height(heightPx),
          coverage(static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx), 0) {}

    FT_Vector ToRaster(TextPoint p) const {
        return {static_cast<FT_Pos>(std::llround((p.x - left) * 64.0)),
                static_cast<FT_Pos>(std::llround((top + height - p.y) * 64.0))};
    }

    // Far outside the canvas a glyph can touch nothing; reach bounds its extent around p.
    bool Near(TextPoint p, double reach) const {
        const double dx = std::max({left - p.x, 0.0, p.x - (left + width)});
        const double dy = std::max({top - p.y, 0.0, p.y - (top + height)});
        return dx <= reach && dy <= reach;
    }

    void Fill(FT_Outline& outline) {
        if (outline.n_points == 0 || TextLibrary() == nullptr) {
            return;
        }
        FT_Raster_Params params{};
        params.source = &outline;
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = &Canvas::AddSpans;
        params.user = this;
        params.clip_box = {0, 0, width, height};
        FT_Outline_Render(TextLibrary(), &outline, &params);
    }

    // Adds a filled glyph whose bottom-left pixel is at raster pixel (x, y).
    void Add(const GlyphCoverage& glyph, int x, int y) {
        const int begin = std::max(0, -x);
        const int end = std::min(glyph.width, width - x);
        if (begin >= end) {
            return;
        }
        for (int j = 0; j < glyph.height; ++j) {
            const int row = height - 1 - (y + j);
            if (row < 0 || row >= height) {
                continue;
            }
            const std::uint8_t* from =
                glyph.rows.data() + static_cast<std::size_t>(j) * glyph.width + begin;
            std::uint8_t* to = coverage.data() + static_cast<std::size_t>(row) * width + x + begin;
            for (int i = 0; i < end - begin; ++i) {
                to[i] = static_cast<std::uint8_t>(std::min(255, to[i] + from[i]));
            }
            Touch(row, x + begin, x + end);
        }
    }

    void Emit(const SpanSink& sink) const {
        for (int row = inkTop; row < inkBottom; ++row) {
            const std::uint8_t* line = coverage.data() + static_cast<std::size_t>(row) * width;
            int x = inkLeft;
            while (x < inkRight) {
                if (line[x] == 0) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < inkRight && line[x] != 0) {
                    ++x;
                }
                sink(top + row, left + start, x - start, line + start);
            }
        }
    }

    std::array<TextPoint, 4> Corners() const {
        const double r = left + width;
        const double b = top + height;
        return {{{double(left), double(top)}, {r, double(top)}, {r, b}, {double(left), b}}};
    }

private:
    int left;
    int top;
    int width;
    int height;
    std::vector<std::uint8_t> coverage;
    // Rows and columns that may hold coverage: all that Emit has to look at.
    int inkLeft = 0;
    int inkRight = 0;
    int inkTop = 0;
    int inkBottom = 0;

    void Touch(int row, int begin, int end) {
        if (begin >= end) {
            return;
        }
        if (inkTop >= inkBottom) {
            inkLeft = begin;
            inkRight = end;
            inkTop = row;
            inkBottom = row + 1;
            return;
        }
        inkLeft = std::min(inkLeft, begin);
        inkRight = std::max(inkRight, end);
        inkTop = std::min(inkTop, row);
        inkBottom = std::max(inkBottom, row + 1);
    }

    static void AddSpans(int y, int count, const FT_Span* spans, void* user) {
        auto* canvas = static_cast<Canvas*>(user);
        const int row = canvas->height - 1 - y;
        if (row < 0 || row >= canvas->height) {
            return;
        }
        std::uint8_t* line =
            canvas->coverage.data() + static_cast<std::size_t>(row) * canvas->width;
        for (int i = 0; i < count; ++i) {
            const auto [begin, end] = AddSpan(line, canvas->width, spans[i]);
            canvas->Touch(row, begin, end);
        }
    }
};

// The turned cell's bounding box, widened for ink outside the cell, cut to the clip.
bool CanvasBounds(const std::array<TextPoint, 4>& cell, double margin, const TextClipRect& clip,
                  int& left, int& top, int& right, int& bottom) {
    double minX = cell[0].x, maxX = cell[0].x, minY = cell[0].y, maxY = cell[0].y;
    for (const TextPoint& p : cell) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const auto cut = [](double value, int low, int high) {
        return static_cast<int>(
            std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
    };
    left = cut(std::floor(minX - margin), clip.left, clip.right);
    right = cut(std::ceil(maxX + margin), clip.left, clip.right);
    top = cut(std::floor(minY - margin), clip.top, clip.bottom);
    bottom = cut(std::ceil(maxY + margin), clip.top, clip.bottom);
    right =
        static_cast<int>(std::min<long long>(right, static_cast<long long>(left) + kMaxCanvasSide));
    bottom =
        static_cast<int>(std::min<long long>(bottom, static_cast<long long>(top) + kMaxCanvasSide));
    return left < right && top < bottom;
}

// The outline placed for the raster: slanted and emboldened as the face asks, turned, and
// moved by `shift` (26.6 raster units). `points` holds the moved copy.
FT_Outline PlacedOutline(const FontFace& face, const GlyphOutline& cached, const Direction& dir,
                         FT_Vector shift) {
    // The transforms below work in place, on a copy: the cached outline stays as loaded.
    thread_local std::vector<FT_Vector> points;
    thread_local std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> tags;
    thread_local std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> contours;
    points = cached.points;
    tags = cached.tags;
    contours = cached.contours;
    FT_Outline outline{};
    outline.n_points = static_cast<decltype(outline.n_points)>(points.size());
    outline.n_contours = static_cast<decltype(outline.n_contours)>(contours.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = contours.data();
    outline.flags = cached.flags;
    if (face.oblique) {
        FT_Matrix shear{0x10000, ToFixed(kObliqueShear), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    if (face.emboldenPx > 0) {
        FT_Outline_EmboldenXY(&outline, face.emboldenPx * 64, 0);
    }
    // Outlines have y upwards, like the raster, so the screen's counter-clockwise turn is the
    // ordinary rotation matrix here.
    FT_Matrix turn{ToFixed(dir.cosine), ToFixed(-dir.sine), ToFixed(dir.sine), ToFixed(dir.cosine)};
    FT_Outline_Transform(&outline, &turn);
    FT_Outline_Translate(&outline, shift.x, shift.y);
    return outline;
}

// A glyph wider or taller than this is filled straight into the canvas, not kept.
constexpr int kMaxCachedSide = 256;

void AddCoverageSpans(int y, int count, const FT_Span* spans, void* user) {
    auto* glyph = static_cast<GlyphCoverage*>(user);
    if (y < 0 || y >= glyph->height) {
        return;
    }
    std::uint8_t* line = glyph->rows.data() + static_cast<std::size_t>(y) * glyph->width;
    for (int i = 0; i < count; ++i) {
        AddSpan(line, glyph->width, spans[i]);
    }
}

// The glyph's coverage at the sub-pixel offset `fraction` (26.6, each part 0 to 63), filled on
// first use. Null when the glyph is too large to keep. The rasterizer's coverage depends only
// on the outline's position within its pixels, so a glyph filled once at an offset gives the
// same pixels at every whole-pixel position with that offset.
const GlyphCoverage* CachedCoverage(FontFace& face, const GlyphOutline& outline, FT_UInt index,
                                    int turnTenths, const Direction& dir, FT_Vector fraction) {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(index) << 24) | (static_cast<std::uint64_t>(turnTenths) << 12) |
        (static_cast<std::uint64_t>(fraction.x) << 6) | static_cast<std::uint64_t>(fraction.y);
    if (face.cache == nullptr) {
        return nullptr;
    }
    if (const GlyphCoverage* found = face.cache->Find(&face, key)) {
        return found->width > 0 ? found : nullptr;
    }
    FT_Outline placed = PlacedOutline(face, outline, dir, fraction);
    FT_BBox box{};
    FT_Outline_Get_CBox(&placed, &box);
    GlyphCoverage glyph;
    glyph.left = static_cast<int>(box.xMin >> 6);
    glyph.bottom = static_cast<int>(box.yMin >> 6);
    glyph.width = static_cast<int>(((box.xMax + 63) >> 6) - glyph.left);
    glyph.height = static_cast<int>(((box.yMax + 63) >> 6) - glyph.bottom);
    if (glyph.width <= 0 || glyph.height <= 0 || glyph.width > kMaxCachedSide ||
        glyph.height > kMaxCachedSide || TextLibrary() == nullptr) {
        face.cache->Insert(&face, key, GlyphCoverage{});
        return nullptr;
    }
    FT_Outline_Translate(&placed, -64 * static_cast<FT_Pos>(glyph.left),
                         -64 * static_cast<FT_Pos>(glyph.bottom));
    glyph.rows.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    FT_Raster_Params params{};
    params.source = &placed;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = &AddCoverageSpans;
    params.user = &glyph;
    params.clip_box = {0, 0, glyph.width, glyph.height};
    FT_Outline_Render(TextLibrary(), &placed, &params);
    return &face.cache->Insert(&face, key, std::move(glyph));
}

void FillGlyph(Canvas& canvas, FontFace& face, const GlyphInfo& glyph, int turnTenths,
               const TextFrame& frame, TextPoint origin) {
    const GlyphOutline& cached = face.Outline(glyph.index);
    if (!cached.loaded || cached.points.empty()) {
        return;
    }
    const FT_Vector shift = canvas.ToRaster(origin);
    const FT_Vector whole{shift.x >> 6, shift.y >> 6}; // floor, also below zero
    const FT_Vector fraction{shift.x & 63, shift.y & 63};
    if (const GlyphCoverage* coverage =
            CachedCoverage(face, cached, glyph.index, turnTenths, frame.dir, fraction)) {
        canvas.Add(*coverage, static_cast<int>(whole.x) + coverage->left,
                   static_cast<int>(whole.y) + coverage->bottom);
        return;
    }
    FT_Outline placed = PlacedOutline(face, cached, frame.dir, shift);
    canvas.Fill(placed);
}

// An underline or strike-out bar from `down` to `down + thickness` below the baseline, along
// the part of the baseline [0, length) that can reach the canvas.
void FillBar(Canvas& canvas, const TextFrame& baseline, double length, int down, int thickness) {
    double from = length;
    double to = 0;
    for (const TextPoint& corner : canvas.Corners()) {
        const double along = baseline.AlongOf(corner);
        from = std::min(from, along - 1);
        to = std::max(to, along + 1);
    }
    from = std::max(from, 0.0);
    to = std::min(to, length);
    if (from >= to) {
        return;
    }
    FT_Vector points[4] = {canvas.ToRaster(baseline.At(from, down)),
                           canvas.ToRaster(baseline.At(to, down)),
                           canvas.ToRaster(baseline.At(to, down + thickness)),
                           canvas.ToRaster(baseline.At(from, down + thickness))};
    char tags[4] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_ON};
    short contours[1] = {3};
    FT_Outline bar{};
    bar.n_contours = 1;
    bar.n_points = 4;
    bar.points = points;
    bar.tags = tags;
    bar.contours = contours;
    canvas.Fill(bar);
}

} // namespace

const GlyphOutline& FontFace::Outline(FT_UInt glyphIndex) {
    auto [entry, added] = outlines.try_emplace(glyphIndex);
    GlyphOutline& cached = entry->second;
    if (!added) {
        return cached;
    }
    const FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_NORMAL : FT_LOAD_NO_HINTING);
    if (FT_Load_Glyph(face, glyphIndex, flags) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return cached;
    }
    const FT_Outline& loaded = face->glyph->outline;
    cached.points.assign(loaded.points, loaded.points + loaded.n_points);
    cached.tags.assign(loaded.tags, loaded.tags + loaded.n_points);
    cached.contours.assign(loaded.contours, loaded.contours + loaded.n_contours);
    cached.flags = loaded.flags;
    cached.loaded = true;
    return cached;
}

std::array<TextPoint, 4> TextCellCorners(const LoadedFont& font, std::string_view utf8, int x,
                                         int y, int escapementTenthsDeg) {
    const TextFrame frame{{double(x), double(y)}, DirectionOf(escapementTenthsDeg)};
    const double width = MeasureAdvance(font, utf8);
    const double height = font.Metrics().cellHeight;
    return {frame.At(0, 0), frame.At(width, 0), frame.At(width, height), frame.At(0, height)};
}

void RasterizeText(const LoadedFont& font, std::string_view utf8, int x, int y,
                   int escapementTenthsDeg, const TextClipRect& clip, const SpanSink& sink) {
    FontFace* face = FontEngineAccess::Face(font);
    if (face == nullptr || utf8.empty() || !sink) {
        return;
    }
    face->TrimLookups();
    const FontMetrics& metrics = font.Metrics();
    const Direction dir = DirectionOf(escapementTenthsDeg);
    const int turn = TurnTenths(escapementTenthsDeg);
    const TextFrame cellFrame{{double(x), double(y)}, dir};
    const TextFrame baseline{cellFrame.At(0, metrics.ascent), dir};
    const std::vector<char32_t> codePoints = DecodeUtf8(utf8);

    long long advanceTotal = 0;
    for (char32_t codePoint : codePoints) {
        advanceTotal += face->Glyph(codePoint).advancePx;
    }
    const double length = static_cast<double>(advanceTotal);
    const std::array<TextPoint, 4> cell = {cellFrame.At(0, 0), cellFrame.At(length, 0),
                                           cellFrame.At(length, metrics.cellHeight),
                                           cellFrame.At(0, metrics.cellHeight)};
    // Accents, italics and emboldening may reach outside the cell, never by an em.
    const double margin = metrics.emHeight + face->emboldenPx + 2;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!CanvasBounds(cell, margin, clip, left, top, right, bottom)) {
        return;
    }
    Canvas canvas(left, top, right - left, bottom - top);
    face->Activate();
    long long pen = 0;
    for (char32_t codePoint : codePoints) {
        const GlyphInfo& glyph = face->Glyph(codePoint);
        const TextPoint origin = baseline.At(static_cast<double>(pen), 0);
        if (canvas.Near(origin, glyph.advancePx + 2.0 * margin)) {
            FillGlyph(canvas, *face, glyph, turn, baseline, origin);
        }
        pen += glyph.advancePx;
    }
    if (face->underline) {
        FillBar(canvas, baseline, length, face->underlineOffsetPx, face->underlineThicknessPx);
    }
    if (face->strikeOut) {
        FillBar(canvas, baseline, length, -face->strikeOutOffsetPx, face->strikeOutThicknessPx);
    }
    canvas.Emit(sink);
}
