// The screen's resolution in dots per inch, which every dialog is laid out for.
//
// The first source that has one decides: the STEPPER_DPI environment variable, then
// "Xft.dpi" in the X resource database (what desktops set for their scale, `xrdb`), then the
// display's own figure as SDL reports it, else 96. A value outside 48..480 dpi counts as none:
// X servers that know nothing of their physical size report nonsense.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

inline constexpr int kDefaultScreenDpi = 96;
inline constexpr int kMinScreenDpi = 48;
inline constexpr int kMaxScreenDpi = 480;

struct DpiOverride {
    std::optional<int> dpi;
    std::string warning; // one line when the text was set but is no resolution
};

// The text of STEPPER_DPI: a whole number of dots per inch. Unset or empty: no override.
DpiOverride ParseDpiOverride(const char* text);
// STEPPER_DPI of this process; a value that is no resolution is said on stderr and ignored.
std::optional<int> DpiOverrideFromEnvironment();

// The "Xft.dpi" entry of a resource database as a server keeps it ("name:\tvalue" lines);
// a fractional value is rounded.
std::optional<int> XftDpiFromResources(std::string_view resources);

struct ScreenDpi {
    int x = kDefaultScreenDpi;
    int y = kDefaultScreenDpi;
};

// The sources in their order; the display's figure counts only when both directions are in
// range.
ScreenDpi ChooseScreenDpi(std::optional<int> overrideDpi, std::optional<int> xftDpi,
                          std::optional<float> displayDpiX, std::optional<float> displayDpiY);

// Makes the drawing layer's screen answer `dpi` (LOGPIXELSX/Y), keeping its size.
void SetScreenDpi(const ScreenDpi& dpi);

// The largest resolution, `requested` at most and kMinScreenDpi at least, at which something
// whose size at a resolution `sizeAt` gives fits into `room` (width and height);
// kMinScreenDpi when nothing fits.
int LargestFittingDpi(int requested, int roomWidth, int roomHeight,
                      const std::function<std::pair<int, int>(int dpi)>& sizeAt);
