// The filled glyphs of every loaded font, kept for drawing the same text again.
//
// One cache for the whole font engine, with a budget in bytes: the glyph used least recently
// goes first when a new one would pass it, whatever font it belongs to. A font's glyphs go
// when the font is freed. The bytes counted are each glyph's coverage plus a fixed charge for
// its bookkeeping, so that many small glyphs count too. Not thread-safe, like the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

// A glyph filled once at one turn and one sub-pixel offset: its coverage, rows upwards like
// the raster, placed at (left, bottom) whole pixels from the pen's whole-pixel position. A
// width of 0 marks a glyph that is drawn without the cache (too large, or empty).
struct GlyphCoverage {
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;
};

class GlyphCache {
public:
    explicit GlyphCache(std::size_t budgetBytes) : budget(budgetBytes) {}
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph kept under (owner, key), now the most recent; null when there is none.
    const GlyphCoverage* Find(const void* owner, std::uint64_t key);
    // Keeps the glyph and gives the kept copy, valid until the next Insert or Forget. Older
    // glyphs go until the total fits the budget; the new one always stays.
    const GlyphCoverage& Insert(const void* owner, std::uint64_t key, GlyphCoverage glyph);
    // Drops every glyph of the owner.
    void Forget(const void* owner);

    void SetBudget(std::size_t budgetBytes);
    std::size_t Budget() const { return budget; }
    std::size_t Bytes() const { return bytes; }
    std::size_t Count() const { return recent.size(); }

private:
    struct Entry {
        const void* owner;
        std::uint64_t key;
        GlyphCoverage glyph;
        std::size_t bytes;
    };
    struct EntryKey {
        const void* owner;
        std::uint64_t key;
        bool operator==(const EntryKey&) const = default;
    };
    struct EntryKeyHash {
        std::size_t operator()(const EntryKey& k) const {
            return std::hash<const void*>()(k.owner) ^ (std::hash<std::uint64_t>()(k.key) * 31);
        }
    };

    std::size_t budget;
    std::size_t bytes = 0;
    std::list<Entry> recent; // most recent first
    std::unordered_map<EntryKey, std::list<Entry>::iterator, EntryKeyHash> index;

    void EvictTo(std::size_t limit);
};
