/*
 * Reads resolutions out of text, picks one among the sources, and stores it in the drawing layer's
 * screen information. The parsers answer bad input with no value instead of a corrected one, which
 * lets ChooseScreenDpi simply pass on to the next source. LargestFittingDpi is separate from that
 * chain: it searches below a given resolution by measuring through a callback.
 */
#include "platform/screen/ScreenDpi.h"

#include "platform/gdi/OutputFile.h"
#include "platform/gdi/SafeEcho.h"
#include "platform/gdi/Screen.h"
#include "platform/gdi/Texts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Both ends count as in range. A NaN, which strtod can return for the text "nan", fails the
// comparisons and is refused too.
bool InRange(double dpi) {
    return dpi >= kMinScreenDpi && dpi <= kMaxScreenDpi;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // Lines are split at '\n' alone, so a "\r\n" ending leaves a '\r' here; it is trimmed at the
    // back only.
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

DpiOverride ParseDpiOverride(const char* text) {
    DpiOverride result;
    if (text == nullptr || *text == '\0')
        return result;
    const std::string_view view(text);
    int value = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be used up: "120" passes, while "96.5", "96dpi", "+96" and " 96" end in
    // the warning, as does a number too large for int.
    if (error == std::errc() && end == view.data() + view.size() && InRange(value)) {
        result.dpi = value;
        return result;
    }
    result.warning = OutputText(
        "STEPPER_DPI=%s is not a whole number from %s to %s; the display's resolution is used",
        {QuotedPath(std::string(view)), std::to_string(kMinScreenDpi),
         std::to_string(kMaxScreenDpi)});
    return result;
}

std::optional<int> DpiOverrideFromEnvironment() {
    DpiOverride parsed = ParseDpiOverride(std::getenv("STEPPER_DPI"));
    if (!parsed.warning.empty())
        std::fprintf(stderr, "stepper: %s\n", parsed.warning.c_str());
    return parsed.dpi;
}

// The first entry with exactly this name decides: when its value is bad, later entries are not
// tried. "Xft.dpi:\t120.4" gives 120.
std::optional<int> XftDpiFromResources(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi";
    while (!resources.empty()) {
        const std::size_t newline = resources.find('\n');
        std::string_view line = resources.substr(0, newline);
        // The line is taken off before any test, so each continue moves on and the loop ends. A
        // last line without a newline takes all that remains.
        resources.remove_prefix(newline == std::string_view::npos ? resources.size() : newline + 1);
        if (line.substr(0, kName.size()) != kName)
            continue;
        std::string_view rest = TrimBlanks(line.substr(kName.size()));
        if (rest.empty() || rest.front() != ':')
            continue; // another name that starts the same way
        rest = TrimBlanks(rest.substr(1));
        // strtod, not from_chars: the browser build's library has no floating-point
        // from_chars. LC_NUMERIC stays "C" in this program, so the decimal point is '.'.
        const std::string text(rest);
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        // The range is tested before rounding, so 480.4 is refused although it would round to 480.
        if (text.empty() || errno != 0 || end != text.c_str() + text.size() || !InRange(value))
            return std::nullopt;
        return static_cast<int>(std::lround(value));
    }
    return std::nullopt;
}

// An out-of-range value is passed over, not clamped: an override of 20 with an Xft value of 144
// gives 144 in both directions. Only the display's figures can make x and y differ.
ScreenDpi ChooseScreenDpi(std::optional<int> overrideDpi, std::optional<int> xftDpi,
                          std::optional<float> displayDpiX, std::optional<float> displayDpiY) {
    for (const std::optional<int>& single : {overrideDpi, xftDpi})
        if (single && InRange(*single))
            return ScreenDpi{*single, *single};
    if (displayDpiX && displayDpiY && InRange(*displayDpiX) && InRange(*displayDpiY))
        return ScreenDpi{static_cast<int>(std::lround(*displayDpiX)),
                         static_cast<int>(std::lround(*displayDpiY))};
    return ScreenDpi{};
}

void SetScreenDpi(const ScreenDpi& dpi) {
    ScreenInfo info = GetScreenInfo();
    info.dpiX = dpi.x;
    info.dpiY = dpi.y;
    SetScreenInfo(info);
}

int LargestFittingDpi(int requested, int roomWidth, int roomHeight,
                      const std::function<std::pair<int, int>(int dpi)>& sizeAt) {
    const auto fits = [&](int dpi) {
        const auto [width, height] = sizeAt(dpi);
        return width <= roomWidth && height <= roomHeight;
    };
    // A request at or below the minimum is not measured at all; 30 simply becomes 48.
    if (requested <= kMinScreenDpi || fits(requested))
        return std::max(requested, kMinScreenDpi);
    // Sizes grow about in proportion: start from that guess, then step to the exact edge
    // (a font's metrics do not grow quite evenly).
    const auto [width, height] = sizeAt(requested);
    const double scale = std::min(static_cast<double>(roomWidth) / std::max(width, 1),
                                  static_cast<double>(roomHeight) / std::max(height, 1));
    // If 192 gives 1000 x 800 and the room is 800 x 700, the scale is 0.8 and the guess 153. The
    // upper bound is requested - 1 because requested itself is known not to fit; it is above the
    // minimum here, so the clamp's bounds are in order.
    int dpi = std::clamp(static_cast<int>(requested * scale), kMinScreenDpi, requested - 1);
    while (dpi > kMinScreenDpi && !fits(dpi))
        --dpi;
    // After a step down, dpi + 1 has just failed and this loop stops at once; it climbs only when
    // the guess was too low. Both loops rely on sizes not shrinking as the resolution grows.
    while (dpi + 1 < requested && fits(dpi + 1))
        ++dpi;
    return dpi;
}
