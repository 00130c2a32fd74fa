// The print sheet the unattended batch writes beside a crop (--sheet): the
// copies it holds and the paper left around them, read back from the file.
#include "unattended/print_sheets.h"

#include "imaging/print_density.h"

#include <QImage>
#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr QRgb kCropColour = qRgb(30, 90, 200);

// A crop, the paper named on the command line, and the copies on the sheet.
struct BatchSheetCase {
    const char* name;
    QSize crop;
    int dpi;
    const char* paper;
    QSize sheet;
    QSize copy; // the copy's size on the sheet
    int copies;
    friend void PrintTo(const BatchSheetCase& c, std::ostream* os) { *os << c.name; }
};

class BatchSheetTest : public ::testing::TestWithParam<BatchSheetCase> {};

// Every pixel of the crop's colour lies at least 3 mm (36 pixels at 300 dpi)
// inside the paper, and there are as many of them as the copies cover.
TEST_P(BatchSheetTest, TheCopiesKeepThreeMillimetresOfPaperOnEverySide)
{
    const BatchSheetCase& c = GetParam();
    QImage crop(c.crop, QImage::Format_RGB32);
    crop.fill(kCropColour);
    SetPrintDensity(crop, c.dpi);
    QImage sheet;
    ASSERT_TRUE(sheet.loadFromData(EncodedSheet(crop, QString::fromUtf8(c.paper), QStringLiteral(".png"))));
    sheet = sheet.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sheet.size(), c.sheet);

    qsizetype coloured = 0;
    QRect covered;
    for (int y = 0; y < sheet.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            if (line[x] == kCropColour) {
                ++coloured;
                covered |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_EQ(coloured, qsizetype(c.copies) * c.copy.width() * c.copy.height());
    const QRect inside = QRect(QPoint(0, 0), c.sheet).adjusted(36, 36, -36, -36);
    EXPECT_TRUE(inside.contains(covered)) << covered.x() << "," << covered.y() << " " << covered.width() << "×"
                                          << covered.height();
}

// 默认 (160 × 210) on 6寸 is 9 × 4 copies, on A4 13 × 14; 学籍/身份证 at
// 350 dpi (307 × 378 on the sheet) 5 × 2 on 6寸.
INSTANTIATE_TEST_SUITE_P(
    Papers, BatchSheetTest,
    ::testing::Values(BatchSheetCase{"默认 on 6inch", {160, 210}, 300, "6inch", {1800, 1200}, {160, 210}, 36},
                      BatchSheetCase{"默认 on a4", {160, 210}, 300, "a4", {2480, 3508}, {160, 210}, 182},
                      BatchSheetCase{"学籍/身份证 on 6inch", {358, 441}, 350, "6inch", {1800, 1200}, {307, 378}, 10}));

} // namespace
