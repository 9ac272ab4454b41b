/*
 * Forwards position calls to the scroll bar's window, and turns a scroll message's sender handle
 * into a CScrollBar pointer.
 */
#include "platform/framework/CScrollBar.h"

#include "platform/window/ScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

int CScrollBar::GetScrollPos() const {
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

int CScrollBar::SetScrollPos(int pos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, SB_CTL, pos, bRedraw);
}

CScrollBarArgument::CScrollBarArgument(HWND sender) {
    if (sender == nullptr)
        return;
    CWnd* owner = CWnd::FromHandlePermanent(sender);
    // The class check makes the static_cast valid; an owner of another class falls through to the
    // wrapper.
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(CScrollBar))) {
        bar = static_cast<CScrollBar*>(owner);
        return;
    }
    // Not entered in the handle map: FromHandle keeps answering with the real owner.
    wrapper.m_hWnd = sender;
    bar = &wrapper;
}

CScrollBarArgument::~CScrollBarArgument() {
    // The handle is only borrowed, so it is cleared before the wrapper's own destructor runs.
    wrapper.m_hWnd = nullptr;
}
