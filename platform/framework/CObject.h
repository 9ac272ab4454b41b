// CObject: the root of the framework's classes, with run-time class information.
//
// Each class that declares DECLARE_DYNAMIC(Class) in its body and IMPLEMENT_DYNAMIC(Class,
// Base) in its source gets one constant CRuntimeClass record: its name and its base's record.
// IsKindOf walks that chain, so a CWnd* handed to a handler can be asked what it really is.
// There is no dynamic creation: a record names a class, it does not make objects.
#pragma once

#include <cstring>

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass; // null for CObject

    // True when this class is `base` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const {
        for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass)
            if (c == base)
                return true;
        return false;
    }
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

// In the class body. Leaves the access at public.
#define DECLARE_DYNAMIC(theClass)                                                                  \
public:                                                                                            \
    static const CRuntimeClass class##theClass;                                                    \
    const CRuntimeClass* GetRuntimeClass() const override;

// In one source file, at global scope.
#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                     \
    constinit const CRuntimeClass theClass::class##theClass {                                      \
#theClass, RUNTIME_CLASS(baseClass)                                                        \
    };                                                                                             \
    const CRuntimeClass* theClass::GetRuntimeClass() const {                                       \
        return RUNTIME_CLASS(theClass);                                                            \
    }

class CObject {
public:
    static const CRuntimeClass classCObject;

    CObject() = default;
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // False for a null class.
    bool IsKindOf(const CRuntimeClass* runtimeClass) const {
        return runtimeClass != nullptr && GetRuntimeClass()->IsDerivedFrom(runtimeClass);
    }
};
