#include "tools/TracePicture.h"

#include "motor/MotorScene.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Png.h"

namespace {

constexpr COLORREF WINDOW_COLOR = RGB(255, 255, 255);

} // namespace

TraceScene::TraceScene(const MotorState& initial) {
    BuildMotorScene(doc, initial);
}

void TraceScene::AfterTick(const MotorState& state, const TickResult& result) {
    UpdateMotorScene(doc, state, result, true);
}

std::shared_ptr<PixelSurface> RenderPicture(CDisplayDoc& doc, int width, int height) {
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        return nullptr;
    }
    CBitmap* previous = dc.SelectObject(&bitmap);
    doc.SetDeviceRect(0, 0, width, height);
    // As the control paints: the table pen leaves the DC again with RestoreDC.
    dc.SaveDC();
    dc.FillSolidRect(0, 0, width, height, WINDOW_COLOR);
    doc.SelectPen(&dc, 0, 0, 0);
    doc.DrawDocument(&dc);
    dc.RestoreDC(-1);
    dc.SelectObject(previous);
    return bitmap.GetSurface();
}

bool WritePicture(CDisplayDoc& doc, int width, int height, const std::string& path,
                  std::string& error) {
    const std::shared_ptr<PixelSurface> picture = RenderPicture(doc, width, height);
    if (!picture) {
        error = "cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels";
        return false;
    }
    return WritePng(*picture, path, error);
}
