/*
 * Turns gettext catalogues and the user's environment into the texts the programs show. On first
 * use the environment's variables become a list of codes, each code is tried against the catalogue
 * folders, and the first usable one yields a language; this runs twice, with German and then
 * English as fallback. Both results sit in one process-wide pair that Display and Console refer
 * to, while a pointer kept per thread decides which of them Current gives. Lookups that find
 * nothing fall back to the English id, so a missing or malformed catalogue costs the translation
 * but never the text.
 */
#include "i18n/Language.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <unistd.h>

#ifndef STEPPER_BUILD_LOCALE_DIR
#error "the build gives the build tree's catalogue folder as STEPPER_BUILD_LOCALE_DIR"
#endif

namespace i18n {
namespace {

// Parse reads words as little-endian, so a big-endian catalogue shows this number with its bytes
// reversed; that tells it to swap the other words.
constexpr std::uint32_t kMoMagic = 0x950412de;
constexpr std::uint32_t kMoMagicSwapped = 0xde120495;
// A catalogue is a few kilobytes; anything much larger is not one of ours.
constexpr std::size_t kMaxMoBytes = 16u << 20;

std::uint32_t Swap(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

} // namespace

// Checks each table and text range against the size before reading it, since the counts and
// offsets come from the file. Whatever makes it return false also leaves the catalogue empty,
// because the old entries go first and the new ones are stored last.
bool Catalogue::Parse(std::string_view bytes) {
    entries.clear();
    // The fixed header is seven 32-bit words, 28 bytes, so the header reads below stay in range.
    if (bytes.size() < 28 || bytes.size() > kMaxMoBytes)
        return false;
    // Builds the value byte by byte, so neither the host's byte order nor the alignment matters.
    // It checks no range: the caller must know that four bytes follow `at`.
    const auto word = [&bytes](std::size_t at, bool swapped) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return swapped ? Swap(v) : v;
    };
    const std::uint32_t magic = word(0, false);
    if (magic != kMoMagic && magic != kMoMagicSwapped)
        return false;
    const bool swapped = magic == kMoMagicSwapped;
    const std::size_t count = word(8, swapped);
    const std::size_t originals = word(12, swapped);
    const std::size_t translations = word(16, swapped);
    // A table holds 8 bytes per text, a length and an offset. Dividing the space left, rather than
    // multiplying count, cannot overflow: in 100 bytes a table at 28 has room for (100 - 28) / 8 =
    // 9 entries.
    const auto tableFits = [&](std::size_t table) {
        return table <= bytes.size() && count <= (bytes.size() - table) / 8;
    };
    if (!tableFits(originals) || !tableFits(translations))
        return false;
    // Comparing the offset first keeps the subtraction from wrapping below zero. The view points
    // into `bytes`, so the loop copies it before storing it.
    const auto text = [&](std::size_t table, std::size_t i, std::string_view& out) {
        const std::size_t length = word(table + 8 * i, swapped);
        const std::size_t offset = word(table + 8 * i + 4, swapped);
        if (offset > bytes.size() || length > bytes.size() - offset)
            return false;
        out = bytes.substr(offset, length);
        return true;
    };
    // Filled apart from `entries`, so a bad entry halfway through leaves no partial catalogue
    // behind.
    std::map<std::string, std::string, std::less<>> read;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view english;
        std::string_view translated;
        if (!text(originals, i, english) || !text(translations, i, translated))
            return false;
        // The header (the empty id) and plural forms (an id with a NUL) are not used.
        if (english.empty() || english.find('\0') != std::string_view::npos)
            continue;
        // For a repeated id emplace keeps the first translation.
        read.emplace(std::string(english),
                     std::string(translated.substr(0, translated.find('\0'))));
    }
    entries = std::move(read);
    return true;
}

bool Catalogue::Load(const std::string& path) {
    entries.clear();
    // C's stdio, not a file stream: the first stream sets up the C++ library's whole locale
    // machinery, half a megabyte of its code made resident for one small file.
    std::FILE* in = std::fopen(path.c_str(), "rbe");
    if (in == nullptr)
        return false;
    std::string bytes;
    char buffer[4096];
    bool tooLong = false;
    // Stops as soon as the limit is passed, so a huge file is not read whole. The loop also ends
    // on a read error, which is why ferror is asked afterwards, before fclose ends the stream's
    // life.
    for (std::size_t n; !tooLong && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        bytes.append(buffer, n);
        tooLong = bytes.size() > kMaxMoBytes;
    }
    const bool readAll = !tooLong && std::ferror(in) == 0;
    std::fclose(in);
    return readAll && Parse(bytes);
}

// An empty translation, as for a text not yet translated, counts as none, so Tr shows the English
// instead of a blank. The pointer leads into the map and holds only until the next Load or Parse.
const std::string* Catalogue::Find(std::string_view english) const {
    const auto found = entries.find(english);
    return found == entries.end() || found->second.empty() ? nullptr : &found->second;
}

Language::Language(std::string code, std::shared_ptr<const Catalogue> catalogue)
    : code(std::move(code)), catalogue(std::move(catalogue)) {}

std::string Language::Tr(const char* english) const {
    if (catalogue != nullptr) {
        if (const std::string* translated = catalogue->Find(english))
            return *translated;
    }
    return english;
}

std::string Language::TrF(const char* english, std::initializer_list<std::string_view> args) const {
    return FillPlaceholders(Tr(english), args);
}

// Formats with a point first, then drops a meaningless sign, then sets the comma. With one
// decimal, -0.04 becomes "-0.0", then "0.0", and "0,0" in German; -0.06 keeps its sign as "-0,1".
std::string Language::Decimal(double value, int decimals) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    // No "-0,0" for a value that rounds to zero.
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1);
    if (IsGerman()) {
        for (char& c : result) {
            if (c == '.')
                c = ',';
        }
    }
    return result;
}

// One pass over the pattern only, so a percent sign inside an argument is not taken for a
// placeholder. "%s of 100%%" with "7" gives "7 of 100%"; a lone % or one before another letter is
// copied as it is, and surplus arguments are ignored.
std::string FillPlaceholders(std::string_view pattern,
                             std::initializer_list<std::string_view> args) {
    std::string result;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                result += '%';
                ++i;
                continue;
            }
            if (pattern[i + 1] == 's' && next != args.end()) {
                result += *next++;
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

std::vector<std::string> RequestedLanguages(const std::function<const char*(const char*)>& getenv) {
    std::vector<std::string> requested;
    // Cuts the encoding and modifier, then adds the bare language after the full name, so that a
    // regional catalogue wins over the general one.
    const auto add = [&requested](std::string name) {
        name = name.substr(0, name.find_first_of(".@"));
        if (name.empty() || name == "C" || name == "POSIX")
            return false;
        requested.push_back(name);
        const std::size_t underscore = name.find('_');
        if (underscore != std::string::npos && underscore > 0)
            requested.push_back(name.substr(0, underscore));
        return true;
    };
    if (const char* list = getenv("LANGUAGE"); list != nullptr) {
        // min turns "no colon found" into the end of the list. For "de:fr" the first turn takes
        // "de" and removes 3 characters, the second takes "fr" and removes the 2 left; empty items
        // are dropped by add.
        for (std::string_view rest = list; !rest.empty();) {
            const std::size_t colon = std::min(rest.find(':'), rest.size());
            add(std::string(rest.substr(0, colon)));
            rest.remove_prefix(std::min(colon + 1, rest.size()));
        }
    }
    // The first variable that isn't empty decides, even when it asks for no language: LC_ALL=C
    // hides LANG=de_DE.UTF-8.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (value != nullptr && *value != '\0') {
            add(value);
            break;
        }
    }
    return requested;
}

Language
ChooseLanguage(const std::vector<std::string>& requested, const std::string& fallback,
               const std::function<std::shared_ptr<const Catalogue>(const std::string&)>& find) {
    // With the fallback as the last code it passes the same tests as a request; if its catalogue
    // is missing too, the result is English.
    std::vector<std::string> codes = requested;
    codes.push_back(fallback);
    for (const std::string& code : codes) {
        // English is tested before `find`, as it has no catalogue to be found; otherwise a later
        // code in the list would win over it.
        if (code == "en" || code.rfind("en_", 0) == 0)
            return Language();
        // Only the part before the underscore is kept, so a catalogue found for "de_DE" still
        // makes IsGerman true.
        if (std::shared_ptr<const Catalogue> catalogue = find(code))
            return Language(code.substr(0, code.find('_')), std::move(catalogue));
    }
    return Language();
}

std::vector<std::string> CatalogueFolders() {
    std::vector<std::string> folders;
    char self[4096];
    // readlink writes no terminating NUL, so the string is built from the returned length. If it
    // fails, only the folders below are searched.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string program(self, static_cast<std::size_t>(length));
        const std::size_t slash = program.find_last_of('/');
        if (slash != std::string::npos)
            folders.push_back(program.substr(0, slash) + "/../share/locale");
    }
    folders.emplace_back(STEPPER_BUILD_LOCALE_DIR);
#ifdef __EMSCRIPTEN__
    // The browser build packs them into its data file.
    folders.emplace_back("/share/locale");
#endif
    return folders;
}

namespace {

std::shared_ptr<const Catalogue> FindCatalogue(const std::string& code) {
    // A code is letters and at most one underscore: never a path of its own.
    if (code.empty() ||
        code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") !=
            std::string::npos)
        return nullptr;
    // A file that fails to load does not end the search: the next folder gets its turn.
    for (const std::string& folder : CatalogueFolders()) {
        auto catalogue = std::make_shared<Catalogue>();
        if (catalogue->Load(folder + "/" + code + "/LC_MESSAGES/stepper.mo"))
            return catalogue;
    }
    return nullptr;
}

struct Languages {
    Language display;
    Language console;
};

// Both languages come from the same requests and differ only in the fallback. With none of the
// variables set, the display is German if its catalogue loads and the console English.
Languages ReadLanguages() {
    const std::vector<std::string> requested =
        RequestedLanguages([](const char* name) { return std::getenv(name); });
    return {ChooseLanguage(requested, "de", FindCatalogue),
            ChooseLanguage(requested, "en", FindCatalogue)};
}

// Built at the first call, which C++ makes safe across threads. It is not const because
// ReloadLanguages assigns to it in place.
Languages& TheLanguages() {
    static Languages languages = ReadLanguages();
    return languages;
}

// Null stands for Console, so a thread needs no set-up.
thread_local const Language* current = nullptr;

} // namespace

const Language& Display() {
    return TheLanguages().display;
}

const Language& Console() {
    return TheLanguages().console;
}

const Language& Current() {
    return current != nullptr ? *current : Console();
}

// Remembering the former pointer lets these objects nest; they must end in reverse order, on the
// thread that made them.
DisplayTexts::DisplayTexts() : previous(current) {
    current = &Display();
}

DisplayTexts::~DisplayTexts() {
    current = previous;
}

// References from Display and Console stay valid but now show the new languages. Nothing is locked
// here, so no other thread may be using them meanwhile.
void ReloadLanguages() {
    TheLanguages() = ReadLanguages();
}

// The texts stay English here, since TrNoop only marks them; whoever shows one has to translate
// it.
const std::vector<SystemReason>& SystemReasons() {
    // glibc's texts, word for word: the catalogue looks them up as strerror gives them.
    static const std::vector<SystemReason> kReasons = {
        {EACCES, TrNoop("Permission denied")},
        {ENOENT, TrNoop("No such file or directory")},
        {ENOTDIR, TrNoop("Not a directory")},
        {EISDIR, TrNoop("Is a directory")},
        {ENOSPC, TrNoop("No space left on device")},
        {EROFS, TrNoop("Read-only file system")},
        {EEXIST, TrNoop("File exists")},
        {EMFILE, TrNoop("Too many open files")},
        {ENAMETOOLONG, TrNoop("File name too long")},
        {EDQUOT, TrNoop("Disk quota exceeded")},
        {EIO, TrNoop("Input/output error")},
        {ELOOP, TrNoop("Too many levels of symbolic links")},
        {EPERM, TrNoop("Operation not permitted")},
        {ETXTBSY, TrNoop("Text file busy")},
        {EBUSY, TrNoop("Device or resource busy")},
        {ENXIO, TrNoop("No such device or address")},
        {EFBIG, TrNoop("File too large")},
        {ECONNREFUSED, TrNoop("Connection refused")},
        {ETIMEDOUT, TrNoop("Connection timed out")},
    };
    return kReasons;
}

} // namespace i18n
