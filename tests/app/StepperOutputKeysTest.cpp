// Ctrl+S and Ctrl+P in the dialog: the files or the print job, and a message box that tells
// the outcome while the motor runs on, closed with Enter; the keys never reach a control.
#include "app/DrawingOutputs.h"
#include "app/StepperIds.h"
#include "tests/app/DialogRun.h"
#include "tests/support/SilentServer.h"
#include "tests/support/TempFolder.h"

#include "platform/gdi/Png.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <iterator>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The current folder, moved to a new empty one for the test and back afterwards.
struct InTempFolder : TempFolder {
    InTempFolder() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(Path());
    }
    ~InTempFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
};

void CtrlKey(DialogRun& r, int key) {
    InputEvent e;
    e.window = r.DialogWindow();
    e.kind = InputKind::KeyDown;
    e.virtualKey = VK_CONTROL;
    r.Presenter().Inject(e);
    r.Key(key);
    e.kind = InputKind::KeyUp;
    r.Presenter().Inject(e);
}

// The top-level window that is active and is none of the dialog, the chart window and the
// curves' window: the message box.
HWND MessageBoxWindow(DialogRun& r) {
    HWND active = GetActiveWindow();
    return active != nullptr && active != r.DialogWindow() &&
                   active != r.Dialog().keys.chartWindow.GetSafeHwnd() &&
                   active != r.Dialog().keys.curveWindow.GetSafeHwnd()
               ? active
               : nullptr;
}

// A step: the message box's text into `text`, then Enter closes it. With `later`, the box may
// come a while after the key (from the print thread), and the step waits for it.
DialogRun::Step CloseBox(std::string& text, bool later = false) {
    return [&text, later](DialogRun& r) {
        HWND box = MessageBoxWindow(r);
        if (later && !r.Await(box != nullptr, "the message box"))
            return;
        ASSERT_NE(box, nullptr);
        text = ChildWindowTexts(box);
        r.Key(VK_RETURN);
    };
}

struct KeyCase {
    const char* name;
    int key;
    const char* says;  // in the box
    std::size_t files; // left in the current folder
    const char* alsoSays = "";
    // A library that must not load for the case (tests/e2e/missing_libraries.sh hides it);
    // skipped where it does.
    const char* missing = nullptr;
};

// The library stays open: what it set up would read as leaked once it was unloaded.
bool Loadable(const char* soname) {
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL) != nullptr;
}

class StepperOutputKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(StepperOutputKeys, TellTheOutcomeInAMessageBoxWhileTheMotorRuns) {
    const KeyCase& c = GetParam();
    if (c.missing != nullptr && Loadable(c.missing))
        GTEST_SKIP() << c.missing << " is there; missing_libraries.sh hides it";
    InTempFolder folder;
    setenv("CUPS_SERVER", (folder.Path() / "no-cups.sock").c_str(), 1);
    DialogRun run;
    HWND box = nullptr;
    std::string text;
    long long ticksAtBox = 0;
    const int speedBefore = 10;
    const INT_PTR result = run.Run({
        [&](DialogRun& r) {
            SetFocus(r.Control(IDC_SPEED_SLIDER)); // a control that would take S or P
            CtrlKey(r, c.key);
        },
        [&](DialogRun& r) {
            // A print job's box comes when its thread is done.
            box = MessageBoxWindow(r);
            if (!r.Await(box != nullptr, "the message box"))
                return;
            text = ChildWindowTexts(box);
            ticksAtBox = r.Ticks();
            r.WaitTicks(20);
        },
        [&](DialogRun& r) {
            EXPECT_GE(r.Ticks(), ticksAtBox + 20); // the animation went on
            EXPECT_TRUE(IsWindow(box));
            r.Key(VK_RETURN);
        },
        [&](DialogRun& r) {
            EXPECT_FALSE(IsWindow(box));
            EXPECT_EQ(MessageBoxWindow(r), nullptr);
            EXPECT_EQ(r.Dialog().speedSlider.GetPos(), speedBefore); // the slider saw no key
        },
    });
    unsetenv("CUPS_SERVER");
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(run.StepsLeft(), 0u);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find(c.alsoSays), std::string::npos) << text;
    const std::vector<std::string> names = folder.Names();
    ASSERT_EQ(names.size(), c.files);
    for (const std::string& name : names) {
        EXPECT_NE(text.find(name), std::string::npos) << name << " is named in the box";
        EXPECT_EQ(name.rfind("schrittmotor-", 0), 0u) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, StepperOutputKeys,
                         testing::Values(KeyCase{"CtrlS", 'S', "Gespeichert:", 3},
                                         KeyCase{"CtrlPWithoutAServer", 'P',
                                                 "Nicht gedruckt:\nkein CUPS-Server erreichbar: "
                                                 "CUPS-Server \"",
                                                 0,
                                                 "no-cups.sock\" (aus CUPS_SERVER) nimmt keine "
                                                 "Verbindung an (\"Socket fehlt\")"},
                                         KeyCase{"CtrlPNoLibcups", 'P',
                                                 "Nicht gedruckt:\nDrucken braucht die "
                                                 "CUPS-Bibliothek, die sich nicht laden lässt (\"",
                                                 0, "libcups.so.2", "libcups.so.2"},
                                         KeyCase{"CtrlSNoCairo", 'S',
                                                 "PDF-Seiten brauchen die Bibliothek cairo, die "
                                                 "sich nicht laden lässt (\"",
                                                 2, "libcairo.so.2", "libcairo.so.2"}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

// A server that takes the connection and never answers: the job waits on its own thread, the
// motor runs on, a second Ctrl+P only says that one is on its way, and the box with the reason
// comes when the wait is over.
TEST(StepperPrintKey, ASilentServerKeepsNeitherTheMotorNorASecondCtrlPWaiting) {
    const SilentServer silent;
    const std::string& server = silent.Address();
    ASSERT_FALSE(server.empty());
    setenv("CUPS_SERVER", server.c_str(), 1);

    DialogRun run;
    long long ticksAtPrint = 0;
    std::string secondText;
    std::string reasonText;
    run.Run({
        [&](DialogRun& r) {
            CtrlKey(r, 'P');
            ticksAtPrint = r.Ticks();
            r.WaitTicks(500);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(MessageBoxWindow(r), nullptr) << "the job is still on its way";
            EXPECT_GE(r.Ticks(), ticksAtPrint + 500);
            CtrlKey(r, 'P');
        },
        CloseBox(secondText),
        CloseBox(reasonText, true),
    });
    unsetenv("CUPS_SERVER");
    EXPECT_EQ(run.StepsLeft(), 0u);
    EXPECT_NE(secondText.find(
                  "Der vorige Druckauftrag ist noch unterwegs; es wurde nichts Neues gedruckt."),
              std::string::npos)
        << secondText;
    EXPECT_NE(reasonText.find("Nicht gedruckt:\nCUPS-Server \"" + server +
                              "\" (aus CUPS_SERVER) antwortet nicht (10 s gewartet)"),
              std::string::npos)
        << reasonText;
}

// The print thread's word reaches the dialog whatever it is busy with: a job that ends while
// the help box is open shows its box over it, and the help box stays open until it is closed.
TEST(StepperPrintKey, AJobThatEndsWhileTheHelpBoxIsOpenStillTellsItsOutcome) {
    const SilentServer silent;
    ASSERT_FALSE(silent.Address().empty());
    setenv("CUPS_SERVER", silent.Address().c_str(), 1);

    DialogRun run;
    HWND help = nullptr;
    std::string helpText;
    std::string reasonText;
    run.Run({
        [](DialogRun& r) { CtrlKey(r, 'P'); },
        [](DialogRun& r) { r.Key(VK_F1); },
        [&](DialogRun& r) {
            help = MessageBoxWindow(r);
            ASSERT_NE(help, nullptr) << "F1 opened no box";
            helpText = ChildWindowTexts(help);
        },
        [&](DialogRun& r) {
            const HWND box = MessageBoxWindow(r);
            if (!r.Await(box != nullptr && box != help, "the print job's box"))
                return;
            EXPECT_TRUE(IsWindow(help)) << "the help box is still open";
            reasonText = ChildWindowTexts(box);
            r.Key(VK_RETURN);
        },
        [&](DialogRun& r) {
            ASSERT_TRUE(IsWindow(help));
            // Its close box, as the user would click it.
            InputEvent close;
            close.kind = InputKind::Close;
            close.window = help;
            r.Presenter().Inject(close);
        },
        [&](DialogRun& r) {
            EXPECT_FALSE(IsWindow(help));
            EXPECT_EQ(MessageBoxWindow(r), nullptr);
        },
    });
    unsetenv("CUPS_SERVER");
    EXPECT_EQ(run.StepsLeft(), 0u);
    EXPECT_NE(helpText.find("F1"), std::string::npos) << helpText;
    EXPECT_NE(reasonText.find("Nicht gedruckt:\nCUPS-Server \"" + silent.Address() +
                              "\" (aus CUPS_SERVER) antwortet nicht (10 s gewartet)"),
              std::string::npos)
        << reasonText;
}

// The windows beside the dialog whose charts the keys save and print: the key that opens
// each, the dialog's member and the files' stem.
struct ChartWindowCase {
    const char* name;
    char openKey;
    CChartWindow CStepperKeys::*window;
    const char* stem;
};
const ChartWindowCase kChartWindow{"Verlauf", 'v', &CStepperKeys::chartWindow, "verlauf-"};
const ChartWindowCase kCurveWindow{"Kennlinie", 'k', &CStepperKeys::curveWindow, "kennlinie-"};

// Ctrl+`key` in the window: the text of the box it shows (`later`: from the print thread),
// closed with Enter; the window stays open.
std::string ChartWindowKeyBox(int key, bool later, const ChartWindowCase& c = kChartWindow) {
    DialogRun run;
    std::string text;
    run.Run({
        [&c](DialogRun& r) { r.Type(static_cast<char32_t>(c.openKey)); },
        [key, &c](DialogRun& r) {
            SetFocus((r.Dialog().keys.*c.window).chart.GetSafeHwnd());
            CtrlKey(r, key);
        },
        CloseBox(text, later),
        [&c](DialogRun& r) { EXPECT_TRUE((r.Dialog().keys.*c.window).IsOpen()); },
    });
    EXPECT_EQ(run.StepsLeft(), 0u);
    return text;
}

// In the chart window and in the curves' window the same key saves their charts, named for
// the window.
class StepperWindowOutputKeys : public testing::TestWithParam<ChartWindowCase> {};

TEST_P(StepperWindowOutputKeys, CtrlSThereSavesItsCharts) {
    const ChartWindowCase& c = GetParam();
    InTempFolder folder;
    const std::string text = ChartWindowKeyBox('S', false, c);
    EXPECT_NE(text.find("Gespeichert:"), std::string::npos) << text;
    const std::vector<std::string> names = folder.Names();
    ASSERT_EQ(names.size(), 3u);
    for (const std::string& name : names) {
        EXPECT_EQ(name.rfind(c.stem, 0), 0u) << name;
        EXPECT_NE(text.find(name), std::string::npos) << name << " is named in the box";
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
            // The window's picture, not the dialog's drawing.
            PixelSurface picture;
            std::string error;
            ASSERT_TRUE(ReadPng((folder.Path() / name).string(), picture, error)) << error;
            EXPECT_EQ(picture.width, CChartWindow::kWidth);
            EXPECT_EQ(picture.height, CChartWindow::kHeight);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StepperWindowOutputKeys,
                         testing::Values(kChartWindow, kCurveWindow),
                         [](const testing::TestParamInfo<ChartWindowCase>& info) {
                             return std::string(info.param.name);
                         });

// Ctrl+P in those windows prints their charts the same way, on the print thread.
TEST_P(StepperWindowOutputKeys, CtrlPThereTellsWhyItDidNotPrint) {
    TempFolder folder;
    setenv("CUPS_SERVER", folder.File("no-cups.sock").c_str(), 1);
    const std::string text = ChartWindowKeyBox('P', true, GetParam());
    unsetenv("CUPS_SERVER");
    EXPECT_NE(text.find("Nicht gedruckt:\nkein CUPS-Server erreichbar"), std::string::npos) << text;
}

// Every fault has a line of its own in the box (German) and on the command line (English),
// naming the server or the queue it is about: a fault added without its words would shift
// the others.
TEST(PrintMessage, EveryFaultHasALineOfItsOwnInBothLanguages) {
    std::set<std::string> german;
    std::set<std::string> english;
    for (std::size_t fault = 1; fault < kPrintFaultCount; ++fault) {
        PrintOutcome outcome;
        outcome.fault = static_cast<PrintFault>(fault);
        outcome.server = "SERVER";
        outcome.queue = "QUEUE";
        outcome.detail = "DETAIL";
        const std::string box = PrintMessage(outcome);
        const std::string line = DescribePrintFault(outcome);
        SCOPED_TRACE(line);
        ASSERT_EQ(box.rfind("Nicht gedruckt:\n", 0), 0u) << box;
        const std::string reason = box.substr(std::string("Nicht gedruckt:\n").size());
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(reason.find('\n'), std::string::npos);
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_TRUE(german.insert(reason).second) << reason;
        EXPECT_TRUE(english.insert(line).second);
        switch (outcome.fault) {
        case PrintFault::NoServer:
        case PrintFault::ServerSilent:
        case PrintFault::NoDefaultQueue:
            EXPECT_NE(reason.find("\"SERVER\""), std::string::npos) << reason;
            EXPECT_NE(line.find("\"SERVER\""), std::string::npos);
            break;
        case PrintFault::NoSuchQueue:
        case PrintFault::QueueRefuses:
        case PrintFault::Failed:
            EXPECT_NE(reason.find("\"QUEUE\""), std::string::npos) << reason;
            EXPECT_NE(line.find("\"QUEUE\""), std::string::npos);
            break;
        default:
            break;
        }
    }
}

TEST(DrawingFileStem, LocalDateAndTime) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 18;
    when.tm_hour = 7;
    when.tm_min = 5;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    EXPECT_EQ(DrawingFileStem(std::mktime(&when)), "schrittmotor-20261218-070509");
    EXPECT_EQ(DrawingFileStem(std::mktime(&when), "verlauf"), "verlauf-20261218-070509");
}

} // namespace
