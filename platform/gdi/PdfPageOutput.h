// The output behind a PDF page DC (PrintPage.h), whichever writer makes the page: cairo's
// (PrintPage.cpp, desktop only) or the program's own (PdfPageWriter.cpp, every build).
// Internal to platform/gdi.
#pragma once

#include "platform/gdi/DeviceOutput.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PageSetup;

class PdfPageOutput : public DeviceOutput {
public:
    // Both writers join consecutive LineTo calls into one path, so they see every call.
    PdfPageOutput() : DeviceOutput(true) {}
    // Ends the page and hands out the file; false with a message when it cannot be made.
    virtual bool Finish(std::vector<std::uint8_t>& pdf, std::string& error) = 0;

    // Paper has no pixels to read; a pixel set is a filled square of one device pixel.
    COLORREF GetPixel(DcData& /*dc*/, int /*x*/, int /*y*/) override { return CLR_INVALID; }
    COLORREF SetPixel(DcData& dc, int x, int y, COLORREF color) override {
        FillRect(dc, RECT{x, y, x + 1, y + 1}, color);
        return color & 0xFFFFFF;
    }
    // On paper: BLACKNESS and WHITENESS fill, a plain copy from pixels becomes a picture
    // (TransparentBlt without a key); whatever combines with what is on the page is left out.
    BOOL BitBlt(DcData& dest, int x, int y, int width, int height, DcData* source, int sourceX,
                int sourceY, DWORD rop) override;

protected:
    struct Box {
        double left, top, right, bottom;
    };
    // A logical rectangle in device pixels, corners ordered.
    static Box DeviceBox(const DcData& dc, RECT r);
    // Width of the current pen in device pixels; 0 for the null pen.
    static double PenWidth(const DcData& dc);
};

// A DC with the page's caps (CreatePageInfoDC) that draws into `output`; null when the setup is
// bad.
HDC AttachPdfPageOutput(const PageSetup& page, std::unique_ptr<PdfPageOutput> output);
