/*
 * Checks the view arithmetic. FitScale picks a scale that fits a picture in the view without
 * enlarging it, and ScaledSize turns that scale into whole pixels. LayoutAxis decides, one axis at
 * a time, whether the scaled picture is centred between margins or scrolled. The wheel helpers
 * turn wheel deltas into notches and zoom factors.
 */
#include "framing/view_geometry.h"

#include <gtest/gtest.h>

TEST(FitScale, FitsWithoutEnlarging)
{
    const QSize view(411, 279);
    // Proportionally taller than the view: the height decides.
    EXPECT_DOUBLE_EQ(FitScale(QSize(1200, 1600), view), 279.0 / 1600.0);
    // 1200 × 279/1600 is 209.25, which comes out as 209 pixels wide.
    EXPECT_EQ(ScaledSize(QSize(1200, 1600), 279.0 / 1600.0), QSize(209, 279));
    // Smaller than the view: never enlarged.
    EXPECT_DOUBLE_EQ(FitScale(QSize(300, 200), view), 1.0);
    // Wider than the view: the width decides.
    EXPECT_DOUBLE_EQ(FitScale(QSize(1644, 279), view), 0.25);
    // The view's own aspect: the width branch, and the picture fills the view exactly.
    EXPECT_DOUBLE_EQ(FitScale(QSize(822, 558), view), 0.5);
    // 822 × 0.5 and 558 × 0.5 give exactly 411 × 279.
    EXPECT_EQ(ScaledSize(QSize(822, 558), 0.5), view);
}

TEST(ScaledSize, StaysAtLeastOnePixel)
{
    // Each side is raised to at least one pixel, so a height of 3 × 0.01 = 0.03 still gives 1.
    EXPECT_EQ(ScaledSize(QSize(100, 3), 0.01), QSize(1, 1));
    EXPECT_EQ(ScaledSize(QSize(0, 0), 1.0), QSize(1, 1));
    EXPECT_EQ(ScaledSize(QSize(100, 100), 0.0), QSize(1, 1));
    // Three times 6000 × 4000 is 18000 × 12000, which is refused; the picture at its own size is
    // allowed.
    EXPECT_FALSE(ScaledSizeAllowed(ScaledSize(QSize(6000, 4000), 3.0)));
    EXPECT_TRUE(ScaledSizeAllowed(ScaledSize(QSize(6000, 4000), 1.0)));
}

struct AxisCase {
    const char* name;
    int scaled;
    int view;
    double ratio;
    AxisLayout expected;
    double ratioAfter;
    friend void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }
};

class LayoutAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(LayoutAxisTest, CentresOrScrolls)
{
    const AxisCase& c = GetParam();
    // LayoutAxis takes the ratio by reference and may rewrite it, so a copy is passed in and
    // checked afterwards.
    double ratio = c.ratio;
    const AxisLayout a = LayoutAxis(c.scaled, c.view, ratio);
    EXPECT_EQ(a.scrolls, c.expected.scrolls);
    EXPECT_EQ(a.maximum, c.expected.maximum);
    EXPECT_EQ(a.position, c.expected.position);
    EXPECT_EQ(a.margin, c.expected.margin);
    EXPECT_EQ(a.shown, c.expected.shown);
    EXPECT_EQ(a.clearMargins, c.expected.clearMargins);
    EXPECT_DOUBLE_EQ(ratio, c.ratioAfter);
}

// The margin is half the spare pixels, truncated: 411 − 209 = 202 gives 101, and one spare pixel
// gives none. When the picture is larger, the maximum is the overflow (611 − 411 = 200) and the
// position is the ratio times it, truncated: 0.3 × 201 gives 60. A ratio of 0 is replaced by 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutAxisTest,
    ::testing::Values(
        AxisCase{"smaller, centred", 209, 411, 0.5, {false, 0, 0, 101, 209, true}, 0.5},
        AxisCase{"one pixel smaller, no margin", 410, 411, 0.5, {false, 0, 0, 0, 410, false}, 0.5},
        AxisCase{"exactly as wide", 411, 411, 0.5, {false, 0, 0, 0, 411, false}, 0.5},
        AxisCase{"larger, centred scroll", 611, 411, 0.5, {true, 200, 100, 0, 411, false}, 0.5},
        AxisCase{"larger, scrolled right", 611, 411, 1.0, {true, 200, 200, 0, 411, false}, 1.0},
        AxisCase{"ratio 0 counts as unset", 611, 411, 0.0, {true, 200, 100, 0, 411, false}, 0.5},
        AxisCase{"ratio truncates", 612, 411, 0.3, {true, 201, 60, 0, 411, false}, 0.3}));

TEST(WheelZoom, TwoPercentPerNotch)
{
    EXPECT_DOUBLE_EQ(1.0 * WheelZoomFactor(-1), 1.02);
    EXPECT_DOUBLE_EQ(1.0 * WheelZoomFactor(-1) * WheelZoomFactor(1), 0.9996);
    // Two notches give 0.96 rather than 0.98², so the factor is 1 − 0.02 per notch, not
    // compounded.
    EXPECT_DOUBLE_EQ(WheelZoomFactor(2), 0.96);
    // Notches are the delta divided by 120, truncated toward zero: 119 gives 0 and −239 gives −1.
    EXPECT_EQ(WheelNotches(240), 2);
    EXPECT_EQ(WheelNotches(-120), -1);
    EXPECT_EQ(WheelNotches(119), 0);
    EXPECT_EQ(WheelNotches(-239), -1);
}
