// Dialog creation, the dialog class's procedure and the modal loop.
#include "platform/window/Dialog.h"

#include "platform/gdi/DcApi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/DialogFocus.h"
#include "platform/window/DialogState.h"
#include "platform/window/Message.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/Window.h"

#include <cstdio>

namespace {

// Handed to CreateWindowEx so that the procedure and the font are in place from WM_NCCREATE.
struct DialogCreateRecord {
    // The record sits on the creator's stack and is read only while CreateWindowEx runs, so
    // whatever must outlast that call is copied into the window or its DialogState.
    DLGPROC dialogProc = nullptr;
    HFONT font = nullptr;
    DialogBaseUnits base;
    int defaultId = IDOK;
    // Tells the creator who must delete the font after a failed CreateWindowEx: still false means
    // no DialogState took it over.
    bool fontAdopted = false;
};

// Messages whose result is the dialog procedure's own return value, not DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           (message >= 0x0132 && message <= WM_CTLCOLORSTATIC); // WM_CTLCOLORMSGBOX..STATIC
}

int FirstDefaultButtonId(const DialogTemplate& dialogTemplate) {
    // The first match in template order wins. BS_TYPEMASK strips flags such as WS_TABSTOP from the
    // style, so only the button type is compared.
    for (const DialogItemTemplate& item : dialogTemplate.items)
        if (item.className == "Button" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return item.id;
    return IDOK;
}

// Runs on WM_NCCREATE. A window of this class made without a record gets no DialogState, which is
// why the other functions check FindDialogState for null.
void AdoptCreateRecord(HWND dialog, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (create == nullptr || create->lpCreateParams == nullptr)
        return;
    auto* record = static_cast<DialogCreateRecord*>(create->lpCreateParams);
    // DefDlgProc reads this slot right after the call, so the dialog procedure already receives
    // WM_NCCREATE itself.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(record->dialogProc));
    DialogState& state = CreateDialogState(dialog);
    state.font = record->font;
    // From here on DropDialogState frees the font; fontAdopted below keeps the creator from
    // deleting it a second time.
    state.ownsFont = true;
    state.base = record->base;
    state.defaultId = record->defaultId;
    record->fontAdopted = true;
}

// Reached when there is no dialog procedure or it returned 0. The state is looked up here, after
// the procedure ran, and may be null.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = FindDialogState(dialog);
    switch (message) {
    case WM_INITDIALOG:
        return TRUE; // no dialog procedure: the first tab stop takes the focus
    // Only sends the command, with a null lParam when there is no IDCANCEL control. The dialog
    // stays open unless its procedure acts on it.
    case WM_CLOSE:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case DM_GETDEFID:
        // The id goes in the low word and DC_HASDEFID in the high word; 0 tells the caller that
        // there is no default id.
        return state != nullptr ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (state == nullptr)
            return FALSE;
        state->defaultId = static_cast<int>(wParam);
        UpdateDefaultButtonLook(dialog, GetFocus());
        return TRUE;
    case WM_NEXTDLGCTL: {
        // A nonzero lParam makes wParam the target window. Otherwise wParam is a direction, 0 for
        // next and nonzero for previous, counted from the direct child that holds the focus.
        HWND target = lParam != 0 ? reinterpret_cast<HWND>(wParam)
                                  : GetNextDlgTabItem(dialog, DialogChildOf(dialog, GetFocus()),
                                                      wParam != 0 ? TRUE : FALSE);
        SetDialogFocus(dialog, target);
        return 0;
    }
    case WM_SETFOCUS: {
        HWND target = state != nullptr ? state->lastFocus : nullptr;
        // The remembered control may have been destroyed, disabled or hidden since. Its own
        // WS_VISIBLE bit is tested because IsWindowVisible would also fail while the dialog itself
        // is hidden.
        if (target == nullptr || !IsChild(dialog, target) || !IsWindowEnabled(target) ||
            (GetWindowLongPtr(target, GWL_STYLE) & WS_VISIBLE) == 0)
            target = GetNextDlgTabItem(dialog, nullptr, FALSE);
        SetDialogFocus(dialog, target);
        return 0;
    }
    case WM_GETFONT:
        return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_SETFONT:
        return 0; // the dialog keeps the font it was made with
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_NCDESTROY: {
        // The default handling runs first, while the state and its font still exist; afterwards
        // FindDialogState has nothing to give for this window.
        LRESULT result = DefWindowProc(dialog, message, wParam, lParam);
        DropDialogState(dialog);
        return result;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

} // namespace

namespace {

// The caller owns the returned font and must delete it or hand it over.
HFONT CreateTemplateFont(const DialogTemplate& t) {
    const bool templateFont = (t.style & DS_SETFONT) != 0;
    return CreateDialogFont(templateFont ? t.fontFace.c_str() : "MS Shell Dlg",
                            templateFont ? t.fontPointSize : 8);
}

} // namespace

SIZE DialogTemplatePixelSize(const DialogTemplate* dialogTemplate) {
    if (dialogTemplate == nullptr)
        return SIZE{0, 0};
    // The font is made only for measuring and deleted again. With baseX 6, a cx of 200 becomes 200
    // * 6 / 4 = 300 pixels.
    HFONT font = CreateTemplateFont(*dialogTemplate);
    const DialogBaseUnits base = MeasureDialogBaseUnits(font);
    if (font != nullptr)
        DeleteObject(font);
    return SIZE{DialogXToPixels(dialogTemplate->cx, base),
                DialogYToPixels(dialogTemplate->cy, base)};
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        AdoptCreateRecord(dialog, lParam);
    // Read afresh for each message, so a procedure replaced through DWLP_DLGPROC takes over from
    // the next message.
    auto dialogProc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
    if (dialogProc != nullptr) {
        const INT_PTR handled = dialogProc(dialog, message, wParam, lParam);
        // Must come before the general rule: a FALSE falling through to DefaultDialogHandling
        // would turn into TRUE and move the focus that the procedure had placed.
        if (message == WM_INITDIALOG)
            return handled; // FALSE: the procedure placed the focus itself
        if (handled != 0)
            return ReturnsDirectly(message) ? handled : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
        // The procedure may have destroyed the dialog and still returned FALSE; the defaults must
        // not run on a dead handle.
        if (!IsWindow(dialog))
            return 0;
    }
    return DefaultDialogHandling(dialog, message, wParam, lParam);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                               HWND parent, DLGPROC dialogProc, LPARAM initParam) {
    (void)instance;
    if (dialogTemplate == nullptr)
        return nullptr;
    RegisterDialogClasses();
    const DialogTemplate& t = *dialogTemplate;
    DialogCreateRecord record;
    record.dialogProc = dialogProc;
    record.font = CreateTemplateFont(t);
    record.base = MeasureDialogBaseUnits(record.font);
    record.defaultId = FirstDefaultButtonId(t);

    // A popup with a parent is owned, not contained: our window tree knows only children,
    // so only a WS_CHILD dialog is created inside its parent.
    const bool isChild = (t.style & WS_CHILD) != 0;
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run; ShowWindow at the end makes up for it.
    HWND dialog =
        CreateWindowEx(t.exStyle, kDialogClassName, t.caption.c_str(), t.style & ~WS_VISIBLE,
                       DialogXToPixels(t.x, record.base), DialogYToPixels(t.y, record.base),
                       DialogXToPixels(t.cx, record.base), DialogYToPixels(t.cy, record.base),
                       isChild ? parent : nullptr, 0, &record);
    if (dialog == nullptr) {
        // Creation can fail before or after WM_NCCREATE. Once the font is adopted it belongs to
        // the DialogState, and deleting it here would free it twice.
        if (!record.fontAdopted)
            DeleteObject(record.font);
        return nullptr;
    }
    // The dialog and all its controls share this one handle; the controls do not own it.
    const WPARAM font = reinterpret_cast<WPARAM>(record.font);
    SendMessage(dialog, WM_SETFONT, font, FALSE);
    for (const DialogItemTemplate& item : t.items) {
        HWND control = CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(),
                                      item.style | WS_CHILD, DialogXToPixels(item.x, record.base),
                                      DialogYToPixels(item.y, record.base),
                                      DialogXToPixels(item.cx, record.base),
                                      DialogYToPixels(item.cy, record.base), dialog, item.id);
        if (control == nullptr) {
            std::fprintf(stderr, "dialog \"%s\": control %d of class \"%s\" cannot be created\n",
                         t.caption.c_str(), item.id, item.className.c_str());
            // The font is not deleted here, since the DialogState has owned it from WM_NCCREATE
            // on.
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, font, FALSE);
    }
    // Asked only now that all controls exist. It is null when no control qualifies, and
    // WM_INITDIALOG is then sent with wParam 0.
    HWND firstTabStop = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT setFocus =
        SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam);
    if (!IsWindow(dialog))
        return nullptr;
    // The procedure may have destroyed this control during WM_INITDIALOG even though the dialog
    // survived.
    if (setFocus != 0 && firstTabStop != nullptr && IsWindow(firstTabStop))
        SetDialogFocus(dialog, firstTabStop);
    const DialogState* state = FindDialogState(dialog);
    // A dialog ended during WM_INITDIALOG is never shown, but its handle is still returned so that
    // the modal loop can pick up the result.
    if ((t.style & WS_VISIBLE) != 0 && (state == nullptr || !state->ended))
        ShowWindow(dialog, SW_SHOW);
    return dialog;
}

HWND CreateDialogParam(HINSTANCE instance, int templateId, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam) {
    return CreateDialogIndirectParam(instance, FindDialogTemplate(templateId), parent, dialogProc,
                                     initParam);
}

INT_PTR RunDialogModalLoop(HWND dialog) {
    MSG msg{};
    for (;;) {
        // The state is fetched on every pass because handling a message may have freed it. Testing
        // it before GetMessage lets a dialog ended in WM_INITDIALOG return without waiting for
        // input.
        const DialogState* state = FindDialogState(dialog);
        if (state == nullptr || !IsWindow(dialog))
            return -1;
        if (state->ended)
            return state->result;
        // The null window filter takes messages for other windows too, so they keep working while
        // the box is open. GetMessage returns 0 for WM_QUIT, whose exit code is passed on.
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            return -1;
        }
        // Looked up again: a message sent during GetMessage may have destroyed the dialog.
        const DialogState* now = FindDialogState(dialog);
        if (now != nullptr && now->messageFilter != nullptr &&
            now->messageFilter(dialog, &msg, now->messageFilterContext))
            continue;
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

BOOL SetDialogMessageFilter(HWND dialog, DialogMessageFilter filter, void* context) {
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr)
        return FALSE;
    state->messageFilter = filter;
    // The context is borrowed: it must stay valid while the filter is installed. Removing the
    // filter also forgets the pointer.
    state->messageFilterContext = filter != nullptr ? context : nullptr;
    return TRUE;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                               HWND parent, DLGPROC dialogProc, LPARAM initParam) {
    // Taken before creation, which may change the active window.
    const HWND before = GetActiveWindow();
    HWND dialog =
        CreateDialogIndirectParam(instance, dialogTemplate, parent, dialogProc, initParam);
    if (dialog == nullptr)
        return -1;
    // A parent that was already disabled, for instance by an outer box, is left alone here and so
    // is not enabled by mistake when this box closes.
    const bool disableParent = parent != nullptr && IsWindowEnabled(parent);
    if (disableParent)
        EnableWindow(parent, FALSE);
    const INT_PTR result = RunDialogModalLoop(dialog);
    // Must come before the choice below, because canTakeKeys rejects a disabled window.
    if (disableParent)
        EnableWindow(parent, TRUE);
    // The keys go back where they came from: to the window that had them when the box opened
    // (another box, when one opened over it), else to the window the box was opened for.
    const HWND owner = parent != nullptr ? GetTopLevel(parent) : nullptr;
    const auto canTakeKeys = [dialog](HWND h) {
        return h != nullptr && h != dialog && IsWindowVisible(h) && IsWindowEnabled(h);
    };
    const HWND back = canTakeKeys(before) ? before : canTakeKeys(owner) ? owner : nullptr;
    // If another window has become active in the meantime, it keeps the activation.
    if (back != nullptr && GetActiveWindow() == dialog)
        SetActiveWindow(back);
    DestroyWindow(dialog);
    // Covers a dialog procedure that handled WM_NCDESTROY itself, so that DefaultDialogHandling
    // never dropped the state. The result was copied out before.
    DropDialogState(dialog);
    return result;
}

INT_PTR DialogBoxParam(HINSTANCE instance, int templateId, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam) {
    return DialogBoxIndirectParam(instance, FindDialogTemplate(templateId), parent, dialogProc,
                                  initParam);
}

// Only records the result and hides the window. DialogBoxIndirectParam destroys a modal dialog
// once its loop returns; a modeless one stays alive until its creator destroys it. A second call
// before the loop looks replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr || !IsWindow(dialog))
        return FALSE;
    state->ended = true;
    state->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
