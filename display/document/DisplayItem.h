// One graphic record of the display list: a marker, line, polyline, ring, polygon set,
// circle or arc, told apart by the kind code in bits 2..7 of `flags`.
//
// Coordinates are the owning group's recorded coordinates (world units, y up); the group's
// transform maps them into the world when the item is drawn. Radii and arc angles
// (radians, counter-clockwise from start to end) are used as stored.
//
// Items are owned by the item chain of their segment: `next` owns the rest of the chain.
// Chains are released in a loop (see ~DisplayItem), never by recursion, so a segment of
// a million items is freed without deep calls.
//
// The two geometry layouts are kept as separate fields rather than overlapping storage:
// the point arrays are owning smart pointers, and a kind simply ignores the fields it
// does not use. `startAngle`/`endAngle` are therefore fields of their own, not aliases of
// `x2`/`y2`.
#pragma once

#include "display/document/ColorIndex.h"
#include "display/document/Extent.h"
#include "display/document/RecordPool.h"
#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CDisplayDoc;

// Kind codes as stored in bits 2..7 of DisplayItem::flags. The reserved codes are
// recorded by nothing and drawn by nothing; codes 0 and above 10 are unused.
enum DisplayItemKind : std::uint8_t {
    ItemMarker = 1,
    ItemLine = 2,
    ItemReserved3 = 3,
    ItemReserved4 = 4,
    ItemPolyline = 5,
    ItemRing = 6,
    ItemPolygonSet = 7,
    ItemCircle = 8,
    ItemArc = 9,
    ItemReserved10 = 10,
};

struct DisplayItem {
    static constexpr std::uint16_t kEssentialFlag = 0x0001;
    static constexpr std::uint16_t kOutlineOnlyFlag = 0x0002;
    static constexpr int kKindShift = 2;
    static constexpr std::uint16_t kKindMask = 0x00FC;
    // The largest point count that the 16-bit count can hold.
    static constexpr int kMaxPoints = 32767;

    ColorIndex color = 0;
    std::uint8_t lineStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot
    std::uint8_t widthIndex = 0; // width level 0..2 of the pen table
    std::uint8_t markerStyle = 0;

    // Layout A: marker point, line ends, circle or arc centre and radius.
    double x = 0.0;
    double y = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;

    // Layout B: polyline, ring, polygon set. The rings of a polygon set lie one after
    // another in xs/ys; their sizes add up to pointCount.
    std::int16_t pointCount = 0;
    std::int16_t ringCount = 0;
    std::unique_ptr<std::int16_t[]> ringSizes;
    std::unique_ptr<double[]> xs;
    std::unique_ptr<double[]> ys;

    COLORREF fillColor = 0;  // marker brush, polygon-set fill
    std::uint16_t flags = 0; // bit 0 essential, bit 1 outlineOnly, bits 2..7 kind
    std::unique_ptr<DisplayItem> next;

    static void* operator new(std::size_t size) { return RecordPool<DisplayItem>::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        RecordPool<DisplayItem>::Free(block, size);
    }

    DisplayItem() = default;
    DisplayItem(const DisplayItem&) = delete;
    DisplayItem& operator=(const DisplayItem&) = delete;
    ~DisplayItem();

    static constexpr std::uint16_t MakeFlags(DisplayItemKind kind, bool essential) {
        return static_cast<std::uint16_t>((kind << kKindShift) | (essential ? kEssentialFlag : 0));
    }
    int Kind() const { return (flags & kKindMask) >> kKindShift; }
    bool IsEssential() const { return (flags & kEssentialFlag) != 0; }
    bool IsOutlineOnly() const { return (flags & kOutlineOnlyFlag) != 0; }

    // The box of the item in its own coordinates, per kind. A polygon set counts only its
    // first ring, cut to pointCount if its size says more. An item without points (a
    // polyline whose BeginPolygon was never ended), a polygon set without rings, and a
    // reserved or unused kind give (0, 0, 0, 0).
    // The document is not needed for items; it is taken for symmetry with texts.
    Extent GetExtent(const CDisplayDoc& doc) const;

    // Frees the point arrays (and ring sizes) and sets the counts to 0.
    void ReleaseData();
};
