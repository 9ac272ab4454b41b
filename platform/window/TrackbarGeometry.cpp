/*
 * Turns a client size and screen resolution into the thumb's travel and the channel, then maps
 * between positions and pixel columns. ComputeTrackbarGeometry comes first; its result feeds
 * ThumbCentreX, on which ThumbRect builds, and PositionFromX, which goes the other way for
 * dragging. Nothing is kept between calls.
 */
#include "platform/window/TrackbarGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kThumbWidthPx = 11;
constexpr int kMarginPx = 2;
constexpr int kChannelHeightPx = 4;

// number * numerator / denominator rounded half away from zero, in 64 bits: a range may span
// the whole of int, which neither an int difference nor MulDiv's int arguments can hold.
std::int64_t ScaleRounded(std::int64_t number, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t product = number * numerator;
    const std::int64_t half = denominator / 2;
    // Division truncates toward zero, so negatives are rounded as positives and negated: 5/2 gives
    // 3 and -5/2 gives -3.
    return product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
}

} // namespace

TrackbarGeometry ComputeTrackbarGeometry(int clientWidthPx, int clientHeightPx, int screenDpi) {
    const int width = std::max(clientWidthPx, 1);
    const int height = std::max(clientHeightPx, 1);
    const int dpi = std::max(screenDpi, 1);
    const auto scaled = [dpi](int px96) { return static_cast<int>(ScaleRounded(px96, dpi, 96)); };
    const int marginPx = scaled(kMarginPx);
    const int thumbWidthPx = std::max(1, scaled(kThumbWidthPx));
    const int channelHeightPx = scaled(kChannelHeightPx);
    TrackbarGeometry g;
    // The thumb width is at least 1, as std::clamp needs its lower bound not above the upper.
    g.thumbWidth = std::clamp(width - 2 * marginPx, 1, thumbWidthPx);
    g.thumbHeight = std::max(height - 2 * marginPx, 1);
    g.thumbTop = (height - g.thumbHeight) / 2;
    const int half = g.thumbWidth / 2;
    g.travelLeft = marginPx + half;
    // An even thumb has one column more right of its centre than left of it.
    const int rightOfCentre = g.thumbWidth - half;
    // At 96 dpi a width of 200 gives a thumb of 11 and a travel of 7..192, so the thumb spans
    // 2..13 at one end and 187..198 at the other, right edges exclusive. In a narrow window the
    // travel shrinks to one column.
    g.travelRight = std::max(width - marginPx - rightOfCentre, g.travelLeft);
    const int channelTop = height / 2 - channelHeightPx / 2;
    g.channel = RECT{g.travelLeft - half, channelTop, g.travelRight + rightOfCentre,
                     channelTop + channelHeightPx};
    return g;
}

int ThumbCentreX(const TrackbarGeometry& g, int pos, int minPos, int maxPos) {
    const std::int64_t range = std::int64_t{maxPos} - minPos;
    if (range <= 0)
        return g.travelLeft;
    const std::int64_t offset = std::int64_t{std::clamp(pos, minPos, maxPos)} - minPos;
    return g.travelLeft +
           static_cast<int>(ScaleRounded(offset, g.travelRight - g.travelLeft, range));
}

RECT ThumbRect(const TrackbarGeometry& g, int pos, int minPos, int maxPos) {
    const int left = ThumbCentreX(g, pos, minPos, maxPos) - g.thumbWidth / 2;
    return RECT{left, g.thumbTop, left + g.thumbWidth, g.thumbTop + g.thumbHeight};
}

// With travel 7..192 and range 0..100, column 100 gives 93 * 100 / 185, rounded to 50, and
// ThumbCentreX maps 50 back to 100. Columns outside the travel give the nearest end.
int PositionFromX(const TrackbarGeometry& g, int x, int minPos, int maxPos) {
    const int span = g.travelRight - g.travelLeft;
    if (maxPos <= minPos || span <= 0)
        return minPos;
    const std::int64_t pos =
        minPos + ScaleRounded(x - g.travelLeft, std::int64_t{maxPos} - minPos, span);
    return static_cast<int>(std::clamp<std::int64_t>(pos, minPos, maxPos));
}
