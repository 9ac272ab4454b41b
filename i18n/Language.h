// The language of the programs' texts, from GNU gettext catalogues (po/*.po, compiled to
// LANG/LC_MESSAGES/stepper.mo). The message ids are the English texts.
//
// Two readers, two defaults: what the dialog, its message boxes and its pictures show is German
// unless the user asks for a language that has a catalogue (Display); what goes to a terminal
// (standard error, --help) is English unless the user asks for one (Console). The user asks
// through LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order, as gettext reads them; the
// catalogue is found by the variable's language code alone, so a locale that is not generated
// on the machine (as on a fresh Debian, which has only C and C.UTF-8) still picks its language.
//
// Texts are marked for xgettext by the calls Tr, TrF and TrNoop (po/Makefile's keywords).
// Placeholders are %s only (and %% for a percent sign), filled in order by TrF.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace i18n {

// One catalogue's translations, read from a .mo file.
class Catalogue {
public:
    // False, leaving the catalogue empty, for a missing, unreadable or malformed file.
    bool Load(const std::string& path);
    // Reads the bytes of a .mo file; false for malformed bytes.
    bool Parse(std::string_view bytes);
    // The translation, or null when the catalogue has none.
    const std::string* Find(std::string_view english) const;
    const std::map<std::string, std::string, std::less<>>& Entries() const { return entries; }

private:
    std::map<std::string, std::string, std::less<>> entries;
};

// A language the texts are shown in: its code ("de", "en") and its catalogue; English, the
// language of the message ids, needs none.
class Language {
public:
    Language() = default; // English
    Language(std::string code, std::shared_ptr<const Catalogue> catalogue);

    const std::string& Code() const { return code; }
    bool IsGerman() const { return code == "de"; }

    // The text in this language (the English id when the catalogue lacks it).
    std::string Tr(const char* english) const;
    // Tr, then each %s filled with the next argument, in order; %% is a percent sign.
    std::string TrF(const char* english, std::initializer_list<std::string_view> args) const;
    // A decimal number for people: a comma in German, a point in English.
    std::string Decimal(double value, int decimals) const;

private:
    std::string code = "en";
    std::shared_ptr<const Catalogue> catalogue;
};

// Marks a text for the catalogue where it is stored, to be translated where it is shown.
constexpr const char* TrNoop(const char* english) {
    return english;
}

// Fills each %s of a pattern with the next argument; a %s without one stays as it is.
std::string FillPlaceholders(std::string_view pattern,
                             std::initializer_list<std::string_view> args);

// The language codes the user asks for, most wanted first, from an environment: LANGUAGE's
// list, then the first of LC_ALL, LC_MESSAGES and LANG that is set. "de_DE.UTF-8@euro" asks
// for "de_DE", then "de"; C and POSIX ask for none (and end the list).
std::vector<std::string> RequestedLanguages(const std::function<const char*(const char*)>& getenv);

// The language for the requested codes: the first that is English or has a catalogue (found
// by `find`), else `fallback`'s. `find` gives the catalogue of a code, or null.
Language
ChooseLanguage(const std::vector<std::string>& requested, const std::string& fallback,
               const std::function<std::shared_ptr<const Catalogue>(const std::string&)>& find);

// The folders searched for LANG/LC_MESSAGES/stepper.mo, in order: the installed program's
// share/locale (beside its bin/), then the build tree's.
std::vector<std::string> CatalogueFolders();

// The dialog's language, and the terminal's: both from the process's environment, read once.
const Language& Display();
const Language& Console();
// The language of texts made below the point that shows them (a file's error, say): Console,
// unless a DisplayTexts lives on this thread.
const Language& Current();

// While it lives, Current() is Display() on this thread: for a message box's reason.
class DisplayTexts {
public:
    DisplayTexts();
    ~DisplayTexts();
    DisplayTexts(const DisplayTexts&) = delete;
    DisplayTexts& operator=(const DisplayTexts&) = delete;

private:
    const Language* previous;
};

// Reads the environment again (for tests that change it).
void ReloadLanguages();

// The system's English reasons (strerror) that the catalogue translates, with their errno.
struct SystemReason {
    int errorNumber;
    const char* english;
};
const std::vector<SystemReason>& SystemReasons();

} // namespace i18n
