// Layers and groups: replacing, deleting and turning groups by id, and group boxes.
#include "display/document/CDisplayDoc.h"
#include "display/document/CDisplayGroup.h"
#include "display/document/GroupList.h"

#include <algorithm>

// Groups are recorded between BeginGroup, which replaces an earlier group of the same id, and
// EndGroup, which computes the bounds. The lists own the groups, while currentGroup and
// polygonItem only point into them and must be cleared whenever their group goes. Changes to a
// group that is already stored are announced through NoteChange first, because it reads the shapes
// at their old place.
CDisplayGroup::CDisplayGroup()
    : firstSegment(std::make_unique<DisplaySegment>()), currentSegment(firstSegment.get()) {}

void CDisplayGroup::ComputeBounds(const CDisplayDoc& doc) {
    Extent box;
    bool first = true;
    for (DisplaySegment* s = firstSegment.get(); s; s = s->next.get()) {
        s->ComputeBounds(doc, box);
        // The first box replaces the old bounds, so a recomputation can shrink them and the origin
        // is not drawn in.
        if (first) {
            xMin = box.xMin;
            xMax = box.xMax;
            yMin = box.yMin;
            yMax = box.yMax;
            first = false;
        } else {
            xMin = std::min(xMin, box.xMin);
            xMax = std::max(xMax, box.xMax);
            yMin = std::min(yMin, box.yMin);
            yMax = std::max(yMax, box.yMax);
        }
    }
}

bool CDisplayGroup::HoldsItem(const DisplayItem* item) const {
    for (const DisplaySegment* s = firstSegment.get(); s; s = s->next.get()) {
        if (s->HoldsItem(item)) {
            return true;
        }
    }
    return false;
}

CDisplayGroup* GroupList::Append(int id, std::unique_ptr<CDisplayGroup> group) {
    if (!group) {
        return nullptr;
    }
    // With 5 groups left, the 16th gap triggers this; with 20 groups, the 21st does. It must run
    // before the position below is taken from entries.size().
    if (entries.size() - live >= 16 && entries.size() - live > live) {
        Compact();
    }
    CDisplayGroup* raw = group.get();
    if (index.Find(id) == GroupIndex::kNotFound) {
        index.Set(id, entries.size());
    } else {
        duplicates = true;
    }
    entries.push_back(GroupEntry{id, std::move(group)});
    ++live;
    return raw;
}

std::unique_ptr<CDisplayGroup> GroupList::Remove(iterator entry) {
    if (entry == end()) {
        return nullptr;
    }
    const int id = entry->id;
    const std::size_t position = static_cast<std::size_t>(entry.Get() - entries.data());
    // Emptying the pointer is what makes the gap; the entry itself stays, so later positions in
    // the index remain valid.
    std::unique_ptr<CDisplayGroup> group = std::move(entry->group);
    --live;
    // Removing a later duplicate leaves the index alone, as it still names the first entry.
    if (index.Find(id) == position) {
        // A later entry of the same id, if any, is now the first.
        std::size_t next = GroupIndex::kNotFound;
        for (std::size_t i = position + 1; duplicates && i < entries.size(); ++i) {
            if (entries[i].group && entries[i].id == id) {
                next = i;
                break;
            }
        }
        if (next == GroupIndex::kNotFound) {
            index.Erase(id);
        } else {
            index.Set(id, next);
        }
    }
    // Dropping the gaps here lets a layer whose only group is replaced over and over reuse slot 0.
    if (live == 0) {
        entries.clear();
        index.Clear();
        duplicates = false;
    }
    return group;
}

void GroupList::Compact() {
    std::size_t kept = 0;
    for (GroupEntry& e : entries) {
        if (e.group) {
            // Before the first gap an entry is moved onto itself, which a unique_ptr survives with
            // its group intact.
            entries[kept++] = std::move(e);
        }
    }
    entries.resize(kept);
    index.Clear();
    duplicates = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (index.Find(entries[i].id) == GroupIndex::kNotFound) {
            index.Set(entries[i].id, i);
        } else {
            duplicates = true;
        }
    }
}

void GroupList::Clear() {
    for (GroupEntry& e : entries) {
        e.group.reset();
    }
    entries.clear();
    index.Clear();
    live = 0;
    duplicates = false;
}

void CDisplayDoc::BeginGroup(int id) {
    DeleteGroup(id);
    // For a new id DeleteGroup noted nothing; this makes TakeChanges look up where the new group
    // ends up.
    NoteChange(id);
    // An out-of-range layer would index past the array; the nearest layer is used instead.
    const int layer = std::clamp(currentLayer, 0, kLayerCount - 1);
    currentGroup = layers[layer].Append(id, std::make_unique<CDisplayGroup>());
}

void CDisplayDoc::EndGroup() {
    if (currentGroup == nullptr) {
        return;
    }
    currentGroup->ComputeBounds(*this);
    currentGroup = nullptr;
}

bool CDisplayDoc::DeleteGroup(int id) {
    for (GroupList& layer : layers) {
        const auto entry = layer.Find(id);
        if (entry == layer.end()) {
            continue;
        }
        NoteChange(id);
        // The local owner keeps the group alive until the return, so HoldsItem can still walk it.
        std::unique_ptr<CDisplayGroup> group = layer.Remove(entry);
        // Nothing may go on recording into the freed group.
        if (currentGroup == group.get()) {
            currentGroup = nullptr;
        }
        if (polygonItem != nullptr && group->HoldsItem(polygonItem)) {
            polygonItem = nullptr;
        }
        return true;
    }
    return false;
}

void CDisplayDoc::RotateGroup(int id, CVector2D centre, double angleDeg) {
    CTransform2D rotation;
    rotation.SetRotationDeg(angleDeg);
    for (GroupList& layer : layers) {
        const auto entry = layer.Find(id);
        if (entry == layer.end()) {
            continue;
        }
        // Map as before, then turn the result about the centre.
        CTransform2D t = entry->group->transform;
        // With centre (10, 0) and 180 degrees, a point the group maps to (12, 0) goes to (2, 0),
        // then (-2, 0), then (8, 0).
        t.Translate({-centre.x, -centre.y});
        t = t.Multiply(rotation);
        t.Translate(centre);
        NoteChange(id);
        entry->group->transform = t;
    }
}

void CDisplayDoc::ClearLayers() {
    for (GroupList& layer : layers) {
        layer.Clear();
    }
    MarkAllChanged();
    currentGroup = nullptr;
    polygonItem = nullptr;
}

// Layers are searched from 0 upwards and the first match wins, the same one DeleteGroup would
// remove.
CDisplayGroup* CDisplayDoc::FindGroup(int id) const {
    for (const GroupList& layer : layers) {
        const auto entry = layer.Find(id);
        if (entry != layer.end()) {
            return entry->group.get();
        }
    }
    return nullptr;
}
