// CSize: a SIZE (width cx, height cy in pixels) with constructors.
#pragma once

#include "platform/gdi/GdiTypes.h"

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int initCx, int initCy) {
        cx = initCx;
        cy = initCy;
    }
    CSize(SIZE size) : SIZE(size) {}

    bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};
