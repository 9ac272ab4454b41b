// The shown top-level windows in the order they were shown, for presenters that show one
// picture (headless, the canvas): the window shown last that is still shown is the one.
#pragma once

#include "platform/window/Presenter.h"

#include <algorithm>
#include <vector>

class ShownWindows {
public:
    // Follows Shown, Hidden and Destroyed; other changes leave the list alone.
    void Apply(HWND topLevel, TopLevelChange change) {
        if (change != TopLevelChange::Shown && change != TopLevelChange::Hidden &&
            change != TopLevelChange::Destroyed)
            return;
        auto found = std::find(windows.begin(), windows.end(), topLevel);
        if (found != windows.end())
            windows.erase(found);
        if (change == TopLevelChange::Shown)
            windows.push_back(topLevel);
    }
    HWND Last() const { return windows.empty() ? nullptr : windows.back(); }
    const std::vector<HWND>& All() const { return windows; }
    bool Empty() const { return windows.empty(); }

private:
    std::vector<HWND> windows;
};
