// Texts in world coordinates: a font whose pixel height follows the view, turned by the
// text's angle, placed by its alignment along the turned baseline, and the DC left as it
// was found.
#include "display/document/CDisplayDoc.h"
#include "display/document/PenTable.h"
#include "geometry/Pi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"

#include <climits>
#include <cmath>

namespace {

// Anchors farther than this outside the visible window (world units) are not drawn.
constexpr double kCullMargin = 1000.0;
// Family bits FF_MODERN with pitch bits 4, as every text font of the display asks for.
constexpr BYTE kTextPitchAndFamily = FF_MODERN | 4;

void CreateTextFont(CFont& font, int heightPx, int angle, bool bold, bool italic,
                    const std::string& faceName) {
    font.CreateFont(-heightPx, 0, angle, angle, bold ? FW_BOLD : FW_NORMAL, italic ? 1 : 0, 0, 0,
                    DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS, DRAFT_QUALITY,
                    kTextPitchAndFamily, faceName.c_str());
}

COLORREF TextColor(ColorIndex color) {
    // The colour of the solid level-0 pen; the palette itself while no table is built.
    const CPen* pen = TablePen(0, 0, color);
    LOGPEN log;
    if (pen != nullptr && pen->GetLogPen(&log) != 0) {
        return log.lopnColor;
    }
    return PaletteColor(color);
}

// A device position as TextOut wants it: truncated toward zero. Positions that do not fit
// an int lie hopelessly off any device.
bool ToPixel(double value, int* pixel) {
    if (!(value > static_cast<double>(INT_MIN) && value < static_cast<double>(INT_MAX))) {
        return false;
    }
    *pixel = static_cast<int>(value);
    return true;
}

} // namespace

void CDisplayDoc::DrawTextAt(CDC* dc, double x, double y, double height, ColorIndex color,
                             std::int16_t angle, std::int16_t hAlign, std::int16_t vAlign,
                             std::string_view text, const std::string& faceName, bool bold,
                             bool italic) const {
    DrawTextAt(View(), dc, x, y, height, color, angle, hAlign, vAlign, text, faceName, bold,
               italic);
}

void CDisplayDoc::DrawTextAt(const ViewMapping& view, CDC* dc, double x, double y, double height,
                             ColorIndex color, std::int16_t angle, std::int16_t hAlign,
                             std::int16_t vAlign, std::string_view text,
                             const std::string& faceName, bool bold, bool italic) const {
    if (dc == nullptr) {
        return;
    }
    const RectD& window = view.visibleWindow;
    if (!(x >= window.x0 - kCullMargin && x <= window.x1 + kCullMargin &&
          y >= window.y0 - kCullMargin && y <= window.y1 + kCullMargin)) {
        return; // also drops an anchor that is not a number
    }
    const int heightPx = view.TextPixelHeight(height);
    CFont font;
    CreateTextFont(font, heightPx, angle, bold, italic, faceName);

    double deviceX = x;
    double deviceY = y;
    view.WorldToDevice(&deviceX, &deviceY);

    const int length = text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
    const COLORREF previousColor = dc->SetTextColor(TextColor(color));
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    CFont* previousFont = dc->SelectObject(&font);

    if (hAlign != 0 || vAlign != 0) {
        // Measured unturned, in a twin of the font without escapement.
        SIZE size;
        {
            CFont measuring;
            CreateTextFont(measuring, heightPx, 0, bold, italic, faceName);
            dc->SelectObject(&measuring);
            if (!dc->GetTextExtentPoint32A(text.data(), length, &size)) {
                size = SIZE{};
            }
            dc->SelectObject(&font);
        }
        // Back along the turned baseline, device direction (cos, -sin), then up along the
        // turned text height, device direction (-sin, -cos). One move after the other, each
        // subtracted on its own: summed first, the two can round to the other side of a
        // pixel edge when the position is truncated.
        const double theta = angle * PI / 1800.0;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        const double along = hAlign == 6 ? 0.5 * size.cx : hAlign == 2 ? size.cx : 0.0;
        const double up = vAlign == 6 ? 0.5 * size.cy : vAlign == 8 ? size.cy : 0.0;
        deviceX -= along * c;
        deviceY += along * s;
        deviceX -= up * s;
        deviceY -= up * c;
    }

    int pixelX = 0;
    int pixelY = 0;
    if (ToPixel(deviceX, &pixelX) && ToPixel(deviceY, &pixelY)) {
        dc->TextOutA(pixelX, pixelY, text.data(), length);
    }

    dc->SetBkMode(previousMode);
    dc->SelectObject(previousFont);
    dc->SetTextColor(previousColor);
}
