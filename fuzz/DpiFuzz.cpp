// libFuzzer target: the screen resolution's sources, as text a user or a desktop sets.
//
// The input is the text of STEPPER_DPI and of an X resource database at once (the parsers
// read it each in its own way), and its first bytes also give the display's own figures.
// Every resolution chosen lies within 48 ... 480 dpi; a text that is set but no resolution
// gives a warning. The sanitizers report any fault.
#include "platform/screen/ScreenDpi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool InRange(int dpi) {
    return dpi >= kMinScreenDpi && dpi <= kMaxScreenDpi;
}

std::optional<float> FloatAt(const std::uint8_t* data, std::size_t size, std::size_t at) {
    if (at + sizeof(float) > size) {
        return std::nullopt;
    }
    float value = 0;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The environment holds no zero byte: its text ends at the first.
    const DpiOverride environment = ParseDpiOverride(text.c_str());
    if (environment.dpi) {
        Require(InRange(*environment.dpi));
        Require(environment.warning.empty());
    }
    const bool set = !text.empty() && text[0] != '\0';
    Require(environment.dpi.has_value() || environment.warning.empty() != set);
    const std::optional<int> xft = XftDpiFromResources(std::string_view(text));
    if (xft) {
        Require(InRange(*xft));
    }
    const ScreenDpi chosen =
        ChooseScreenDpi(environment.dpi, xft, FloatAt(data, size, 0), FloatAt(data, size, 4));
    Require(InRange(chosen.x) && InRange(chosen.y));
    return 0;
}
