#include "platform/window/TrackbarGeometry.h"

#include <algorithm>

namespace {

constexpr int kThumbWidthPx = 11;
constexpr int kMarginPx = 2;
constexpr int kChannelHeightPx = 4;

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
    const int range = maxPos - minPos;
    if (range <= 0)
        return g.travelLeft;
    const int clamped = std::clamp(pos, minPos, maxPos);
    return g.travelLeft + MulDiv(clamped - minPos, g.travelRight - g.travelLeft, range);
}

RECT ThumbRect(const TrackbarGeometry& g, int pos, int minPos, int maxPos) {
    const int left = ThumbCentreX(g, pos, minPos, maxPos) - g.thumbWidth / 2;
    return RECT{left, g.thumbTop, left + g.thumbWidth, g.thumbTop + g.thumbHeight};
}

int PositionFromX(const TrackbarGeometry& g, int x, int minPos, int maxPos) {
    const int span = g.travelRight - g.travelLeft;
    if (maxPos <= minPos || span <= 0)
        return minPos;
    return std::clamp(minPos + MulDiv(x - g.travelLeft, maxPos - minPos, span), minPos, maxPos);
}
