// The language the texts are shown in: which one the environment asks for, the .mo reader,
// and every entry of the catalogues the build makes.
#include "i18n/Language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Environment = std::map<std::string, std::string>;

std::vector<std::string> Requested(const Environment& environment) {
    return i18n::RequestedLanguages([&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

// A catalogue for every code but English: "de" and "fr" here.
std::shared_ptr<const i18n::Catalogue> Some(const std::string& code) {
    if (code != "de" && code != "fr")
        return nullptr;
    auto catalogue = std::make_shared<i18n::Catalogue>();
    return catalogue;
}

// The placeholders of a text, in order: printf-style ("%s", "%%", ...) and the print's words'
// ("{server}", ...).
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%') {
            found.push_back(text.substr(i, 2));
            ++i;
        } else if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            found.push_back(text.substr(i, close == std::string::npos ? 1 : close - i + 1));
        }
    }
    return found;
}

i18n::Catalogue BuiltCatalogue(const std::string& code) {
    i18n::Catalogue catalogue;
    EXPECT_TRUE(catalogue.Load(STEPPER_BUILD_LOCALE_DIR "/" + code + "/LC_MESSAGES/stepper.mo"))
        << code;
    return catalogue;
}

// A .mo file of one entry, little-endian, as msgfmt lays it out.
std::string MoBytes(const std::string& english, const std::string& translated) {
    std::string bytes;
    const auto word = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const std::uint32_t texts = 28 + 16;
    word(0x950412de);
    word(0);
    word(1);
    word(28);
    word(36);
    word(0);
    word(0);
    word(static_cast<std::uint32_t>(english.size()));
    word(texts);
    word(static_cast<std::uint32_t>(translated.size()));
    word(texts + static_cast<std::uint32_t>(english.size()) + 1);
    bytes += english + '\0' + translated + '\0';
    return bytes;
}

} // namespace

TEST(Language, TheEnvironmentAsksInGettextsOrder) {
    struct Case {
        Environment environment;
        std::vector<std::string> requested;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{{"LANG", "C"}}, {}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{{"LANG", "en_US.UTF-8"}}, {"en_US", "en"}},
        {{{"LANG", "de_DE.UTF-8@euro"}}, {"de_DE", "de"}},
        {{{"LANG", "de"}}, {"de"}},
        // The first of LC_ALL, LC_MESSAGES and LANG that is set; an empty one is not.
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, {"en_GB", "en"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "en_GB"}, {"LC_MESSAGES", "fr_FR"}}, {"en_GB", "en"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, {"de_DE", "de"}},
        // LANGUAGE's list comes first, its empty entries skipped.
        {{{"LANGUAGE", "fr:en::de"}, {"LANG", "de_AT.UTF-8"}}, {"fr", "en", "de", "de_AT", "de"}},
        {{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, {"en_US", "en"}},
        // An underscore first is no language code of its own.
        {{{"LANG", "_DE"}}, {"_DE"}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& [variable, value] : c.environment)
            name += variable + "=" + value + " ";
        EXPECT_EQ(Requested(c.environment), c.requested) << name;
    }
}

TEST(Language, TheFirstLanguageWithACatalogueWinsElseTheFallback) {
    struct Case {
        std::vector<std::string> requested;
        std::string fallback;
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {{}, "de", "de"},
        {{}, "en", "en"},
        {{"en_US", "en"}, "de", "en"},
        {{"de_CH", "de"}, "en", "de"},
        {{"fr_FR", "fr"}, "de", "fr"},
        // No catalogue for Italian: the reader's default.
        {{"it_IT", "it"}, "de", "de"},
        {{"it_IT", "it"}, "en", "en"},
        {{"it", "en", "de"}, "de", "en"},
        // A code that could name a path is never looked up as one.
        {{"../de"}, "en", "en"},
    };
    for (const Case& c : cases) {
        const i18n::Language chosen = i18n::ChooseLanguage(c.requested, c.fallback, Some);
        EXPECT_EQ(chosen.Code(), c.chosen)
            << ::testing::PrintToString(c.requested) << " " << c.fallback;
    }
}

TEST(Language, NumbersFollowTheLanguage) {
    auto catalogue = std::make_shared<i18n::Catalogue>();
    const i18n::Language german("de", catalogue);
    const i18n::Language english;
    EXPECT_EQ(german.Decimal(12.345, 1), "12,3");
    EXPECT_EQ(english.Decimal(12.345, 1), "12.3");
    EXPECT_EQ(german.Decimal(-0.04, 1), "0,0"); // no "-0,0"
    EXPECT_EQ(english.Decimal(-1.25, 2), "-1.25");
    EXPECT_EQ(english.Decimal(3.0, 0), "3");
}

TEST(Language, PlaceholdersAreFilledInOrder) {
    EXPECT_EQ(i18n::FillPlaceholders("cannot write %s: %s", {"\"a\"", "why"}),
              "cannot write \"a\": why");
    EXPECT_EQ(i18n::FillPlaceholders("100%% of %s", {"x"}), "100% of x");
    // More placeholders than arguments: the rest stay as they are; an argument is not read
    // as a pattern.
    EXPECT_EQ(i18n::FillPlaceholders("%s and %s", {"%s"}), "%s and %s");
    EXPECT_EQ(i18n::FillPlaceholders("trailing %", {}), "trailing %");
}

TEST(Language, TheReaderTakesMsgfmtsLayoutAndRefusesDamage) {
    i18n::Catalogue catalogue;
    const std::string good = MoBytes("Speed", "Geschwindigkeit");
    ASSERT_TRUE(catalogue.Parse(good));
    ASSERT_NE(catalogue.Find("Speed"), nullptr);
    EXPECT_EQ(*catalogue.Find("Speed"), "Geschwindigkeit");
    EXPECT_EQ(catalogue.Find("Forces"), nullptr);

    const i18n::Language german("de", std::make_shared<i18n::Catalogue>(catalogue));
    EXPECT_EQ(german.Tr("Speed"), "Geschwindigkeit");
    EXPECT_EQ(german.Tr("Forces"), "Forces"); // not in the catalogue: the English id

    std::string badMagic = good;
    badMagic[0] = 'x';
    std::string hugeCount = good;
    hugeCount[11] = '\x7f';
    std::string pastTheEnd = good;
    pastTheEnd[32] = '\x7f'; // the id's offset
    std::string longText = good;
    longText[28] = '\x7f'; // the id's length
    for (const std::string& bad : {badMagic, hugeCount, pastTheEnd, longText, good.substr(0, 27),
                                   good.substr(0, 40), std::string()}) {
        EXPECT_FALSE(catalogue.Parse(bad));
        EXPECT_TRUE(catalogue.Entries().empty());
    }
    EXPECT_FALSE(catalogue.Load("/nonexistent/stepper.mo"));
}

// Every entry of the catalogues the build installs: present in both languages, English as its
// id, and with the id's placeholders in the same order.
TEST(Catalogues, EveryEntryIsInEnglishAndGermanWithTheSamePlaceholders) {
    const i18n::Catalogue english = BuiltCatalogue("en");
    const i18n::Catalogue german = BuiltCatalogue("de");
    ASSERT_GT(english.Entries().size(), 50u);
    for (const auto& [id, text] : english.Entries()) {
        EXPECT_EQ(text, id) << "the English catalogue's text is its id";
        const std::string* translated = german.Find(id);
        ASSERT_NE(translated, nullptr) << "no German for: " << id;
        EXPECT_EQ(Placeholders(*translated), Placeholders(id)) << id << " -> " << *translated;
        EXPECT_EQ(std::count(translated->begin(), translated->end(), '\n'),
                  std::count(id.begin(), id.end(), '\n'))
            << id;
    }
    for (const auto& [id, text] : german.Entries())
        EXPECT_NE(english.Find(id), nullptr) << "German only: " << id;
}

// The catalogue looks the system's reasons up by glibc's English: the ids must be its words.
TEST(Catalogues, SystemReasonsAreTheSystemsWordsAndTranslated) {
    const i18n::Catalogue german = BuiltCatalogue("de");
    for (const i18n::SystemReason& reason : i18n::SystemReasons()) {
        EXPECT_STREQ(std::strerror(reason.errorNumber), reason.english);
        EXPECT_NE(german.Find(reason.english), nullptr) << reason.english;
    }
}
