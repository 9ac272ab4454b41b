// UTF-8 decoding for text output.
//
// Every byte sequence decodes to something: a malformed or truncated sequence, an overlong
// form, a surrogate or a value past U+10FFFF becomes one U+FFFD per maximal invalid
// subsequence, and decoding goes on with the next byte, as Unicode recommends.
#pragma once

#include <string_view>
#include <vector>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::vector<char32_t> DecodeUtf8(std::string_view utf8);
