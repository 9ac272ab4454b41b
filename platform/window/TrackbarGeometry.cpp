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
    return product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
}

} // namespace

TrackbarGeometry ComputeTrackbarGeometry(int clientWidthPx, int clientHeightPx) {
    const int width = std::max(clientWidthPx, 1);
    const int height = std::max(clientHeightPx, 1);
    TrackbarGeometry g;
    g.thumbWidth = std::clamp(width - 2 * kMarginPx, 1, kThumbWidthPx);
    g.thumbHeight = std::max(height - 2 * kMarginPx, 1);
    g.thumbTop = (height - g.thumbHeight) / 2;
    const int half = g.thumbWidth / 2;
    g.travelLeft = kMarginPx + half;
    g.travelRight = std::max(width - kMarginPx - 1 - half, g.travelLeft);
    const int channelTop = height / 2 - kChannelHeightPx / 2;
    g.channel = RECT{g.travelLeft - half, channelTop, g.travelRight + half + 1,
                     channelTop + kChannelHeightPx};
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

int PositionFromX(const TrackbarGeometry& g, int x, int minPos, int maxPos) {
    const int span = g.travelRight - g.travelLeft;
    if (maxPos <= minPos || span <= 0)
        return minPos;
    const std::int64_t pos =
        minPos + ScaleRounded(x - g.travelLeft, std::int64_t{maxPos} - minPos, span);
    return static_cast<int>(std::clamp<std::int64_t>(pos, minPos, maxPos));
}
