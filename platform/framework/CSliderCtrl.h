// CSliderCtrl: a trackbar control ("msctls_trackbar32") bound by DDX_Control or Attach.
//
// Positions are the trackbar's own units, within the range set by SetRange. A change made
// by the user is reported to the parent with WM_HSCROLL; SetPos reports nothing.
#pragma once

#include "platform/framework/CWnd.h"

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;

    // The whole int range through TBM_SETRANGEMIN and TBM_SETRANGEMAX (TBM_SETRANGE would
    // cut both ends to 16 bits); ends given backwards are turned round. bRedraw TRUE
    // redraws the control at once.
    void SetRange(int minPos, int maxPos, BOOL bRedraw = FALSE);
    void GetRange(int& minPos, int& maxPos) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    int GetPos() const;
    // TBM_SETPOS with redraw.
    void SetPos(int pos);
};
