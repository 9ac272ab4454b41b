// Base of the drawing-object wrappers: owns one handle of the process-wide handle table.
//
// The destructor deletes the object it holds; Detach hands the handle over instead. A wrapper
// registers itself with the table while it holds a handle, so that CDC::SelectObject can hand
// back this very wrapper as "the previous object". Non-copyable: one owner per handle.
#pragma once

#include "platform/gdi/GdiTypes.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    // Takes ownership of an existing handle; FALSE when this wrapper already holds one or the
    // handle is not a live object.
    BOOL Attach(HGDIOBJ object);
    // Gives the handle up without deleting it.
    HGDIOBJ Detach();
    // Deletes the object now; FALSE when there is none.
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Copies the object's description (LOGPEN, LOGBRUSH, LOGFONTA, BITMAP); bytes written.
    int GetObject(int bufferSize, void* buffer) const;

protected:
    // For the derived classes' Create calls: adopt a freshly created handle (null = failure).
    BOOL AdoptNew(HGDIOBJ object);
};
