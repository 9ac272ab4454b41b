// A short list of rectangles standing for a region: what changed on the screen. Adding a
// rectangle to a full list merges the two rectangles whose bounding rectangle grows least,
// so the list covers everything added to it, a little more where it had to merge.
#pragma once

#include "platform/window/WindowTypes.h"

#include <cstddef>
#include <vector>

// Rectangles a region of changes keeps before merging; SDL sends each one on its own.
inline constexpr std::size_t kMaxChangedRects = 24;

// Adds r (nothing when empty); a rectangle inside one of the list adds nothing.
void AddToRectList(std::vector<RECT>& list, const RECT& r, std::size_t maxCount = kMaxChangedRects);
// Makes a list of any length such a list, all at once: drops the empty rectangles and those
// inside another, then merges the two whose bounding rectangle grows least until at most
// maxCount are left. For many rectangles at a time (a paint's changed tiles), where adding
// them one by one would search all pairs again for each one past maxCount.
void MergeRectList(std::vector<RECT>& list, std::size_t maxCount = kMaxChangedRects);
