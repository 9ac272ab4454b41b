/*
 * Decodes in one forward pass: the lead byte fixes the length and the range of the second byte,
 * then each continuation byte adds six bits. Every round consumes at least one byte and emits one
 * code point, so the loop ends on any input and the reserved space is enough.
 */
#include "platform/gdi/Utf8.h"

#include <cstdint>

namespace {

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::vector<char32_t> DecodeUtf8(std::string_view utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        // The first continuation byte has a narrower range for the leads that would otherwise
        // allow overlong forms, surrogates or values past U+10FFFF.
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            // Reached by stray continuation bytes, by C0 and C1, and by F5 and above.
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        bool valid = true;
        for (int k = 1; k < length; ++k, ++next) {
            if (next >= size) {
                valid = false;
                break;
            }
            const auto byte = static_cast<std::uint8_t>(utf8[next]);
            const bool inRange = k == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
            if (!inRange) {
                valid = false;
                break;
            }
            // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
            value = (value << 6) | (byte & 0x3F);
        }
        // On failure the bytes consumed so far form one maximal invalid subsequence.
        out.push_back(valid ? value : kReplacementCharacter);
        // A byte that failed the test is not consumed but read again as a lead: E2 41 gives U+FFFD
        // and then the letter A.
        i = next;
    }
    return out;
}
