/*
 * Turns each range or position call into trackbar messages, so the control itself holds the values
 * and no copy is kept here.
 */
#include "platform/framework/CSliderCtrl.h"

#include <utility>

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL bRedraw) {
    if (minPos > maxPos)
        std::swap(minPos, maxPos);
    // The minimum goes without a redraw and bRedraw travels with the maximum, so a requested
    // redraw comes when both ends are set.
    SendMessage(TBM_SETRANGEMIN, FALSE, minPos);
    SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), maxPos);
}

void CSliderCtrl::GetRange(int& minPos, int& maxPos) const {
    minPos = GetRangeMin();
    maxPos = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const {
    return static_cast<int>(SendMessage(TBM_GETRANGEMIN));
}

int CSliderCtrl::GetRangeMax() const {
    return static_cast<int>(SendMessage(TBM_GETRANGEMAX));
}

int CSliderCtrl::GetPos() const {
    return static_cast<int>(SendMessage(TBM_GETPOS));
}

void CSliderCtrl::SetPos(int pos) {
    SendMessage(TBM_SETPOS, TRUE, pos);
}
