/*
 * Checks how the unattended framing command line is read into a FramingArguments: the kind of run
 * the words ask for, the error text when they are wrong, the FramingJob built from each option and
 * its defaults, the notes about options that do nothing, and where a class list is found. A
 * parameterised suite feeds ReadFramingArguments one word list per case and checks only the kind
 * and the start of the error. The plain tests then check the job fields, the notes and the
 * class-list place. The defaults test shows that ReadFramingArguments's second argument becomes
 * job.jobs when --jobs is not given.
 */
#include "unattended/framing_arguments.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Kind = FramingArguments::Kind;

// One row of the parameterised suite. `what` names the case. `errorStart` is compared only as a
// prefix, so the tail of a message, such as a list of accepted values, can change without breaking
// a case.
struct ArgumentsCase {
    const char* what;
    QStringList words;
    Kind kind;
    QString errorStart; // Wrong: how the message starts
    // gtest prints a parameter through PrintTo, so a failing case is shown by its `what` text
    // rather than as raw bytes.
    friend void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.what; }
};

class FramingArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(FramingArgumentsTest, ReadsTheKindOrSaysWhatIsWrong)
{
    // The processor count given is 4; no case in this suite reads job.jobs.
    const FramingArguments read = ReadFramingArguments(GetParam().words, 4);
    EXPECT_EQ(read.kind, GetParam().kind);
    // Only a Wrong kind carries a message; every other kind must leave the error empty.
    if (GetParam().kind == Kind::Wrong)
        EXPECT_TRUE(read.error.startsWith(GetParam().errorStart)) << read.error.toStdString();
    else
        EXPECT_TRUE(read.error.isEmpty());
}

// The smallest valid batch: --batch, then the photo folder and the save folder. Most cases append
// options to it.
const QStringList kFolders{QStringLiteral("--batch"), QStringLiteral("/p"), QStringLiteral("/s")};

// Some points these cases fix. -h after a full batch still gives Help. One folder and three
// folders get the same message. Widths of 0 and 10001 are refused. "#438EDB" is refused although
// "0ac81e" is accepted later, so a colour code has no '#'. 自定义 is not a size type here. A prefix
// of spaces is refused like an empty one. "2B" is refused as a cell while "b2" is accepted further
// down.
INSTANTIATE_TEST_SUITE_P(
    Cases, FramingArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"nothing: the window", {}, Kind::Window, {}},
        ArgumentsCase{"pictures: the window", {QStringLiteral("/a.jpg")}, Kind::Window, {}},
        ArgumentsCase{"help", {QStringLiteral("--help")}, Kind::Help, {}},
        ArgumentsCase{"help within a batch", kFolders + QStringList{QStringLiteral("-h")}, Kind::Help, {}},
        ArgumentsCase{"version", {QStringLiteral("--version")}, Kind::Version, {}},
        ArgumentsCase{"batch", kFolders, Kind::Batch, {}},
        ArgumentsCase{"one folder", {QStringLiteral("--batch"), QStringLiteral("/p")}, Kind::Wrong,
                      QStringLiteral("请给出待取景的照片文件夹和保存文件夹")},
        ArgumentsCase{"three folders", kFolders + QStringList{QStringLiteral("/t")}, Kind::Wrong,
                      QStringLiteral("请给出待取景的照片文件夹和保存文件夹")},
        ArgumentsCase{"unknown option", kFolders + QStringList{QStringLiteral("--fast"), QStringLiteral("1")}, Kind::Wrong,
                      QStringLiteral("未知选项：--fast")},
        ArgumentsCase{"option without its value", kFolders + QStringList{QStringLiteral("--kb")}, Kind::Wrong,
                      QStringLiteral("选项 --kb 缺少取值。")},
        ArgumentsCase{"unknown size type", kFolders + QStringList{QStringLiteral("--size-type"), QStringLiteral("3寸")},
                      Kind::Wrong, QStringLiteral("没有名为“3寸”的尺寸类型")},
        ArgumentsCase{"自定义 is no size", kFolders + QStringList{QStringLiteral("--size-type"), QStringLiteral("自定义")},
                      Kind::Wrong, QStringLiteral("没有名为“自定义”的尺寸类型")},
        ArgumentsCase{"size and size type", kFolders + QStringList{QStringLiteral("--size"), QStringLiteral("100x100"),
                                                                     QStringLiteral("--size-type"), QStringLiteral("1寸照")},
                      Kind::Wrong, QStringLiteral("--size-type 与 --size 只能给出一个。")},
        ArgumentsCase{"size of zero", kFolders + QStringList{QStringLiteral("--size"), QStringLiteral("0x441")},
                      Kind::Wrong, QStringLiteral("尺寸“0x441”无效")},
        ArgumentsCase{"size too large", kFolders + QStringList{QStringLiteral("--size"), QStringLiteral("10001x441")},
                      Kind::Wrong, QStringLiteral("尺寸“10001x441”无效")},
        ArgumentsCase{"unknown format", kFolders + QStringList{QStringLiteral("--format"), QStringLiteral("tiff")},
                      Kind::Wrong, QStringLiteral("格式“tiff”无效")},
        ArgumentsCase{"limit of zero", kFolders + QStringList{QStringLiteral("--kb"), QStringLiteral("0")}, Kind::Wrong,
                      QStringLiteral("文件大小上限“0”无效")},
        ArgumentsCase{"limit not a number", kFolders + QStringList{QStringLiteral("--kb"), QStringLiteral("nan")},
                      Kind::Wrong, QStringLiteral("文件大小上限“nan”无效")},
        ArgumentsCase{"no jobs", kFolders + QStringList{QStringLiteral("--jobs"), QStringLiteral("0")}, Kind::Wrong,
                      QStringLiteral("并行数“0”无效")},
        ArgumentsCase{"unknown backdrop", kFolders + QStringList{QStringLiteral("--background"), QStringLiteral("#438EDB")},
                      Kind::Wrong, QStringLiteral("底色“#438EDB”无效，可用：white、blue、red 或 RRGGBB（如 438EDB）。")},
        ArgumentsCase{"unknown paper", kFolders + QStringList{QStringLiteral("--sheet"), QStringLiteral("a5")},
                      Kind::Wrong, QStringLiteral("排版纸张“a5”无效")},
        ArgumentsCase{"empty prefix", kFolders + QStringList{QStringLiteral("--naming"), QStringLiteral("prefix:")},
                      Kind::Wrong, QStringLiteral("命名方式“prefix:”无效")},
        ArgumentsCase{"prefix of spaces", kFolders + QStringList{QStringLiteral("--naming"), QStringLiteral("prefix:   ")},
                      Kind::Wrong, QStringLiteral("命名方式“prefix:   ”无效")},
        ArgumentsCase{"short list allowed", kFolders + QStringList{QStringLiteral("--allow-short-list")}, Kind::Batch, {}},
        ArgumentsCase{"list cell not a cell",
                      kFolders + QStringList{QStringLiteral("--naming"), QStringLiteral("list:/b.xlsx:Sheet1:2B")},
                      Kind::Wrong, QStringLiteral("命名方式“list:/b.xlsx:Sheet1:2B”无效")}));

TEST(FramingArguments, ReadsEveryOptionIntoTheJob)
{
    // Every option at once. The processor count is 8, but --jobs 3 must win over it.
    const FramingArguments read = ReadFramingArguments(
        {QStringLiteral("--batch"), QStringLiteral("/照片"), QStringLiteral("/保存"), QStringLiteral("--size-type"),
         QStringLiteral("1寸照"), QStringLiteral("--format"), QStringLiteral("PNG"), QStringLiteral("--kb"),
         QStringLiteral("30.5"), QStringLiteral("--naming"), QStringLiteral("prefix:初一2班-"), QStringLiteral("--jobs"),
         QStringLiteral("3"), QStringLiteral("--resume"), QStringLiteral("--sheet"), QStringLiteral("6inch"),
         QStringLiteral("--background"), QStringLiteral("Blue"), QStringLiteral("--allow-short-list")},
        8);
    ASSERT_EQ(read.kind, Kind::Batch);
    const FramingJob& job = read.job;
    EXPECT_EQ(job.sourceFolder, QStringLiteral("/照片"));
    EXPECT_EQ(job.saveFolder, QStringLiteral("/保存"));
    // The 1寸照 size type gives 295×413.
    EXPECT_EQ(job.output, QSize(295, 413));
    // "PNG" becomes the lower-case extension ".png", dot included.
    EXPECT_EQ(job.extension, QStringLiteral(".png"));
    // The limit keeps its fraction: "30.5" gives 30.5, not 30.
    EXPECT_EQ(job.jpegLimitKB, 30.5);
    EXPECT_EQ(job.naming, FramingNaming::CustomPrefix);
    EXPECT_EQ(job.prefix, QStringLiteral("初一2班-"));
    EXPECT_EQ(job.jobs, 3);
    EXPECT_TRUE(job.resume);
    EXPECT_EQ(job.sheet, QStringLiteral("6inch"));
    // "Blue" matches whatever its case and gives 67, 142, 219, which is hex 43 8E DB, the same
    // colour as the example in the backdrop error message.
    EXPECT_EQ(job.backdrop, QColor(67, 142, 219));
    EXPECT_TRUE(read.allowShortList);
    // A bare six-digit code is read as red, green, blue: 0a=10, c8=200, 1e=30.
    EXPECT_EQ(ReadFramingArguments(kFolders + QStringList{QStringLiteral("--background"), QStringLiteral("0ac81e")}, 8)
                  .job.backdrop,
              QColor(10, 200, 30));

    // Only the folders given: every field takes its default.
    const FramingArguments defaults = ReadFramingArguments(kFolders, 8);
    // The default size, 358×441, is the same one the framing window's form starts with.
    EXPECT_EQ(defaults.job.output, QSize(358, 441));
    EXPECT_EQ(defaults.job.extension, QStringLiteral(".jpg"));
    EXPECT_EQ(defaults.job.jpegLimitKB, 50.0);
    EXPECT_EQ(defaults.job.naming, FramingNaming::SameAsSource);
    // With no --jobs, jobs is the processor count passed in, here 8.
    EXPECT_EQ(defaults.job.jobs, 8) << "as many as the processors";
    EXPECT_FALSE(defaults.job.resume);
    // A backdrop that tests false means no colour is set, so each photo keeps its own backdrop.
    EXPECT_FALSE(defaults.job.backdrop) << "the backdrop is kept";
    EXPECT_FALSE(defaults.allowShortList);
}

TEST(FramingArguments, SaysWhichOptionsDoNothing)
{
    // Each case gives the options appended after the folders, and the notes expected for them.
    struct Case {
        QStringList options;
        QStringList notes;
    };
    // --kb with a non-JPEG format gives one note whichever option comes first. The note names the
    // format in lower case, so "GIF" appears as gif. --kb with jpg or with no format, and a format
    // without --kb, give no note.
    const Case cases[] = {
        {{QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("--kb"), QStringLiteral("30")},
         {QStringLiteral("--kb 只对 jpg 格式有效，--format png 时不起作用。")}},
        {{QStringLiteral("--kb"), QStringLiteral("30"), QStringLiteral("--format"), QStringLiteral("GIF")},
         {QStringLiteral("--kb 只对 jpg 格式有效，--format gif 时不起作用。")}},
        {{QStringLiteral("--format"), QStringLiteral("jpg"), QStringLiteral("--kb"), QStringLiteral("30")}, {}},
        {{QStringLiteral("--kb"), QStringLiteral("30")}, {}},
        {{QStringLiteral("--format"), QStringLiteral("bmp")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        // Options that do nothing are still a valid batch; they yield notes, not an error.
        const FramingArguments read = ReadFramingArguments(kFolders + c.options, 1);
        ASSERT_EQ(read.kind, Kind::Batch);
        EXPECT_EQ(read.notes, c.notes) << read.notes.join(u'|').toStdString();
    }
}

TEST(FramingArguments, ReadsWhereTheClassListIs)
{
    // A --naming value paired with the book, sheet and cell it must yield.
    struct Place {
        QString naming;
        ClassListPlace place;
    };
    // After "list:", the value splits into the book, an optional sheet and an optional cell. In
    // "C:/名单.xlsx::C" the drive's colon stays in the book path, the empty text between "::" leaves
    // the sheet empty, and a lone column letter is accepted as the cell. A lower-case "b2" comes
    // back as "B2".
    const Place places[] = {
        {QStringLiteral("list:/班级/名单.xlsx"), {QStringLiteral("/班级/名单.xlsx"), {}, {}}},
        {QStringLiteral("list:/名单.xls:初一(2)班"), {QStringLiteral("/名单.xls"), QStringLiteral("初一(2)班"), {}}},
        {QStringLiteral("list:/名单.xlsx:Sheet1:b2"), {QStringLiteral("/名单.xlsx"), QStringLiteral("Sheet1"), QStringLiteral("B2")}},
        {QStringLiteral("list:C:/名单.xlsx::C"), {QStringLiteral("C:/名单.xlsx"), {}, QStringLiteral("C")}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.naming.toStdString());
        const FramingArguments read = ReadFramingArguments(kFolders + QStringList{QStringLiteral("--naming"), p.naming}, 1);
        ASSERT_EQ(read.kind, Kind::Batch);
        // Any "list:" value switches the naming to ClassList; the place is returned beside the job
        // in read.classList.
        EXPECT_EQ(read.job.naming, FramingNaming::ClassList);
        EXPECT_EQ(read.classList.book, p.place.book);
        EXPECT_EQ(read.classList.sheet, p.place.sheet);
        EXPECT_EQ(read.classList.cell, p.place.cell);
    }
}

} // namespace
