// CScrollBar: a scroll-bar control. The program only meets it as the pScrollBar argument of
// OnHScroll/OnVScroll, so it offers the position calls and no more.
#pragma once

#include "platform/framework/CWnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;

    int GetScrollPos() const;
    int SetScrollPos(int pos, BOOL bRedraw = TRUE);
};

// The pScrollBar argument of a scroll message whose lParam is `sender`: null for a window's
// own bars, the permanent object when it is a CScrollBar, otherwise a wrapper bound to the
// handle for as long as this argument lives (the handler's call).
class CScrollBarArgument {
public:
    explicit CScrollBarArgument(HWND sender);
    ~CScrollBarArgument();
    CScrollBarArgument(const CScrollBarArgument&) = delete;
    CScrollBarArgument& operator=(const CScrollBarArgument&) = delete;

    CScrollBar* Get() { return bar; }

private:
    CScrollBar wrapper;
    CScrollBar* bar = nullptr;
};
