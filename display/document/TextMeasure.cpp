// Measuring texts in world units, on the screen's DC.
#include "display/document/CDisplayDoc.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Screen.h"

#include <climits>
#include <cmath>

namespace {

// Text taller than this many pixels is measured and drawn at this height: no glyph may be
// larger than the largest bitmap the drawing layer makes.
constexpr int kMaxTextPixelHeight = 16384;

class ScreenDc {
public:
    ScreenDc() : dc(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC dc;
};

// The font must no longer be selected into a DC when this goes out of scope, since its destructor
// deletes it.
class FontHandle {
public:
    explicit FontHandle(HFONT f) : font(f) {}
    ~FontHandle() { DeleteObject(font); }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;
    HFONT font;
};

} // namespace

// Maps two points height apart and takes their vertical distance, so the view's offset cancels.
// The result stays within 1 to kMaxTextPixelHeight: 12.9 pixels give 12, and 0.4 gives 1, because
// a font height of 0 would ask for the default size.
int ViewMapping::TextPixelHeight(double height) const {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = height;
    double y1 = height;
    WorldToDevice(&x0, &y0);
    WorldToDevice(&x1, &y1);
    const double dy = std::fabs(y0 - y1);
    // Tested first, as NaN fails the comparison below and would reach the cast.
    if (std::isnan(dy)) {
        return 1;
    }
    // Clamping before the cast also catches infinity and values no int can hold.
    if (dy >= kMaxTextPixelHeight) {
        return kMaxTextPixelHeight;
    }
    const int h = static_cast<int>(dy); // truncated toward zero
    return h == 0 ? 1 : h;
}

int CDisplayDoc::TextPixelHeight(double height) const {
    return View().TextPixelHeight(height);
}

double CDisplayDoc::MeasureTextWidth(double height, std::string_view text) const {
    ScreenDc screen;
    const FontHandle font(CreateFontA(-TextPixelHeight(height), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                      DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS, DRAFT_QUALITY,
                                      FF_MODERN | 4, "Arial"));
    const HGDIOBJ previous = SelectObject(screen.dc, font.font);
    SIZE size;
    const int length = text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
    GetTextExtentPoint32A(screen.dc, text.data(), length, &size);
    // Deselects the font before its handle deletes it.
    SelectObject(screen.dc, previous);

    // The difference of two mapped points leaves size.cx / scaleX: 200 pixels at scale 4 are 50
    // world units.
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = size.cx;
    double y1 = size.cy;
    DeviceToWorld(&x0, &y0);
    DeviceToWorld(&x1, &y1);
    return x1 - x0;
}
