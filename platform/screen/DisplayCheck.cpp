/*
 * Answers whether a display can be expected, reading the environment afresh on each call.
 */
#include "platform/screen/DisplayCheck.h"

#include <cstdlib>

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

bool DisplayAvailable() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}
