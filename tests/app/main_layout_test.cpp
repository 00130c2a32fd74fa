/*
 * Checks the rectangles LayoutForClient gives the main window's controls: their fixed places at
 * the design client size of 586 by 360, how a larger client widens the view and shifts the panel
 * and its buttons, and that the minimum client still leaves a 1 by 1 view.
 */
#include "app/main_layout.h"

#include <gtest/gtest.h>

TEST(MainLayout, DesignSizeGivesTheDesignPlaces)
{
    const MainLayout l = LayoutForClient(QSize(586, 360));
    EXPECT_EQ(l.view, QRect(4, 48, 411, 279));
    EXPECT_EQ(l.hScrollBar, QRect(4, 328, 411, 12));
    EXPECT_EQ(l.vScrollBar, QRect(416, 48, 12, 279));
    EXPECT_EQ(l.panelGroup, QRect(432, 48, 152, 292));
    EXPECT_EQ(l.statusHintWidth, 432);
    // The centre is relative to the view and is half its size, truncated: 411 ÷ 2 → 205 and 279 ÷
    // 2 → 139.
    EXPECT_EQ(l.viewCentreX, 205);
    EXPECT_EQ(l.viewCentreY, 139);
    // m = (292 − 157) ÷ 2 + 156 = 223
    EXPECT_EQ(l.saveButton, QRect(53, 201, 44, 44));
    EXPECT_EQ(l.upButton, QRect(60, 169, 28, 32));
    EXPECT_EQ(l.downButton, QRect(60, 245, 28, 32));
    EXPECT_EQ(l.leftButton, QRect(20, 209, 32, 28));
    EXPECT_EQ(l.rightButton, QRect(98, 209, 32, 28));
}

// 100 more width and 50 more height go wholly to the view and the scroll bars. The panel moves
// right by 100 and grows by 50, and its buttons drop by 25, half the extra height, so they stay
// centred.
TEST(MainLayout, GrowingTheWindowGrowsTheViewAndMovesThePanel)
{
    const MainLayout a = LayoutForClient(QSize(586, 360));
    const MainLayout b = LayoutForClient(QSize(686, 410));
    EXPECT_EQ(b.view.size(), QSize(511, 329));
    EXPECT_EQ(b.hScrollBar.left(), a.hScrollBar.left());
    EXPECT_EQ(b.hScrollBar.top(), a.hScrollBar.top() + 50);
    EXPECT_EQ(b.hScrollBar.width(), 511);
    EXPECT_EQ(b.vScrollBar.left(), a.vScrollBar.left() + 100);
    EXPECT_EQ(b.vScrollBar.height(), 329);
    EXPECT_EQ(b.panelGroup.left(), a.panelGroup.left() + 100);
    EXPECT_EQ(b.panelGroup.height(), a.panelGroup.height() + 50);
    // Pointers to members let one check walk all five button rectangles.
    for (auto button : {&MainLayout::saveButton, &MainLayout::upButton, &MainLayout::downButton,
                        &MainLayout::leftButton, &MainLayout::rightButton})
        EXPECT_EQ((b.*button).topLeft(), (a.*button).topLeft() + QPoint(0, 25));
    EXPECT_EQ(b.viewCentreX, 255);
    EXPECT_EQ(b.viewCentreY, 164);
}

TEST(MainLayout, TheSmallestClientKeepsAOnePixelView)
{
    const MainLayout l = LayoutForClient(MinimumClientSize());
    EXPECT_EQ(l.view.size(), QSize(1, 1));
}
