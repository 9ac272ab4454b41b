// The program's icon: a stator ring with eight coils, two of them energised (red), and the
// rotor bar across the middle. Drawn from a few shapes in a 32-unit square, sampled 4 x 4
// times per pixel so that the small sizes stay smooth; the mask is cut where fewer than
// half of a pixel's samples hit the picture.
#include "app/StepperResources.h"

#include "geometry/Pi.h"
#include "platform/gdi/PixelSurface.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int kSamples = 4;
constexpr double kCentre = 16.0;
constexpr double kRingOuter = 15.5;
constexpr double kRingInner = 12.5;
constexpr double kCoilRadius = 10.0; // coil centres
constexpr double kCoilSize = 2.4;
constexpr double kBarHalfLength = 9.0;
constexpr double kBarHalfWidth = 1.6;
constexpr double kBarAngleDegrees = 22.5; // towards the energised coils
constexpr int kCoilCount = 8;
constexpr double kPivotRadius = 1.2;

struct Rgb {
    double r, g, b;
};

constexpr Rgb kStator{40, 40, 40};
constexpr Rgb kCoil{150, 90, 40};
constexpr Rgb kEnergised{255, 0, 0};
constexpr Rgb kRotor{0, 0, 0};
constexpr Rgb kInside{255, 255, 255};
constexpr Rgb kPivot{128, 128, 128};

bool IsEnergised(int coil) {
    return coil == 0 || coil == 1;
}

// The colour at (x, y) in icon units, or nothing outside the picture.
std::optional<Rgb> Shade(double x, double y) {
    double dx = x - kCentre;
    double dy = kCentre - y; // y up, angles counter-clockwise
    double r = std::hypot(dx, dy);
    if (r > kRingOuter)
        return std::nullopt;
    for (int i = 0; i < kCoilCount; ++i) {
        double phi = i * 2 * PI / kCoilCount;
        double cx = kCoilRadius * std::cos(phi);
        double cy = kCoilRadius * std::sin(phi);
        if (std::hypot(dx - cx, dy - cy) <= kCoilSize)
            return IsEnergised(i) ? kEnergised : kCoil;
    }
    if (r >= kRingInner)
        return kStator;
    if (r <= kPivotRadius)
        return kPivot;
    const double kBarAngle = kBarAngleDegrees * PI / 180;
    double along = dx * std::cos(kBarAngle) + dy * std::sin(kBarAngle);
    double across = -dx * std::sin(kBarAngle) + dy * std::cos(kBarAngle);
    if (std::fabs(along) <= kBarHalfLength && std::fabs(across) <= kBarHalfWidth)
        return kRotor;
    return kInside;
}

} // namespace

IconImage DrawMotorIcon(int sizePx) {
    if (sizePx < 1)
        sizePx = 32;
    auto colour = std::make_shared<PixelSurface>(sizePx, sizePx, 32, 0);
    auto mask = std::make_shared<PixelSurface>(sizePx, sizePx, 1, 0xFFFFFF);
    double unit = 32.0 / sizePx;
    for (int py = 0; py < sizePx; ++py) {
        for (int px = 0; px < sizePx; ++px) {
            Rgb sum{0, 0, 0};
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    std::optional<Rgb> c = Shade((px + (sx + 0.5) / kSamples) * unit,
                                                 (py + (sy + 0.5) / kSamples) * unit);
                    if (!c)
                        continue;
                    sum.r += c->r;
                    sum.g += c->g;
                    sum.b += c->b;
                    ++hits;
                }
            }
            if (hits * 2 < kSamples * kSamples)
                continue; // transparent: colour stays black, mask white
            colour->Row(py)[px] = PixelOf(RGB(static_cast<int>(sum.r / hits + 0.5),
                                              static_cast<int>(sum.g / hits + 0.5),
                                              static_cast<int>(sum.b / hits + 0.5)));
            mask->Row(py)[px] = 0;
        }
    }
    return IconImage{colour, mask};
}

namespace {

std::string SvgColour(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(c.r), static_cast<int>(c.g),
                  static_cast<int>(c.b));
    return text;
}

std::string SvgNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

std::string SvgCircle(double cx, double cy, double r, const Rgb& fill) {
    return "  <circle cx=\"" + SvgNumber(cx) + "\" cy=\"" + SvgNumber(cy) + "\" r=\"" +
           SvgNumber(r) + "\" fill=\"" + SvgColour(fill) + "\"/>\n";
}

} // namespace

// Painted in the reverse order of Shade's tests, so that what Shade finds first lies on top.
// SVG's y axis points down: the counter-clockwise angles of Shade become negative rotations.
std::string MotorIconSvg() {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                      "viewBox=\"0 0 32 32\">\n";
    svg += SvgCircle(kCentre, kCentre, kRingOuter, kStator);
    svg += SvgCircle(kCentre, kCentre, kRingInner, kInside);
    svg += "  <rect x=\"" + SvgNumber(kCentre - kBarHalfLength) + "\" y=\"" +
           SvgNumber(kCentre - kBarHalfWidth) + "\" width=\"" + SvgNumber(2 * kBarHalfLength) +
           "\" height=\"" + SvgNumber(2 * kBarHalfWidth) + "\" fill=\"" + SvgColour(kRotor) +
           "\" transform=\"rotate(" + SvgNumber(-kBarAngleDegrees) + " " + SvgNumber(kCentre) +
           " " + SvgNumber(kCentre) + ")\"/>\n";
    svg += SvgCircle(kCentre, kCentre, kPivotRadius, kPivot);
    for (int i = 0; i < kCoilCount; ++i) {
        const double phi = i * 2 * PI / kCoilCount;
        svg +=
            SvgCircle(kCentre + kCoilRadius * std::cos(phi), kCentre - kCoilRadius * std::sin(phi),
                      kCoilSize, IsEnergised(i) ? kEnergised : kCoil);
    }
    return svg + "</svg>\n";
}
