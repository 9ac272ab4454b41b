// Where new windows' frames go: the main window centred (with room kept beside it where the
// screen has it), an owned window beside its owner, never over it while there is room, and
// every frame inside the work area.
#include "platform/screen/WindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<LONG> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& area, const RECT& r) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
           r.bottom <= area.bottom;
}

TEST(WindowPlacement, AnOwnedWindowGoesRightElseLeftElseBelowElseOverTheLowerPart) {
    const RECT screen{0, 0, 1280, 1024};
    const SIZE chart{642, 441};
    struct Case {
        const char* what;
        RECT area;
        RECT owner;
        std::vector<LONG> expected;
        bool overOwner;
    };
    const Case cases[] = {
        {"right", screen, RECT{34, 224, 567, 820}, {575, 224, 1217, 665}, false},
        {"left", screen, RECT{700, 100, 1233, 696}, {50, 100, 692, 541}, false},
        {"below", screen, RECT{400, 10, 933, 506}, {400, 514, 1042, 955}, false},
        // the owner low on the screen: beside it, raised to stay on the screen
        {"right, raised", screen, RECT{0, 800, 533, 1396}, {541, 583, 1183, 1024}, false},
        {"a work area below a panel",
         RECT{0, 40, 1280, 1024},
         RECT{700, 40, 1233, 636},
         {50, 40, 692, 481},
         false},
        {"no room anywhere", screen, RECT{100, 3, 1164, 1024}, {100, 583, 742, 1024}, true},
    };
    for (const Case& c : cases) {
        const RECT placed = PlaceOwnedFrame(c.area, c.owner, chart, 8);
        EXPECT_EQ(Edges(placed), c.expected) << c.what;
        EXPECT_TRUE(Inside(c.area, placed)) << c.what;
        EXPECT_EQ(Overlap(placed, c.owner), c.overOwner) << c.what;
    }
}

TEST(WindowPlacement, TheMainWindowIsCentredWithRoomBesideItWhereTheScreenHasIt) {
    const RECT screen{0, 0, 1280, 1024};
    // The pair of the dialog and a window 650 wide is centred; the dialog alone when the
    // pair is wider than the screen, or when no room is asked for.
    EXPECT_EQ(Edges(PlaceMainFrame(screen, SIZE{533, 596}, 650, 8)),
              (std::vector<LONG>{44, 214, 577, 810}));
    EXPECT_EQ(Edges(PlaceMainFrame(screen, SIZE{1064, 1021}, 650, 8)),
              (std::vector<LONG>{108, 1, 1172, 1022}));
    EXPECT_EQ(Edges(PlaceMainFrame(screen, SIZE{533, 596}, 0, 8)),
              (std::vector<LONG>{373, 214, 906, 810}));
    // Larger than the work area: its top-left corner stays on it, so the title bar can be
    // reached.
    EXPECT_EQ(Edges(PlaceMainFrame(RECT{0, 30, 800, 600}, SIZE{900, 700}, 0, 8)),
              (std::vector<LONG>{0, 30, 900, 730}));
}

TEST(WindowPlacement, KeepInsideMovesWithoutResizing) {
    const RECT area{10, 20, 110, 220};
    EXPECT_EQ(Edges(KeepInside(area, RECT{-50, 200, 0, 260})),
              (std::vector<LONG>{10, 160, 60, 220}));
    EXPECT_EQ(Edges(KeepInside(area, RECT{30, 40, 80, 90})), (std::vector<LONG>{30, 40, 80, 90}));
}

} // namespace
