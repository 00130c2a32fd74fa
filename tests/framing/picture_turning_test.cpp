// The picture turned and scaled in one resampling: unturned it is the
// scaling, a turned point lands where the turn takes it, what the turn brings
// in from beyond the photo is marked, and a large reduction does not alias.
#include "framing/head_levelling.h"
#include "framing/picture_turning.h"
#include "imaging/rotation.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Slow waves in each channel: no detail finer than the scalings average.
QImage smoothPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(int(128 + 100 * std::sin(x / 40.0)), int(128 + 100 * std::cos(y / 30.0)),
                           int(128 + 60 * std::sin((x + y) / 50.0)));
    }
    return image;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

TEST(PictureTurning, UnturnedItIsTheScaling)
{
    const struct {
        QSize picture;
        QSize scaled;
        QRect part;
    } cases[] = {
        {{1200, 900}, {411, 308}, {100, 50, 160, 210}}, // reduced through a halved copy
        {{1200, 900}, {600, 450}, {0, 0, 600, 450}},    // exactly a halved copy
        {{1000, 700}, {997, 698}, {3, 63, 500, 66}},    // a little below full size
        {{300, 200}, {517, 344}, {37, 11, 200, 150}},   // enlarged
        {{640, 480}, {640, 480}, {5, 7, 100, 100}},     // unscaled
    };
    for (const auto& c : cases) {
        const PictureLevels levels = PreparedLevels(smoothPicture(c.picture.width(), c.picture.height()));
        const QImage scaled = ScaledRegion(levels, c.scaled, c.part);
        const QImage turned = TurnedScaledRegion(levels, c.scaled, 0.0, QPointF(123, 45), c.part);
        ASSERT_EQ(turned.size(), c.part.size());
        EXPECT_LE(largestDifference(turned, scaled), 2) << c.picture.width() << "→" << c.scaled.width();
        EXPECT_TRUE(WhollyOnPhoto(turned)) << c.picture.width() << "→" << c.scaled.width();
    }
}

// A bright square on a dark picture, turned and scaled: its middle lands
// where the turn about the scaled centre takes the scaled middle.
TEST(PictureTurning, APointLandsWhereTheTurnTakesIt)
{
    const QPointF mark(250, 180);
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(qRgb(20, 20, 20));
    for (int y = 174; y < 186; ++y)
        for (int x = 244; x < 256; ++x)
            picture.setPixel(x, y, qRgb(240, 240, 240));
    const struct {
        double scale;
        double degrees;
        QPointF centre; // in the picture's pixels
    } cases[] = {
        {1.0, 8.0, {400, 300}},   {1.0, -15.0, {250, 100}}, {0.45, 12.0, {300, 320}},
        {0.3, -3.0, {0, 0}},      {1.6, 20.0, {500, 250}},  {0.5, 90.0, {400, 300}},
    };
    for (const auto& c : cases) {
        const QImage turned =
            TurnedScaledRegion(picture, c.scale, c.degrees, c.centre, QRect(QPoint(0, 0), picture.size() * c.scale));
        double weight = 0, sx = 0, sy = 0;
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x) {
                const QRgb p = turned.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                const double w = std::max(0, qRed(p) - 20);
                weight += w;
                sx += w * (x + 0.5);
                sy += w * (y + 0.5);
            }
        ASSERT_GT(weight, 0.0);
        const QPointF expected = TurnedPoint(mark * c.scale, c.degrees, c.centre * c.scale);
        EXPECT_NEAR(sx / weight, expected.x(), 0.5) << c.scale << " " << c.degrees;
        EXPECT_NEAR(sy / weight, expected.y(), 0.5) << c.scale << " " << c.degrees;
    }
}

TEST(PictureTurning, WhatLiesBeyondThePhotoIsMarked)
{
    const QImage picture = smoothPicture(400, 300);
    const QImage turned = TurnedPicture(picture, 10.0, QPointF(200, 150));
    ASSERT_EQ(turned.size(), picture.size());
    // Turned clockwise, the top-left corner swings up and right, the
    // bottom-right down and left: off the photo lie the corners and beside
    // them the left and right edges' ends; the top and bottom edges' ends
    // near the corners stay on it.
    const struct {
        QPoint pixel;
        bool onPhoto;
    } cases[] = {
        {{0, 0}, false},    {{399, 0}, false},  {{0, 299}, false},  {{399, 299}, false},
        {{2, 30}, false},   {{397, 269}, false}, {{370, 2}, false},  {{29, 297}, false},
        {{30, 2}, true},    {{369, 297}, true},  {{200, 150}, true}, {{200, 0}, true},
        {{5, 150}, true},   {{394, 150}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qAlpha(turned.pixel(c.pixel)), c.onPhoto ? 255 : 0) << c.pixel.x() << "," << c.pixel.y();
    EXPECT_FALSE(WhollyOnPhoto(turned));

    // A crop inside the turned photo lies wholly on it; one reaching past the scaled picture does not.
    EXPECT_TRUE(WhollyOnPhoto(TurnedScaledRegion(picture, 0.5, 10.0, QPointF(200, 150), QRect(50, 40, 100, 70))));
    const QImage beyond = TurnedScaledRegion(picture, 0.5, 10.0, QPointF(200, 150), QRect(150, 100, 80, 80));
    ASSERT_EQ(beyond.size(), QSize(80, 80));
    EXPECT_FALSE(WhollyOnPhoto(beyond));
    EXPECT_EQ(qAlpha(beyond.pixel(79, 79)), 0);
    EXPECT_EQ(qAlpha(beyond.pixel(0, 0)), 255);
}

// A levelled picture turned a quarter shows what the levelled one showed,
// turned a quarter: the levelling's centre goes where the quarter turn takes
// it, and the angle stays. Off-centre, so a centre left where it was shows.
TEST(PictureTurning, AQuarterTurnKeepsTheLevelling)
{
    const QImage picture = smoothPicture(300, 200);
    const PhotoTurn levelling{7.0, QPointF(110.5, 60.25)};
    const QImage levelled = TurnedPicture(picture, levelling.degrees, levelling.centre);
    for (const int quarter : {90, -90}) {
        const PhotoTurn turn = QuarterTurned(levelling, quarter, picture.size());
        EXPECT_EQ(turn.degrees, levelling.degrees);
        const QImage quartered = RotateQuarter(picture, quarter);
        const QImage shown = TurnedPicture(quartered, turn.degrees, turn.centre);
        const QImage expected = RotateQuarter(levelled, quarter);
        ASSERT_EQ(shown.size(), expected.size());
        // Compared on the photo: RotateQuarter makes the levelled picture's
        // transparent corners black, a colour the smooth picture never has.
        int most = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y), q = expected.pixel(x, y);
                if (qAlpha(p) == 0 || q == qRgb(0, 0, 0))
                    continue;
                most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
            }
        EXPECT_LE(most, 1) << quarter;
        // And back: the centre is the one the levelling had.
        const PhotoTurn back = QuarterTurned(turn, -quarter, quartered.size());
        EXPECT_NEAR(back.centre.x(), levelling.centre.x(), 1e-9) << quarter;
        EXPECT_NEAR(back.centre.y(), levelling.centre.y(), 1e-9) << quarter;
    }
}

// The corners off a turned photo carried out from its edges: each takes the
// nearest pixel on the photo in its row, the nearer side where both have one,
// and a row wholly off the photo takes its column's nearest row.
TEST(PictureTurning, EdgesCarriedOutFillTheCornersFromTheNearestPixel)
{
    // Rows as text: a letter is an opaque pixel of that grey step, '.' is off the photo.
    const struct {
        const char* what;
        std::vector<const char*> turned;
        std::vector<const char*> expected;
    } cases[] = {
        {"a corner at each end", {"..ab", "abcd", "ab.."}, {"aaab", "abcd", "abbb"}},
        {"a gap between two sides", {"a...b", "a..b."}, {"aaabb", "aabbb"}},
        {"a row wholly off", {"....", "abcd", "....", "dcba"}, {"abcd", "abcd", "abcd", "dcba"}},
    };
    const auto grey = [](char c) { return qRgb((c - 'a') * 40, (c - 'a') * 40, (c - 'a') * 40); };
    for (const auto& c : cases) {
        int width = 0;
        for (const char* row : c.turned)
            width = std::max(width, int(std::strlen(row)));
        QImage turned(width, int(c.turned.size()), QImage::Format_ARGB32);
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < width; ++x) {
                const char p = x < int(std::strlen(c.turned[size_t(y)])) ? c.turned[size_t(y)][x] : '.';
                turned.setPixel(x, y, p == '.' ? 0u : grey(p));
            }
        const QImage filled = EdgesCarriedOut(turned);
        ASSERT_EQ(filled.size(), turned.size()) << c.what;
        for (int y = 0; y < filled.height(); ++y)
            for (int x = 0; x < int(std::strlen(c.expected[size_t(y)])); ++x)
                EXPECT_EQ(filled.pixel(x, y), grey(c.expected[size_t(y)][x])) << c.what << " at " << x << "," << y;
    }
}

// A 1-pixel checkerboard reduced to a fifth and turned: sampled from the
// photo itself each pixel would land on black or white; from the halved copy
// every pixel is the checkerboard's grey.
TEST(PictureTurning, AFineDetailReducedDoesNotAlias)
{
    QImage picture(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    const QImage turned = TurnedScaledRegion(picture, 0.2, 5.0, QPointF(1200, 900), QRect(100, 80, 240, 180));
    ASSERT_TRUE(WhollyOnPhoto(turned));
    int darkest = 255, lightest = 0;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x) {
            darkest = std::min(darkest, qGray(turned.pixel(x, y)));
            lightest = std::max(lightest, qGray(turned.pixel(x, y)));
        }
    EXPECT_GE(darkest, 120);
    EXPECT_LE(lightest, 135);
}

} // namespace
