// The check of a run over the real photos against the kept lines: each way a
// photo can get worse is named with the photo, what got better is told, and
// doing as well as before passes; the lines read back as they were written.
#include "portrait_outcomes.h"

#include <gtest/gtest.h>

namespace {

PortraitOutcome Framed(const char* photo, const char* rollAfter = "0.2", const char* headShare = "0.580",
                       const char* eyeToChin = "0.313", const char* hairTop = "12")
{
    return {QString::fromUtf8(photo),     kFramedOutcome,           QStringLiteral("-"),
            QStringLiteral("-"),          QStringLiteral("-"),      QStringLiteral("-"),
            QStringLiteral("3.1"),        QString::fromUtf8(rollAfter), QString::fromUtf8(headShare),
            QString::fromUtf8(eyeToChin), QString::fromUtf8(hairTop)};
}

// Builds a listed outcome that carries its reason text in the second field. CompareOutcomes quotes
// that reason word for word in the "was framed, now …" and "now framed, was …" messages.
PortraitOutcome Listed(const char* photo, const char* reason)
{
    return {QString::fromUtf8(photo), QString::fromUtf8(reason), QStringLiteral("top 8"), QStringLiteral("-"),
            QStringLiteral("top busy wall"), QStringLiteral("-"), QStringLiteral("1.0"), QStringLiteral("-"),
            QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
}

TEST(PortraitOutcomes, AWorseOrBetterPhotoIsNamedWithWhatChanged)
{
    // Differs from a plain framed outcome only in its white field, so "left" is the only cause of
    // the "left white at left" message below.
    PortraitOutcome whiteSide = Framed("a.jpg");
    whiteSide.white = QStringLiteral("left");
    // Each case pairs the kept lines with the present run and the exact worse and better lists.
    // Several cases pin the slack: a roll of 1.2 after 0.9, a head share of 0.720 after 0.700 and
    // an eye-to-chin share of 0.336 produce no message, while -1.4 and 0.401 do.
    const struct {
        const char* what;
        QList<PortraitOutcome> kept;
        QList<PortraitOutcome> now;
        QStringList worse;
        QStringList better;
    } cases[] = {
        {"as well as before", {Framed("a.jpg"), Listed("b.jpg", "照片下边缘在肩部以上")},
         {Framed("a.jpg", "-0.4", "0.570"), Listed("b.jpg", "照片下边缘在肩部以上")}, {}, {}},
        {"a crop no longer made", {Framed("a.jpg")}, {Listed("a.jpg", "照片在头顶或两侧到了边缘，背景无法补齐")},
         {"a.jpg: was framed, now 照片在头顶或两侧到了边缘，背景无法补齐"}, {}},
        {"a backdrop no longer changed", {Framed("a.jpg")}, {Listed("a.jpg", "背景过于复杂，无法换底色")},
         {"a.jpg: was framed, now 背景过于复杂，无法换底色"}, {}},
        {"a side left white", {Framed("a.jpg")}, {whiteSide}, {"a.jpg: the crop is left white at left"}, {}},
        {"a roll beyond the slack", {Framed("a.jpg", "0.9")}, {Framed("a.jpg", "-1.4")},
         {"a.jpg: the roll after levelling is -1.4°, beyond ±1° (it was 0.9°)"}, {}},
        {"a roll within the slack", {Framed("a.jpg", "0.9")}, {Framed("a.jpg", "1.2")}, {}, {}},
        {"a roll brought level", {Framed("a.jpg", "2.5")}, {Framed("a.jpg", "0.3")}, {},
         {"a.jpg: the roll after levelling is 0.3°, within ±1° (it was 2.5°)"}},
        {"a head grown past the range", {Framed("a.jpg")}, {Framed("a.jpg", "0.2", "0.640")},
         {"a.jpg: the head is 0.640 of the crop's width, outside 0.539–0.617 (it was 0.580)"}, {}},
        {"a head brought within the range", {Framed("a.jpg", "0.2", "0.700")}, {Framed("a.jpg")}, {},
         {"a.jpg: the head is 0.580 of the crop's width, within 0.539–0.617 (it was 0.700)"}},
        {"a head outside the range before and after", {Framed("a.jpg", "0.2", "0.700")},
         {Framed("a.jpg", "0.2", "0.720")}, {}, {}},
        {"a face grown past the eye-to-chin range", {Framed("a.jpg")}, {Framed("a.jpg", "0.2", "0.580", "0.401")},
         {"a.jpg: the eyes to the chin are 0.401 of the crop's height, outside 0.292–0.334 (it was 0.313)"}, {}},
        {"a face brought within the eye-to-chin range", {Framed("a.jpg", "0.2", "0.580", "0.250")},
         {Framed("a.jpg")}, {},
         {"a.jpg: the eyes to the chin are 0.313 of the crop's height, within 0.292–0.334 (it was 0.250)"}},
        {"an eye-to-chin share within the slack", {Framed("a.jpg")}, {Framed("a.jpg", "0.2", "0.580", "0.336")}, {},
         {}},
        {"the hair top cut by the frame", {Framed("a.jpg")}, {Framed("a.jpg", "0.2", "0.580", "0.313", "-9")},
         {"a.jpg: the frame cuts the hair top, 9 rows above the crop"}, {}},
        {"the hair top back in the crop", {Framed("a.jpg", "0.2", "0.580", "0.313", "-9")}, {Framed("a.jpg")}, {},
         {"a.jpg: the hair top is in the crop at row 12 (it was cut)"}},
        {"no face on the crop any more", {Framed("a.jpg")}, {Framed("a.jpg", "-", "-", "-", "-")},
         {"a.jpg: no face is found on the crop"}, {}},
        {"a crop made where none was", {Listed("a.jpg", "照片下边缘在肩部以上")}, {Framed("a.jpg")}, {},
         {"a.jpg: now framed, was 照片下边缘在肩部以上"}},
        {"a photo gone and one new", {Framed("a.jpg")}, {Framed("b.jpg")}, {"a.jpg: not in the folder any more"},
         {"b.jpg: a photo the kept lines do not have yet"}},
    };
    for (const auto& c : cases) {
        // Every case uses the same 358 × 441 size, so the ranges quoted in the expected texts
        // (0.539–0.617 and 0.292–0.334) stay fixed across cases.
        const OutcomeComparison comparison = CompareOutcomes(c.kept, c.now, QSize(358, 441));
        // The whole lists are compared, so both the order and the count of messages matter; the
        // case's description names the failure.
        EXPECT_EQ(comparison.worse, c.worse) << c.what;
        EXPECT_EQ(comparison.better, c.better) << c.what;
    }
}

TEST(PortraitOutcomes, TheLinesReadBackAsWritten)
{
    // A name with a space and a non-ASCII name check that each field survives writing and reading.
    const QList<PortraitOutcome> written{Framed("a b.jpg"), Listed("照片.jpg", "照片下边缘在肩部以上")};
    // The header ends in \r\n and the lines end in \n, and a blank line and a stray line come
    // last. The parser must therefore accept both line endings and drop lines that are not a
    // photo's; only the count below shows that the stray line is dropped.
    QString text = OutcomesHeader() + QStringLiteral("\r\n");
    for (const PortraitOutcome& o : written)
        text += OutcomeLine(o) + QStringLiteral("\n");
    text += QStringLiteral("\nnot a photo's line\n");
    const QList<PortraitOutcome> read = ParseOutcomes(text);
    // Stops the test before the loop can index past the shorter list.
    ASSERT_EQ(read.size(), written.size());
    // Compares the written lines again rather than the fields, so every field must come back
    // exactly as it was written.
    for (qsizetype i = 0; i < read.size(); ++i)
        EXPECT_EQ(OutcomeLine(read[i]), OutcomeLine(written[i]));
}

} // namespace
