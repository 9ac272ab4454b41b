// The picture of the motor that stepper-trace writes with --png.
//
// TraceScene records the motor scene into its own document as the dialog does: the static
// picture once (BuildMotorScene, before the first tick), then the moving parts after every
// tick with the force lines shown. RenderPicture paints a document the way the display
// control paints itself -- device rectangle set to the size, filled with the window colour
// (white), pen 0/0/0 selected, DrawDocument -- into a 32-bit surface of width x height pixels.
#pragma once

#include "display/document/CDisplayDoc.h"
#include "motor/MotorModel.h"
#include "platform/gdi/PixelSurface.h"

#include <memory>
#include <string>

class TraceScene {
public:
    explicit TraceScene(const MotorState& initial);
    void AfterTick(const MotorState& state, const TickResult& result);
    CDisplayDoc& Document() { return doc; }

private:
    CDisplayDoc doc;
};

// The pixels of the bitmap drawn on (shared, not copied); null when no bitmap of that size
// can be made (a side below 1 or above 16384, more than 2^26 pixels).
std::shared_ptr<PixelSurface> RenderPicture(CDisplayDoc& doc, int width, int height);

// Renders and writes a PNG (through a temporary file, so a failure leaves no partial file).
// False with a one-line message naming the file when it cannot be written.
bool WritePicture(CDisplayDoc& doc, int width, int height, const std::string& path,
                  std::string& error);
