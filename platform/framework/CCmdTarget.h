// CCmdTarget: an object with a message map; the base of windows and of the application.
//
// OnCmdMsg runs the WM_COMMAND entry for (id, code) if the map has one. Windows dispatch
// their other messages through CWnd::OnWndMsg, which uses the same maps.
#pragma once

#include "platform/framework/CObject.h"
#include "platform/framework/MessageMap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // True when the map handled the command.
    virtual BOOL OnCmdMsg(UINT id, int code);

    // The map of the object's own class (virtual), and the root map that every map chains to.
    virtual const MessageMap* GetMessageMap() const;

protected:
    static const MessageMap* GetThisMessageMap();
};
