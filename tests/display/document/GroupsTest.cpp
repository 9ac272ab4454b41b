/*
 * Exercises how a display document records, replaces, deletes, rotates and frees groups, and how a
 * layer's list finds and removes its entries. Tests on a document record between BeginGroup and
 * EndGroup, then read its public state back: the layers, currentGroup and polygonItem. The layers
 * own the groups while those two fields merely point into them, so several tests delete a group
 * still in use and check that the pointers are reset. A new document records on layer 8.
 */
#include "DocTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double kTolerance = 1e-12;

void RecordEmptyGroup(CDisplayDoc& doc, int id) {
    doc.BeginGroup(id);
    doc.EndGroup();
}

} // namespace

TEST(Groups, RecordingAnIdAgainReplacesTheGroupAndItsRecords) {
    CDisplayDoc doc;
    doc.BeginGroup(3);
    doc.AddLine(0, 0, 1, 1, 1);
    doc.EndGroup();
    doc.BeginGroup(3);
    doc.AddCircle(0, 0, 2, 1);
    doc.EndGroup();
    EXPECT_EQ(IdsOf(doc.layers[8]), std::vector<int>{3});
    const auto items = ItemsOf(doc.FindGroup(3));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Kind(), ItemCircle);
}

// Replacing is a removal followed by an append, not an exchange in place: 3 leaves {1, 2, 3, 4}
// and comes back behind 4.
TEST(Groups, ReplacedGroupMovesToTheEndOfItsLayer) {
    CDisplayDoc doc;
    for (int id : {1, 2, 3, 4}) {
        RecordEmptyGroup(doc, id);
    }
    RecordEmptyGroup(doc, 3);
    EXPECT_EQ(IdsOf(doc.layers[8]), (std::vector<int>{1, 2, 4, 3}));
}

// The search for an earlier group with the same id spans the layers, so recording 7 on layer 8
// removes the 7 on layer 2.
TEST(Groups, GroupsGoToCurrentLayerAndIdsStayUniqueOverLayers) {
    CDisplayDoc doc;
    doc.currentLayer = 2;
    RecordEmptyGroup(doc, 7);
    doc.currentLayer = 8;
    RecordEmptyGroup(doc, 7);
    EXPECT_TRUE(doc.layers[2].empty());
    EXPECT_EQ(IdsOf(doc.layers[8]), std::vector<int>{7});
}

TEST(Groups, LayerOutsideTheRangeIsClampedToTheNearestLayer) {
    CDisplayDoc doc;
    // Writing the field directly skips the range check of SetCurrentLayer, so recording itself has
    // to limit the index: 99 becomes 15 and -5 becomes 0.
    doc.currentLayer = 99;
    RecordEmptyGroup(doc, 1);
    doc.currentLayer = -5;
    RecordEmptyGroup(doc, 2);
    EXPECT_EQ(IdsOf(doc.layers[15]), std::vector<int>{1});
    EXPECT_EQ(IdsOf(doc.layers[0]), std::vector<int>{2});
}

// A layer against a plain list searched from the head: thousands of random appends
// (duplicate ids among them, as hand-filled layers have) and removals of the first entry of
// an id, so that gaps, their closing and the index's collisions all occur. After every step
// the layer walks in the model's order and finds the model's first entry for every id.
TEST(Groups, ALayerKeepsRecordingOrderAndFindsFirstEntriesThroughManyChanges) {
    struct Case {
        const char* what;
        int idRange;      // ids drawn from 0..idRange-1
        int appendWeight; // of 10 steps, this many append
    };
    const Case cases[] = {
        {"few ids, many duplicates", 8, 5},
        {"many ids, growing", 5000, 7},
        {"many ids, shrinking to empty and back", 300, 4},
    };
    for (const Case& c : cases) {
        GroupList layer;
        // Holds ids with the addresses of groups the layer owns. Comparing addresses tells two
        // groups with the same id apart, which comparing ids could not.
        std::vector<std::pair<int, const CDisplayGroup*>> model;
        // The fixed start value makes each run take the same steps, so a step number in a failure
        // message can be reached again.
        unsigned state = 12345;
        auto next = [&state](unsigned n) {
            // Unsigned overflow wraps by definition. The low bits of such a generator repeat after
            // short periods, so the result is taken from bit 8 upwards.
            state = state * 1103515245u + 12345u;
            return (state >> 8) % n;
        };
        for (int step = 0; step < 6000; ++step) {
            const int id = static_cast<int>(next(static_cast<unsigned>(c.idRange)));
            // next(10) yields 0 to 9; a weight of 7 therefore appends on 0 to 6 and tries a
            // removal on 7 to 9.
            if (static_cast<int>(next(10)) < c.appendWeight) {
                const CDisplayGroup* group = layer.Append(id, std::make_unique<CDisplayGroup>());
                model.emplace_back(id, group);
            } else {
                auto first = std::find_if(model.begin(), model.end(),
                                          [id](const auto& e) { return e.first == id; });
                auto entry = layer.Find(id);
                ASSERT_EQ(entry == layer.end(), first == model.end()) << c.what << " step " << step;
                if (first != model.end()) {
                    EXPECT_EQ(layer.Remove(entry).get(), first->second) << c.what;
                    model.erase(first);
                }
            }
            // The full comparison scans the model once per possible id, so it runs at steps 0, 97,
            // 194 and so on, and once more after the last step.
            if (step % 97 == 0 || step == 5999) {
                std::vector<int> ids;
                for (const auto& e : model)
                    ids.push_back(e.first);
                ASSERT_EQ(IdsOf(layer), ids) << c.what << " step " << step;
                ASSERT_EQ(layer.size(), model.size()) << c.what;
                for (int probe = 0; probe < c.idRange; ++probe) {
                    auto first = std::find_if(model.begin(), model.end(),
                                              [probe](const auto& e) { return e.first == probe; });
                    const auto found = layer.Find(probe);
                    const CDisplayGroup* got = found == layer.end() ? nullptr : found->group.get();
                    ASSERT_EQ(got, first == model.end() ? nullptr : first->second)
                        << c.what << " step " << step << " id " << probe;
                }
            }
        }
    }
}

TEST(Groups, ANullGroupIsNotAppendedAndRemovingNothingIsHarmless) {
    GroupList layer;
    EXPECT_EQ(layer.Append(1, nullptr), nullptr);
    EXPECT_TRUE(layer.empty());
    EXPECT_EQ(layer.Remove(layer.end()), nullptr);
    layer.Append(2, std::make_unique<CDisplayGroup>());
    EXPECT_EQ(layer.Remove(layer.Find(3)), nullptr);
    EXPECT_EQ(IdsOf(layer), std::vector<int>{2});
}

TEST(Groups, DeleteGroupReportsWhetherItDeleted) {
    CDisplayDoc doc;
    RecordEmptyGroup(doc, 1);
    EXPECT_FALSE(doc.DeleteGroup(7));
    EXPECT_EQ(IdsOf(doc.layers[8]), std::vector<int>{1});
    EXPECT_TRUE(doc.DeleteGroup(1));
    EXPECT_TRUE(doc.layers[8].empty());
    EXPECT_FALSE(doc.DeleteGroup(1));
}

TEST(Groups, DeleteGroupTakesTheFirstMatchInLayerOrder) {
    CDisplayDoc doc;
    // Duplicate ids only arise when callers fill layers by hand.
    doc.layers[5].Append(4, std::make_unique<CDisplayGroup>());
    doc.layers[2].Append(4, std::make_unique<CDisplayGroup>());
    // Layer 2 is searched before layer 5 although its group was added later, and one call removes
    // one entry.
    EXPECT_TRUE(doc.DeleteGroup(4));
    EXPECT_TRUE(doc.layers[2].empty());
    EXPECT_EQ(IdsOf(doc.layers[5]), std::vector<int>{4});
}

TEST(Groups, DeletingTheOpenGroupClosesIt) {
    CDisplayDoc doc;
    doc.BeginGroup(5);
    doc.AddLine(0, 0, 1, 1, 1);
    // currentGroup points at the group the layer frees here, so it must be reset in the same call
    // or the next AddLine would write into freed memory.
    EXPECT_TRUE(doc.DeleteGroup(5));
    EXPECT_EQ(doc.currentGroup, nullptr);
    // Builders now find no open group and record nothing anywhere.
    doc.AddLine(0, 0, 2, 2, 1);
    doc.AddCircle(0, 0, 1, 1);
    doc.EndGroup();
    for (const GroupList& layer : doc.layers) {
        EXPECT_TRUE(layer.empty());
    }
}

TEST(Groups, DeletingTheGroupOfAnUnfinishedOutlineAbandonsTheOutline) {
    CDisplayDoc doc;
    doc.BeginGroup(1);
    doc.BeginPolygon(1);
    doc.AddVertex(0, 0);
    doc.BeginGroup(2); // group 1 stays open-ended with its outline
    // Group 2 is the open one, so checking currentGroup alone would miss that polygonItem still
    // points into group 1.
    EXPECT_TRUE(doc.DeleteGroup(1));
    EXPECT_EQ(doc.polygonItem, nullptr);
    doc.AddVertex(1, 1);
    doc.EndPolygon(); // must not reach the freed item
    doc.EndGroup();
    EXPECT_TRUE(ItemsOf(doc.FindGroup(2)).empty());
}

TEST(Groups, BeginGroupWithTheOpenGroupsIdReplacesIt) {
    CDisplayDoc doc;
    doc.BeginGroup(3);
    doc.AddLine(0, 0, 1, 1, 1);
    // The group being replaced is also the open one: currentGroup has to move on to the new group
    // before the circle is added.
    doc.BeginGroup(3);
    doc.AddCircle(0, 0, 1, 1);
    doc.EndGroup();
    const auto items = ItemsOf(doc.FindGroup(3));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Kind(), ItemCircle);
}

TEST(Groups, EndGroupComputesTheBoxOnceAndOnlyForTheOpenGroup) {
    CDisplayDoc doc;
    doc.BeginGroup(1);
    doc.EndGroup();
    // A group without records gets an all-zero box rather than an inverted or unset one.
    EXPECT_EQ(doc.FindGroup(1)->Box(), (Extent{0, 0, 0, 0}));
    EXPECT_EQ(doc.currentGroup, nullptr);
    doc.EndGroup(); // nothing open: nothing happens
    EXPECT_EQ(doc.currentGroup, nullptr);

    doc.BeginGroup(2);
    doc.AddLine(1, 2, -3, 5, 1);
    doc.AddCircle(0, 0, 0.5, 1);
    doc.EndGroup();
    // Extent lists xMin, xMax, yMin, yMax. The line gives -3 to 1 and 2 to 5, and the circle
    // lowers yMin to 0 - 0.5.
    EXPECT_EQ(doc.FindGroup(2)->Box(), (Extent{-3, 1, -0.5, 5}));
}

TEST(Groups, BoxIsInRecordedCoordinatesWhateverTheTransform) {
    const double angles[] = {0.0, 90.0, 33.0, -180.0};
    for (double angle : angles) {
        CDisplayDoc doc;
        doc.BeginGroup(2);
        doc.AddLine(1, 2, -3, 5, 1);
        // Rotating while the group is still open means EndGroup computes the box with the
        // transform already in place, and it must still use the recorded points.
        doc.RotateGroup(2, {4, -2}, angle);
        doc.EndGroup();
        EXPECT_EQ(doc.FindGroup(2)->Box(), (Extent{-3, 1, 2, 5})) << "angle " << angle;
    }
}

TEST(Groups, RotateGroupComposesOnTopOfThePresentTransform) {
    struct Case {
        const char* name;
        std::vector<double> anglesDeg;
        CVector2D centre;
        CVector2D from;
        CVector2D to;
    };
    // Angles are in degrees, counter-clockwise. For 90 about (1, 1), the point (2, 1) lies (1, 0)
    // from the centre, which turns into (0, 1) and gives (1, 2).
    const Case cases[] = {
        {"twice 90 about the origin", {90, 90}, {0, 0}, {1, 0}, {-1, 0}},
        {"180 about (1, 1)", {180}, {1, 1}, {0, 0}, {2, 2}},
        {"90 about (1, 1)", {90}, {1, 1}, {2, 1}, {1, 2}},
        {"four times 90 back home", {90, 90, 90, 90}, {3, -1}, {5, 7}, {5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayDoc doc;
        RecordEmptyGroup(doc, 2);
        for (double angle : c.anglesDeg) {
            doc.RotateGroup(2, c.centre, angle);
        }
        const CVector2D p = doc.FindGroup(2)->transform.Apply(c.from);
        EXPECT_NEAR(p.x, c.to.x, kTolerance);
        EXPECT_NEAR(p.y, c.to.y, kTolerance);
    }
}

TEST(Groups, RotateGroupWithAnUnknownIdChangesNothing) {
    CDisplayDoc doc;
    RecordEmptyGroup(doc, 1);
    doc.RotateGroup(9, {0, 0}, 45);
    const CTransform2D& t = doc.FindGroup(1)->transform;
    EXPECT_EQ(t.m11, 1.0);
    EXPECT_EQ(t.m12, 0.0);
    EXPECT_EQ(t.dx, 0.0);
}

TEST(Groups, ClearLayersEmptiesEveryLayerAndClosesTheOpenGroup) {
    CDisplayDoc doc;
    // Layers 0 and 15 are the two ends of the range, and group 2 is left open with an unfinished
    // outline so that both pointers need resetting.
    doc.currentLayer = 0;
    RecordEmptyGroup(doc, 1);
    doc.currentLayer = 15;
    doc.BeginGroup(2);
    doc.BeginPolygon(1);
    doc.ClearLayers();
    for (const GroupList& layer : doc.layers) {
        EXPECT_TRUE(layer.empty());
    }
    EXPECT_EQ(doc.currentGroup, nullptr);
    EXPECT_EQ(doc.polygonItem, nullptr);
    doc.AddLine(0, 0, 1, 1, 1); // no open group: recorded nowhere
    for (const GroupList& layer : doc.layers) {
        EXPECT_TRUE(layer.empty());
    }
}

TEST(Groups, SegmentClearEmptiesBothChains) {
    CDisplayDoc doc;
    doc.BeginGroup(1);
    doc.AddLine(0, 0, 1, 1, 1);
    doc.AddLine(0, 0, 2, 1, 1);
    DisplaySegment& segment = *doc.currentGroup->currentSegment;
    segment.AppendText(std::make_unique<DisplayText>());
    segment.Clear();
    EXPECT_EQ(segment.firstItem, nullptr);
    EXPECT_EQ(segment.firstText, nullptr);
    // Appending after a clear starts a fresh chain.
    doc.AddCircle(0, 0, 1, 1);
    ASSERT_NE(segment.firstItem, nullptr);
    // Clear must reset lastItem as well: left at the second line, it would make the circle attach
    // to a freed record while firstItem stayed null.
    EXPECT_EQ(segment.firstItem.get(), segment.lastItem);
}

// Records own their successor, so default destruction nests one call per record; the release has
// to unlink them in a loop.
TEST(Groups, MillionRecordChainsAreFreedWithoutDeepRecursion) {
    constexpr int kCount = 1000000;
    // Texts and segments are larger; a fifth of the length is still far beyond the stack.
    constexpr int kOtherCount = kCount / 5;
    CDisplayDoc doc;
    doc.BeginGroup(1);
    for (int i = 0; i < kCount; ++i) {
        doc.AddLine(0, 0, 1, i, 1);
    }
    DisplaySegment& segment = *doc.currentGroup->currentSegment;
    for (int i = 0; i < kOtherCount; ++i) {
        auto text = std::make_unique<DisplayText>();
        text->next = std::move(segment.firstText);
        segment.firstText = std::move(text);
    }
    for (int i = 0; i < kOtherCount; ++i) {
        auto extra = std::make_unique<DisplaySegment>();
        extra->next = std::move(doc.currentGroup->firstSegment->next);
        doc.currentGroup->firstSegment->next = std::move(extra);
    }
    EXPECT_EQ(ItemsOf(doc.currentGroup).size(), static_cast<std::size_t>(kCount));
    EXPECT_TRUE(doc.DeleteGroup(1)); // a recursive release would overflow the stack here
    EXPECT_TRUE(doc.layers[8].empty());
}
