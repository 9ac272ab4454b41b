#include "tools/TracePicture.h"

#include "display/document/PrintOutput.h"
#include "motor/MotorScene.h"

TraceScene::TraceScene(const MotorState& initial) {
    BuildMotorScene(doc, initial);
}

void TraceScene::AfterTick(const MotorState& state, const TickResult& result) {
    UpdateMotorScene(doc, state, result, true);
}

std::shared_ptr<PixelSurface> RenderPicture(CDisplayDoc& doc, int width, int height) {
    return RenderDrawing(doc, width, height);
}

bool WritePicture(CDisplayDoc& doc, int width, int height, const std::string& path,
                  std::string& error) {
    return WriteDrawingPng(doc, width, height, path, error);
}
