// SafeEcho, through which every message shows a value from outside the program.
#include "platform/gdi/SafeEcho.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks what SafeEcho lets through and where it cuts. A table pairs inputs with their exact
// expected text, a sweep over all 65536 two-byte strings checks properties instead, and a last
// test passes its own limit. The table holds std::string because one value contains a NUL.
struct EchoCase {
    const char* what;
    std::string value;
    std::string shown;
};

TEST(SafeEcho, ShowsOnlyPrintableWellFormedText) {
    const std::string sixty(60, 'a');
    // A well-formed control character gives one question mark, so the two bytes of U+009B become
    // one, while malformed input gives one per byte. Some literals are split because a hex escape
    // swallows every hex digit after it, as the 31 of 31m would be. A cut never splits a
    // character: 59 letters and a two-byte character make 61 bytes, so that character is dropped
    // whole.
    const EchoCase cases[] = {
        {"plain text", "queue-1 a.png", "queue-1 a.png"},
        {"empty", "", ""},
        {"German and CJK text", "Schrittmotor \xC3\xBC\xE2\x82\xAC \xE6\xBC\xA2 \xF0\x9F\x98\x80",
         "Schrittmotor \xC3\xBC\xE2\x82\xAC \xE6\xBC\xA2 \xF0\x9F\x98\x80"},
        {"an escape sequence", "\x1b[31mQ", "?[31mQ"},
        {"newline, tab, carriage return", "a\nb\tc\rd", "a?b?c?d"},
        {"NUL and DEL", std::string("x\0y\x7Fz", 5), "x?y?z"},
        {"C1 CSI U+009B",
         "\xC2\x9B"
         "31m",
         "?31m"},
        {"C1 NEL U+0085 and U+009F",
         "a\xC2\x85"
         "b\xC2\x9F",
         "a?b?"},
        {"U+00A0 is no control", "\xC2\xA0", "\xC2\xA0"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"a raw C1 byte",
         "\x9B"
         "31m",
         "?31m"},
        {"a truncated sequence at the end", "ab\xE2\x82", "ab??"},
        {"a truncated sequence before ASCII",
         "\xE2\x82"
         "c",
         "??c"},
        {"an overlong slash", "\xC0\xAF", "??"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "???"},
        {"a surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"a byte never in UTF-8", "\xFF\xFE", "??"},
        {"exactly 60 bytes", sixty, sixty},
        {"61 bytes", sixty + "b", sixty + "..."},
        {"a two-byte character across the cut", std::string(59, 'a') + "\xC3\xBC",
         std::string(59, 'a') + "..."},
        {"a four-byte character across the cut", std::string(58, 'a') + "\xF0\x9F\x98\x80",
         std::string(58, 'a') + "..."},
        {"a character that ends at the cut",
         std::string(58, 'a') + "\xC3\xBC"
                                "z",
         std::string(58, 'a') + "\xC3\xBC..."},
        {"controls in a long value", std::string(70, '\x1b'), std::string(60, '?') + "..."},
    };
    for (const EchoCase& c : cases) {
        const std::string shown = SafeEcho(c.value);
        EXPECT_EQ(shown, c.shown) << c.what;
        // The three dots come on top of the limit.
        EXPECT_LE(shown.size(), kSafeEchoBytes + 3) << c.what;
    }
}

// Whatever the bytes, the result is well-formed UTF-8 without a control character: every
// two-byte value, and the first byte of a three-byte one after a valid prefix.
TEST(SafeEcho, NoByteSequenceGetsThrough) {
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string value{static_cast<char>(first), static_cast<char>(second)};
            const std::string shown = SafeEcho(value);
            // Shown again it stays the same: nothing it holds needs replacing.
            ASSERT_EQ(SafeEcho(shown), shown) << first << " " << second;
            for (const char c : shown) {
                // Where char is signed, bytes from 0x80 up would be negative and pass for controls
                // below 0x20.
                const auto byte = static_cast<unsigned char>(c);
                ASSERT_FALSE(byte < 0x20 || byte == 0x7F) << first << " " << second;
            }
            // Looks for the pair, since 0x80 to 0x9F alone are also valid continuation bytes, as
            // in C3 9F.
            for (int c1 = 0x80; c1 < 0xA0; ++c1) {
                ASSERT_EQ(shown.find(std::string{'\xC2', static_cast<char>(c1)}), std::string::npos)
                    << first << " " << second;
            }
        }
    }
}

// The limit counts bytes: the last character of the second value would end at byte 4, so it goes.
TEST(SafeEcho, TakesAnotherLimit) {
    EXPECT_EQ(SafeEcho("abcdef", 3), "abc...");
    EXPECT_EQ(SafeEcho("ab\xC3\xBC", 3), "ab...");
    EXPECT_EQ(SafeEcho("abc", 3), "abc");
}

} // namespace
