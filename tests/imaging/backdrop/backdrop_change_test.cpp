// 换底色 on portraits whose true matte is known (support/backdrop_scenes.h):
// the cut against the true person, the soft edge against the true matte, the
// edge's colour against the person's own colour, the new backdrop exact away
// from the person, and busy backdrops left alone.
#include "imaging/backdrop/backdrop_change.h"
#include "imaging/face/opencv_face_finder.h"
#include "support/backdrop_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace {

struct NamedColour {
    const char* name;
    QColor colour;
    friend void PrintTo(const NamedColour& c, std::ostream* os) { *os << c.name; }
};

const NamedColour kWhite{"white", QColor(255, 255, 255)};
const NamedColour kBlue{"blue", QColor(67, 142, 219)};
const NamedColour kRed{"red", QColor(255, 0, 0)};

// Pixels within `reach` (across or down) of one where `pick` holds for the true matte's value.
QList<bool> Near(const QImage& alpha, int reach, bool (*pick)(int))
{
    const int w = alpha.width();
    const int h = alpha.height();
    QList<bool> rows(qsizetype(w) * h, false);
    for (int y = 0; y < h; ++y) {
        const uchar* line = alpha.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (pick(line[x]))
                for (int i = std::max(0, x - reach); i <= std::min(w - 1, x + reach); ++i)
                    rows[qsizetype(y) * w + i] = true;
    }
    QList<bool> near(rows.size(), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[qsizetype(y) * w + x])
                for (int j = std::max(0, y - reach); j <= std::min(h - 1, y + reach); ++j)
                    near[qsizetype(j) * w + x] = true;
    return near;
}

bool Soft(int a) { return a > 0 && a < 255; }
bool Some(int a) { return a > 0; }

double Distance(QRgb a, QRgb b)
{
    const double dr = qRed(a) - qRed(b);
    const double dg = qGreen(a) - qGreen(b);
    const double db = qBlue(a) - qBlue(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The person's colour F taken back out of a composite on `colour` with its matte.
QRgb ForegroundOf(QRgb composite, int alpha, const QColor& colour)
{
    const double a = alpha / 255.0;
    const auto channel = [a](int mixed, int plain) {
        return std::clamp(int(std::lround((mixed - (1.0 - a) * plain) / a)), 0, 255);
    };
    return qRgb(channel(qRed(composite), colour.red()), channel(qGreen(composite), colour.green()),
                channel(qBlue(composite), colour.blue()));
}

struct Score {
    double overlap = 0;          // intersection over union of the hard masks
    double bandAlphaError = 0;   // mean |α − true α| (0–1) near the true soft edge
    double edgeColourError = 0;  // mean distance of the recovered F to the true F, on the edge
    double naiveColourError = 0; // the same for the picture's own pixels, as a plain matte composite keeps them
    int backdropMisses = 0;      // pixels away from the person not exactly the new backdrop
    int backdropPixels = 0;
};

Score Measure(const BackdropScene& scene, const BackdropChange& change, const QColor& colour)
{
    const QList<bool> band = Near(scene.alpha, 3, Soft);
    const QList<bool> person = Near(scene.alpha, 6, Some);
    const QRgb plain = qRgb(colour.red(), colour.green(), colour.blue());
    Score s;
    int both = 0;
    int either = 0;
    double alphaSum = 0;
    int bandCount = 0;
    double colourSum = 0;
    double naiveSum = 0;
    int edgeCount = 0;
    for (int y = 0; y < scene.alpha.height(); ++y) {
        const uchar* truth = scene.alpha.constScanLine(y);
        const uchar* found = change.alpha.constScanLine(y);
        const auto* picture = reinterpret_cast<const QRgb*>(scene.picture.constScanLine(y));
        const auto* f = reinterpret_cast<const QRgb*>(scene.foreground.constScanLine(y));
        const auto* out = reinterpret_cast<const QRgb*>(change.picture.constScanLine(y));
        for (int x = 0; x < scene.alpha.width(); ++x) {
            const qsizetype i = qsizetype(y) * scene.alpha.width() + x;
            both += truth[x] >= 128 && found[x] >= 128;
            either += truth[x] >= 128 || found[x] >= 128;
            if (band[i]) {
                alphaSum += std::abs(truth[x] - found[x]) / 255.0;
                ++bandCount;
                // F means something where both mattes hold a fair share of the person.
                if (truth[x] >= 64 && truth[x] < 255 && found[x] >= 64) {
                    colourSum += Distance(ForegroundOf(out[x], found[x], colour), f[x]);
                    naiveSum += Distance(picture[x], f[x]);
                    ++edgeCount;
                }
            }
            if (!person[i]) {
                ++s.backdropPixels;
                s.backdropMisses += (out[x] & 0xffffffu) != (plain & 0xffffffu) || found[x] != 0;
            }
        }
    }
    s.overlap = either ? double(both) / either : 0;
    s.bandAlphaError = bandCount ? alphaSum / bandCount : 1;
    s.edgeColourError = edgeCount ? colourSum / edgeCount : 1e9;
    s.naiveColourError = edgeCount ? naiveSum / edgeCount : 0;
    return s;
}

// What a change must reach. The soft edge's error is looser on mottled
// cloth, whose local colour the backdrop's model follows less closely.
struct Bounds {
    double bandAlphaError = 0.06;
    double edgeColourShare = 0.5; // of what a plain matte composite leaves
    double strayBackdropShare = 0.0;
};

Bounds BoundsFor(BackdropKind kind)
{
    switch (kind) {
    case BackdropKind::Mottled: return {0.075, 0.5, 0.0};
    default: return {};
    }
}

void ExpectGoodChange(const BackdropScene& scene, const BackdropChange& change, const QColor& colour,
                      const Bounds& bounds)
{
    ASSERT_EQ(change.outcome, BackdropOutcome::Changed);
    ASSERT_EQ(change.picture.size(), scene.picture.size());
    ASSERT_EQ(change.alpha.size(), scene.picture.size());
    EXPECT_EQ(change.picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(change.alpha.format(), QImage::Format_Grayscale8);
    const Score s = Measure(scene, change, colour);
    // The measures, for the test report (--gtest_output=xml).
    ::testing::Test::RecordProperty("overlap", std::to_string(s.overlap));
    ::testing::Test::RecordProperty("band_alpha_error", std::to_string(s.bandAlphaError));
    ::testing::Test::RecordProperty("edge_colour_error", std::to_string(s.edgeColourError));
    ::testing::Test::RecordProperty("plain_composite_colour_error", std::to_string(s.naiveColourError));
    ::testing::Test::RecordProperty("stray_backdrop", std::to_string(s.backdropMisses) + "/" + std::to_string(s.backdropPixels));
    EXPECT_GE(s.overlap, 0.97);
    EXPECT_LE(s.bandAlphaError, bounds.bandAlphaError);
    // The old backdrop matters on the edge, and the recovered colour leaves most of it behind.
    EXPECT_GT(s.naiveColourError, 15.0);
    EXPECT_LT(s.edgeColourError, bounds.edgeColourShare * s.naiveColourError)
        << "plain matte composite: " << s.naiveColourError;
    EXPECT_GT(s.backdropPixels, scene.picture.width() * scene.picture.height() / 5);
    EXPECT_LE(s.backdropMisses, bounds.strayBackdropShare * s.backdropPixels);
}

using ChangeCase = std::tuple<Portrait, BackdropKind, NamedColour>;
class CalmBackdrop : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CalmBackdrop, ThePersonKeepsTheirEdgeOnTheNewColour)
{
    const auto& [portrait, kind, colour] = GetParam();
    const BackdropScene scene = PortraitScene(portrait, kind);
    ExpectGoodChange(scene, ChangeBackdrop(scene.picture, scene.head, colour.colour), colour.colour, BoundsFor(kind));
}

INSTANTIATE_TEST_SUITE_P(Portraits, CalmBackdrop,
                         ::testing::Combine(::testing::ValuesIn(Portraits()),
                                            ::testing::Values(BackdropKind::Plain, BackdropKind::Gradient,
                                                              BackdropKind::Mottled),
                                            ::testing::Values(kWhite, kBlue, kRed)));

// Each matting alone keeps the cut and the backdrop as well, with a softer
// edge that errs more than their mean (the plain call, above): the guided
// filter's follows the backdrop's model, information flow's is made on the
// working copy and enlarged, and leaves the edge colour less clean.
class MattingChoice : public ::testing::TestWithParam<std::tuple<Portrait, EdgeMatting>> {};

TEST_P(MattingChoice, EitherMattingChangesTheBackdrop)
{
    const auto& [portrait, matting] = GetParam();
    const BackdropScene scene = PortraitScene(portrait, BackdropKind::Gradient);
    const Bounds bounds{0.1, 0.7, 0.002};
    ExpectGoodChange(scene, ChangeBackdrop(scene.picture, scene.head, kBlue.colour, matting), kBlue.colour, bounds);
}

INSTANTIATE_TEST_SUITE_P(Portraits, MattingChoice,
                         ::testing::Combine(::testing::ValuesIn(Portraits()),
                                            ::testing::Values(EdgeMatting::GuidedFilter, EdgeMatting::InformationFlow)),
                         [](const auto& testCase) {
                             return std::string(std::get<0>(testCase.param).name) +
                                    (std::get<1>(testCase.param) == EdgeMatting::GuidedFilter ? "_guided" : "_flow");
                         });

using BusyCase = std::tuple<Portrait, BackdropKind>;
class BusyBackdrop : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BusyBackdrop, IsLeftAlone)
{
    const auto& [portrait, kind] = GetParam();
    const BackdropScene scene = PortraitScene(portrait, kind);
    const BackdropChange change = ChangeBackdrop(scene.picture, scene.head, kWhite.colour);
    EXPECT_EQ(change.outcome, BackdropOutcome::BusyBackdrop);
    EXPECT_TRUE(change.picture.isNull());
    EXPECT_TRUE(change.alpha.isNull());
}

INSTANTIATE_TEST_SUITE_P(Portraits, BusyBackdrop,
                         ::testing::Combine(::testing::ValuesIn(Portraits()),
                                            ::testing::Values(BackdropKind::Landscape, BackdropKind::StrongTexture)));

// The head as the program finds it, not as measured by hand: the face
// finder's box is larger than the face, and its corners beside the jaw hold
// backdrop that must not be kept as person.
class FoundHead : public ::testing::TestWithParam<Portrait> {};

TEST_P(FoundHead, SeedsThePersonAsWell)
{
    const BackdropScene scene = PortraitScene(GetParam(), BackdropKind::Plain);
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    const FaceResult found = finder.find(scene.picture);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    ExpectGoodChange(scene, ChangeBackdrop(scene.picture, found.head, kWhite.colour), kWhite.colour, Bounds{});
}

INSTANTIATE_TEST_SUITE_P(Portraits, FoundHead, ::testing::ValuesIn(Portraits()));

} // namespace
