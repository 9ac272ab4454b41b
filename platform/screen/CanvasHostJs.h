// The canvas presenter's host in the browser: one <canvas> of the page, reached through
// Emscripten's JavaScript bridge. Needs the module linked with ASYNCIFY: WaitFrame suspends
// the module until the page's next animation frame, so the program's own message loop runs
// unchanged.
#pragma once

#include "platform/screen/CanvasInput.h"
#include "platform/screen/CanvasPresenter.h"

#include <deque>
#include <string>

class CanvasHostJs final : public CanvasHost {
public:
    // Finds the canvas by CSS selector, makes it focusable, focuses it and listens to its
    // mouse, wheel, key and blur events. False with a one-line reason when there is none.
    bool Open(const std::string& selector, std::string& error);

    std::int64_t RealNow() override;
    std::int64_t WaitFrame() override;
    bool NextInput(InputEvent& event) override;
    void Present(const std::uint8_t* rgba, int width, int height, const RECT* rects,
                 int count) override;
    void SetTitle(const std::string& utf8Title) override;
    void SetCursor(int standardCursorId) override;

private:
    DomTranslator translator;
    std::deque<InputEvent> converted;
};
