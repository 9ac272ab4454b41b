// A numbered group of the display list: a transform and a chain of segments, recorded in
// one go between BeginGroup and EndGroup and replaced, deleted or turned as a whole.
//
// `transform` maps the recorded coordinates into the world when the group is drawn. The
// box (xMin, xMax, yMin, yMax) is in recorded coordinates, without the transform; it is
// (0, 0, 0, 0) until EndGroup computes it. Every group is created with one empty, visible
// segment that is both the first and the current one.
#pragma once

#include "display/document/DisplaySegment.h"
#include "display/document/Extent.h"
#include "display/document/RecordPool.h"
#include "geometry/CTransform2D.h"

#include <cstddef>
#include <memory>

class CDisplayDoc;

class CDisplayGroup {
public:
    CTransform2D transform;
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    std::unique_ptr<DisplaySegment> firstSegment;
    DisplaySegment* currentSegment = nullptr;

    static void* operator new(std::size_t size) {
        return RecordPool<CDisplayGroup>::Allocate(size);
    }
    static void operator delete(void* block, std::size_t size) noexcept {
        RecordPool<CDisplayGroup>::Free(block, size);
    }

    CDisplayGroup();
    CDisplayGroup(const CDisplayGroup&) = delete;
    CDisplayGroup& operator=(const CDisplayGroup&) = delete;
    ~CDisplayGroup() = default; // the segment chain frees itself in a loop

    // Sets the box to the union of the extents of all records; a group without records
    // keeps (0, 0, 0, 0).
    void ComputeBounds(const CDisplayDoc& doc);

    Extent Box() const { return {xMin, xMax, yMin, yMax}; }
    bool HoldsItem(const DisplayItem* item) const;
};
