// Message maps: per class, a static table that says which member handles which message.
//
// A class declares DECLARE_MESSAGE_MAP() in its body and, in its source,
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_PAINT()
//         ON_BN_CLICKED(1048, OnMicroSteps)
//     END_MESSAGE_MAP()
// Each entry holds the message, for WM_COMMAND also the command id and notification code, and
// an adapter: a plain function that unpacks wParam/lParam into the arguments of the handler
// of that name and packs its result. Lookup goes through the class's own entries in their
// declared order, then through the base class's map, and so on: the first match handles the
// message. A map costs one static array per class; lookup is a short linear scan.
//
// Handlers may be protected: the adapters are written inside the class's own map function.
// The window-message entries (ON_WM_PAINT, ...) are in WindowMessageMap.h.
#pragma once

#include "platform/window/WindowTypes.h"

#include <type_traits>

class CCmdTarget;

// Handles one message for `target` (the class the map belongs to, or one derived from it).
using MessageAdapter = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message;           // the table ends with an entry whose adapter is null
    UINT code;              // WM_COMMAND only: notification code (HIWORD(wParam))
    UINT id;                // WM_COMMAND only: command or control id (LOWORD(wParam))
    MessageAdapter adapter; // null ends the table
};

struct MessageMap {
    const MessageMap* (*base)(); // the base class's map; null at the root
    const MessageMapEntry* entries;
};

// The first entry for the message along the chain of maps, or null.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, WPARAM wParam);

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const MessageMap* GetThisMessageMap();                                                  \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const MessageMap* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>,                                  \
                      "a message map chains to a base class");                                     \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const MessageMap map{&TheBaseClass::GetThisMessageMap, entries};                        \
    return &map;                                                                                   \
    }

// The handler's class, for adapters.
#define AFX_TARGET static_cast<ThisClass*>(target)

// WM_COMMAND with notification code 0 (a menu or accelerator command, or BN_CLICKED).
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, 0, static_cast<UINT>(id), [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {     \
         AFX_TARGET->memberFxn();                                                                  \
         return 0;                                                                                 \
     }},

// WM_COMMAND with a given notification code from control `id`: void memberFxn().
#define ON_CONTROL(code, id, memberFxn)                                                            \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id),                                   \
     [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {                                           \
         AFX_TARGET->memberFxn();                                                                  \
         return 0;                                                                                 \
     }},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

// Any message: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                             \
    {static_cast<UINT>(message), 0, 0, [](CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {     \
         return AFX_TARGET->memberFxn(w, l);                                                       \
     }},
