// What 批量自动取景 keeps of its form: written to its section of set.dll and
// read back, a damaged or missing value giving the window's own.
#include "unattended/framing_settings.h"

#include "state/settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// The form the window shows when nothing usable is kept; every field this sets differs from the
// values in the first test, so a value read back as the fallback instead of the kept one would
// show. Unset fields keep FramingForm's own defaults.
FramingForm Defaults()
{
    FramingForm form;
    form.sizeType = QStringLiteral("学籍/身份证");
    form.output = QSize(358, 441);
    form.extension = QStringLiteral(".jpg");
    form.jpegLimitKB = 50;
    form.naming = FramingNaming::SameAsSource;
    form.jobs = 2;
    return form;
}

// Compares field by field rather than with one equality so a failure names the field, and `what`
// labels which case in a loop failed.
void ExpectSameForm(const FramingForm& a, const FramingForm& b, const char* what)
{
    EXPECT_EQ(a.sourceFolder, b.sourceFolder) << what;
    EXPECT_EQ(a.saveFolder, b.saveFolder) << what;
    EXPECT_EQ(a.sizeType, b.sizeType) << what;
    EXPECT_EQ(a.output, b.output) << what;
    EXPECT_EQ(a.extension, b.extension) << what;
    EXPECT_EQ(a.jpegLimitKB, b.jpegLimitKB) << what;
    EXPECT_EQ(a.backdrop, b.backdrop) << what;
    EXPECT_EQ(a.naming, b.naming) << what;
    EXPECT_EQ(a.prefix, b.prefix) << what;
    EXPECT_EQ(a.listFile, b.listFile) << what;
    EXPECT_EQ(a.sheet, b.sheet) << what;
    EXPECT_EQ(a.cell, b.cell) << what;
    EXPECT_EQ(a.jobs, b.jobs) << what;
}

TEST(FramingSettings, AKeptFormReadsBackUnderItsChineseKeys)
{
    TempFolder folder;
    FramingForm form;
    form.sourceFolder = QStringLiteral("/学校/初一(2)班");
    form.saveFolder = QStringLiteral("/学校/初一(2)班-证件照");
    form.sizeType = QStringLiteral("自定义");
    form.output = QSize(300, 400);
    form.extension = QStringLiteral(".png");
    form.jpegLimitKB = 35.5;
    form.backdrop = QColor(255, 0, 0);
    form.naming = FramingNaming::ClassList;
    form.prefix = QStringLiteral("初一2班-");
    form.listFile = QStringLiteral("/学校/名单.xlsx");
    form.sheet = QStringLiteral("初一(2)班");
    form.cell = QStringLiteral("B2");
    form.jobs = 3;
    // Written through kFramingBatchSection but read raw at 62 under the literal section name, so
    // these checks also pin that constant to 批量自动取景.
    ASSERT_TRUE(WriteSettings(folder.path(), kFramingBatchSection, FramingFormToKeep(form)));
    // Defaults() is passed as the fallback, so any key that failed to read would show up as a
    // mismatch here.
    ExpectSameForm(KeptFramingForm(folder.path(), Defaults()), form, "read back");

    const auto kept = [&](const char* key) { return ReadSetting(folder.path(), QStringLiteral("批量自动取景"), QString::fromUtf8(key)); };
    EXPECT_EQ(kept("照片目录"), form.sourceFolder);
    EXPECT_EQ(kept("保存目录"), form.saveFolder);
    EXPECT_EQ(kept("尺寸类型"), QStringLiteral("自定义"));
    // The size is kept as two plain integer keys, width and height.
    EXPECT_EQ(kept("像素宽"), QStringLiteral("300"));
    EXPECT_EQ(kept("像素高"), QStringLiteral("400"));
    EXPECT_EQ(kept("保存格式"), QStringLiteral(".png"));
    // The limit is fractional, and 35.5 must survive as "35.5", not rounded.
    EXPECT_EQ(kept("JPG体积"), QStringLiteral("35.5"));
    // Colours are kept as six upper-case hex digits without a leading sign: 255,0,0 gives FF0000.
    EXPECT_EQ(kept("底色"), QStringLiteral("FF0000"));
    // The naming choice is kept as its number, ClassList being 4.
    EXPECT_EQ(kept("命名方式"), QStringLiteral("4"));
    EXPECT_EQ(kept("自定义命名"), QStringLiteral("初一2班-"));
    EXPECT_EQ(kept("名单文件"), form.listFile);
    EXPECT_EQ(kept("名单工作表"), form.sheet);
    EXPECT_EQ(kept("名单起始单元格"), QStringLiteral("B2"));
    EXPECT_EQ(kept("同时处理"), QStringLiteral("3"));

    // 不换 is kept as such, not as a missing colour.
    form.backdrop.reset();
    ASSERT_TRUE(WriteSettings(folder.path(), kFramingBatchSection, FramingFormToKeep(form)));
    EXPECT_EQ(kept("底色"), QStringLiteral("不换"));
    // The fallback is given a colour so that a kept 不换 misread as missing would return blue
    // instead of no colour.
    FramingForm blueByDefault = Defaults();
    blueByDefault.backdrop = QColor(67, 142, 219);
    EXPECT_FALSE(KeptFramingForm(folder.path(), blueByDefault).backdrop);
}

TEST(FramingSettings, WhatTheFormCannotHoldKeepsTheWindowsOwn)
{
    // Keys and texts are UTF-8 literals, converted with fromUtf8 at 103 as the keys are written.
    struct Case {
        const char* key;
        const char* text;
    };
    // Each value the window could not show, one at a time.
    const Case cases[] = {
        {"尺寸类型", "一寸半"},    {"像素宽", "0"},        {"像素宽", "8001"},    {"像素高", "abc"},
        {"保存格式", ".tif"},      {"保存格式", "JPG"},    {"保存格式", ".JPG"},  {"JPG体积", "0.5"},
        {"JPG体积", "100001"},     {"JPG体积", "无"},      {"底色", "蓝"},        {"底色", "12345"},
        {"命名方式", "5"},         {"命名方式", "-1"},     {"命名方式", "1.5"},   {"同时处理", "0"},
        {"同时处理", "257"},       {"同时处理", "两"},
    };
    // A fresh folder per case leaves only the one damaged key present, so every other key is
    // missing and must also fall back.
    for (const Case& c : cases) {
        TempFolder folder;
        ASSERT_TRUE(WriteSetting(folder.path(), kFramingBatchSection, QString::fromUtf8(c.key), QString::fromUtf8(c.text)));
        // Labels failures, for example "像素宽=8001".
        const std::string what = std::string(c.key) + "=" + c.text;
        ExpectSameForm(KeptFramingForm(folder.path(), Defaults()), Defaults(), what.c_str());
    }
    TempFolder nothingKept;
    // An empty folder checks that every key missing yields the whole fallback form.
    ExpectSameForm(KeptFramingForm(nothingKept.path(), Defaults()), Defaults(), "nothing kept");
}

} // namespace
