// The scroll-bar rules on a window that records its bar calls and can refuse SetScrollInfo.
//
// Limits (0, 0)-(16, 8) and a view (2, 3)-(6, 5): every fraction is a power of two, so the
// bar units come out exact: horizontal position 1250 and page 2500, vertical position 3750
// (counted from the top) and page 2500.
#include "display/control/ScrollBars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each bar call as a line of text in order of arrival, so a test can compare the whole
// sequence at once, including calls that should not happen.
class FakeBars : public ScrollBarWindow {
public:
    // Makes SetScrollInfo report failure; the call is recorded all the same, so tests see both the
    // attempt and the fallback.
    bool infoFails = false;
    std::vector<std::string> calls;

    BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) override {
        std::string call = Bar(bar) + " info";
        // Only fields whose mask bit is set are written out, so the text shows which parts the
        // caller meant to change and a field without its bit goes unnoticed.
        if (info->fMask & SIF_RANGE)
            call += " range " + std::to_string(info->nMin) + ".." + std::to_string(info->nMax);
        if (info->fMask & SIF_PAGE)
            call += " page " + std::to_string(info->nPage);
        if (info->fMask & SIF_POS)
            call += " pos " + std::to_string(info->nPos);
        calls.push_back(call + Redraw(redraw));
        return infoFails ? FALSE : TRUE;
    }
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) override {
        calls.push_back(Bar(bar) + " range " + std::to_string(minPos) + ".." +
                        std::to_string(maxPos) + Redraw(redraw));
    }
    void SetScrollPos(int bar, int pos, BOOL redraw) override {
        calls.push_back(Bar(bar) + " pos " + std::to_string(pos) + Redraw(redraw));
    }
    void ShowScrollBar(int bar, BOOL show) override {
        calls.push_back(Bar(bar) + (show ? " show" : " hide"));
    }

private:
    // A bar other than these two shows as a question mark and so fails the comparison.
    static std::string Bar(int bar) { return bar == SB_HORZ ? "H" : bar == SB_VERT ? "V" : "?"; }
    // Only a suppressed redraw is spelled out, which keeps the usual lines short.
    static std::string Redraw(BOOL redraw) { return redraw ? "" : " (no redraw)"; }
};

using Calls = std::vector<std::string>;

// Horizontally the view starts at 2 / 16 and covers 4 / 16 of the limits. Vertically its top edge
// 5 lies (8 - 5) / 8 below the top limit and it covers 2 / 8. Times 10000 these are the numbers in
// the header.
const RectD kLimits{0, 0, 16, 8};
const RectD kView{2, 3, 6, 5};

TEST(ScrollBars, FirstShownWithPageThenPlacedOnTheView) {
    FakeBars bars;
    // The flags belong to the caller: the function reads from them what is shown now and writes
    // back what is shown afterwards.
    bool h = false, v = false;
    UpdateScrollBars(bars, kLimits, kView, &h, &v);
    EXPECT_TRUE(h);
    EXPECT_TRUE(v);
    // Range and page are set before a bar appears, so it never shows with an old thumb size. The
    // positions follow once both bars have been dealt with.
    EXPECT_EQ(bars.calls, (Calls{
                              "H info range 0..10000 page 2500",
                              "H show",
                              "V info range 0..10000 page 2500",
                              "V show",
                              "H info range 0..10000 page 2500 pos 1250",
                              "V info range 0..10000 page 2500 pos 3750",
                          }));

    // Shown already: only the thumbs move.
    bars.calls.clear();
    // The view is half the limits each way, hence page 5000. Its left edge is on the limit, giving
    // 0, and its top edge 4 is half way down, giving 5000.
    UpdateScrollBars(bars, kLimits, RectD{0, 0, 8, 4}, &h, &v);
    EXPECT_EQ(bars.calls, (Calls{
                              "H info range 0..10000 page 5000 pos 0",
                              "V info range 0..10000 page 5000 pos 5000",
                          }));
}

TEST(ScrollBars, ARefusedSetScrollInfoFallsBackToRangeAndPosition) {
    FakeBars bars;
    // The refusal lasts for the whole update, so both the setup of the bars and the placing of the
    // thumbs take the fallback.
    bars.infoFails = true;
    bool h = false, v = false;
    UpdateScrollBars(bars, kLimits, kView, &h, &v);
    // Each refused call is followed by the older call for the same bar: the range before showing,
    // without a redraw, and the position afterwards. The page size has no counterpart there, and a
    // refusal does not stop the bar from being shown.
    EXPECT_EQ(bars.calls, (Calls{
                              "H info range 0..10000 page 2500",
                              "H range 0..10000 (no redraw)",
                              "H show",
                              "V info range 0..10000 page 2500",
                              "V range 0..10000 (no redraw)",
                              "V show",
                              "H info range 0..10000 page 2500 pos 1250",
                              "H pos 1250",
                              "V info range 0..10000 page 2500 pos 3750",
                              "V pos 3750",
                          }));
}

TEST(ScrollBars, EachBarShowsOnlyWhileTheLimitsExceedTheViewAlongItsAxis) {
    struct Case {
        const char* name;
        RectD fitted, visible;
        bool h, v;
    };
    // The two axes are judged separately. The excess rows put the threshold between 0.001 and
    // 0.002 world units, so rounding in a view that just fits the limits does not bring up a bar.
    const Case cases[] = {
        {"both exceed", kLimits, kView, true, true},
        {"view as large as the limits", kLimits, kLimits, false, false},
        {"only wider", kLimits, {2, 0, 6, 8}, true, false},
        {"only higher", kLimits, {0, 3, 16, 5}, false, true},
        {"excess 0.001 is not enough", kLimits, {0, 0, 15.999, 7.999}, false, false},
        {"excess 0.002 is", kLimits, {0, 0, 15.998, 7.998}, true, true},
        {"limits 0.1 by 0.1 are an area", {0, 0, 0.1, 0.1}, {0, 0, 0.05, 0.05}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outcome must depend on the rectangles alone, so each case runs with the bars hidden
        // and with them shown before.
        for (bool shownBefore : {false, true}) {
            FakeBars bars;
            bool h = shownBefore, v = shownBefore;
            UpdateScrollBars(bars, c.fitted, c.visible, &h, &v);
            EXPECT_EQ(h, c.h);
            EXPECT_EQ(v, c.v);
            const bool hideCalled =
                std::find(bars.calls.begin(), bars.calls.end(), "H hide") != bars.calls.end();
            // A bar is hidden only when it was shown and has to go; hiding one that is already
            // hidden would be an extra call.
            EXPECT_EQ(hideCalled, shownBefore && !c.h);
        }
    }
}

TEST(ScrollBars, LimitsUnderATenthLeaveTheBarsAlone) {
    // Either side below 0.1 is enough, even when the other is 20.
    const RectD tooSmall[] = {{0, 0, 0, 0}, {0, 0, 0.09, 20}, {0, 0, 20, 0.09}};
    for (const RectD& fitted : tooSmall) {
        for (bool shownBefore : {false, true}) {
            FakeBars bars;
            bool h = shownBefore, v = shownBefore;
            // In the last two cases this view is smaller than the limits both ways, so only the
            // size rule keeps the bars from showing.
            UpdateScrollBars(bars, fitted, RectD{0, 0, 0.01, 0.01}, &h, &v);
            EXPECT_TRUE(bars.calls.empty());
            // The flags keep their old values too: a bar that was up stays up.
            EXPECT_EQ(h, shownBefore);
            EXPECT_EQ(v, shownBefore);
        }
    }
}

// The shift is the edge the code asks for minus the view's present edge. It starts from the bar
// position, or from the thumb for the two thumb codes.
TEST(ScrollBars, ShiftPerCodeStartsFromTheBarOrTheThumb) {
    struct Case {
        int bar;
        int code;
        int barPos;
        // The position that comes with the message, which only the thumb codes may use. The rows
        // with 9000 would give a large shift if another code read it.
        UINT thumb;
        double shift;
    };
    // Horizontal: the bar at 1250 stands for the left edge 2; a line is 0.4, a page 4 / 1.1.
    // Vertical: the bar at 3750 stands for the top edge 5; a line is 0.2, a page 2 / 1.1.
    const Case cases[] = {
        {SB_HORZ, SB_LINELEFT, 1250, 0, -0.4},
        {SB_HORZ, SB_LINERIGHT, 1250, 0, 0.4},
        {SB_HORZ, SB_PAGELEFT, 1250, 0, -4 / 1.1},
        {SB_HORZ, SB_PAGERIGHT, 1250, 0, 4 / 1.1},
        {SB_HORZ, SB_LINERIGHT, 2500, 0, 2.4}, // from where the bar is, not the view
        {SB_HORZ, SB_THUMBTRACK, 1250, 5000, 6},
        {SB_HORZ, SB_THUMBPOSITION, 1250, 0, -2},
        {SB_HORZ, SB_LEFT, 1250, 9000, 0},
        {SB_HORZ, SB_RIGHT, 1250, 9000, 0},
        {SB_HORZ, SB_ENDSCROLL, 1250, 9000, 0},
        {SB_HORZ, 99, 1250, 9000, 0},
        {SB_VERT, SB_LINEUP, 3750, 0, 0.2},
        {SB_VERT, SB_LINEDOWN, 3750, 0, -0.2},
        {SB_VERT, SB_PAGEUP, 3750, 0, 2 / 1.1},
        {SB_VERT, SB_PAGEDOWN, 3750, 0, -2 / 1.1},
        {SB_VERT, SB_LINEDOWN, 5000, 0, -1.2},
        {SB_VERT, SB_THUMBTRACK, 3750, 0, 3},
        {SB_VERT, SB_THUMBPOSITION, 3750, 10000, -5},
        {SB_VERT, SB_TOP, 3750, 9000, 0},
        {SB_VERT, SB_BOTTOM, 3750, 9000, 0},
        {SB_VERT, SB_ENDSCROLL, 3750, 9000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.bar == SB_HORZ ? "H" : "V") << " code " << c.code << " at " << c.barPos);
        EXPECT_NEAR(
            ScrollShift(c.bar, static_cast<UINT>(c.code), c.barPos, c.thumb, kLimits, kView),
            c.shift, 1e-12);
    }
}

} // namespace
