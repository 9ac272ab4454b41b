/*
 * Builds the main dialog's template and hands it to the window layer together with the icon, under
 * the ids from StepperIds.h. RegisterStepperResources must run before the dialog is looked up or
 * created.
 */
#include "app/StepperResources.h"

#include "app/StepperIds.h"
#include "i18n/Language.h"
#include "platform/gdi/Texts.h"
#include "platform/window/SystemInfo.h"

DialogTemplate MakeStepperDialogTemplate() {
    const i18n::Language& text = i18n::Display();
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    constexpr DWORD kSlider = kChild | WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS;
    DialogTemplate dialog;
    dialog.style =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    dialog.exStyle = WS_EX_APPWINDOW;
    // Dialog units: a quarter of the font's average character width across, an eighth of its
    // height down, so the layout follows the font.
    dialog.cx = 354;
    dialog.cy = 354;
    dialog.caption = text.Tr(kStepperTitle);
    dialog.fontPointSize = 8;
    dialog.fontFace = "MS Shell Dlg";
    // Each entry is text, id, class, style, x, y, width, height. Exit ends at 297 + 50 = 347,
    // flush with the group boxes at 7 + 340.
    dialog.items = {
        {text.Tr("Exit"), IDOK, "Button", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 297, 331, 50, 16},
        {text.Tr("Graphics"), IDC_GRAPHIC, "Button", kChild | BS_GROUPBOX, 7, 3, 340, 235},
        {text.Tr("General"), -1, "Button", kChild | BS_GROUPBOX, 7, 242, 340, 62},
        {text.Tr("Speed"), -1, "Static", kChild | SS_RIGHT | WS_GROUP, 78, 255, 65, 8},
        {"", IDC_SPEED_SLIDER, "msctls_trackbar32", kSlider, 151, 250, 189, 15},
        {text.Tr("Micro steps"), IDC_MICRO_STEPS, "Button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP,
         16, 254, 68, 10},
        {text.Tr("Display"), -1, "Button", kChild | BS_GROUPBOX, 7, 307, 272, 40},
        {text.Tr("Forces"), IDC_SHOW_FORCES, "Button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 16,
         321, 35, 10},
        {text.Tr("Magnet strength"), -1, "Static", kChild | SS_RIGHT | WS_GROUP, 78, 271, 65, 8},
        {"Slider2", IDC_STRENGTH_SLIDER, "msctls_trackbar32", kSlider, 151, 267, 189, 15},
    };
    return dialog;
}

// The template's texts are fixed by this call, whereas the translator asks for the current
// language each time a message is made.
void RegisterStepperResources() {
    // The outputs' messages (a file not written, and why) in the language of who reads them.
    SetTextTranslator([](const char* english) { return i18n::Current().Tr(english); });
    RegisterDialogTemplate(IDD_STEPPER_DIALOG, MakeStepperDialogTemplate());
    // Each size is drawn from the shapes: at 16 pixels, one pixel spans 2 x 2 icon units and
    // averages its own samples.
    RegisterIconResource(IDR_MAINFRAME, DrawMotorIcon(32), DrawMotorIcon(16));
}
