#include "platform/screen/CanvasHostJs.h"

#include "platform/gdi/Texts.h"

#include <emscripten.h>

#include <array>
#include <vector>

namespace {

// The page queues DOM events as plain objects; the module takes them one at a time while
// it runs, never while it is suspended. These bodies pass through the preprocessor: double
// quotes only, no dollar signs, and no formatting as C++.
// clang-format off
EM_JS(int, canvas_open, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas)
        return 0;
    const queue = [];
    Module.stepperCanvas = canvas;
    Module.stepperInput = queue;
    let buttonsDown = 0;
    const at = e => {
        const r = canvas.getBoundingClientRect();
        return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
    };
    const mouse = (type, e) => {
        const xy = at(e);
        queue.push({type: type, x: xy[0], y: xy[1], button: e.button});
    };
    // The keys the program handles are its own: the browser must not act on them as well (F1
    // its help, Ctrl+S saving the page, Ctrl+P printing it, Tab leaving the canvas, Space and
    // the arrows scrolling). Every other key, the browser's shortcuts among them, is left to it.
    const ownKeys = ["Tab", "Enter", "Escape", " ", "ArrowLeft", "ArrowRight", "ArrowUp",
                     "ArrowDown", "PageUp", "PageDown", "Home", "End", "F1",
                     "p", "P", ".", "r", "R", "v", "V", "0", "1", "2", "3"];
    const programKey = e => {
        if (e.altKey || e.metaKey)
            return false;
        if (e.ctrlKey)
            return !e.shiftKey && ["s", "S", "p", "P"].includes(e.key);
        return ownKeys.includes(e.key);
    };
    const key = (type, e) => {
        queue.push({type: type, key: e.key, code: e.code, repeat: e.repeat,
                    control: e.ctrlKey, meta: e.metaKey});
        if (programKey(e))
            e.preventDefault();
    };
    canvas.tabIndex = 0;
    canvas.addEventListener("mousedown", e => {
        canvas.focus();
        buttonsDown |= 1 << e.button;
        mouse(1, e);
        e.preventDefault();
    });
    // Moves and releases outside the canvas still belong to a drag that began in it.
    window.addEventListener("mousemove", e => {
        if (e.target === canvas || buttonsDown)
            mouse(0, e);
    });
    window.addEventListener("mouseup", e => {
        if (!(buttonsDown & (1 << e.button)))
            return;
        buttonsDown &= ~(1 << e.button);
        mouse(2, e);
    });
    canvas.addEventListener("wheel", e => {
        const xy = at(e);
        queue.push({type: 3, x: xy[0], y: xy[1], deltaY: e.deltaY, lines: e.deltaMode !== 0});
        e.preventDefault();
    }, {passive: false});
    canvas.addEventListener("keydown", e => key(4, e));
    canvas.addEventListener("keyup", e => key(5, e));
    canvas.addEventListener("blur", () => queue.push({type: 6}));
    canvas.addEventListener("contextmenu", e => e.preventDefault());
    canvas.focus();
    return 1;
});

// Writes the oldest event into ints (type, x, y, button, repeat, control, meta, wheel in lines
// or pages), its wheel delta into *delta and its key and code as UTF-8; 0 when the queue is
// empty.
EM_JS(int, canvas_next_input, (int* ints, double* delta, char* key, char* code, int textSize), {
    const e = Module.stepperInput.shift();
    if (!e)
        return 0;
    const values = [e.type, e.x | 0, e.y | 0, e.button | 0, e.repeat ? 1 : 0,
                    e.control ? 1 : 0, e.meta ? 1 : 0, e.lines ? 1 : 0];
    for (let i = 0; i < values.length; ++i)
        HEAP32[(ints >> 2) + i] = values[i];
    HEAPF64[delta >> 3] = e.deltaY || 0;
    stringToUTF8(e.key || "", key, textSize);
    stringToUTF8(e.code || "", code, textSize);
    return 1;
});

EM_JS(double, canvas_now_ms, (), { return performance.now(); });

EM_ASYNC_JS(double, canvas_wait_frame_ms, (), {
    return await new Promise(resolve => requestAnimationFrame(() => resolve(performance.now())));
});

// The ImageData over the module's copy of the canvas is made again only when that copy moved
// (or the module's memory grew, which replaces its buffer); each changed rectangle is put
// from it alone. window.stepperPuts counts what reached the canvas, for tests and benchmarks.
EM_JS(void, canvas_present, (const unsigned char* rgba, int width, int height, const int* rects,
                             int count), {
    const canvas = Module.stepperCanvas;
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        Module.stepperContext = null;
    }
    if (!Module.stepperContext)
        Module.stepperContext = canvas.getContext("2d");
    let image = Module.stepperImage;
    if (!image || image.width !== width || image.height !== height ||
        image.data.buffer !== HEAPU8.buffer || Module.stepperImageAt !== rgba) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                              width, height);
        Module.stepperImage = image;
        Module.stepperImageAt = rgba;
    }
    const puts = window.stepperPuts ||
        (window.stepperPuts = {presents: 0, whole: 0, rects: 0, pixels: 0});
    ++puts.presents;
    for (let i = 0; i < count; ++i) {
        const at = (rects >> 2) + 4 * i;
        const x = HEAP32[at], y = HEAP32[at + 1];
        const w = HEAP32[at + 2] - x, h = HEAP32[at + 3] - y;
        if (count === 1 && w === width && h === height) {
            Module.stepperContext.putImageData(image, 0, 0);
            ++puts.whole;
        } else {
            Module.stepperContext.putImageData(image, 0, 0, x, y, w, h);
        }
        ++puts.rects;
        puts.pixels += w * h;
    }
});

EM_JS(void, canvas_set_title, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(void, canvas_set_cursor, (const char* cursor), {
    Module.stepperCanvas.style.cursor = UTF8ToString(cursor);
});
// clang-format on

std::int64_t MsToNs(double ms) {
    return static_cast<std::int64_t>(ms * 1e6);
}

} // namespace

bool CanvasHostJs::Open(const std::string& selector, std::string& error) {
    error.clear();
    if (!canvas_open(selector.c_str())) {
        error = OutputText("the page has no canvas %s", {selector});
        return false;
    }
    return true;
}

std::int64_t CanvasHostJs::RealNow() {
    return MsToNs(canvas_now_ms());
}

std::int64_t CanvasHostJs::WaitFrame() {
    return MsToNs(canvas_wait_frame_ms());
}

bool CanvasHostJs::NextInput(InputEvent& event) {
    constexpr int kTextSize = 64;
    while (converted.empty()) {
        std::array<int, 8> ints{};
        double delta = 0;
        std::array<char, kTextSize> key{}, code{};
        if (!canvas_next_input(ints.data(), &delta, key.data(), code.data(), kTextSize))
            return false;
        if (ints[0] < 0 || ints[0] > static_cast<int>(DomInputType::Blur))
            continue;
        DomInput input;
        input.type = static_cast<DomInputType>(ints[0]);
        input.x = ints[1];
        input.y = ints[2];
        input.button = ints[3];
        input.repeat = ints[4] != 0;
        input.control = ints[5] != 0;
        input.meta = ints[6] != 0;
        input.deltaY = delta;
        input.pixels = ints[7] == 0;
        input.key = key.data();
        input.code = code.data();
        for (const InputEvent& e : translator.Translate(input))
            converted.push_back(e);
    }
    event = converted.front();
    converted.pop_front();
    return true;
}

void CanvasHostJs::Present(const std::uint8_t* rgba, int width, int height, const RECT* rects,
                           int count) {
    std::vector<int> corners;
    corners.reserve(static_cast<std::size_t>(count) * 4);
    for (int i = 0; i < count; ++i)
        corners.insert(corners.end(),
                       {static_cast<int>(rects[i].left), static_cast<int>(rects[i].top),
                        static_cast<int>(rects[i].right), static_cast<int>(rects[i].bottom)});
    canvas_present(rgba, width, height, corners.data(), count);
}

void CanvasHostJs::SetTitle(const std::string& utf8Title) {
    canvas_set_title(utf8Title.c_str());
}

void CanvasHostJs::SetCursor(int standardCursorId) {
    canvas_set_cursor(CssCursor(standardCursorId));
}
