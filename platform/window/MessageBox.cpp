/*
 * Builds a dialog template from a text and runs it as a modal box with one OK button. The text is
 * split into lines, the widest is measured in the dialog font and converted to dialog units, and
 * that width sets the box, its statics and the place of the centred button. The dialog procedure
 * ends the box with IDOK for both the OK and the Cancel command; refused arguments and other
 * dialog results come back as 0. Layout is kept apart from running, and no state is kept between
 * calls.
 */
#include "platform/window/MessageBox.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Screen.h"
#include "platform/window/Accessible.h"
#include "platform/window/Dialog.h"
#include "platform/window/DialogUnits.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Dialog-unit layout of the box: margins, the height of a text line and of the button.
constexpr int kMargin = 7;
constexpr int kLineHeight = 8;
constexpr int kGap = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kMinTextWidth = 100;
constexpr char kFontFace[] = "MS Shell Dlg";
constexpr int kFontPoints = 8;

// Empty lines are kept, since each takes a row in the box: "a\r\n\nb" gives "a", "" and "b", and
// an empty text gives one empty line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// Widest line in dialog units (rounded up, so the static never cuts its last glyph).
int WidestLineDialogUnits(const std::vector<std::string>& lines) {
    HFONT font = CreateDialogFont(kFontFace, kFontPoints);
    const DialogBaseUnits base = MeasureDialogBaseUnits(font);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = font != nullptr ? SelectObject(screen, font) : nullptr;
    long widestPx = 0;
    for (const std::string& line : lines) {
        SIZE size{};
        if (GetTextExtentPoint32A(screen, line.c_str(), static_cast<int>(line.size()), &size)) {
            widestPx = std::max<long>(widestPx, size.cx);
        }
    }
    // The font has to leave the DC before it can be deleted.
    if (previous != nullptr) {
        SelectObject(screen, previous);
    }
    ReleaseDC(nullptr, screen);
    if (font != nullptr) {
        DeleteObject(font);
    }
    // The fallback prevents a division by zero. With base 6, 100 pixels give (400 + 5) / 6 = 67
    // units.
    const int baseX = base.baseX > 0 ? base.baseX : 6;
    // Bounded so that an absurdly long line cannot ask for a window past the int range.
    const long units = (widestPx * 4 + baseX - 1) / baseX;
    return static_cast<int>(std::min<long>(units, 30000));
}

INT_PTR MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetAccessibleRole(hwnd, AccessibleRole::Alert);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

DialogTemplate MakeMessageBoxTemplate(const char* text, const char* caption) {
    DialogTemplate box;
    box.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    box.caption = caption != nullptr ? caption : "";
    box.fontFace = kFontFace;
    box.fontPointSize = kFontPoints;
    if (text == nullptr) {
        return box;
    }
    const std::vector<std::string> lines = SplitLines(text);
    // A short text gets width 100, so the box is 114 wide and its button starts at 32.
    const int textWidth = std::max(kMinTextWidth, WidestLineDialogUnits(lines));
    box.cx = textWidth + 2 * kMargin;
    int y = kMargin;
    for (const std::string& line : lines) {
        box.items.push_back({line, -1, "Static", WS_CHILD | WS_VISIBLE | SS_LEFT, kMargin, y,
                             textWidth, kLineHeight});
        y += kLineHeight;
    }
    y += kGap;
    box.items.push_back({"OK", IDOK, "Button",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
                         (box.cx - kButtonWidth) / 2, y, kButtonWidth, kButtonHeight});
    // For two lines y runs 7, 15, 23, the gap makes it 30, and the height is 30 + 14 + 7 = 51.
    box.cy = y + kButtonHeight + kMargin;
    return box;
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (text == nullptr) {
        std::fprintf(stderr, "MessageBox: no text\n");
        return 0;
    }
    // Only the low four bits are compared, so icon flags such as 0x10 pass and have no effect on
    // the box.
    if ((type & MB_TYPEMASK) != MB_OK) {
        std::fprintf(stderr, "MessageBox: only MB_OK is offered (type 0x%x)\n", type);
        return 0;
    }
    const DialogTemplate box = MakeMessageBoxTemplate(text, caption);
    const INT_PTR result = DialogBoxIndirectParam(nullptr, &box, owner, MessageBoxProc, 0);
    return result == IDOK ? IDOK : 0;
}
