// The one way a message shows a value that came from outside the program: a command-line
// argument, an environment variable (STEPPER_DPI, DISPLAY), a file or queue name, or a
// library's own error text. Whatever the value holds, the message stays one line of plain
// text that a terminal cannot act on:
// - C0 controls (0x00-0x1F), DEL (0x7F) and C1 controls (U+0080-U+009F) become '?';
// - every byte that does not belong to a well-formed UTF-8 character (a stray continuation
//   byte, a truncated or overlong sequence, a surrogate, anything past U+10FFFF) becomes '?';
// - a value longer than 60 bytes is cut at the last character boundary at or before 60 bytes
//   and "..." appended, so a character is never split.
// No quotes are added; the caller puts the value between its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kSafeEchoBytes = 60;

std::string SafeEcho(std::string_view value, std::size_t maxBytes = kSafeEchoBytes);
