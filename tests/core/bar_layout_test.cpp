#include <gtest/gtest.h>

#include "core/bar_layout.h"

namespace mokulo {
namespace {

struct ListSizeCase {
    float barHeight;
    float barWidth;
    ListSize list;
};

TEST(ListSizeFor, FollowsTheBarAboveStrictLimits) {
    const ListSizeCase cases[] = {
        {700, 3000, {255, 3195}},  // at the limits: smallest list, wider than the bar
        {701, 3001, {401, 2631}},     {0, 0, {255, 3195}},
        {1000, 3405, {700, 3035}},  // the start size
        {975, 3285, {675, 2915}},   // the client area a new bar is built with
        {11520, 2000, {11220, 3195}}, {500, 15360, {255, 14990}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListSizeFor(c.barHeight, c.barWidth), c.list)
            << c.barHeight << " x " << c.barWidth;
    }
}

TEST(RollDown, StretchesToTheScreenBottomAndBack) {
    RollDown rollDown;
    rollDown.Start(1000);
    EXPECT_EQ(rollDown.State(), RollDownState::Off);
    EXPECT_EQ(rollDown.RollDownSavedHeight(), 1000);

    EXPECT_EQ(rollDown.Toggle(1000, 8295, 11520), 3225);
    EXPECT_EQ(rollDown.State(), RollDownState::On);
    EXPECT_EQ(rollDown.RollDownSavedHeight(), 1000);

    // Moved while rolled down: the saved height comes back at the new top.
    EXPECT_EQ(rollDown.Toggle(3225, 200, 11520), 1000);
    EXPECT_EQ(rollDown.State(), RollDownState::Off);

    EXPECT_EQ(RollDownStateText(RollDownState::Off), u"off");
    EXPECT_EQ(RollDownStateText(RollDownState::On), u"on");
}

TEST(RollDown, SavesTheHeightOfEachRollDown) {
    RollDown rollDown;
    rollDown.Start(1000);
    rollDown.Toggle(1000, 100, 11520);
    rollDown.Toggle(11420, 100, 11520);
    // Dragged to 1500 while "off": that is the height the next roll-back gives.
    EXPECT_EQ(rollDown.Toggle(1500, 100, 11520), 11420);
    EXPECT_EQ(rollDown.RollDownSavedHeight(), 1500);
    // Dragged while "on": replaced by the saved height.
    EXPECT_EQ(rollDown.Toggle(5000, 100, 11520), 1500);
}

TEST(RollDown, StartResetsARolledDownBar) {
    RollDown rollDown;
    rollDown.Start(1000);
    rollDown.Toggle(1000, 100, 11520);
    rollDown.Start(11420);  // a rolled-down height saved at the last closing
    EXPECT_EQ(rollDown.State(), RollDownState::Off);
    EXPECT_EQ(rollDown.Toggle(11420, 100, 11520), 11420);
    EXPECT_EQ(rollDown.RollDownSavedHeight(), 11420);
}

TEST(RollDown, NoRoomBelowKeepsTheHeightButSwitches) {
    for (const float top : {11520.0f, 12000.0f}) {
        RollDown rollDown;
        rollDown.Start(1000);
        EXPECT_EQ(rollDown.Toggle(1000, top, 11520), 1000) << top;
        EXPECT_EQ(rollDown.State(), RollDownState::On);
        EXPECT_EQ(rollDown.Toggle(1000, top, 11520), 1000) << top;
        EXPECT_EQ(rollDown.State(), RollDownState::Off);
    }
    RollDown rollDown;
    rollDown.Start(1000);
    EXPECT_EQ(rollDown.Toggle(1000, 11519, 11520), 1);  // still room: the window system clamps
}

}  // namespace
}  // namespace mokulo
