// A segment of a display group: a chain of items and a chain of texts. Records are appended
// at the tail in constant time and drawn in recording order; all items of a segment are
// drawn before its texts. Records are never removed singly: Clear drops them all.
//
// The segment owns both chains and the chain of following segments (`next`); all three
// are released in loops, never by recursion.
#pragma once

#include "display/document/DisplayItem.h"
#include "display/document/DisplayText.h"
#include "display/document/Extent.h"
#include "display/document/RecordPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CDisplayDoc;

struct DisplaySegment {
    static constexpr std::uint16_t kVisibleFlag = 0x0001;

    std::unique_ptr<DisplayItem> firstItem;
    DisplayItem* lastItem = nullptr; // valid only while firstItem is set
    std::unique_ptr<DisplayText> firstText;
    DisplayText* lastText = nullptr; // valid only while firstText is set
    std::unique_ptr<DisplaySegment> next;
    std::uint16_t flags = kVisibleFlag;

    static void* operator new(std::size_t size) {
        return RecordPool<DisplaySegment>::Allocate(size);
    }
    static void operator delete(void* block, std::size_t size) noexcept {
        RecordPool<DisplaySegment>::Free(block, size);
    }

    DisplaySegment() = default;
    DisplaySegment(const DisplaySegment&) = delete;
    DisplaySegment& operator=(const DisplaySegment&) = delete;
    ~DisplaySegment();

    bool IsVisible() const { return (flags & kVisibleFlag) != 0; }

    // Takes the item over and links it at the tail of the item chain.
    DisplayItem* AppendItem(std::unique_ptr<DisplayItem> item);
    // Takes the text over and links it at the tail of the text chain.
    DisplayText* AppendText(std::unique_ptr<DisplayText> text);

    // Deletes every item (after ReleaseData) and every text; both chains end up empty.
    void Clear();

    // Unites the extents of all items, then all texts, into `box`. The first record
    // replaces `box` instead of growing it; a segment without records leaves it as it is.
    void ComputeBounds(const CDisplayDoc& doc, Extent& box);

    bool HoldsItem(const DisplayItem* item) const;
};
