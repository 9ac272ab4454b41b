/*
 * Holds one process-wide translator and passes texts through it, or leaves them in English while
 * none is set. OutputText fills placeholders after translating, so the translator sees the bare
 * pattern.
 */
#include "platform/gdi/Texts.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<TextTranslator> translator{nullptr};

} // namespace

void SetTextTranslator(TextTranslator newTranslator) {
    translator.store(newTranslator);
}

std::string OutputText(const char* english, std::initializer_list<std::string_view> args) {
    // Loaded once, so the null test and the call use the same pointer.
    const TextTranslator translate = translator.load();
    const std::string pattern = translate != nullptr ? translate(english) : english;
    std::string text;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char after = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // A %s with no argument left, or a lone %, is copied as it stands. Inserted arguments are
        // not scanned again.
        if (pattern[i] == '%' && (after == '%' || (after == 's' && next != args.end()))) {
            text += after == '%' ? std::string_view("%") : *next++;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string TranslatedText(const std::string& english) {
    const TextTranslator translate = translator.load();
    return translate != nullptr && !english.empty() ? translate(english.c_str()) : english;
}

std::string SystemReasonText(int errorNumber) {
    return TranslatedText(std::strerror(errorNumber));
}
