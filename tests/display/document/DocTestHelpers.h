// Small helpers shared by the document tests.
#pragma once

#include "display/document/CDisplayDoc.h"
#include "display/document/DisplayItem.h"

#include <vector>

// The items of a group's first segment, in chain order.
inline std::vector<const DisplayItem*> ItemsOf(const CDisplayGroup* group) {
    std::vector<const DisplayItem*> items;
    if (group == nullptr) {
        return items;
    }
    for (const DisplayItem* it = group->firstSegment->firstItem.get(); it; it = it->next.get()) {
        items.push_back(it);
    }
    return items;
}

// The ids of a layer, head to tail.
inline std::vector<int> IdsOf(const GroupList& layer) {
    std::vector<int> ids;
    for (const GroupEntry& e : layer) {
        ids.push_back(e.id);
    }
    return ids;
}
