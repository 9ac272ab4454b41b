// One layer of the display list: the groups in drawing order (later entries are drawn
// over earlier ones). Entries are appended at the tail and removed after a search; the
// list owns its groups. The entries sit in one array: a layer holds a handful of groups,
// and replacing a group every tick then allocates nothing for the list itself. Removing
// an entry invalidates iterators, so nothing may walk a layer while it changes.
#pragma once

#include "display/document/CDisplayGroup.h"

#include <cstddef>
#include <memory>
#include <vector>

struct GroupEntry {
    int id = 0;
    std::unique_ptr<CDisplayGroup> group;
};

class GroupList {
public:
    using iterator = std::vector<GroupEntry>::iterator;
    using const_iterator = std::vector<GroupEntry>::const_iterator;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }

    CDisplayGroup* Append(int id, std::unique_ptr<CDisplayGroup> group);
    // The first entry with this id, head to tail; end() when there is none.
    iterator Find(int id) {
        iterator e = entries.begin();
        while (e != entries.end() && e->id != id) {
            ++e;
        }
        return e;
    }
    // Unlinks the entry and hands its group to the caller.
    std::unique_ptr<CDisplayGroup> Remove(iterator entry);
    // Deletes every group, head to tail, and empties the list.
    void Clear();

private:
    std::vector<GroupEntry> entries;
};
