/*
 * Finds message map entries by walking from a class's own map through its bases, and runs a
 * command's adapter on the object whose map was searched.
 */
#include "platform/framework/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, WPARAM wParam) {
    const bool command = message == WM_COMMAND;
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        // A null adapter ends each table. Derived maps are searched first, so their entries win
        // over a base's.
        for (const MessageMapEntry* e = map->entries; e->adapter != nullptr; ++e) {
            if (e->message != message)
                continue;
            // For WM_COMMAND both halves of wParam must match: 0x00010005 needs id 5 and code 1.
            if (!command || (e->id == id && e->code == code))
                return e;
        }
    }
    return nullptr;
}

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMapEntry kEntries[] = {{0, 0, 0, nullptr}};
    static const MessageMap kMap{nullptr, kEntries};
    return &kMap;
}

const MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
    const MessageMapEntry* entry =
        FindMessageEntry(GetMessageMap(), WM_COMMAND, MAKEWPARAM(static_cast<int>(id), code));
    if (entry == nullptr)
        return FALSE;
    entry->adapter(this, MAKEWPARAM(static_cast<int>(id), code), 0);
    return TRUE;
}
