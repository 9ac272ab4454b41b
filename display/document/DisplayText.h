// A string placed at an anchor point of its group, drawn by the renderer's DrawTextAt.
//
// `x`, `y` and `height` are in the group's recorded coordinates (world units, y up);
// only the anchor passes through the group transform, height and angle are used as
// stored. `angle` is in tenths of a degree, counter-clockwise. Alignment codes:
// hAlign 0 left, 2 right, 6 centre; vAlign 0 top, 6 centre, 8 bottom.
//
// Texts are owned by the text chain of their segment; `next` owns the rest of the chain,
// which is released in a loop, never by recursion.
#pragma once

#include "display/document/ColorIndex.h"
#include "display/document/Extent.h"

#include <cstdint>
#include <memory>
#include <string>

class CDisplayDoc;

struct DisplayText {
    static constexpr std::uint8_t kVisibleFlag = 0x01;

    ColorIndex color = 0;
    double x = 0.0;
    double y = 0.0;
    double height = 0.0;
    std::string text;
    std::int16_t angle = 0;
    std::int16_t hAlign = 0;
    std::int16_t vAlign = 0;
    int bold = 0;
    int italic = 0;
    std::string faceName;
    std::uint8_t flags = kVisibleFlag;
    std::unique_ptr<DisplayText> next;

    // Written by GetExtent and read by nothing else: the measured width in world units
    // and the four corners of the rotated box, in the order (0,0), (W,0), (W,H), (0,H)
    // before alignment and rotation.
    double width = 0.0;
    double cornerX[4] = {};
    double cornerY[4] = {};

    DisplayText() = default;
    DisplayText(const DisplayText&) = delete;
    DisplayText& operator=(const DisplayText&) = delete;
    ~DisplayText();

    bool IsVisible() const { return (flags & kVisibleFlag) != 0; }

    // Measures the string through the document's view (always Arial, normal weight, on the
    // screen), fills width and corners, and returns the box around the four corners.
    // vAlign 6 centres the box, 0 hangs it below the anchor, anything else puts it above:
    // for codes other than 0, 6 and 8 the box and the drawn text differ.
    Extent GetExtent(const CDisplayDoc& doc);
    // The same box with the anchor moved to (anchorX, anchorY), without writing anything.
    Extent ExtentAt(const CDisplayDoc& doc, double anchorX, double anchorY) const;
};
