// The page's accessibility mirror (browser build): the window system's accessible objects
// (platform/window/Accessible.h) as hidden elements inside the <canvas>, its fallback
// content, which the browser puts into its accessibility tree as it would a page's own
// controls: a slider an <input type=range> (its value, minimum and maximum), a check box an
// <input type=checkbox>, a push button a <button>, a group box role=group, a static text its
// text, the drawing role=img named and described, a dialog role=dialog and a message box
// role=alertdialog with its text as description. The canvas becomes role=application and
// names the focused control with aria-activedescendant, so the keys stay with the canvas and
// reach the program, and a screen reader reads the control that has the focus.
//
// The mirror follows every accessible event. What assistive technology (or a script) does to
// an element, setting a slider's value or clicking a check box or button, is queued by the
// page and done by the program from its message loop (CanvasAccess is the loop's wait source:
// the canvas presenter asks it at every wait): SetAccessibleValue and DoAccessibleAction, as
// on the desktop. One mirror at a time; it uninstalls itself when destroyed.
#pragma once

#include "platform/window/Accessible.h"
#include "platform/window/WaitSource.h"

class CanvasAccess final : public AccessibleListener, public WaitSource {
public:
    CanvasAccess();
    ~CanvasAccess() override;
    CanvasAccess(const CanvasAccess&) = delete;
    CanvasAccess& operator=(const CanvasAccess&) = delete;

    void OnAccessibleEvent(AccessibleEvent event, HWND hwnd) override;
    int Prepare(pollfd* fds, int capacity, std::int64_t* wakeNs) override;
    void Dispatch(const pollfd* fds, int count) override;

    // Writes the whole mirror again from the window system.
    void Sync();

private:
    bool syncing = false;
};
