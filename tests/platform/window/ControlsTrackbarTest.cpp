// The trackbar: range and position messages, keyboard, channel clicks, thumb drags, and the
// WM_HSCROLL reports to the parent.
#include "tests/platform/window/DialogTestSupport.h"

#include "platform/window/TrackbarGeometry.h"

namespace {

// Drives the dialog's two trackbars by message, key and mouse, and checks the resulting position
// together with the scroll reports the parent recorded. The mouse tests ask the control for its
// thumb and channel rectangles and convert them to dialog coordinates, so they aim without fixed
// pixel values. Position and recorded reports persist within a test, so table-driven tests reset
// both before each row. The tests at the end call the geometry functions directly and need no
// window.
class TrackbarTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Open();
        // As the stepper dialog sets its sliders up.
        SendDlgItemMessage(dialog, KIdSpeed, TBM_SETRANGE, FALSE, MAKELONG(3, 50));
        SendDlgItemMessage(dialog, KIdStrength, TBM_SETRANGE, FALSE, MAKELONG(1, 5));
        SendDlgItemMessage(dialog, KIdSpeed, TBM_SETPOS, TRUE, 10);
        SendDlgItemMessage(dialog, KIdStrength, TBM_SETPOS, TRUE, 2);
        DrainDialog();
        // Whatever opening the dialog recorded is dropped, so a test sees only the reports it
        // causes.
        notifications.clear();
    }
    int Pos(int id) const {
        return static_cast<int>(SendDlgItemMessage(dialog, id, TBM_GETPOS, 0, 0));
    }
    // Moves the slider to `pos`, asks for the thumb and puts the old position back. This leaves no
    // trace, because TBM_SETPOS sends no report and FALSE asks for no redraw. A position outside
    // the range is clamped, so the answer is then the thumb at the nearer end.
    RECT ThumbAt(int id, int pos) {
        const int old = Pos(id);
        SendDlgItemMessage(dialog, id, TBM_SETPOS, FALSE, pos);
        RECT thumb{};
        SendDlgItemMessage(dialog, id, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        SendDlgItemMessage(dialog, id, TBM_SETPOS, FALSE, old);
        return thumb;
    }
    // Dialog coordinates of a trackbar point, vertically at the channel.
    POINT AtX(int id, int x) const {
        RECT channel{};
        SendDlgItemMessage(dialog, id, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        return InDialog(Item(id), x, (channel.top + channel.bottom) / 2);
    }
    static int CentreX(const RECT& r) { return (r.left + r.right) / 2; }
    // The codes of the reports, in order.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Notification& n : Scrolls())
            codes.push_back(n.code);
        return codes;
    }
    // Gets messages through the dialog manager until the scripted input has run out.
    void RunScript() {
        MSG msg;
        // The dialog manager sees each message first, and only what it did not handle is
        // dispatched; dispatching the rest as well would deliver it twice.
        while (GetMessage(&msg, nullptr, 0, 0))
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    }
};

TEST_F(TrackbarTest, KeysStepTheSliderAndReportEachStep) {
    struct Case {
        int id, start, key, code, expected;
    };
    const Case cases[] = {
        // speed: 3..50, page (50 - 3) / 5 = 9, line 1
        {KIdSpeed, 10, VK_RIGHT, TB_LINEDOWN, 11},
        {KIdSpeed, 10, VK_DOWN, TB_LINEDOWN, 11},
        {KIdSpeed, 10, VK_LEFT, TB_LINEUP, 9},
        {KIdSpeed, 10, VK_UP, TB_LINEUP, 9},
        {KIdSpeed, 10, VK_NEXT, TB_PAGEDOWN, 19},
        {KIdSpeed, 10, VK_PRIOR, TB_PAGEUP, 3}, // held at the minimum
        {KIdSpeed, 10, VK_HOME, TB_TOP, 3},
        {KIdSpeed, 10, VK_END, TB_BOTTOM, 50},
        {KIdSpeed, 50, VK_END, TB_BOTTOM, 50}, // reported even without a change
        {KIdSpeed, 3, VK_LEFT, TB_LINEUP, 3},
        // strength: 1..5, page at least 1
        {KIdStrength, 2, VK_NEXT, TB_PAGEDOWN, 3},
        {KIdStrength, 2, VK_RIGHT, TB_LINEDOWN, 3},
        {KIdStrength, 2, VK_HOME, TB_TOP, 1},
        {KIdStrength, 2, VK_END, TB_BOTTOM, 5},
        {KIdStrength, 5, VK_DOWN, TB_LINEDOWN, 5},
    };
    for (const Case& c : cases) {
        // Each row starts from its own position, so the rows do not depend on their order.
        SendDlgItemMessage(dialog, c.id, TBM_SETPOS, TRUE, c.start);
        SetFocus(Item(c.id));
        notifications.clear();
        Key(c.key);
        const auto scrolls = Scrolls();
        // Key presses and releases, and each half sends one report: the step itself, then
        // TB_ENDTRACK.
        ASSERT_EQ(scrolls.size(), 2u) << c.id << " key " << c.key;
        EXPECT_EQ(scrolls[0].code, c.code) << c.id << " key " << c.key;
        EXPECT_EQ(scrolls[0].idOrPos, 0) << "HIWORD is the position only for thumb codes";
        EXPECT_EQ(scrolls[0].control, Item(c.id));
        // The slider has already moved when the parent is told, so asking for the position during
        // the report gives the new one. VK_PRIOR from 10 would be 10 - 9 = 1 and is held at 3.
        EXPECT_EQ(scrolls[0].queriedPos, c.expected) << c.id << " key " << c.key;
        EXPECT_EQ(scrolls[1].code, TB_ENDTRACK) << "at the key's release";
        EXPECT_EQ(Pos(c.id), c.expected);
    }
    // The dialog manager also uses arrow keys to move between controls; the focus would have
    // wandered off if it had taken them here.
    EXPECT_EQ(GetFocus(), Item(KIdStrength)) << "arrows stay with the trackbar";
}

TEST_F(TrackbarTest, RangeAndPositionMessagesClampAndNeverNotify) {
    HWND slider = Item(KIdSpeed);
    struct Case {
        LPARAM pos;
        int expected;
    };
    for (const Case& c : {Case{25, 25}, Case{2, 3}, Case{51, 50}, Case{-7, 3}, Case{50, 50}}) {
        SendMessage(slider, TBM_SETPOS, TRUE, c.pos);
        EXPECT_EQ(Pos(KIdSpeed), c.expected) << c.pos;
    }
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMIN, 0, 0), 3);
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMAX, 0, 0), 50);
    // The page is a fifth of the span, rounded down: 47 / 5 = 9.
    EXPECT_EQ(SendMessage(slider, TBM_GETPAGESIZE, 0, 0), 9);
    EXPECT_EQ(SendMessage(slider, TBM_GETLINESIZE, 0, 0), 1);

    SendMessage(slider, TBM_SETRANGE, TRUE, MAKELONG(0, 20)); // position 50 comes back in
    // The last row of the loop left the slider at 50, so the narrower range has to pull it back to
    // 20.
    EXPECT_EQ(Pos(KIdSpeed), 20);
    EXPECT_EQ(SendMessage(slider, TBM_GETPAGESIZE, 0, 0), 4) << "the page follows the range";
    SendMessage(slider, TBM_SETRANGE, TRUE, MAKELONG(30, 10)); // backwards: turned round
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMIN, 0, 0), 10);
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMAX, 0, 0), 30);
    // Each end travels in a 16-bit word, so -5 must be read back as signed; unsigned it would be
    // 65531.
    SendMessage(slider, TBM_SETRANGE, TRUE, MAKELONG(-5, 5));
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMIN, 0, 0), -5) << "signed ends";
    SendMessage(slider, TBM_SETRANGEMAX, TRUE, 100);
    SendMessage(slider, TBM_SETRANGEMIN, TRUE, 0);
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMAX, 0, 0), 100);

    // The setter returns the size it replaces: 100 / 5 = 20 for the range 0..100. From here on the
    // page is fixed, so the next range does not turn it into 1000 / 5 = 200.
    EXPECT_EQ(SendMessage(slider, TBM_SETPAGESIZE, 0, 7), 20);
    SendMessage(slider, TBM_SETRANGE, TRUE, MAKELONG(0, 1000));
    EXPECT_EQ(SendMessage(slider, TBM_GETPAGESIZE, 0, 0), 7) << "a set page stays";
    // The return value is again the old size, and the -3 is raised to 1.
    EXPECT_EQ(SendMessage(slider, TBM_SETLINESIZE, 0, -3), 1);
    EXPECT_EQ(SendMessage(slider, TBM_GETLINESIZE, 0, 0), 1) << "sizes are at least 1";
    EXPECT_TRUE(notifications.empty());
}

// The 32-bit ends of TBM_SETRANGEMIN/MAX: the span no longer fits an int, and an lParam
// wider than 32 bits counts by its low 32 bits, as the message's LONG does.
TEST_F(TrackbarTest, RangesUpToTheFull32BitsKeepTheThumbInPlace) {
    HWND slider = Item(KIdSpeed);
    // Written as a subtraction because 2147483648 by itself does not fit a 32-bit int.
    constexpr LPARAM kLowest = -2147483647 - 1;
    constexpr LPARAM kHighest = 2147483647;
    // The minimum goes first and the maximum second, so the range is never backwards in between.
    SendMessage(slider, TBM_SETRANGEMIN, FALSE, kLowest);
    SendMessage(slider, TBM_SETRANGEMAX, FALSE, kHighest);
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMIN, 0, 0), kLowest);
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMAX, 0, 0), kHighest);
    RECT channel{};
    SendMessage(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    struct Case {
        LPARAM pos;
        int side; // -1 at the left end, 0 in the middle, +1 at the right end
    };
    for (const Case c : {Case{kLowest, -1}, Case{0, 0}, Case{kHighest, +1}}) {
        const RECT thumb = ThumbAt(KIdSpeed, static_cast<int>(c.pos));
        // Both ends must match to the pixel; only the middle gets a tolerance of 1, for the halves
        // lost in whole-number division.
        if (c.side < 0)
            EXPECT_EQ(thumb.left, channel.left) << c.pos;
        else if (c.side > 0)
            EXPECT_EQ(thumb.right, channel.right) << c.pos;
        else
            EXPECT_NEAR(CentreX(thumb), (channel.left + channel.right) / 2, 1);
    }
    SetFocus(slider);
    Key(VK_END);
    EXPECT_EQ(Pos(KIdSpeed), kHighest);
    Key(VK_HOME);
    EXPECT_EQ(Pos(KIdSpeed), kLowest);
    // Dragged to the far end, the position is the maximum.
    const RECT thumb = ThumbAt(KIdSpeed, static_cast<int>(kLowest));
    // VK_HOME left the slider at its minimum, so this point is on the thumb and the press starts a
    // drag instead of paging.
    const POINT from = AtX(KIdSpeed, CentreX(thumb));
    const POINT to = AtX(KIdSpeed, channel.right + 20);
    Press(from.x, from.y);
    Move(to.x, to.y);
    Release(to.x, to.y);
    EXPECT_EQ(Pos(KIdSpeed), kHighest);

    SendMessage(slider, TBM_SETRANGE, FALSE, MAKELONG(0, 100));
    SendMessage(slider, TBM_SETRANGEMAX, FALSE, (LPARAM{1} << 32) + 40);
    // Only the low 32 bits of (1 << 32) + 40 count, which leaves 40.
    EXPECT_EQ(SendMessage(slider, TBM_GETRANGEMAX, 0, 0), 40);
    SendMessage(slider, TBM_SETPOS, FALSE, (LPARAM{1} << 32) + 30);
    // The maximum is 40 by now, so clamping the wide value before cutting it to 32 bits would give
    // 40 instead of 30.
    EXPECT_EQ(Pos(KIdSpeed), 30);
}

TEST_F(TrackbarTest, AClickBesideTheThumbPagesTowardThePointer) {
    struct Case {
        int id, start, side, code, expected; // side: +1 right of the thumb, -1 left of it
    };
    // Speed moves by its page of 9, from 10 to 19 or down to the minimum 3. Strength has a page of
    // (5 - 1) / 5 = 0, raised to 1, so it moves by one.
    const Case cases[] = {
        {KIdSpeed, 10, +1, TB_PAGEDOWN, 19},
        {KIdSpeed, 10, -1, TB_PAGEUP, 3},
        {KIdStrength, 2, +1, TB_PAGEDOWN, 3},
        {KIdStrength, 2, -1, TB_PAGEUP, 1},
    };
    for (const Case& c : cases) {
        SendDlgItemMessage(dialog, c.id, TBM_SETPOS, TRUE, c.start);
        notifications.clear();
        const RECT thumb = ThumbAt(c.id, c.start);
        // Both points miss the thumb, one 30 pixels to its right and one 2 to its left; a press on
        // the thumb would begin a drag and page nothing.
        const POINT p = AtX(c.id, c.side > 0 ? thumb.right + 30 : thumb.left - 2);
        Press(p.x, p.y);
        EXPECT_EQ(GetFocus(), Item(c.id));
        // The trackbar holds the mouse capture from press to release, so it gets the release
        // wherever the pointer is.
        EXPECT_EQ(GetCapture(), Item(c.id));
        Release(p.x, p.y);
        EXPECT_EQ(Codes(), (std::vector<int>{c.code, TB_ENDTRACK})) << c.id << " " << c.side;
        ASSERT_FALSE(Scrolls().empty());
        EXPECT_EQ(Scrolls()[0].control, Item(c.id));
        EXPECT_EQ(Scrolls()[0].queriedPos, c.expected);
        EXPECT_EQ(Pos(c.id), c.expected);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(TrackbarTest, HoldingTheButtonRepeatsPagesUntilTheThumbReachesThePointer) {
    // ThumbAt only looks and puts the position back, so the slider is still at 10 when the button
    // goes down.
    const RECT atMax = ThumbAt(KIdSpeed, 50);
    const POINT p = AtX(KIdSpeed, atMax.right - 1);
    Press(p.x, p.y);
    // The release is scripted instead of sent at once, so the repeats can arrive while RunScript
    // fetches messages.
    Mouse(InputKind::ButtonUp, dialog, p.x, p.y, MouseButton::Left, 2000);
    RunScript();
    std::vector<int> positions;
    for (const Notification& n : Scrolls())
        if (n.code == TB_PAGEDOWN)
            positions.push_back(n.queriedPos);
    // Pages of 9 lead from 10 to 46, and the next, 55, is held at 50. The thumb then covers the
    // pointer, so no further page follows although the button is still down.
    EXPECT_EQ(positions, (std::vector<int>{19, 28, 37, 46, 50}));
    EXPECT_EQ(Codes().back(), TB_ENDTRACK);
    EXPECT_EQ(Pos(KIdSpeed), 50);
}

TEST_F(TrackbarTest, DraggingTheThumbTracksAndEndsWithThePosition) {
    struct Case {
        // grabOffset is the distance in pixels from the thumb's centre to the point where it is
        // pressed.
        int id, start, grabOffset, toPos, expected; // toPos beyond the range: past the end
    };
    const Case cases[] = {
        {KIdSpeed, 10, 0, 20, 20},  // grabbed at the centre
        {KIdSpeed, 10, 3, 31, 31},  // grabbed off-centre: the grab point stays under the pointer
        {KIdSpeed, 10, 0, 500, 50}, // past the end of the channel
        {KIdStrength, 2, 0, 4, 4},  // the other slider
        {KIdStrength, 2, -2, 9, 5}, // left of its centre, past the end
    };
    for (const Case& c : cases) {
        const int maxPos =
            static_cast<int>(SendDlgItemMessage(dialog, c.id, TBM_GETRANGEMAX, 0, 0));
        SendDlgItemMessage(dialog, c.id, TBM_SETPOS, TRUE, c.start);
        notifications.clear();
        const int fromX = CentreX(ThumbAt(c.id, c.start)) + c.grabOffset;
        // Within the range the pointer ends as far from the target's centre as it was from the
        // thumb's at the press, because the drag keeps that distance. A target above the maximum
        // is replaced by a point 40 pixels past the centre of the thumb at its last position.
        const int toX = c.toPos > maxPos ? CentreX(ThumbAt(c.id, maxPos)) + 40
                                         : CentreX(ThumbAt(c.id, c.toPos)) + c.grabOffset;
        const POINT from = AtX(c.id, fromX);
        const POINT mid = AtX(c.id, (fromX + toX) / 2);
        const POINT to = AtX(c.id, toX);
        Press(from.x, from.y);
        EXPECT_TRUE(Scrolls().empty()) << "a press on the thumb moves nothing";
        Move(mid.x, mid.y);
        Move(to.x, to.y);
        // Only y changes, so the position stays the same and no third TB_THUMBTRACK is sent. That
        // leaves four reports: two tracks, the final position and the end.
        Move(to.x, to.y + 30); // off the control: the capture keeps the drag
        Release(to.x, to.y + 30);
        const auto scrolls = Scrolls();
        ASSERT_EQ(scrolls.size(), 4u) << c.id << " to " << c.toPos;
        EXPECT_EQ(scrolls[0].code, TB_THUMBTRACK);
        EXPECT_GT(scrolls[0].idOrPos, c.start);
        // The stop halfway must report a position strictly between start and end, which shows that
        // the thumb follows the pointer during the drag.
        EXPECT_LT(scrolls[0].idOrPos, c.expected);
        // The position packed into the report and the one the parent reads at that moment agree,
        // so the slider is updated before it reports.
        EXPECT_EQ(scrolls[0].idOrPos, scrolls[0].queriedPos);
        EXPECT_EQ(scrolls[1].code, TB_THUMBTRACK);
        EXPECT_EQ(scrolls[1].idOrPos, c.expected);
        EXPECT_EQ(scrolls[2].code, TB_THUMBPOSITION);
        EXPECT_EQ(scrolls[2].idOrPos, c.expected);
        EXPECT_EQ(scrolls[3].code, TB_ENDTRACK);
        EXPECT_EQ(Pos(c.id), c.expected);
    }
}

// TB_THUMBPOSITION follows a drag that moved the thumb: a press and release on the thumb
// that moved nothing ends with TB_ENDTRACK alone.
TEST_F(TrackbarTest, AClickOnTheThumbWithoutADragReportsOnlyTheEnd) {
    const RECT thumb = ThumbAt(KIdSpeed, 10);
    const POINT p = AtX(KIdSpeed, CentreX(thumb));
    Press(p.x, p.y);
    Move(p.x, p.y + 3); // along the thumb: no new position
    Release(p.x, p.y + 3);
    EXPECT_EQ(Codes(), (std::vector<int>{TB_ENDTRACK}));
    EXPECT_EQ(Pos(KIdSpeed), 10);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackbarTest, ADisabledTrackbarIgnoresKeysAndMouse) {
    HWND slider = Item(KIdSpeed);
    SetFocus(slider);
    EnableWindow(slider, FALSE);
    EXPECT_NE(GetFocus(), slider);
    // Sent straight to the control, since a disabled window gets no keys through the focus. The
    // trackbar itself has to ignore them.
    SendMessage(slider, WM_KEYDOWN, VK_END, 0);
    SendMessage(slider, WM_KEYUP, VK_END, 0);
    const RECT thumb = ThumbAt(KIdSpeed, 10);
    const POINT p = AtX(KIdSpeed, thumb.right + 30);
    Click(p.x, p.y);
    // These bypass the dialog's mouse routing too. Their point is in the trackbar's own client
    // coordinates, while Click above takes dialog coordinates.
    SendMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb.right + 30, 5));
    SendMessage(slider, WM_LBUTTONUP, 0, MAKELPARAM(thumb.right + 30, 5));
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(Pos(KIdSpeed), 10);
    EnableWindow(slider, TRUE);
    // The same point pages from 10 to 19 once the slider is enabled, so the clicks before were
    // aimed correctly.
    Click(p.x, p.y);
    EXPECT_EQ(Pos(KIdSpeed), 19);
}

TEST(TrackbarGeometryTest, TheThumbStaysInsideAndPositionsRoundTrip) {
    struct Size {
        int width, height;
    };
    // The sizes run from an ordinary slider down to nothing. Even where the thumb cannot fit, the
    // travel must not turn backwards.
    for (const Size s : {Size{283, 24}, Size{100, 20}, Size{16, 16}, Size{1, 1}, Size{0, 0}}) {
        const TrackbarGeometry g = ComputeTrackbarGeometry(s.width, s.height);
        EXPECT_LE(g.travelLeft, g.travelRight) << s.width;
        for (int range : {1, 4, 47, 1000}) {
            // Large ranges are sampled and small ones walked in full: 1000 steps by 20, while 47 /
            // 50 = 0 is raised to 1, without which the loop would not end.
            for (int pos = 0; pos <= range; pos += std::max(range / 50, 1)) {
                const RECT thumb = ThumbRect(g, pos, 0, range);
                // At 96 dpi the thumb's 11 pixels and a margin of 2 on each side need 15, so
                // narrower controls cannot hold it.
                if (s.width >= 15) {
                    EXPECT_GE(thumb.left, 0) << s.width << " " << pos << "/" << range;
                    EXPECT_LE(thumb.right, s.width) << s.width << " " << pos << "/" << range;
                }
                EXPECT_GE(thumb.left, g.channel.left);
                EXPECT_LE(thumb.right, g.channel.right);
                // Every position gets its own column while the travel is long enough.
                if (g.travelRight - g.travelLeft >= range) {
                    // With fewer columns than positions, several share one column and cannot all
                    // be recovered from it, so such pairs are skipped.
                    EXPECT_EQ(PositionFromX(g, ThumbCentreX(g, pos, 0, range), 0, range), pos)
                        << s.width << " " << pos << "/" << range;
                }
            }
        }
        EXPECT_EQ(PositionFromX(g, -1000, 3, 50), 3);
        // Widths 1 and 0 leave the thumb no way to travel, so even a point far to the right gives
        // the minimum. Width 16 still has one pixel of travel and reaches 50.
        EXPECT_EQ(PositionFromX(g, 100000, 3, 50), s.width > 10 ? 50 : 3);
        // Minimum and maximum are equal, so the span is 0 and must not be divided by; the single
        // position is returned.
        EXPECT_EQ(PositionFromX(g, 50, 7, 7), 7) << "an empty range";
    }
}

// On a screen of another resolution the thumb, the channel and the margins grow with it, and
// the thumb still travels the whole control.
TEST(TrackbarGeometryTest, PartsGrowWithTheScreenResolution) {
    struct Case {
        int dpi, thumbWidth, channelHeight, margin;
    };
    // The expected sizes are those for 96 dpi scaled and rounded to the nearest pixel. At 120 dpi
    // the thumb is 11 * 1.25 = 13.75, so 14, and the margin 2 * 1.25 = 2.5, so 3.
    for (const Case c : {Case{96, 11, 4, 2}, Case{120, 14, 5, 3}, Case{144, 17, 6, 3},
                         Case{192, 22, 8, 4}, Case{288, 33, 12, 6}}) {
        // The control grows along with its parts: 189 * 3 / 2 = 283 pixels wide at 96 dpi, 566 at
        // 192.
        const int width = MulDiv(189 * 3 / 2, c.dpi, 96);
        const int height = MulDiv(24, c.dpi, 96);
        const TrackbarGeometry g = ComputeTrackbarGeometry(width, height, c.dpi);
        EXPECT_EQ(g.thumbWidth, c.thumbWidth) << c.dpi;
        EXPECT_EQ(g.channel.bottom - g.channel.top, c.channelHeight) << c.dpi;
        EXPECT_EQ(g.thumbHeight, height - 2 * c.margin) << c.dpi;
        EXPECT_EQ(ThumbRect(g, 0, 0, 10).left, c.margin) << c.dpi;
        // At the maximum the thumb ends one margin before the right edge, as it starts one margin
        // in at the minimum, so the travel uses the full width at each dpi.
        EXPECT_EQ(ThumbRect(g, 10, 0, 10).right, width - c.margin) << c.dpi;
    }
}

} // namespace
