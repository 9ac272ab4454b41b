// One layer of the display list: the groups in drawing order (later entries are drawn
// over earlier ones). Entries are appended at the tail; the list owns its groups.
//
// The entries sit in one array, and an index finds the first entry of an id at once, so
// replacing one group among thousands costs what it costs among a handful. Removing an entry
// leaves a gap that walks skip, so the order of the others never changes; once the gaps
// outnumber the groups, the next append closes them (amortised constant time). Appending may
// move the entries and removing invalidates the removed entry, so nothing may walk a layer
// while it changes.
#pragma once

#include "display/document/CDisplayGroup.h"
#include "display/document/GroupIndex.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

struct GroupEntry {
    int id = 0;
    std::unique_ptr<CDisplayGroup> group;
};

class GroupList {
    // Steps over the gaps that removed entries leave.
    template <typename Entry> class Walk {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GroupEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = Entry*;
        using reference = Entry&;

        Walk() = default;
        Walk(Entry* first, Entry* stop) : at(first), end(stop) { SkipGaps(); }
        Entry& operator*() const { return *at; }
        Entry* operator->() const { return at; }
        Walk& operator++() {
            ++at;
            SkipGaps();
            return *this;
        }
        Walk operator++(int) {
            Walk before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Walk& other) const { return at == other.at; }
        Entry* Get() const { return at; }

    private:
        void SkipGaps() {
            while (at != end && !at->group) {
                ++at;
            }
        }
        Entry* at = nullptr;
        Entry* end = nullptr;
    };

public:
    using iterator = Walk<GroupEntry>;
    using const_iterator = Walk<const GroupEntry>;

    GroupList() = default;
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;

    iterator begin() { return {entries.data(), entries.data() + entries.size()}; }
    iterator end() { return At(entries.size()); }
    const_iterator begin() const { return {entries.data(), entries.data() + entries.size()}; }
    const_iterator end() const {
        const GroupEntry* last = entries.data() + entries.size();
        return {last, last};
    }
    bool empty() const { return live == 0; }
    std::size_t size() const { return live; }

    // Appends at the tail and returns the group; a null group is not appended (null).
    CDisplayGroup* Append(int id, std::unique_ptr<CDisplayGroup> group);
    // The first entry with this id, head to tail; end() when there is none.
    iterator Find(int id) {
        const std::size_t position = index.Find(id);
        return position == GroupIndex::kNotFound ? end() : At(position);
    }
    const_iterator Find(int id) const {
        const std::size_t position = index.Find(id);
        const GroupEntry* last = entries.data() + entries.size();
        return {position == GroupIndex::kNotFound ? last : entries.data() + position, last};
    }
    // Unlinks the entry and hands its group to the caller; end() gives null.
    std::unique_ptr<CDisplayGroup> Remove(iterator entry);
    // Deletes every group, head to tail, and empties the list.
    void Clear();

private:
    iterator At(std::size_t position) {
        GroupEntry* last = entries.data() + entries.size();
        return {entries.data() + position, last};
    }
    // Closes the gaps and indexes the entries anew.
    void Compact();

    std::vector<GroupEntry> entries; // with gaps (null groups) where entries were removed
    GroupIndex index;                // id -> position of its first entry
    std::size_t live = 0;
    bool duplicates = false; // some id has more than one entry
};
