// The head sized by its face: the landmarks set the width, hair never does,
// and the crown comes from the outline only where a crown can be.
#include "imaging/face/landmark_head.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A face's landmarks with its eyes' centres at `left` and `right` (each eye
// six points around its centre) and the chin's lowest point at `chin`.
FaceLandmarks MarkedFace(QPointF left, QPointF right, QPointF chin, double jawWidth)
{
    FaceLandmarks marks;
    for (QPointF& p : marks.points)
        p = (left + right) / 2.0;
    const QPointF around[6] = {{-6, 0}, {-3, -2}, {3, -2}, {6, 0}, {3, 2}, {-3, 2}};
    for (int i = 0; i < 6; ++i) {
        marks.points[std::size_t(36 + i)] = left + around[i];
        marks.points[std::size_t(42 + i)] = right + around[i];
    }
    marks.points[8] = chin;
    marks.points[0] = QPointF(chin.x() - jawWidth / 2.0, left.y());
    marks.points[16] = QPointF(chin.x() + jawWidth / 2.0, left.y());
    return marks;
}

TEST(LandmarkHead, TheEyesChinAndRollAreReadFromThePoints)
{
    const LandmarkReading level = ReadLandmarks(MarkedFace({100, 200}, {160, 200}, {130, 300}, 140));
    EXPECT_DOUBLE_EQ(level.eyeMiddle.x(), 130.0);
    EXPECT_DOUBLE_EQ(level.eyeMiddle.y(), 200.0);
    EXPECT_DOUBLE_EQ(level.eyeToChin, 100.0);
    EXPECT_DOUBLE_EQ(level.rollDegrees, 0.0);
    EXPECT_DOUBLE_EQ(level.jawWidth, 140.0);
    // Leaning clockwise: the picture's right eye lower; the eye-to-chin
    // distance is along the face, not its height.
    const LandmarkReading leaning = ReadLandmarks(MarkedFace({100, 200}, {160, 210}, {113.56, 303.64}, 140));
    EXPECT_NEAR(leaning.rollDegrees, 9.46, 0.01);
    EXPECT_NEAR(leaning.eyeToChin, 100.0, 0.01);
}

TEST(LandmarkHead, TheFaceSetsTheSizeAndTheOutlineTheCrownOnlyWhereACrownCanBe)
{
    const struct {
        const char* what;
        double eyeLineY;
        std::optional<double> outlineCrown;
        double hairTopY;
    } cases[] = {
        {"an outline where a crown is, raised by the hair's tips", 300, 195, 190.5},
        {"voluminous hair the outline found", 300, 150, 145.5},
        {"short hair the outline found", 300, 225, 220.5},
        {"no outline: from the face", 300, std::nullopt, 195},
        {"the outline at the picture's top: a busy wall", 300, 0.0, 195},
        {"a crown above the picture, from the face", 100, 0.0, -5},
        {"an outline too near the eyes: the forehead taken for the wall", 300, 235, 195},
        {"an outline too far above: a busy wall's row", 300, 120, 195},
    };
    for (const auto& c : cases) {
        HeadMeasure head;
        head.eyeLineY = c.eyeLineY;
        head.headWidth = 400; // the outline's width, hair and all
        LandmarkReading reading;
        reading.eyeToChin = 100;
        SizeHeadByFace(head, reading, c.outlineCrown);
        EXPECT_DOUBLE_EQ(head.hairTopY, c.hairTopY) << c.what;
        EXPECT_DOUBLE_EQ(head.chinY, c.eyeLineY + 100) << c.what;
        EXPECT_DOUBLE_EQ(head.headWidth, 100 * kHeadWidthPerEyeToChin) << c.what;
        EXPECT_DOUBLE_EQ(head.outlineWidth, 400) << c.what; // kept for telling the person from the wall
        EXPECT_DOUBLE_EQ(head.eyeToChin(), 100) << c.what;
    }
}

} // namespace
