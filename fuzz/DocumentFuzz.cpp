// libFuzzer target: random call sequences on a CDisplayDoc and its drawing into a raster DC.
//
// The input is read as a program: each step takes one byte that picks a call, then the bytes
// of its arguments. A number comes in one of two forms chosen by a byte of its own: a small
// value near the drawing (most of the steps, so that the drawing has content), or eight raw
// bytes as a double, which gives infinities, NaN, huge and subnormal values. Members the
// document documents with a range are set only within it; everything a caller of the
// component may pass is passed. The sanitizers of the build report any fault.
#include "display/document/CDisplayDoc.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/PixelSurface.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : next(data), end(data + size) {}

    bool Empty() const { return next == end; }

    std::uint8_t Byte() { return next == end ? 0 : *next++; }

    int Int(int low, int high) {
        const unsigned span = static_cast<unsigned>(high - low) + 1;
        // Two statements: the order of two calls in one expression is the compiler's choice,
        // and a saved input must decode the same everywhere.
        const unsigned highByte = Byte();
        const unsigned raw = (highByte << 8) | Byte();
        return low + static_cast<int>(raw % span);
    }

    double Number() {
        if ((Byte() & 7) != 0) {
            return (Int(0, 4000) - 2000) / 10.0;
        }
        std::uint8_t bytes[sizeof(double)] = {};
        for (std::uint8_t& byte : bytes) {
            byte = Byte();
        }
        double value = 0.0;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    std::string Text() {
        std::string text;
        for (int length = Int(0, 24); length > 0 && !Empty(); --length) {
            text += static_cast<char>(Byte());
        }
        return text;
    }

private:
    const std::uint8_t* next;
    const std::uint8_t* end;
};

// A small raster target, so that a run spends its time on the document, not on filling.
struct Canvas {
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
    Canvas() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        previous = dc.SelectObject(&bitmap);
    }
    ~Canvas() { dc.SelectObject(previous); }
};

void Step(Input& in, CDisplayDoc& doc, Canvas& canvas) {
    switch (in.Byte() % 34) {
    case 0:
        doc.SetColor(in.Int(-300, 300));
        break;
    case 1:
        doc.BeginGroup(in.Int(0, 20));
        break;
    case 2:
        doc.EndGroup();
        break;
    case 3:
        doc.DeleteGroup(in.Int(0, 20));
        break;
    case 4: {
        const int id = in.Int(0, 20);
        const CVector2D centre(in.Number(), in.Number());
        doc.RotateGroup(id, centre, in.Number());
        break;
    }
    case 5:
        if ((in.Byte() & 15) == 0) {
            doc.ClearLayers();
        }
        break;
    case 6: {
        const double x1 = in.Number(), y1 = in.Number(), x2 = in.Number(), y2 = in.Number();
        doc.AddLine(x1, y1, x2, y2, in.Byte());
        break;
    }
    case 7: {
        const double x = in.Number(), y = in.Number(), r = in.Number();
        doc.AddCircle(x, y, r, in.Byte());
        break;
    }
    case 8:
        doc.BeginPolygon(in.Byte());
        break;
    case 9: {
        const double x = in.Number();
        doc.AddVertex(x, in.Number());
        break;
    }
    case 10:
        doc.EndPolygon();
        break;
    case 11: {
        const double x0 = in.Number(), y0 = in.Number(), x1 = in.Number(), y1 = in.Number();
        doc.SetWorldWindow(x0, y0, x1, y1);
        break;
    }
    case 12: {
        const int left = in.Int(-100, 100), top = in.Int(-100, 100);
        doc.SetDeviceRect(left, top, in.Int(-100, 200), in.Int(-100, 200));
        break;
    }
    case 13: {
        const int cx = in.Int(-50, 200);
        doc.SetDeviceSize(cx, in.Int(-50, 200));
        break;
    }
    case 14: {
        const double x0 = in.Number(), y0 = in.Number(), x1 = in.Number(), y1 = in.Number();
        doc.SetLimits(x0, y0, x1, y1);
        break;
    }
    case 15: {
        const double x = in.Number(), y = in.Number();
        (in.Byte() & 1) != 0 ? doc.ZoomIn(x, y) : doc.ZoomOut(x, y);
        break;
    }
    case 16: {
        const int x = in.Int(-1000, 1000), y = in.Int(-1000, 1000);
        (in.Byte() & 1) != 0 ? doc.ZoomInAtPoint(x, y) : doc.ZoomOutAtPoint(x, y);
        break;
    }
    case 17: {
        RECT r{};
        r.left = in.Int(-200, 200);
        r.top = in.Int(-200, 200);
        r.right = in.Int(-200, 200);
        r.bottom = in.Int(-200, 200);
        doc.ZoomToRect(&r);
        break;
    }
    case 18: {
        POINT pt{in.Int(-30000, 30000), in.Int(-30000, 30000)};
        doc.WheelZoom(static_cast<short>(in.Int(-32768, 32767)), &pt);
        break;
    }
    case 19:
        doc.currentLayer = in.Int(-5, 20);
        break;
    case 20:
        doc.currentLineStyle = static_cast<std::uint8_t>(in.Int(0, 3));
        doc.currentWidthIndex = static_cast<std::uint8_t>(in.Int(0, 2));
        break;
    case 21:
        doc.essentialOnly = in.Byte() & 1;
        doc.enabled = (in.Byte() & 1) != 0;
        break;
    case 22:
        doc.viewMargin = in.Int(0, 100) / 100.0;
        doc.RecomputeView();
        break;
    case 23:
    case 24:
        doc.DrawDocument(&canvas.dc);
        break;
    case 25: {
        const double x = in.Number(), y = in.Number(), height = in.Number();
        const auto color = static_cast<ColorIndex>(in.Byte());
        const auto angle = static_cast<std::int16_t>(in.Int(-3600, 3600));
        const auto hAlign = static_cast<std::int16_t>(in.Int(0, 8));
        const auto vAlign = static_cast<std::int16_t>(in.Int(0, 8));
        const std::string text = in.Text();
        const std::uint8_t style = in.Byte();
        doc.DrawTextAt(&canvas.dc, x, y, height, color, angle, hAlign, vAlign, text,
                       (style & 1) != 0 ? "Arial" : "MS Shell Dlg", (style & 2) != 0,
                       (style & 4) != 0);
        break;
    }
    case 26: {
        const double x = in.Number(), y = in.Number();
        const int style = in.Int(-300, 300);
        doc.DrawMarker(&canvas.dc, x, y, style, RGB(in.Byte(), in.Byte(), in.Byte()));
        break;
    }
    case 27: {
        const double height = in.Number();
        doc.MeasureTextWidth(height, in.Text());
        break;
    }
    case 28: {
        const double cx = in.Number(), cy = in.Number(), r = in.Number(), start = in.Number();
        doc.DrawArc(&canvas.dc, cx, cy, r, start, in.Number());
        break;
    }
    case 29: {
        const int width = in.Int(0, 12), height = in.Int(0, 12);
        PixelSurface picture(width, height, 32, RGB(in.Byte(), 0, in.Byte()));
        doc.markerBitmap.SetPicture(picture);
        break;
    }
    case 30:
        doc.SetCurrentLayer(in.Int(-2, 17));
        break;
    case 31: {
        const int id = in.Int(0, 7);
        const double dx = in.Number();
        doc.TranslateGroup(id, dx, in.Number());
        break;
    }
    case 32: {
        const int id = in.Int(0, 7);
        CTransform2D t;
        t.m11 = in.Number() / 100.0;
        t.m12 = in.Number() / 100.0;
        t.m21 = in.Number() / 100.0;
        t.m22 = in.Number() / 100.0;
        t.dx = in.Number();
        t.dy = in.Number();
        doc.TransformGroup(id, t);
        break;
    }
    case 33:
        if ((in.Byte() & 1) != 0) {
            doc.DrawingExtent();
        } else {
            doc.FitViewToDrawing(in.Number() / 100.0);
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Long inputs only repeat what shorter ones reach, more slowly.
    constexpr std::size_t kMaxInput = 4096;
    if (size > kMaxInput) {
        return 0;
    }
    Input in(data, size);
    Canvas canvas;
    CDisplayDoc doc;
    doc.SetDeviceRect(0, 0, Canvas::kWidth, Canvas::kHeight);
    while (!in.Empty()) {
        Step(in, doc, canvas);
    }
    doc.DrawDocument(&canvas.dc);
    return 0;
}
