#include "platform/window/RectList.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr std::size_t kMaxMergedAtOnce = 256;

long long Area(const RECT& r) {
    return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

RECT Bounding(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

long long Growth(const RECT& a, const RECT& b) {
    return Area(Bounding(a, b)) - Area(a) - Area(b);
}

} // namespace

void AddToRectList(std::vector<RECT>& list, const RECT& r, std::size_t maxCount) {
    if (Empty(r))
        return;
    for (const RECT& kept : list)
        if (Inside(r, kept))
            return;
    std::erase_if(list, [&r](const RECT& kept) { return Inside(kept, r); });
    list.push_back(r);
    while (list.size() > std::max<std::size_t>(maxCount, 1)) {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        long long bestGrowth = std::numeric_limits<long long>::max();
        for (std::size_t a = 0; a < list.size(); ++a)
            for (std::size_t b = a + 1; b < list.size(); ++b) {
                const long long growth = Growth(list[a], list[b]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        const RECT merged = Bounding(list[bestA], list[bestB]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(bestB));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(bestA));
        // The merged rectangle may now hold others.
        std::erase_if(list, [&merged](const RECT& kept) { return Inside(kept, merged); });
        list.push_back(merged);
    }
}

void MergeRectList(std::vector<RECT>& list, std::size_t maxCount) {
    maxCount = std::max<std::size_t>(maxCount, 1);
    std::erase_if(list, Empty);
    const std::size_t n = list.size();
    // The pairs' table grows with the square of the count: past a few hundred rectangles
    // (a caller's, never a paint's tiles of a dialog) they are added one by one instead.
    if (n > kMaxMergedAtOnce && n > maxCount) {
        std::vector<RECT> added;
        for (const RECT& r : list)
            AddToRectList(added, r, maxCount);
        list.swap(added);
        return;
    }
    std::vector<char> kept(n, 1);
    // Inside another (of two equal ones, the later).
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n && kept[i]; ++j)
            if (j != i && kept[j] && Inside(list[i], list[j]) &&
                (j < i || !Inside(list[j], list[i])))
                kept[i] = 0;
    std::size_t count = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), 1));
    if (count > maxCount) {
        // The growth of each pair a < b, and for each a its least over the b after it: a
        // merge works out again only the merged rectangle's pairs and the rows that lost
        // their least.
        // Left unset: every entry read is written first (the browser build's library has no
        // make_unique_for_overwrite).
        const std::unique_ptr<long long[]> growth(new long long[n * n]);
        std::vector<long long> rowLeast(n);
        std::vector<std::size_t> rowPartner(n);
        const auto at = [&growth, n](std::size_t a, std::size_t b) -> long long& {
            return growth[std::min(a, b) * n + std::max(a, b)];
        };
        const auto findLeast = [&](std::size_t a) {
            rowLeast[a] = std::numeric_limits<long long>::max();
            rowPartner[a] = a;
            for (std::size_t b = a + 1; b < n; ++b)
                if (kept[b] && at(a, b) < rowLeast[a]) {
                    rowLeast[a] = at(a, b);
                    rowPartner[a] = b;
                }
        };
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b)
                at(a, b) = Growth(list[a], list[b]);
        for (std::size_t a = 0; a < n; ++a)
            if (kept[a])
                findLeast(a);
        while (count > maxCount) {
            std::size_t bestA = n;
            for (std::size_t a = 0; a < n; ++a)
                if (kept[a] && rowPartner[a] != a && (bestA == n || rowLeast[a] < rowLeast[bestA]))
                    bestA = a;
            const std::size_t bestB = rowPartner[bestA];
            list[bestA] = Bounding(list[bestA], list[bestB]);
            kept[bestB] = 0;
            --count;
            // The merged rectangle may now hold others.
            for (std::size_t k = 0; k < n; ++k)
                if (k != bestA && kept[k] && Inside(list[k], list[bestA])) {
                    kept[k] = 0;
                    --count;
                }
            for (std::size_t k = 0; k < n; ++k)
                if (k != bestA && kept[k])
                    at(k, bestA) = Growth(list[k], list[bestA]);
            for (std::size_t a = 0; a < n; ++a) {
                if (!kept[a])
                    continue;
                if (a == bestA || !kept[rowPartner[a]] || rowPartner[a] == bestA)
                    findLeast(a);
                else if (a < bestA && at(a, bestA) < rowLeast[a]) {
                    rowLeast[a] = at(a, bestA);
                    rowPartner[a] = bestA;
                }
            }
        }
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (kept[i])
            list[out++] = list[i];
    list.resize(out);
}
