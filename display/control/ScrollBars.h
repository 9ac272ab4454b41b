// The display control's scroll bars, apart from the window they belong to: when they show,
// where their thumbs sit, and how far a scroll message moves the view.
//
// Both bars run from 0 to 10000 over the fitted limits (world units): the horizontal one
// from the left edge, the vertical one from the top edge (the highest world y). A bar is shown
// while the fitted limits are more than 0.001 larger than the visible window along its axis;
// limits smaller than 0.1 in either direction leave both bars untouched, so a document
// without limits never shows them. Positions and pages are truncated towards zero.
//
// The window's bar services come in through ScrollBarWindow, so that a test can see the
// calls and make SetScrollInfo fail.
#pragma once

#include "display/document/RectD.h"
#include "platform/window/WindowTypes.h"

// The bar services of a window (SB_HORZ or SB_VERT), as CWnd offers them.
class ScrollBarWindow {
public:
    virtual ~ScrollBarWindow() = default;
    // FALSE on failure; the caller then falls back to SetScrollRange and SetScrollPos.
    virtual BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) = 0;
    virtual void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) = 0;
    virtual void SetScrollPos(int bar, int pos, BOOL redraw) = 0;
    virtual void ShowScrollBar(int bar, BOOL show) = 0;
};

inline constexpr int kScrollRangeMax = 10000;
inline constexpr UINT kScrollFirstPage = 2500;

// Shows or hides each bar as the fitted limits and the visible window require, then sets the
// position and page of every bar shown. *hShown and *vShown say which bars are shown; they
// are read and updated.
void UpdateScrollBars(ScrollBarWindow& window, const RectD& fitted, const RectD& visible,
                      bool* hShown, bool* vShown);

// How far (world units; right or up is positive) a WM_HSCROLL (bar SB_HORZ) or WM_VSCROLL
// (SB_VERT) message with `code` moves the view. barPos is the bar's position now, thumbPos
// the message's thumb position. Lines are a tenth of the visible extent, pages the extent
// divided by 1.1; SB_LEFT, SB_RIGHT, SB_ENDSCROLL and unknown codes move nothing.
double ScrollShift(int bar, UINT code, int barPos, UINT thumbPos, const RectD& fitted,
                   const RectD& visible);
