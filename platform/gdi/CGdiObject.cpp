#include "platform/gdi/CGdiObject.h"

#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiObjects.h"

CGdiObject::~CGdiObject() {
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (m_hObject != nullptr || !IsGdiObject(object)) {
        return FALSE;
    }
    m_hObject = object;
    RegisterGdiWrapper(object, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    UnregisterGdiWrapper(object, this);
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) {
        return FALSE;
    }
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int bufferSize, void* buffer) const {
    return ::GetObject(m_hObject, bufferSize, buffer);
}

BOOL CGdiObject::AdoptNew(HGDIOBJ object) {
    if (object == nullptr) {
        return FALSE;
    }
    if (m_hObject != nullptr) {
        // Creating into a wrapper that already holds an object is a caller error; keep the
        // old object and do not leak the new one.
        ::DeleteObject(object);
        return FALSE;
    }
    return Attach(object);
}
