// The engine-wide cache of filled glyphs: a list in order of use and an index into it.
#include "platform/gdi/GlyphCache.h"

namespace {

// What a kept glyph costs besides its coverage: the list node, the index node and the vector.
constexpr std::size_t kEntryOverheadBytes = 128;

} // namespace

const GlyphCoverage* GlyphCache::Find(const void* owner, std::uint64_t key) {
    auto found = index.find({owner, key});
    if (found == index.end()) {
        return nullptr;
    }
    recent.splice(recent.begin(), recent, found->second);
    return &found->second->glyph;
}

const GlyphCoverage& GlyphCache::Insert(const void* owner, std::uint64_t key, GlyphCoverage glyph) {
    auto found = index.find({owner, key});
    if (found != index.end()) {
        bytes -= found->second->bytes;
        recent.erase(found->second);
        index.erase(found);
    }
    const std::size_t cost = glyph.rows.capacity() + kEntryOverheadBytes;
    recent.push_front(Entry{owner, key, std::move(glyph), cost});
    index.emplace(EntryKey{owner, key}, recent.begin());
    bytes += cost;
    EvictTo(budget);
    return recent.front().glyph;
}

void GlyphCache::Forget(const void* owner) {
    for (auto entry = recent.begin(); entry != recent.end();) {
        if (entry->owner != owner) {
            ++entry;
            continue;
        }
        bytes -= entry->bytes;
        index.erase({entry->owner, entry->key});
        entry = recent.erase(entry);
    }
}

void GlyphCache::SetBudget(std::size_t budgetBytes) {
    budget = budgetBytes;
    EvictTo(budget);
}

void GlyphCache::EvictTo(std::size_t limit) {
    while (bytes > limit && recent.size() > 1) {
        const Entry& oldest = recent.back();
        bytes -= oldest.bytes;
        index.erase({oldest.owner, oldest.key});
        recent.pop_back();
    }
}
