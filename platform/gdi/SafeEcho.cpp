/*
 * Copies a string one UTF-8 character at a time, putting a single '?' for each control character
 * and each byte that begins no well-formed character. SafeEcho asks CharacterLength how far to
 * move on, then IsControl whether the character may be shown. No state outlives a call.
 */
#include "platform/gdi/SafeEcho.h"

namespace {

// The length of the well-formed UTF-8 character at the start of `text` (Unicode's table 3-7),
// or 0 when its first byte begins none.
std::size_t CharacterLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i, unsigned char low = 0x80,
                                  unsigned char high = 0xBF) {
        // The size test comes first, so a sequence cut short by the end of the text fails here
        // instead of reading past it.
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

bool IsControl(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    // U+0080..U+009F are C2 80..C2 9F.
    return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

} // namespace

std::string SafeEcho(std::string_view value, std::size_t maxBytes) {
    std::string shown;
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t length = CharacterLength(value.substr(at));
        const std::size_t taken = length == 0 ? 1 : length;
        // The limit counts input bytes and the dots come on top: at 60, a three-byte character
        // starting at 58 would end at 61, so it is dropped.
        if (at + taken > maxBytes) {
            return shown + "...";
        }
        const std::string_view character = value.substr(at, taken);
        if (length == 0 || IsControl(character)) {
            shown += '?';
        } else {
            shown += character;
        }
        at += taken;
    }
    return shown;
}
