// The wall continued into a crop's blank beyond the photo's edge, on composed
// crops: a wall with a gentle gradient and grain, a person (head and
// shoulders) on it, and the part of the crop off the photo left white. The
// fill is measured against the wall drawn there before it was blanked.
#include "imaging/backdrop/wall_extension.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

constexpr QSize kCrop(358, 441);

enum class Wall {
    Plain,   // a gradient, darker downwards and a little across, with fine grain
    Blocks,  // large random blocks of any colour
    Stripes, // a patterned wallpaper: narrow stripes 30 levels apart
};

struct Person {
    int hairTop = 95;          // the head's top
    int shoulderHalfWidth = 115; // at the bottom edge, from the middle
};

struct Scene {
    QImage crop;    // the photo's part drawn, the rest white
    QImage drawn;   // the whole crop drawn: the wall where the blank is
    QRect onPhoto;
    HeadMeasure head;
};

int Channel(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

QRgb WallAt(Wall wall, int x, int y, double grain)
{
    switch (wall) {
    case Wall::Plain: {
        const double t = double(y) / kCrop.height();
        const double s = double(x) / kCrop.width();
        return qRgb(Channel(206 - 40 * t - 10 * s + grain), Channel(212 - 40 * t - 4 * s + grain),
                    Channel(222 - 32 * t + grain));
    }
    case Wall::Blocks: {
        // Each 12-pixel block one colour, scrambled from its place.
        quint32 h = quint32((y / 12) * 7919 + x / 12) * 2654435761u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        return h | 0xff000000u;
    }
    case Wall::Stripes: {
        const int shade = (x / 3) % 2 ? 30 : 0;
        return qRgb(Channel(190 - shade + grain), Channel(196 - shade + grain), Channel(204 - shade + grain));
    }
    }
    return 0;
}

// The crop with a wall of `wall`, the person on it and everything outside `onPhoto` white.
Scene Compose(Wall wall, const Person& person, const QRect& onPhoto)
{
    const double cx = kCrop.width() / 2.0;
    const double headWidth = 150;
    const double chin = person.hairTop + 190;
    const double headCy = (person.hairTop + chin) / 2;
    Scene scene;
    scene.onPhoto = onPhoto;
    scene.head.face = QRectF(cx - 56, person.hairTop + 40, 112, 150);
    scene.head.hairTopY = person.hairTop;
    scene.head.eyeLineY = person.hairTop + 95;
    scene.head.headWidth = headWidth;
    scene.head.faceCentreX = cx;

    scene.drawn = QImage(kCrop, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0.0, 3.5);
    for (int y = 0; y < kCrop.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scene.drawn.scanLine(y));
        for (int x = 0; x < kCrop.width(); ++x) {
            line[x] = WallAt(wall, x, y, grain(random));
            const double hx = (x - cx) / (headWidth / 2);
            const double hy = (y - headCy) / ((chin - person.hairTop) / 2);
            // Shoulders from below the chin widening to the bottom edge.
            const double below = std::clamp((y - chin - 10) / (kCrop.height() - chin - 10), 0.0, 1.0);
            const double shoulder = 30 + (person.shoulderHalfWidth - 30) * std::sqrt(below);
            if (hx * hx + hy * hy <= 1.0)
                line[x] = qRgb(196, 146, 118);
            else if (y > chin - 10 && std::abs(x - cx) <= shoulder)
                line[x] = qRgb(46, 52, 84);
        }
    }
    scene.crop = scene.drawn;
    for (int y = 0; y < kCrop.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scene.crop.scanLine(y));
        for (int x = 0; x < kCrop.width(); ++x)
            if (!onPhoto.contains(x, y))
                line[x] = qRgb(255, 255, 255);
    }
    return scene;
}

struct Stats {
    std::array<double, 3> mean{};
    std::array<double, 3> grain{};
};

// The mean of `area`, and its grain: the standard deviation of pixels about
// their neighbourhood, from the differences of neighbours a step apart
// (`step` along the seam), which the wall's gradient hardly touches.
Stats Measure(const QImage& image, const QRect& area, QPoint step)
{
    std::array<double, 3> sum{};
    std::array<double, 3> squares{};
    int count = 0;
    int pairs = 0;
    const auto channels = [](QRgb p) { return std::array<int, 3>{qRed(p), qGreen(p), qBlue(p)}; };
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const std::array<int, 3> c = channels(image.pixel(x, y));
            for (int i = 0; i < 3; ++i)
                sum[i] += c[i];
            ++count;
            if (!area.contains(QPoint(x, y) + step))
                continue;
            const std::array<int, 3> next = channels(image.pixel(QPoint(x, y) + step));
            for (int i = 0; i < 3; ++i)
                squares[i] += double(next[i] - c[i]) * (next[i] - c[i]);
            ++pairs;
        }
    Stats s;
    for (int i = 0; i < 3; ++i) {
        s.mean[i] = sum[i] / count;
        s.grain[i] = std::sqrt(squares[i] / (2.0 * pairs));
    }
    return s;
}

bool Same(const QImage& a, const QImage& b, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((a.pixel(x, y) & 0xffffffu) != (b.pixel(x, y) & 0xffffffu))
                return false;
    return true;
}

const char* SideName(WallSide side)
{
    switch (side) {
    case WallSide::NotNeeded: return "not needed";
    case WallSide::Filled: return "filled";
    case WallSide::BusyWall: return "busy wall";
    case WallSide::PersonAtEdge: return "person at edge";
    }
    return "?";
}

} // namespace

void PrintTo(WallSide side, std::ostream* os) { *os << SideName(side); }

namespace {

// Blanks to fill on a plain wall, and what the extension must report.
struct FillCase {
    const char* name;
    QRect onPhoto;
    WallSide top;
    WallSide left;
    WallSide right;
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

class WallFilled : public testing::TestWithParam<FillCase> {};

// Strips this wide on either side of the photo's edge are compared.
constexpr int kStrip = 8;

// The strips just outside and just inside the photo's edge on one side, over the photo's span along it.
struct Seam {
    const char* side;
    QRect outside;
    QRect inside;
    QPoint along;
};

TEST_P(WallFilled, ContinuesTheWallWithoutABandOrSeam)
{
    const FillCase& c = GetParam();
    const Scene scene = Compose(Wall::Plain, Person(), c.onPhoto);
    const WallExtension extension = ExtendWall(scene.crop, c.onPhoto, scene.head);
    EXPECT_EQ(extension.top, c.top);
    EXPECT_EQ(extension.left, c.left);
    EXPECT_EQ(extension.right, c.right);
    ASSERT_FALSE(extension.picture.isNull());
    ASSERT_EQ(extension.picture.size(), kCrop);
    const QImage& out = extension.picture;

    // The photo's pixels, the person's among them, exactly as they came.
    EXPECT_TRUE(Same(out, scene.crop, c.onPhoto));

    // No white row or column is left in the blank, nor far from the wall drawn there.
    const QRect photo = c.onPhoto;
    for (int y = 0; y < kCrop.height(); ++y) {
        for (int x = 0; x < kCrop.width(); ++x) {
            if (!photo.contains(x, y)) {
                ASSERT_NE(out.pixel(x, y) & 0xffffffu, 0xffffffu) << "white left at " << x << ", " << y;
            }
        }
    }
    const auto expectLikeDrawn = [&](const QRect& line) {
        const Stats filled = Measure(out, line, QPoint(1, 0));
        const Stats drawn = Measure(scene.drawn, line, QPoint(1, 0));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(filled.mean[i], drawn.mean[i], 4.0) << "channel " << i << " over " << line.x() << ","
                                                            << line.y() << " " << line.width() << "x" << line.height();
    };
    for (int y = 0; y < photo.top(); ++y)
        expectLikeDrawn(QRect(0, y, kCrop.width(), 1));
    for (int x = 0; x < photo.left(); ++x)
        expectLikeDrawn(QRect(x, photo.top(), 1, photo.height()));
    for (int x = photo.right() + 1; x < kCrop.width(); ++x)
        expectLikeDrawn(QRect(x, photo.top(), 1, photo.height()));

    // Next to the seam the fill has the wall's colour and grain.
    std::vector<Seam> seams;
    if (photo.top() > 0)
        seams.push_back({"top", QRect(photo.left(), photo.top() - kStrip, photo.width(), kStrip),
                         QRect(photo.left(), photo.top(), photo.width(), kStrip), QPoint(1, 0)});
    if (photo.left() > 0)
        seams.push_back({"left", QRect(photo.left() - kStrip, photo.top(), kStrip, photo.height()),
                         QRect(photo.left(), photo.top(), kStrip, photo.height()), QPoint(0, 1)});
    if (photo.right() < kCrop.width() - 1)
        seams.push_back({"right", QRect(photo.right() + 1, photo.top(), kStrip, photo.height()),
                         QRect(photo.right() + 1 - kStrip, photo.top(), kStrip, photo.height()), QPoint(0, 1)});
    for (const Seam& seam : seams) {
        const Stats outside = Measure(out, seam.outside, seam.along);
        const Stats inside = Measure(out, seam.inside, seam.along);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(outside.mean[i], inside.mean[i], 3.0) << seam.side << " channel " << i;
            EXPECT_NEAR(outside.grain[i], inside.grain[i], 1.0) << seam.side << " channel " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blanks, WallFilled,
    testing::Values(
        FillCase{"top", QRect(0, 50, 358, 391), WallSide::Filled, WallSide::NotNeeded, WallSide::NotNeeded},
        FillCase{"left", QRect(45, 0, 313, 441), WallSide::NotNeeded, WallSide::Filled, WallSide::NotNeeded},
        FillCase{"right", QRect(0, 0, 318, 441), WallSide::NotNeeded, WallSide::NotNeeded, WallSide::Filled},
        FillCase{"top_and_left", QRect(36, 42, 322, 399), WallSide::Filled, WallSide::Filled, WallSide::NotNeeded},
        FillCase{"top_and_right", QRect(0, 30, 320, 411), WallSide::Filled, WallSide::NotNeeded, WallSide::Filled},
        FillCase{"top_and_both_sides", QRect(30, 60, 300, 381), WallSide::Filled, WallSide::Filled,
                 WallSide::Filled}),
    [](const testing::TestParamInfo<FillCase>& tested) { return std::string(tested.param.name); });

// Crops where nothing may be invented: the whole extension refused, the
// refused side saying why, the others as they would have been.
struct RefusalCase {
    const char* name;
    Wall wall;
    Person person;
    QRect onPhoto;
    WallSide top;
    WallSide left;
    WallSide right;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class WallRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(WallRefused, InventsNothing)
{
    const RefusalCase& c = GetParam();
    const Scene scene = Compose(c.wall, c.person, c.onPhoto);
    const WallExtension extension = ExtendWall(scene.crop, c.onPhoto, scene.head);
    EXPECT_TRUE(extension.picture.isNull());
    EXPECT_EQ(extension.top, c.top);
    EXPECT_EQ(extension.left, c.left);
    EXPECT_EQ(extension.right, c.right);
}

constexpr Person kWideShoulders{95, 175};
constexpr Person kHairAtTheTop{40, 115};

INSTANTIATE_TEST_SUITE_P(
    Refusals, WallRefused,
    testing::Values(
        RefusalCase{"blocks_above", Wall::Blocks, Person(), QRect(0, 50, 358, 391), WallSide::BusyWall,
                    WallSide::NotNeeded, WallSide::NotNeeded},
        RefusalCase{"stripes_beside", Wall::Stripes, Person(), QRect(40, 0, 318, 441), WallSide::NotNeeded,
                    WallSide::BusyWall, WallSide::NotNeeded},
        RefusalCase{"shoulder_at_left_edge", Wall::Plain, kWideShoulders, QRect(40, 0, 318, 441),
                    WallSide::NotNeeded, WallSide::PersonAtEdge, WallSide::NotNeeded},
        RefusalCase{"shoulder_at_right_edge_under_a_plain_top", Wall::Plain, kWideShoulders,
                    QRect(0, 40, 320, 401), WallSide::Filled, WallSide::NotNeeded, WallSide::PersonAtEdge},
        RefusalCase{"hair_at_top_edge", Wall::Plain, kHairAtTheTop, QRect(0, 50, 358, 391), WallSide::PersonAtEdge,
                    WallSide::NotNeeded, WallSide::NotNeeded}),
    [](const testing::TestParamInfo<RefusalCase>& tested) { return std::string(tested.param.name); });

TEST(WallExtension, BlankBelowIsNeverFilled)
{
    const QRect onPhoto(0, 0, 358, 400);
    const Scene scene = Compose(Wall::Plain, Person(), onPhoto);
    EXPECT_TRUE(ExtendWall(scene.crop, onPhoto, scene.head).picture.isNull());
}

TEST(WallExtension, SameFillEveryRun)
{
    const QRect onPhoto(36, 42, 322, 399);
    const Scene scene = Compose(Wall::Plain, Person(), onPhoto);
    EXPECT_EQ(ExtendWall(scene.crop, onPhoto, scene.head).picture, ExtendWall(scene.crop, onPhoto, scene.head).picture);
}

} // namespace
