#include "platform/window/RectList.h"

#include <algorithm>
#include <limits>

namespace {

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

} // namespace

void AddToRectList(std::vector<RECT>& list, const RECT& r, std::size_t maxCount) {
    if (r.right <= r.left || r.bottom <= r.top)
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
                const long long growth =
                    Area(Bounding(list[a], list[b])) - Area(list[a]) - Area(list[b]);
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
