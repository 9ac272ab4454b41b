// The dialog in the user's language: German by default and for a language without a catalogue,
// English for English; every text fits its control in both, and a message box speaks one
// language, the reasons of the system included.
#include "app/StepperIds.h"
#include "app/StepperResources.h"
#include "i18n/Language.h"
#include "tests/app/DialogRun.h"
#include "tests/support/TempFolder.h"

#include "platform/gdi/FontEngine.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The language variables of one test: LANG as given (unset for null), the others unset; the
// old values come back afterwards.
class LanguageEnvironment {
public:
    explicit LanguageEnvironment(const char* lang, const char* language = nullptr) {
        for (const char* name : kLanguageVariables) {
            const char* value = std::getenv(name);
            saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        if (lang)
            setenv("LANG", lang, 1);
        if (language)
            setenv("LANGUAGE", language, 1);
        i18n::ReloadLanguages();
    }
    ~LanguageEnvironment() {
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i])
                setenv(kLanguageVariables[i], saved[i]->c_str(), 1);
            else
                unsetenv(kLanguageVariables[i]);
        }
        i18n::ReloadLanguages();
    }

private:
    std::vector<std::optional<std::string>> saved;
};

const std::vector<std::string> kGermanTexts = {
    "Exit",          "Graphik", "Allgemein", "Geschwindigkeit", "",
    "Mikroschritte", "Anzeige", "Kräfte",    "Magnetstärke",    "Slider2"};
const std::vector<std::string> kEnglishTexts = {
    "Exit",        "Graphics", "General", "Speed",           "",
    "Micro steps", "Display",  "Forces",  "Magnet strength", "Slider2"};

struct LanguageCase {
    const char* lang;
    const char* language;
    bool english;
};

std::string NameOf(const LanguageCase& c) {
    return std::string("LANG=") + (c.lang ? c.lang : "(unset)") +
           (c.language ? std::string(" LANGUAGE=") + c.language : "");
}

const std::vector<LanguageCase> kLanguageCases =
    {
        {nullptr, nullptr, false},       {"C", nullptr, false},
        {"C.UTF-8", nullptr, false},     {"de_DE.UTF-8", nullptr, false},
        {"fr_FR.UTF-8", nullptr, false}, // no French catalogue: the dialog's German
        {"en_US.UTF-8", nullptr, true},  {"en_GB", nullptr, true},
        {"de_DE.UTF-8", "en", true},     {"en_US.UTF-8", "fr:de", false},
};

} // namespace

TEST(StepperLanguage, TheTemplateIsGermanUnlessEnglishIsAskedFor) {
    for (const LanguageCase& c : kLanguageCases) {
        const LanguageEnvironment environment(c.lang, c.language);
        const DialogTemplate dialog = MakeStepperDialogTemplate();
        std::vector<std::string> texts;
        for (const DialogItemTemplate& item : dialog.items)
            texts.push_back(item.text);
        EXPECT_EQ(texts, c.english ? kEnglishTexts : kGermanTexts) << NameOf(c);
        EXPECT_EQ(dialog.caption,
                  c.english ? "Stepper Motor Simulation" : "Schrittmotor Simulation")
            << NameOf(c);
    }
}

// As the window system has them: the running dialog's title and controls, the help box.
TEST(StepperLanguage, TheRunningDialogAndItsHelpBoxSpeakEnglish) {
    const LanguageEnvironment environment("en_US.UTF-8");
    DialogRun run;
    std::string title;
    std::vector<std::string> controls;
    std::string helpTitle;
    std::string help;
    run.Run({
        [&](DialogRun& r) {
            title = GetWindowTextString(r.DialogWindow());
            for (HWND child = GetWindow(r.DialogWindow(), GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT))
                controls.push_back(GetWindowTextString(child));
            r.Key(VK_F1);
        },
        [&](DialogRun& r) {
            HWND box = GetActiveWindow();
            ASSERT_NE(box, r.DialogWindow());
            helpTitle = GetWindowTextString(box);
            help = ChildWindowTexts(box);
            r.Key(VK_RETURN);
        },
    });
    EXPECT_EQ(title, "Stepper Motor Simulation");
    for (const char* text : {"Exit", "Graphics", "General", "Speed", "Micro steps", "Display",
                             "Forces", "Magnet strength"})
        EXPECT_NE(std::find(controls.begin(), controls.end(), text), controls.end()) << text;
    EXPECT_EQ(helpTitle, "Help");
    EXPECT_NE(help.find("Keys in the dialog, in the history and in the curves:"), std::string::npos)
        << help;
    EXPECT_EQ(help.find("Tasten"), std::string::npos) << help;
}

// Every text of the template against its control, measured with the dialog's font (MS Shell
// Dlg 8 pt as fontconfig resolves it) at 96 and 192 dpi: a label's box, a check box's room
// right of its box, a group box's frame, a button's face.
TEST(StepperLanguage, EveryDialogTextFitsItsControlInEveryLanguage) {
    for (const char* lang : {"de_DE.UTF-8", "en_US.UTF-8"}) {
        const LanguageEnvironment environment(lang);
        const DialogTemplate dialog = MakeStepperDialogTemplate();
        for (const int dpi : {96, 192}) {
            FontRequest request;
            request.faceName = dialog.fontFace;
            request.height = -(dialog.fontPointSize * dpi + 36) / 72;
            const FontHold held = LoadFont(request);
            ASSERT_TRUE(held && !held->IsEmpty()) << "no glyphs for " << dialog.fontFace;
            const LoadedFont& font = *held;
            const int alphabet =
                MeasureAdvance(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
            const int baseX = (alphabet / 26 + 1) / 2;
            const auto scaled = [dpi](int px96) { return (px96 * dpi + 48) / 96; };
            for (const DialogItemTemplate& item : dialog.items) {
                if (item.text.empty() || item.className == "msctls_trackbar32")
                    continue;
                const int width = (item.cx * baseX + 2) / 4;
                const DWORD type = item.style & 0x0F;
                int room = width;
                if (item.className == "Button" && type == BS_GROUPBOX)
                    room = width - 2 * 9; // the text starts 9 pixels in; as much room right
                else if (item.className == "Button" && type == BS_AUTOCHECKBOX)
                    room = width - scaled(13) - scaled(4); // the box and the gap after it
                else if (item.className == "Button")
                    room = width - 2 * scaled(3); // the face's edges
                const int text = MeasureAdvance(font, item.text);
                EXPECT_LE(text, room) << lang << " at " << dpi << " dpi: \"" << item.text
                                      << "\" needs " << text << " pixels, its control has " << room;
            }
        }
    }
}

// Ctrl+S into a folder that is gone: the box says what was not saved, the file and why, all in
// the dialog's language, the system's reason included.
TEST(StepperLanguage, AMessageBoxSpeaksOneLanguage) {
    struct Case {
        const char* lang;
        const char* title;
        const char* pattern;
    };
    const Case cases[] = {
        {nullptr, "Schrittmotor Simulation",
         "Nicht gespeichert:\n"
         "(kann \"schrittmotor-[0-9]{8}-[0-9]{6}\\.(wmf|pdf|png)\" nicht schreiben: "
         "der Ordner \"\\.\" nimmt keine neue Datei an \\(Datei oder Ordner nicht "
         "vorhanden\\)\n){3}OK\n"},
        {"en_US.UTF-8", "Stepper Motor Simulation",
         "Not saved:\n"
         "(cannot write \"schrittmotor-[0-9]{8}-[0-9]{6}\\.(wmf|pdf|png)\": "
         "the folder \"\\.\" takes no new file \\(No such file or directory\\)\n){3}OK\n"},
    };
    for (const Case& c : cases) {
        const LanguageEnvironment environment(c.lang);
        const std::filesystem::path previous = std::filesystem::current_path();
        TempFolder folder;
        std::filesystem::current_path(folder.Path());
        std::filesystem::remove(folder.Path());
        DialogRun run;
        std::string title;
        std::string text;
        run.Run({
            [&](DialogRun& r) {
                InputEvent e;
                e.window = r.DialogWindow();
                e.kind = InputKind::KeyDown;
                e.virtualKey = VK_CONTROL;
                r.Presenter().Inject(e);
                r.Key('S');
                e.kind = InputKind::KeyUp;
                r.Presenter().Inject(e);
            },
            [&](DialogRun& r) {
                HWND box = GetActiveWindow();
                ASSERT_NE(box, r.DialogWindow());
                title = GetWindowTextString(box);
                text = ChildWindowTexts(box);
                r.Key(VK_RETURN);
            },
        });
        std::filesystem::current_path(previous);
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(std::regex_match(text, std::regex(c.pattern))) << text;
    }
}
