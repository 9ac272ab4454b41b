// The texts that the outputs give people (a file that could not be written, and why) are
// English; a program that shows them in another language installs a translator, which gets
// each English text (a pattern whose %s are filled in order, or a system's reason) and gives
// it in the program's language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

using TextTranslator = std::string (*)(const char* english);

// Null for English. The program sets it once, before any output is written.
void SetTextTranslator(TextTranslator translator);

// The pattern translated, each %s filled with the next argument (%% is a percent sign).
std::string OutputText(const char* english, std::initializer_list<std::string_view> args = {});
// Marks an English text that is kept for OutputText (or a program's translator) to translate
// where it is shown.
constexpr const char* OutputTextId(const char* english) {
    return english;
}
// A text translated as it is, with no placeholders filled ("" stays "").
std::string TranslatedText(const std::string& english);
// The reason for an errno value, as strerror gives it, translated.
std::string SystemReasonText(int errorNumber);
