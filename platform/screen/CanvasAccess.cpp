/*
 * Mirrors the window system's accessible objects into page elements and carries the page's actions
 * back to the windows. A sync calls access_begin, then access_node for one object after another,
 * parents first, then access_end, which drops the elements the walk did not reach. In the other
 * direction, element listeners only queue requests, and Dispatch carries them out and syncs again.
 * Both directions share Module.stepperAccess, and window handles cast to int are the element ids.
 * Until CanvasHostJs has set Module.stepperCanvas, the bridge functions do nothing.
 */
#include "platform/screen/CanvasAccess.h"

#include "platform/window/Window.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace {

// clang-format off
EM_JS(void, access_begin, (), {
    const canvas = Module.stepperCanvas;
    if (!canvas)
        return;
    if (!Module.stepperAccess) {
        // The element map and the request queue outlive a sync, so elements keep their identity
        // and waiting clicks are not lost; seen and last start afresh in each pass.
        Module.stepperAccess = {elements: new Map(), requests: []};
        canvas.setAttribute("role", "application");
    }
    Module.stepperAccess.seen = new Set();
    Module.stepperAccess.last = new Map();
});

// Creates or updates one element. Parent 0 means the canvas itself. A parent must be described
// before its children: if it is not in the map, the element is neither placed nor marked as seen,
// and access_end removes it.
EM_JS(void, access_node, (int id, int parent, int role, const char* nameText,
                          const char* descriptionText, int states, int now, int min, int max,
                          int step), {
    const canvas = Module.stepperCanvas;
    const access = Module.stepperAccess;
    if (!canvas || !access)
        return;
    const name = UTF8ToString(nameText);
    const description = UTF8ToString(descriptionText);
    // The roles' numbers are those of AccessibleRole.
    const kinds = ["dialog", "dialog", "alertdialog", "button", "checkbox", "radio", "group",
                   "text", "slider", "img", "group"];
    const kind = kinds[role] || "group";
    let element = access.elements.get(id);
    if (element && element.dataset.kind !== kind) {
        // Tag and listeners are fixed at creation, so another kind needs a new element. Children
        // leave the page with the old one and are put under the new one when the walk reaches
        // them.
        element.remove();
        element = undefined;
    }
    if (!element) {
        const tag = {button: "button", checkbox: "input", radio: "input", slider: "input",
                     text: "span"}[kind] || "div";
        element = document.createElement(tag);
        element.id = "stepper-access-" + id;
        element.dataset.kind = kind;
        // Keeps the element out of the Tab order, so the keyboard focus stays on the canvas.
        element.tabIndex = -1;
        if (kind === "checkbox" || kind === "radio" || kind === "slider")
            element.type = kind === "slider" ? "range" : kind;
        if (tag === "div" && kind !== "group" || kind === "group")
            element.setAttribute("role", kind);
        if (kind === "slider")
            element.addEventListener("input", () =>
                access.requests.push({id: id, kind: 2, value: Number(element.value)}));
        // Only queued here: the program acts on it later, from Dispatch, and not inside the
        // browser's event handler.
        if (kind === "button" || kind === "checkbox" || kind === "radio")
            element.addEventListener("click", () => access.requests.push({id: id, kind: 1, value: 0}));
        access.elements.set(id, element);
    }
    if (kind === "text" || kind === "button")
        element.textContent = name;
    else
        element.setAttribute("aria-label", name);
    if (description)
        element.setAttribute("aria-description", description);
    else
        element.removeAttribute("aria-description");
    const enabled = (states & 16) !== 0;
    if ("disabled" in element)
        element.disabled = !enabled;
    element.hidden = (states & 64) === 0;
    if (kind === "checkbox" || kind === "radio")
        element.checked = (states & 8) !== 0;
    if (kind === "slider") {
        // The bounds go before the value because a range input clamps to its current bounds: with
        // the default maximum of 100, a value of 300 set first would stay at 100.
        element.min = min;
        element.max = max;
        element.step = step;
        element.value = now;
        element.setAttribute("aria-valuenow", now);
    }
    // In tree order: each element right after the one placed before it in its parent.
    const parentElement = parent ? access.elements.get(parent) : canvas;
    if (!parentElement)
        return;
    const previous = access.last.get(parentElement) || null;
    const wanted = previous ? previous.nextSibling : parentElement.firstChild;
    if (element.parentNode !== parentElement || (wanted !== element))
        parentElement.insertBefore(element, wanted);
    access.last.set(parentElement, element);
    access.seen.add(id);
});

EM_JS(void, access_end, (int focus), {
    const canvas = Module.stepperCanvas;
    const access = Module.stepperAccess;
    if (!canvas || !access)
        return;
    // (No destructuring here: the minifier of Debian's Emscripten breaks it.)
    access.elements.forEach((element, id) => {
        if (!access.seen.has(id)) {
            // Removing the current entry during a Map's forEach does not make it skip others.
            element.remove();
            access.elements.delete(id);
        }
    });
    if (focus && access.elements.has(focus))
        canvas.setAttribute("aria-activedescendant", "stepper-access-" + focus);
    else
        canvas.removeAttribute("aria-activedescendant");
});

// Moves the oldest request into three ints (id, kind, value) and returns 1, or returns 0 when none
// waits. HEAP32 is indexed in 4-byte words, so address 4096 becomes index 1024.
EM_JS(int, access_next_request, (int* request), {
    const access = Module.stepperAccess;
    if (!access || access.requests.length === 0)
        return 0;
    const next = access.requests.shift();
    HEAP32[(request >> 2) + 0] = next.id;
    HEAP32[(request >> 2) + 1] = next.kind;
    HEAP32[(request >> 2) + 2] = Math.round(next.value);
    return 1;
});
// clang-format on

int IdOf(HWND hwnd) {
    // A null handle becomes 0, which access_node reads as the canvas and access_end as no focus.
    // Dispatch turns the id back into a handle.
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(hwnd));
}

void Describe(HWND hwnd) {
    // The local copy keeps both strings alive while access_node reads them through c_str().
    const AccessibleInfo info = GetAccessibleInfo(hwnd);
    access_node(IdOf(hwnd), IdOf(GetAccessibleParent(hwnd)), static_cast<int>(info.role),
                info.name.c_str(), info.description.c_str(), static_cast<int>(info.states),
                info.value.current, info.value.minimum, info.value.maximum, info.value.step);
    for (HWND child : GetAccessibleChildren(hwnd))
        Describe(child);
}

} // namespace

// Syncs at once, since windows that exist already would otherwise stay out of the mirror until the
// next event.
CanvasAccess::CanvasAccess() {
    SetAccessibleListener(this);
    SetWaitSource(this);
    Sync();
}

CanvasAccess::~CanvasAccess() {
    SetAccessibleListener(nullptr);
    SetWaitSource(nullptr);
}

void CanvasAccess::OnAccessibleEvent(AccessibleEvent, HWND) {
    Sync();
}

void CanvasAccess::Sync() {
    // A destroyed window raises its event before it goes; the mirror follows on the next one.
    if (syncing)
        return;
    // An event raised during the walk must not start a nested pass: its access_begin would replace
    // the seen and last tables the outer pass is still filling.
    syncing = true;
    access_begin();
    for (HWND top : GetAccessibleTopLevels())
        Describe(top);
    access_end(IdOf(GetFocus()));
    syncing = false;
}

int CanvasAccess::Prepare(pollfd*, int, std::int64_t*) {
    return 0; // the page's queue has no descriptor: it is looked at on every wait
}

void CanvasAccess::Dispatch(const pollfd*, int) {
    int request[3] = {};
    while (access_next_request(request)) {
        const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request[0]));
        // Kind 2 comes from a slider and carries its new value; a click is kind 1 and runs action
        // 0.
        if (request[1] == 2)
            SetAccessibleValue(hwnd, request[2]);
        else
            DoAccessibleAction(hwnd, 0);
        // A refused request (a disabled control) leaves the element as the program has it.
        Sync();
    }
}
