/*
 * Defines the root class record, whose null base ends every IsDerivedFrom walk.
 */
#include "platform/framework/CObject.h"

constinit const CRuntimeClass CObject::classCObject{"CObject", nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}
