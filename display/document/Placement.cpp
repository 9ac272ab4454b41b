// Placing groups by transform, choosing the layer of new groups, and the world box of what
// the document draws, with the view fitted to it.
#include "display/document/CDisplayDoc.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsFinite(const CTransform2D& t) {
    return std::isfinite(t.m11) && std::isfinite(t.m12) && std::isfinite(t.m21) &&
           std::isfinite(t.m22) && std::isfinite(t.dx) && std::isfinite(t.dy);
}

// A box that starts empty and grows by finite points and boxes only, so that one record
// with a coordinate that is not a number cannot spoil the whole drawing's box.
class ExtentBuilder {
public:
    void Add(double xMin, double xMax, double yMin, double yMax) {
        if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) ||
            !std::isfinite(yMax)) {
            return;
        }
        const Extent e{xMin, xMax, yMin, yMax};
        if (empty) {
            box = e;
            empty = false;
        } else {
            box.Unite(e);
        }
    }
    void Add(const CVector2D& p) { Add(p.x, p.x, p.y, p.y); }
    void Add(const Extent& e) { Add(e.xMin, e.xMax, e.yMin, e.yMax); }

    std::optional<RectD> Result() const {
        if (empty) {
            return std::nullopt;
        }
        return RectD{box.xMin, box.yMin, box.xMax, box.yMax};
    }

private:
    Extent box;
    bool empty = true;
};

// What the draw traversal draws of an item, through t: points move, radii stay.
void AddItem(ExtentBuilder& builder, const DisplayItem& item, const CTransform2D& t) {
    switch (item.Kind()) {
    case ItemMarker:
        builder.Add(t.Apply({item.x, item.y}));
        break;
    case ItemLine:
        builder.Add(t.Apply({item.x, item.y}));
        builder.Add(t.Apply({item.x2, item.y2}));
        break;
    case ItemPolyline:
    case ItemRing:
    case ItemPolygonSet:
        if (item.xs && item.ys) {
            for (int i = 0; i < item.pointCount; ++i) {
                builder.Add(t.Apply({item.xs[i], item.ys[i]}));
            }
        }
        break;
    case ItemCircle:
    case ItemArc: {
        const CVector2D c = t.Apply({item.x, item.y});
        const double r = std::fabs(item.radius);
        builder.Add(c.x - r, c.x + r, c.y - r, c.y + r);
        break;
    }
    default: // reserved and unused kinds draw nothing
        break;
    }
}

// What a group draws, through its transform.
void AddGroup(ExtentBuilder& builder, const CDisplayGroup& group, const CDisplayDoc& doc) {
    const CTransform2D& t = group.transform;
    for (const DisplaySegment* segment = group.firstSegment.get(); segment != nullptr;
         segment = segment->next.get()) {
        if (!segment->IsVisible()) {
            continue;
        }
        for (const DisplayItem* item = segment->firstItem.get(); item != nullptr;
             item = item->next.get()) {
            if (item->IsEssential() || doc.essentialOnly == 0) {
                AddItem(builder, *item, t);
            }
        }
        for (const DisplayText* text = segment->firstText.get(); text != nullptr;
             text = text->next.get()) {
            if (text->IsVisible()) {
                const CVector2D anchor = t.Apply({text->x, text->y});
                builder.Add(text->ExtentAt(doc, anchor.x, anchor.y));
            }
        }
    }
}

} // namespace

bool CDisplayDoc::SetCurrentLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return false;
    }
    currentLayer = layer;
    return true;
}

bool CDisplayDoc::TranslateGroup(int id, double dx, double dy) {
    CDisplayGroup* group = FindGroup(id);
    if (group == nullptr || !std::isfinite(dx) || !std::isfinite(dy)) {
        return false;
    }
    NoteChange(id);
    group->transform.Translate({dx, dy});
    return true;
}

bool CDisplayDoc::TransformGroup(int id, const CTransform2D& t) {
    CDisplayGroup* group = FindGroup(id);
    if (group == nullptr || !IsFinite(t)) {
        return false;
    }
    NoteChange(id);
    group->transform = group->transform.Multiply(t);
    return true;
}

std::optional<RectD> CDisplayDoc::DrawingExtent() const {
    ExtentBuilder builder;
    for (const GroupList& layer : layers) {
        for (const GroupEntry& entry : layer) {
            if (entry.group) {
                AddGroup(builder, *entry.group, *this);
            }
        }
    }
    return builder.Result();
}

namespace {

// Notes where the item lies; the number of points (or markers, or boxes) that adds.
std::size_t NoteItem(DocumentChanges& changes, const DisplayItem& item, const CTransform2D& t) {
    std::size_t noted = 0;
    const auto path = [&](int first, int count, bool area) {
        ChangedPath p;
        p.area = area;
        for (int i = first; i < first + count; ++i) {
            p.points.push_back(t.Apply({item.xs[i], item.ys[i]}));
        }
        noted += p.points.size();
        changes.paths.push_back(std::move(p));
    };
    switch (item.Kind()) {
    case ItemMarker:
        changes.markers.push_back(t.Apply({item.x, item.y}));
        return 1;
    case ItemLine: {
        ChangedPath p;
        p.points = {t.Apply({item.x, item.y}), t.Apply({item.x2, item.y2})};
        changes.paths.push_back(std::move(p));
        return 2;
    }
    case ItemPolyline:
    case ItemRing:
        if (item.xs && item.ys && item.pointCount > 0) {
            path(0, item.pointCount, item.Kind() == ItemRing && !item.IsOutlineOnly());
        }
        break;
    case ItemPolygonSet:
        if (item.xs && item.ys && item.ringSizes) {
            int first = 0;
            for (int ring = 0; ring < item.ringCount && first < item.pointCount; ++ring) {
                const int size = std::min<int>(item.ringSizes[ring], item.pointCount - first);
                if (size > 0) {
                    path(first, size, true);
                }
                first += std::max(size, 0);
            }
        }
        break;
    case ItemCircle:
    case ItemArc: {
        const CVector2D c = t.Apply({item.x, item.y});
        const double r = std::fabs(item.radius);
        changes.boxes.push_back(RectD{c.x - r, c.y - r, c.x + r, c.y + r});
        return 1;
    }
    default:
        break;
    }
    return noted;
}

} // namespace

void CDisplayDoc::AddGroupShapes(int id) {
    // Past a few hundred records or points, everything costs less than the list: the screen
    // is sent the whole drawing sooner than the tiles of so many points are found (the strip
    // charts' curves and bands, which move along on every paint, cover most of their window
    // anyway).
    const auto tooMany = [this] {
        return changedPoints > kMaxChangedPoints ||
               changes.paths.size() + changes.markers.size() + changes.boxes.size() >
                   kMaxChangedRecords;
    };
    for (const GroupList& layer : layers) {
        for (const GroupEntry& entry : layer) {
            if (!entry.group || entry.id != id) {
                continue;
            }
            const CTransform2D& t = entry.group->transform;
            for (const DisplaySegment* segment = entry.group->firstSegment.get();
                 segment != nullptr; segment = segment->next.get()) {
                for (const DisplayItem* item = segment->firstItem.get(); item != nullptr;
                     item = item->next.get()) {
                    changedPoints += NoteItem(changes, *item, t);
                    if (tooMany()) {
                        MarkAllChanged();
                        return;
                    }
                }
                for (const DisplayText* text = segment->firstText.get(); text != nullptr;
                     text = text->next.get()) {
                    const CVector2D anchor = t.Apply({text->x, text->y});
                    const Extent e = text->ExtentAt(*this, anchor.x, anchor.y);
                    // A face drawn other than measured: a quarter of the height more about it.
                    const double grow = (e.yMax - e.yMin) / 4;
                    changes.boxes.push_back(
                        RectD{e.xMin - grow, e.yMin - grow, e.xMax + grow, e.yMax + grow});
                    ++changedPoints;
                }
            }
        }
    }
    if (tooMany()) {
        MarkAllChanged();
    }
}

void CDisplayDoc::NoteChange(int id) {
    // Only where the groups were when the changes were last taken counts: later positions
    // in between were never shown.
    if (changes.all ||
        std::find(changedGroups.begin(), changedGroups.end(), id) != changedGroups.end()) {
        return;
    }
    changedGroups.push_back(id);
    AddGroupShapes(id);
}

void CDisplayDoc::MarkAllChanged() {
    changes = DocumentChanges{};
    changedGroups.clear();
    changedPoints = 0;
}

DocumentChanges CDisplayDoc::TakeChanges() {
    // Where the changed groups are now.
    for (const int id : changedGroups) {
        if (!changes.all) {
            AddGroupShapes(id);
        }
    }
    DocumentChanges taken = std::move(changes);
    changes = DocumentChanges{};
    changes.all = false;
    changedGroups.clear();
    changedPoints = 0;
    return taken;
}

bool CDisplayDoc::FitViewToDrawing(double margin) {
    if (!std::isfinite(margin) || margin < 0.0) {
        return false;
    }
    const std::optional<RectD> extent = DrawingExtent();
    if (!extent) {
        return false;
    }
    RectD box = *extent;
    double growX = (box.x1 - box.x0) * margin;
    double growY = (box.y1 - box.y0) * margin;
    if (box.x1 == box.x0 && box.y1 == box.y0) {
        growX = growY = 0.5;
    }
    box = RectD{box.x0 - growX, box.y0 - growY, box.x1 + growX, box.y1 + growY};
    if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) ||
        !std::isfinite(box.y1)) {
        return false;
    }
    // Without limits the view stays centred on the origin; the limits put it on the drawing.
    SetLimits(box.x0, box.y0, box.x1, box.y1);
    SetWorldWindow(box);
    return true;
}
