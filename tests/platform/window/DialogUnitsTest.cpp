// Dialog units: the base units of the dialog font and where template controls end up.
#include "tests/platform/window/DialogTestSupport.h"

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiObjects.h"

namespace {

TEST(DialogUnitsTest, ConversionRoundsEachCoordinateOnItsOwn) {
    const DialogBaseUnits base{6, 13};
    struct Case {
        int dialogUnits, expectedX, expectedY;
    };
    // Four horizontal units make one baseX and eight vertical units one baseY. For 297 that is 297
    // * 6 / 4 = 445.5, so 446, and 297 * 13 / 8 = 482.625, so 483.
    const Case cases[] = {
        {0, 0, 0},       {4, 6, 7},       {8, 12, 13},  {1, 2, 2}, // 1.5 and 1.625 round up
        {297, 446, 483}, {354, 531, 575}, {-1, -2, -2},            // half away from zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogXToPixels(c.dialogUnits, base), c.expectedX) << c.dialogUnits;
        EXPECT_EQ(DialogYToPixels(c.dialogUnits, base), c.expectedY) << c.dialogUnits;
    }
    // Right and bottom are converted as positions, not as left plus a converted width: 347 * 6 / 4
    // = 520.5 gives 521, and 347 * 13 / 8 = 563.875 gives 564.
    const RECT r = DialogRectToPixels(RECT{297, 331, 347, 347}, base);
    EXPECT_EQ(r.left, 446);
    EXPECT_EQ(r.top, 538);
    EXPECT_EQ(r.right, 521);
    EXPECT_EQ(r.bottom, 564);
}

TEST(DialogUnitsTest, BaseUnitsOfTheDialogFontAgreeWithTheFontEngine) {
    HFONT font = CreateDialogFont("MS Shell Dlg", 8);
    ASSERT_NE(font, nullptr);
    const DialogBaseUnits base = MeasureDialogBaseUnits(font);
    DeleteObject(font);

    // 8 points at 96 dpi is an 11-pixel em; measured here through the font engine directly.
    FontRequest request;
    request.faceName = "MS Shell Dlg";
    // A negative height asks for the em height; a positive one would mean the whole cell and
    // select a smaller font.
    request.height = -11;
    const FontHold loaded = LoadFont(request);
    ASSERT_FALSE(loaded->IsEmpty());
    const int alphabet =
        MeasureAdvance(*loaded, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(base.baseY, loaded->Metrics().cellHeight);
    // This is the average width of the 52 letters, rounded to nearest in two integer steps. An
    // alphabet of 286 pixels gives 286 / 26 = 11, then (11 + 1) / 2 = 6 for an average of 5.5.
    EXPECT_EQ(base.baseX, (alphabet / 26 + 1) / 2);
    // A dialog font of this size has a classic 5..8 pixel average width.
    EXPECT_GE(base.baseX, 5);
    EXPECT_LE(base.baseX, 8);
    // The default dialog font is this font.
    const DialogBaseUnits byDefault = MeasureDialogBaseUnits(nullptr);
    EXPECT_EQ(byDefault.baseX, base.baseX);
    EXPECT_EQ(byDefault.baseY, base.baseY);
}

class DialogLayoutTest : public DialogTest {};

TEST_F(DialogLayoutTest, ControlsSitAtTheirConvertedPositions) {
    const DialogTemplate t = TestTemplate();
    Open(t);
    DialogBaseUnits base;
    ASSERT_TRUE(GetDialogBaseUnitsOf(dialog, &base));
    // The expected pixels come from MulDiv, which rounds to nearest, and not from DialogXToPixels,
    // so an error in that conversion cannot confirm itself here.
    auto px = [&](int du, int perBase, int divisor) { return MulDiv(du, perBase, divisor); };

    RECT client{};
    GetClientRect(dialog, &client);
    // The template's cx and cy describe the client area; caption and frame come on top of them.
    EXPECT_EQ(client.right, px(t.cx, base.baseX, 4));
    EXPECT_EQ(client.bottom, px(t.cy, base.baseY, 8));

    for (const DialogItemTemplate& item : t.items) {
        // The search runs on after a match and the last one wins, so each pair of text and id has
        // to be unique in the template.
        HWND control = nullptr;
        // Ids of -1 repeat: find the control by its text among the children.
        for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            if (GetWindowTextString(c) == item.text && GetDlgCtrlID(c) == item.id)
                control = c;
        ASSERT_NE(control, nullptr) << item.text;
        RECT r{};
        GetWindowRect(control, &r);
        POINT origin{r.left, r.top};
        ScreenToClient(dialog, &origin);
        EXPECT_EQ(origin.x, px(item.x, base.baseX, 4)) << item.text;
        EXPECT_EQ(origin.y, px(item.y, base.baseY, 8)) << item.text;
        EXPECT_EQ(r.right - r.left, px(item.cx, base.baseX, 4)) << item.text;
        EXPECT_EQ(r.bottom - r.top, px(item.cy, base.baseY, 8)) << item.text;
        // Controls must use the dialog's own font, since the base units that place them are
        // measured from it.
        EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), SendMessage(dialog, WM_GETFONT, 0, 0));
    }
    // These are the edges of the "Exit" button: 297 + 50 = 347 and 117 + 16 = 133. With a baseX of
    // 6 they map to 446 and 521, which is the 75 pixels that its cx of 50 gives directly.
    RECT mapped{297, 117, 347, 133};
    ASSERT_TRUE(MapDialogRect(dialog, &mapped));
    RECT exit{};
    GetWindowRect(Item(KIdExit), &exit);
    EXPECT_EQ(mapped.right - mapped.left, exit.right - exit.left);
}

TEST_F(DialogLayoutTest, BadTemplatesFailCleanly) {
    active = this;
    EXPECT_EQ(CreateDialogIndirectParam(nullptr, nullptr, nullptr, RecordingProc, 0), nullptr);
    // The modal calls report failure as -1, because 0 is a result that EndDialog can deliver.
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, nullptr, nullptr, RecordingProc, 0), -1);
    EXPECT_EQ(DialogBoxParam(nullptr, 4711, nullptr, RecordingProc, 0), -1);

    DialogTemplate t = TestTemplate();
    // The bad item comes last, after valid ones, so creation fails with a template that is
    // otherwise usable.
    t.items.push_back({"?", 77, "NoSuchClass", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10});
    EXPECT_EQ(CreateDialogIndirectParam(nullptr, &t, nullptr, RecordingProc, 0), nullptr);
    // The failed dialog must not stay behind as the active window.
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // Replacing the last item leaves the radio style as the only reason to fail: the class is
    // known, but this style is refused.
    t.items.back() = {"radio", 78, "Button", WS_CHILD | BS_RADIOBUTTON, 0, 0, 10, 10};
    EXPECT_EQ(CreateDialogIndirectParam(nullptr, &t, nullptr, RecordingProc, 0), nullptr);

    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(MapDialogRect(nullptr, &r));
    // A failed mapping leaves the caller's rectangle as it was.
    EXPECT_EQ(r.left, 1);
    EXPECT_FALSE(SetDlgItemText(nullptr, 1, "x"));
    EXPECT_EQ(IsDlgButtonChecked(nullptr, 1), 0u);
    EXPECT_EQ(SendDlgItemMessage(nullptr, 1, TBM_GETPOS, 0, 0), 0);
    EXPECT_FALSE(EndDialog(nullptr, 1));
}

TEST_F(DialogLayoutTest, TemplatesAreFoundByResourceId) {
    // Id 0 is refused as a resource id.
    EXPECT_FALSE(RegisterDialogTemplate(0, TestTemplate()));
    // The lookup has to fail first, so this test needs 4711 to be unregistered when it starts.
    EXPECT_EQ(FindDialogTemplate(4711), nullptr);
    ASSERT_TRUE(RegisterDialogTemplate(4711, TestTemplate()));
    ASSERT_NE(FindDialogTemplate(4711), nullptr);
    EXPECT_EQ(FindDialogTemplate(4711)->items.size(), 11u);
    // The dialog is created here without Open, so the fixture's active and dialog have to be set
    // by hand; Item depends on the latter.
    active = this;
    dialog = CreateDialogParam(nullptr, 4711, nullptr, RecordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindowTextString(dialog), "Test");
    char text[32];
    // The returned length leaves out the terminating null: "Mikroschritte" has 13 characters and
    // takes 14 bytes of the buffer.
    EXPECT_EQ(GetDlgItemText(dialog, KIdMicro, text, sizeof text), 13u);
    EXPECT_STREQ(text, "Mikroschritte");
    EXPECT_TRUE(SetDlgItemText(dialog, KIdMicro, "Neu"));
    EXPECT_EQ(GetWindowTextString(Item(KIdMicro)), "Neu");
}

} // namespace
