// What a screen reader finds in the stepper dialog: the tree, roles, names, states and
// values read from the window system, the actions and value changes it may make, the events
// it hears, and the drawing's description.
#include "app/StepperIds.h"
#include "geometry/Pi.h"
#include "motor/view/MotorChart.h"
#include "tests/app/DialogRun.h"

#include "platform/window/Accessible.h"
#include "platform/window/Message.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Records every event with the name of its window at the time it came.
class EventLog final : public AccessibleListener {
public:
    // Registers itself, and the destructor sets the listener to null so that no event reaches a
    // log that is gone. It does not put an earlier listener back, so keep to one log at a time.
    // Copies are deleted because the registration refers to this one object.
    EventLog() { SetAccessibleListener(this); }
    ~EventLog() override { SetAccessibleListener(nullptr); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void OnAccessibleEvent(AccessibleEvent event, HWND hwnd) override {
        // The name is read now because a destroyed window cannot be asked later; the message box
        // test counts "Destroyed" by name after the box has gone.
        events.emplace_back(event, GetAccessibleInfo(hwnd).name);
    }
    // Both the kind and the whole name must match. The name is the one a screen reader gets, so
    // "Exit" and not "E&xit".
    int Count(AccessibleEvent event, const std::string& name) const {
        int n = 0;
        for (const auto& [e, who] : events)
            n += e == event && who == name ? 1 : 0;
        return n;
    }
    int Count(AccessibleEvent event) const {
        int n = 0;
        for (const auto& entry : events)
            n += entry.first == event ? 1 : 0;
        return n;
    }
    std::vector<std::pair<AccessibleEvent, std::string>> events;
};

// One line per object, indented by depth: "role name [states] value".
const char* RoleName(AccessibleRole role) {
    // There is no default case: a role not listed here comes out as "?" and so fails the
    // comparison with an expected tree.
    switch (role) {
    case AccessibleRole::Frame:
        return "frame";
    case AccessibleRole::Dialog:
        return "dialog";
    case AccessibleRole::Alert:
        return "alert";
    case AccessibleRole::PushButton:
        return "push button";
    case AccessibleRole::CheckBox:
        return "check box";
    case AccessibleRole::RadioButton:
        return "radio button";
    case AccessibleRole::GroupBox:
        return "group box";
    case AccessibleRole::StaticText:
        return "static";
    case AccessibleRole::Slider:
        return "slider";
    case AccessibleRole::Drawing:
        return "drawing";
    case AccessibleRole::Panel:
        return "panel";
    }
    return "?";
}

// Names come in the order of the table, not of the bits' values, so expected strings must keep
// that order. A bit missing from the table is dropped without a trace, and 0 gives an empty
// string.
std::string StatesOf(unsigned states) {
    std::string out;
    const std::pair<unsigned, const char*> names[] = {
        {AccessibleFocusable, "focusable"}, {AccessibleFocused, "focused"},
        {AccessibleCheckable, "checkable"}, {AccessibleChecked, "checked"},
        {AccessibleEnabled, "enabled"},     {AccessibleVisible, "visible"},
        {AccessibleShowing, "showing"},     {AccessibleDefault, "default"},
    };
    for (const auto& [bit, name] : names)
        if (states & bit)
            out += std::string(out.empty() ? "" : " ") + name;
    return out;
}

void Describe(HWND hwnd, int depth, std::vector<std::string>& lines) {
    const AccessibleInfo info = GetAccessibleInfo(hwnd);
    std::string line = std::string(2 * depth, ' ') + RoleName(info.role) + " \"" + info.name +
                       "\" [" + StatesOf(info.states) + "]";
    // Only some objects have a value: the speed slider adds "10 of 3..50 step 1", a check box adds
    // nothing.
    if (info.hasValue)
        line += " " + std::to_string(info.value.current) + " of " +
                std::to_string(info.value.minimum) + ".." + std::to_string(info.value.maximum) +
                " step " + std::to_string(info.value.step);
    for (const std::string& action : info.actions)
        line += " (" + action + ")";
    lines.push_back(line);
    for (HWND child : GetAccessibleChildren(hwnd)) {
        // Walking up must agree with walking down. A failure does not stop the walk, and the
        // parent's line in the message tells where the tree is inconsistent.
        EXPECT_EQ(GetAccessibleParent(child), hwnd) << line;
        Describe(child, depth + 1, lines);
    }
}

std::vector<std::string> TreeOf(HWND root) {
    std::vector<std::string> lines;
    Describe(root, 0, lines);
    return lines;
}

TEST(StepperAccessible, TheDialogTemplateAsATreeOfRolesNamesStatesAndValues) {
    DialogRun run;
    std::vector<std::string> tree;
    run.Run({[&](DialogRun& r) { tree = TreeOf(r.DialogWindow()); }});
    // Order counts here: children in the order they are read, and each slider directly after the
    // static text whose name it carries. A slider offers a value but no action, a check box an
    // action but no value.
    const std::vector<std::string> expected = {
        R"(dialog "Schrittmotor Simulation" [enabled visible showing])",
        R"(  push button "Exit" [focusable focused enabled visible showing default] (press))",
        R"(  drawing "Schrittmotor" [enabled visible showing])",
        R"(  group box "Allgemein" [enabled visible showing])",
        R"(    static "Geschwindigkeit" [enabled visible showing])",
        R"(    slider "Geschwindigkeit" [focusable enabled visible showing] 10 of 3..50 step 1)",
        R"(    check box "Mikroschritte" [focusable checkable enabled visible showing] (toggle))",
        R"(    static "Magnetstärke" [enabled visible showing])",
        R"(    slider "Magnetstärke" [focusable enabled visible showing] 2 of 1..5 step 1)",
        R"(  group box "Anzeige" [enabled visible showing])",
        R"(    check box "Kräfte" [focusable checkable checked enabled visible showing] (toggle))",
    };
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(GetAccessibleTopLevels().size(), 0u) << "the run leaves no window behind";
}

TEST(StepperAccessible, MnemonicsAreTakenOutOfNames) {
    // A single "&" is dropped, a pair stands for one literal "&", and one at the end vanishes.
    // "&&&x" is read from the left: the first two give "&", the third marks the x, which leaves
    // "&x".
    const std::pair<const char*, const char*> cases[] = {
        {"E&xit", "Exit"},
        {"&Kräfte", "Kräfte"},
        {"A && B", "A & B"},
        {"Ende&", "Ende"},
        {"&&&x", "&x"},
        {"", ""},
        {"ohne Zeichen", "ohne Zeichen"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(StripMnemonic(text), name) << text;
}

TEST(StepperAccessible, ActionsAndValuesActAsTheUserWouldAndRaiseTheirEvents) {
    DialogRun run;
    EventLog log;
    int periodAfter = 0, forcesAfter = -1, forcesEventsAfterTicks = 0;
    bool refusedOutOfReach = false;
    run.Run({
        [&](DialogRun& r) {
            log.events.clear(); // what the dialog's start set
            r.WaitTicks(3);     // ticks set the check boxes from the dialog's data every time
        },
        [&](DialogRun& r) {
            // Taken before anything is toggled below, so it covers the three ticks alone.
            forcesEventsAfterTicks = log.Count(AccessibleEvent::CheckedChanged);
            EXPECT_TRUE(SetAccessibleValue(r.Control(IDC_SPEED_SLIDER), 20));
            periodAfter = r.Dialog().motor.stepPeriod;
            EXPECT_TRUE(SetAccessibleValue(r.Control(IDC_STRENGTH_SLIDER), 99)); // clamped
            EXPECT_EQ(r.Dialog().motor.magnetStrength, 5);
            EXPECT_TRUE(DoAccessibleAction(r.Control(IDC_SHOW_FORCES), 0));
            forcesAfter = static_cast<int>(IsDlgButtonChecked(r.DialogWindow(), IDC_SHOW_FORCES));
            // Three refusals: the check box has one action, so index 1 is out of range; it has no
            // value to set; and the slider has no action at all. None of them may raise an event,
            // as the counts at the end show.
            refusedOutOfReach = !DoAccessibleAction(r.Control(IDC_SHOW_FORCES), 1) &&
                                !SetAccessibleValue(r.Control(IDC_SHOW_FORCES), 3) &&
                                !DoAccessibleAction(r.Control(IDC_SPEED_SLIDER), 0);
            r.WaitTicks(1);
        },
        [&](DialogRun& r) {
            EXPECT_EQ(r.Dialog().showForces, FALSE);
            EXPECT_EQ(r.CountInDisplay(RGB(0, 255, 0)), 0) << "the green lines are gone";
        },
    });
    EXPECT_EQ(forcesEventsAfterTicks, 0) << "an unchanged check raises nothing";
    EXPECT_EQ(periodAfter, 20);
    EXPECT_EQ(forcesAfter, BST_UNCHECKED);
    EXPECT_TRUE(refusedOutOfReach);
    // Exactly one each: neither the tick that followed nor the refused calls may add another.
    EXPECT_EQ(log.Count(AccessibleEvent::ValueChanged, "Geschwindigkeit"), 1);
    EXPECT_EQ(log.Count(AccessibleEvent::ValueChanged, "Magnetstärke"), 1);
    EXPECT_EQ(log.Count(AccessibleEvent::CheckedChanged, "Kräfte"), 1);
}

TEST(StepperAccessible, TabRaisesFocusEventsAndAMessageBoxIsAnAlertThatIsAnnounced) {
    DialogRun run;
    EventLog log;
    std::vector<std::string> alertTree;
    std::string alertText;
    run.Run({
        [&](DialogRun& r) {
            log.events.clear();
            // The key is delivered once this step has returned, so its effect is checked in the
            // next one.
            r.Key(VK_TAB);
        },
        [&](DialogRun& r) {
            // The focus goes from "Exit" past the drawing, the group box and the static text, none
            // of which is focusable, to the first slider.
            EXPECT_EQ(log.Count(AccessibleEvent::Focus, "Geschwindigkeit"), 1);
            EXPECT_TRUE(GetAccessibleInfo(r.Control(IDC_SPEED_SLIDER)).states & AccessibleFocused);
            EXPECT_FALSE(GetAccessibleInfo(r.Control(IDOK)).states & AccessibleFocused);
            r.Key(VK_F1);
        },
        [&](DialogRun& r) {
            // The dialog and the box are both top-level windows, the box last. The count is
            // asserted first because back() on an empty vector is undefined.
            const std::vector<HWND> tops = GetAccessibleTopLevels();
            ASSERT_EQ(tops.size(), 2u);
            alertTree = TreeOf(tops.back());
            alertText = GetAccessibleInfo(tops.back()).description;
            EXPECT_FALSE(GetAccessibleInfo(r.DialogWindow()).states & AccessibleEnabled);
            r.Key(VK_RETURN);
        },
        [&](DialogRun&) { EXPECT_EQ(GetAccessibleTopLevels().size(), 1u); },
    });
    // The box, at least one text and the button. This also guards front() and back() below, should
    // the step that fills the list not have been reached.
    ASSERT_GE(alertTree.size(), 3u);
    EXPECT_EQ(alertTree.front(), R"(alert "Hilfe" [enabled visible showing])");
    EXPECT_EQ(alertTree.back(),
              R"(  push button "OK" [focusable focused enabled visible showing default] (press))");
    // The text sought runs across a line break, so the description must hold the lines of the box
    // joined in order, not just the first.
    EXPECT_NE(alertText.find(
                  "Tasten im Dialog, im Verlauf und in der Kennlinie:\nP   Simulation anhalten"),
              std::string::npos);
    EXPECT_NE(alertText.find("+ / -"), std::string::npos);
    EXPECT_EQ(log.Count(AccessibleEvent::Created, "Hilfe"), 1);
    EXPECT_EQ(log.Count(AccessibleEvent::Destroyed, "Hilfe"), 1);
    EXPECT_EQ(log.Count(AccessibleEvent::Focus, "OK"), 1);
}

TEST(StepperAccessible, TheDrawingIsDescribedAtMostOnceASecondFromTheReadout) {
    DialogRun run;
    EventLog log;
    std::string first, later;
    run.Run({
        [&](DialogRun& r) { r.WaitTicks(1); },
        [&](DialogRun& r) {
            // The first tick has set a description, and from then a second must pass before the
            // next one.
            first = GetAccessibleInfo(r.Dialog().displayCtrl.GetSafeHwnd()).description;
            // With the first tick done, 499 more make 998 ms since the description was set; the
            // single tick in the next step completes the 1000 ms.
            r.WaitTicks(499); // 1 s at 2 ms a tick
        },
        [&](DialogRun& r) {
            EXPECT_EQ(log.Count(AccessibleEvent::DescriptionChanged, "Schrittmotor"), 1)
                << "not yet a second";
            r.WaitTicks(1);
        },
        [&](DialogRun& r) {
            later = GetAccessibleInfo(r.Dialog().displayCtrl.GetSafeHwnd()).description;
            EXPECT_EQ(later,
                      MotorDescriptionText(r.Dialog().motor.rotorAngle, r.Dialog().run.Readout()));
        },
    });
    EXPECT_EQ(log.Count(AccessibleEvent::DescriptionChanged, "Schrittmotor"), 2);
    EXPECT_EQ(first.rfind("Rotor bei ", 0), 0u) << first;
    EXPECT_NE(first, later);
    EXPECT_NE(later.find(" U/min, Vollschritte, "), std::string::npos) << later;
}

TEST(StepperAccessible, TheChartWindowIsAFrameWithADescribedDrawing) {
    DialogRun run;
    std::vector<std::string> tree;
    std::string description;
    run.Run({
        [](DialogRun& r) { r.Type('v'); },
        [](DialogRun& r) { r.WaitTicks(501); },
        [&](DialogRun& r) {
            const HWND chart = r.Dialog().keys.chartWindow.GetSafeHwnd();
            tree = TreeOf(chart);
            description =
                GetAccessibleInfo(r.Dialog().keys.chartWindow.chart.GetSafeHwnd()).description;
            EXPECT_EQ(description, ChartDescriptionText(r.Dialog().run.Readout()));
        },
    });
    const std::vector<std::string> expected = {
        R"(frame "Verlauf" [enabled visible showing])",
        R"(  drawing "Verlauf" [enabled visible showing])",
    };
    EXPECT_EQ(tree, expected);
    // Period 10 at 2 ms a tick is 20 ms a step, hence 50 steps a second, written with a decimal
    // comma.
    EXPECT_EQ(description.rfind("Verlauf: Periode 10 Takte (50,0 Schritte/s)", 0), 0u)
        << description;
}

TEST(StepperAccessible, DescriptionsSayTheFiguresInGerman) {
    ChartReadout readout;
    readout.rpm = 74.96;
    readout.lostSteps = 3;
    // -PI / 2 is -90 degrees and must come out as 270. The speed 74.96 rounds to 75,0, keeping its
    // one decimal place. A readout with neither flag set says full steps and nothing about being
    // blocked.
    EXPECT_EQ(MotorDescriptionText(-PI / 2, readout),
              "Rotor bei 270 Grad, 75,0 U/min, Vollschritte, 3 Schritte verloren");
    readout.microSteps = true;
    readout.blocked = true;
    // Two whole turns and 0.001 rad, about 0.06 degrees: the turns are taken off and the rest
    // rounds to 0.
    EXPECT_EQ(MotorDescriptionText(4 * PI + 0.001, readout),
              "Rotor bei 0 Grad, 75,0 U/min, Mikroschritte, 3 Schritte verloren, blockiert");
    EXPECT_EQ(ChartDescriptionText(readout),
              "Verlauf: " + ChartReadoutText(readout) + ", blockiert");
}

} // namespace
