/*
 * Tests the task-file functions that batch crop keeps in a GB18030 ini file with CRLF line
 * endings: a position section, a count section, and one numbered section per image holding its
 * record and name. The fixture gives a settings folder holding the task file and a separate source
 * folder of images. Tests write raw task text or bytes, call creation, marking, scanning, stepping
 * and appending, then check the exact bytes or read the values back. Many tests snapshot the bytes
 * before a call and compare them after it, to prove that the call wrote nothing.
 */
#include "batch/task_file.h"
#include "platform/ini_file.h"
#include "platform/text_encoding.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

using Outcome = NavigationStep::Outcome;

// Turns an outcome into its enumerator name for assertion messages, so a failure shows a readable
// outcome instead of a bare number; the trailing "?" is only reached for a value outside the five
// cases.
const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Show: return "Show";
    case Outcome::Lost: return "Lost";
    case Outcome::AtFirst: return "AtFirst";
    case Outcome::AtLast: return "AtLast";
    case Outcome::Nothing: return "Nothing";
    }
    return "?";
}

// Sorts a copy taken by value, so lists whose order the code under test does not fix (folder
// scans, appended names) can be compared with EXPECT_EQ.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// A settings folder holding the task file and a source folder of images.
class TaskFileTest : public ::testing::Test {
protected:
    QString task() const { return TaskFilePath(settings_.path()); }
    QString source() const { return source_.path(); }
    QByteArray taskBytes() const { return settings_.read(kTaskFileName); }
    // Encodes in GB18030, the same encoding the expected bytes below use, so byte comparisons stay
    // exact.
    void writeTaskText(const QString& text) const { settings_.write(kTaskFileName, EncodeGb18030(text)); }
    // Each file holds the bytes "image", which no decoder reads as a picture; only the names
    // matter to scanning and stepping.
    void addImages(const QStringList& names) const
    {
        for (const QString& name : names)
            source_.write(name, QByteArray("image"));
    }
    void setStored(const QString& section, const QString& key, const QString& value) const
    {
        // A fatal assertion inside a void helper only returns from the helper, so a failed write
        // is reported but the calling test keeps running.
        ASSERT_TRUE(WriteIniValue(task(), section, key, value));
    }

    TempFolder settings_;
    TempFolder source_;
};

// A new task starts at position 1 with the count set to the number of names, and each section
// writes its record before its name; marking image 1 only switches its record from 未截图 to 已截图.
TEST_F(TaskFileTest, ANewTaskAndAMarkedImageHaveTheExactBytes)
{
    CreateTaskFile(task(), {QStringLiteral("a.jpg"), QStringLiteral("b.png")});
    MarkTaskImageDone(task(), 1);
    EXPECT_EQ(taskBytes(), EncodeGb18030(QStringLiteral("[批截位置]\r\n批截位置=1\r\n"
                                                        "[最大位置]\r\n最大位置=2\r\n"
                                                        "[1]\r\n操作记录=已截图\r\n图片名=a.jpg\r\n"
                                                        "[2]\r\n操作记录=未截图\r\n图片名=b.png\r\n")));
    EXPECT_EQ(StoredTaskPosition(task()), 1);
    EXPECT_EQ(StoredImageCount(task()), 2);
    const TaskImage second = TaskImageAt(task(), 2);
    EXPECT_EQ(second.name, QStringLiteral("b.png"));
    EXPECT_EQ(second.record, kNotCroppedRecord);
}

// The expected bytes are built by writing each key one at a time into a copy of the older file, so
// CreateTaskFile must match key-by-key WriteIniValue updates rather than rewrite the file. Section
// 3, above the new count of 2, is left untouched, which is why TaskImageAt(3) still reads z.jpg.
TEST_F(TaskFileTest, ANewTaskOverAnOlderLongerOneKeepsItsHigherSections)
{
    // An older task, written by hand in places: a blank line, a section name
    // in other blanks, a second [1] further down.
    const QString older = QStringLiteral("[批截位置]\r\n批截位置=3\r\n\r\n"
                                         "[最大位置]\r\n最大位置=3\r\n"
                                         "[ 1 ]\r\n操作记录=已截图\r\n图片名=x.jpg\r\n\r\n"
                                         "[2]\r\n操作记录=已截图\r\n图片名=y.jpg\r\n"
                                         "[3]\r\n图片名=z.jpg\r\n"
                                         "[1]\r\n图片名=second.jpg\r\n");
    writeTaskText(older);
    const QString oneByOne = settings_.file(QStringLiteral("one-by-one.ini"));
    settings_.write(QStringLiteral("one-by-one.ini"), EncodeGb18030(older));

    const QStringList names = {QStringLiteral("a.jpg"), QStringLiteral("二.png")};
    CreateTaskFile(task(), names);

    WriteIniValue(oneByOne, QStringLiteral("批截位置"), QStringLiteral("批截位置"), QStringLiteral("1"));
    WriteIniValue(oneByOne, QStringLiteral("最大位置"), QStringLiteral("最大位置"), QStringLiteral("2"));
    for (int i = 1; i <= 2; ++i) {
        WriteIniValue(oneByOne, QString::number(i), QStringLiteral("操作记录"), kNotCroppedRecord);
        WriteIniValue(oneByOne, QString::number(i), QStringLiteral("图片名"), names[i - 1]);
    }
    EXPECT_EQ(taskBytes(), settings_.read(QStringLiteral("one-by-one.ini")));

    EXPECT_EQ(StoredTaskPosition(task()), 1);
    EXPECT_EQ(StoredImageCount(task()), 2);
    EXPECT_EQ(TaskImageAt(task(), 1).name, QStringLiteral("a.jpg"));
    EXPECT_EQ(TaskImageAt(task(), 2).name, QStringLiteral("二.png"));
    EXPECT_EQ(TaskImageAt(task(), 2).record, kNotCroppedRecord);
    EXPECT_EQ(TaskImageAt(task(), 3).name, QStringLiteral("z.jpg"));
}

// A task handed over: the unattended framing's terms and the name each crop is saved under.
HandedTask TwoHandedPictures(const QString& source)
{
    // Terms: source folder, save folder, 300x400 output size, .jpg extension and a 20.5 KB JPEG
    // limit; the second picture's empty output name means no 输出名 key is written for it.
    return {{source, QStringLiteral("/照片/保存"), QSize(300, 400), QStringLiteral(".jpg"), 20.5},
            {{QStringLiteral("03.jpg"), QStringLiteral("张三.jpg")}, {QStringLiteral("04.jpg"), QString()}}};
}

// The handed-over terms get their own section between the count and the image sections, and the
// position, count and image keys keep the layout batch crop writes, so both readers share one
// file.
TEST_F(TaskFileTest, AHandedOverTaskKeepsItsTermsAndNamesBesideBatchCropsKeys)
{
    CreateHandedTaskFile(task(), TwoHandedPictures(QStringLiteral("/照片/初一2班")));
    EXPECT_EQ(taskBytes(), EncodeGb18030(QStringLiteral("[批截位置]\r\n批截位置=1\r\n"
                                                        "[最大位置]\r\n最大位置=2\r\n"
                                                        "[批量自动取景]\r\n待截图目录=/照片/初一2班\r\n"
                                                        "保存目录=/照片/保存\r\n像素宽=300\r\n像素高=400\r\n"
                                                        "保存格式=.jpg\r\nJPG体积=20.5\r\n"
                                                        "[1]\r\n操作记录=未截图\r\n图片名=03.jpg\r\n输出名=张三.jpg\r\n"
                                                        "[2]\r\n操作记录=未截图\r\n图片名=04.jpg\r\n")));
    const std::optional<HandedTaskTerms> terms = StoredHandedTerms(task());
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->sourceFolder, QStringLiteral("/照片/初一2班"));
    EXPECT_EQ(terms->saveFolder, QStringLiteral("/照片/保存"));
    EXPECT_EQ(terms->output, QSize(300, 400));
    EXPECT_EQ(terms->extension, QStringLiteral(".jpg"));
    EXPECT_EQ(terms->jpegLimitKB, 20.5);
    EXPECT_EQ(TaskImageAt(task(), 1).intendedName, QStringLiteral("张三.jpg"));
    EXPECT_EQ(TaskImageAt(task(), 2).intendedName, QString());
    // Batch crop reads it as it reads its own.
    EXPECT_EQ(StoredTaskPosition(task()), 1);
    EXPECT_EQ(StoredImageCount(task()), 2);
    EXPECT_EQ(TaskImageAt(task(), 2).name, QStringLiteral("04.jpg"));

    // Batch crop's own task, as every earlier file, has neither.
    CreateTaskFile(settings_.file(QStringLiteral("own.ini")), {QStringLiteral("a.jpg")});
    EXPECT_FALSE(StoredHandedTerms(settings_.file(QStringLiteral("own.ini"))));
    EXPECT_EQ(TaskImageAt(settings_.file(QStringLiteral("own.ini")), 1).intendedName, QString());
}

// From stored position 1, the first Next shows 04.jpg at position 2. The second Next hits the end,
// and although 01.jpg and 02.jpg are in the folder but not listed, the task is not extended: the
// count stays 2 and no byte changes.
TEST_F(TaskFileTest, AHandedOverTaskNeverGrows)
{
    CreateHandedTaskFile(task(), TwoHandedPictures(source()));
    addImages({QStringLiteral("01.jpg"), QStringLiteral("02.jpg"), QStringLiteral("03.jpg"), QStringLiteral("04.jpg")});
    int imageCount = StoredImageCount(task());
    EXPECT_EQ(StepTask(task(), source(), NavigationDirection::Next, imageCount).name, QStringLiteral("04.jpg"));
    const QByteArray before = taskBytes();
    const NavigationStep step = StepTask(task(), source(), NavigationDirection::Next, imageCount);
    EXPECT_EQ(step.outcome, Outcome::AtLast) << outcomeName(step.outcome);
    EXPECT_EQ(imageCount, 2);
    EXPECT_EQ(taskBytes(), before);
}

// A section counts as uncropped when it is numbered within the stored count, has a name, and is
// not marked 已截图. In the last case section 1 (no record) counts, section 2 (no name) does not, 3
// is missing and 4 lies past the count of 3, giving 1.
TEST_F(TaskFileTest, TheUncroppedImagesAreTheListedOnesNotMarkedCropped)
{
    struct Case {
        const char* what;
        QString text;
        int uncropped;
    };
    const Case cases[] = {
        {"no task", QString(), 0},
        {"a new task", QStringLiteral("[最大位置]\r\n最大位置=2\r\n[1]\r\n操作记录=未截图\r\n图片名=a.jpg\r\n"
                                      "[2]\r\n操作记录=未截图\r\n图片名=b.jpg\r\n"), 2},
        {"one cropped", QStringLiteral("[最大位置]\r\n最大位置=2\r\n[1]\r\n操作记录=已截图\r\n图片名=a.jpg\r\n"
                                       "[2]\r\n操作记录=未截图\r\n图片名=b.jpg\r\n"), 1},
        {"all cropped", QStringLiteral("[最大位置]\r\n最大位置=1\r\n[1]\r\n操作记录=已截图\r\n图片名=a.jpg\r\n"), 0},
        {"no record, a section without a name, one past the count",
         QStringLiteral("[最大位置]\r\n最大位置=3\r\n[1]\r\n图片名=a.jpg\r\n[2]\r\n操作记录=未截图\r\n"
                        "[4]\r\n操作记录=未截图\r\n图片名=d.jpg\r\n"), 1},
    };
    for (const Case& c : cases) {
        // The file is removed before every case, so the "no task" case really has no file and no
        // case sees the text of the one before it.
        QFile::remove(task());
        if (!c.text.isNull())
            writeTaskText(c.text);
        EXPECT_EQ(UncroppedImageCount(task()), c.uncropped) << c.what;
    }
}

// A file is kept when the text after its last dot, or its whole name if it has no dot, is an image
// extension, compared without regard to case. So "gif" and ".hidden.BMP" are kept, "jpg.txt" and
// "e" are not, and the folder named f.jpg is skipped; a missing folder scans as empty.
TEST_F(TaskFileTest, AScanKeepsImageFilesByTheTextAfterTheLastDot)
{
    addImages({QStringLiteral("A.JPG"), QStringLiteral("b.jpeg"), QStringLiteral("c.Png"), QStringLiteral("d.txt"),
               QStringLiteral("e"), QStringLiteral("gif"), QStringLiteral(".hidden.BMP"),
               QStringLiteral("two.dots.gif"), QStringLiteral("jpg.txt")});
    QDir(source()).mkdir(QStringLiteral("f.jpg"));
    EXPECT_EQ(sorted(ScanImageFolder(source())),
              sorted({QStringLiteral("A.JPG"), QStringLiteral("b.jpeg"), QStringLiteral("c.Png"),
                      QStringLiteral("gif"), QStringLiteral(".hidden.BMP"), QStringLiteral("two.dots.gif")}));
    EXPECT_TRUE(ScanImageFolder(source_.file(QStringLiteral("missing"))).isEmpty());
}

struct StepCase {
    const char* name;
    // A list of extra folder files, so a case can offer an image the task does not list yet.
    QStringList folderFiles;  // besides the task's a.jpg and b.jpg, which are there unless deleted
    QStringList deleted;
    QString startPosition;    // stored 批截位置 before the step
    NavigationDirection direction;
    Outcome outcome;
    int position;
    QString shownName;
    int storedAfter;
    int countAfter;
    // gtest prints the case's name instead of a byte dump when a parameterized case fails.
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class TaskStepTest : public TaskFileTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TaskStepTest, MovesOverTheTask)
{
    const StepCase& c = GetParam();
    CreateTaskFile(task(), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    // Overwrites the position CreateTaskFile stored with the case's raw text, which may be
    // negative, at the int limits or not a number at all.
    setStored(QStringLiteral("批截位置"), QStringLiteral("批截位置"), c.startPosition);
    addImages(QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")} + c.folderFiles);
    for (const QString& name : c.deleted)
        QFile::remove(source_.file(name));
    const QByteArray before = taskBytes();

    // The count is passed by reference because StepTask may raise it when a Next at the end
    // appends new folder images; it is checked against the stored count afterwards.
    int imageCount = StoredImageCount(task());
    const NavigationStep step = StepTask(task(), source(), c.direction, imageCount);

    EXPECT_EQ(step.outcome, c.outcome) << outcomeName(step.outcome);
    EXPECT_EQ(step.position, c.position);
    EXPECT_EQ(step.name, c.shownName);
    EXPECT_EQ(step.path, step.outcome == Outcome::Show ? source_.file(c.shownName) : QString());
    EXPECT_EQ(step.record, c.shownName.isEmpty() ? QString() : kNotCroppedRecord);
    EXPECT_EQ(StoredTaskPosition(task()), c.storedAfter);
    EXPECT_EQ(imageCount, c.countAfter);
    EXPECT_EQ(StoredImageCount(task()), c.countAfter);
    // Only a Next or Previous that ends in Show or Lost may write the file; Current and the
    // AtFirst, AtLast and Nothing outcomes must leave every byte as it was.
    const bool writes = c.direction != NavigationDirection::Current &&
                        (step.outcome == Outcome::Show || step.outcome == Outcome::Lost);
    if (!writes) {
        EXPECT_EQ(taskBytes(), before) << "the task file changed";
    }
}

const QString kA = QStringLiteral("a.jpg");
const QString kB = QStringLiteral("b.jpg");
const QString kC = QStringLiteral("c.png");
constexpr auto kPrevious = NavigationDirection::Previous;
constexpr auto kCurrent = NavigationDirection::Current;
constexpr auto kNext = NavigationDirection::Next;

// Worked cases: from position 2 of 2 with c.png new in the folder, Next appends it as image 3 and
// shows it. At INT_MAX, Next answers AtLast without wrapping and appends nothing. A position of
// "abc" behaves as 0, so Next moves to 1 and shows a.jpg. A deleted b.jpg still moves the position
// to 2 but comes back Lost, with its name kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskStepTest,
    ::testing::Values(
        StepCase{"previous at the first image", {}, {}, "1", kPrevious, Outcome::AtFirst, 1, {}, 1, 2},
        StepCase{"previous from the second image", {}, {}, "2", kPrevious, Outcome::Show, 1, kA, 1, 2},
        StepCase{"previous from position 0", {}, {}, "0", kPrevious, Outcome::Nothing, 0, {}, 0, 2},
        StepCase{"previous from a negative position", {}, {}, "-5", kPrevious, Outcome::Nothing, -5, {}, -5, 2},
        StepCase{"previous from the lowest position", {}, {}, "-2147483648", kPrevious, Outcome::Nothing,
                 INT_MIN, {}, INT_MIN, 2},
        StepCase{"next within the task", {}, {}, "1", kNext, Outcome::Show, 2, kB, 2, 2},
        StepCase{"next at the end, nothing new", {}, {}, "2", kNext, Outcome::AtLast, 2, {}, 2, 2},
        StepCase{"next at the end, only files that are not images", {"c.txt"}, {}, "2", kNext, Outcome::AtLast,
                 2, {}, 2, 2},
        StepCase{"next at the end with a new image", {kC}, {}, "2", kNext, Outcome::Show, 3, kC, 3, 3},
        StepCase{"next at the highest position", {kC}, {}, "2147483647", kNext, Outcome::AtLast, INT_MAX, {},
                 INT_MAX, 2},
        StepCase{"next beyond the end of a hand-edited position", {}, {}, "7", kNext, Outcome::AtLast, 7, {}, 7,
                 2},
        StepCase{"current shows the stored image", {}, {}, "2", kCurrent, Outcome::Show, 2, kB, 2, 2},
        StepCase{"current at a negative position", {}, {}, "-3", kCurrent, Outcome::Lost, -3, {}, -3, 2},
        StepCase{"next to a deleted image", {}, {kB}, "1", kNext, Outcome::Lost, 2, kB, 2, 2},
        StepCase{"current on a deleted image", {}, {kA}, "1", kCurrent, Outcome::Lost, 1, kA, 1, 2},
        StepCase{"a position that is not a number", {}, {}, "abc", kNext, Outcome::Show, 1, kA, 1, 2}));

// Every name that is not one plain file directly inside the source folder is Lost with an empty
// path, even where a file or folder exists at the place the name would reach. Here the source
// folder is the inner folder, so "../x.jpg" would reach source/x.jpg, "sub/x.jpg" would reach
// inner/sub/x.jpg, and "d.jpg" is a folder.
TEST_F(TaskFileTest, ANameThatWouldLeaveTheFolderIsLost)
{
    // Files that such names would reach from the source folder.
    const QString outside = source_.file(QStringLiteral("inner"));
    QDir(source()).mkpath(QStringLiteral("inner/sub"));
    source_.write(QStringLiteral("x.jpg"), "image");
    source_.write(QStringLiteral("inner/sub/x.jpg"), "image");
    source_.write(QStringLiteral("inner/..\\x.jpg"), "image"); // a plain file name outside Windows
    QDir(source()).mkdir(QStringLiteral("inner/d.jpg"));

    for (const QString& name : {QStringLiteral("../x.jpg"), QStringLiteral("..\\x.jpg"), QStringLiteral("sub/x.jpg"),
                                QStringLiteral("/x.jpg"), QStringLiteral("."), QStringLiteral(".."),
                                QStringLiteral("d.jpg"), QString()}) {
        writeTaskText(QStringLiteral("[批截位置]\r\n批截位置=1\r\n[最大位置]\r\n最大位置=1\r\n[1]\r\n图片名=%1\r\n")
                          .arg(name));
        // The count matches the stored 最大位置 of 1, and Current never appends, so only name
        // resolution is under test.
        int imageCount = 1;
        const NavigationStep step = StepTask(task(), outside, kCurrent, imageCount);
        EXPECT_EQ(step.outcome, Outcome::Lost) << name.toStdString();
        EXPECT_EQ(step.name, name);
        EXPECT_EQ(step.path, QString());
    }
}

// A missing file reads as position 0 and count 0. Current there is Lost, nameless, and must not
// create the file; Next then finds the folder's image as new, creating the task with it as image
// 1.
TEST_F(TaskFileTest, AMissingTaskFileIsAnEmptyTask)
{
    EXPECT_EQ(StoredTaskPosition(task()), 0);
    EXPECT_EQ(StoredImageCount(task()), 0);
    addImages({kA});

    int imageCount = 0;
    const NavigationStep current = StepTask(task(), source(), kCurrent, imageCount);
    EXPECT_EQ(current.outcome, Outcome::Lost);
    EXPECT_EQ(current.position, 0);
    EXPECT_EQ(current.name, QString());
    EXPECT_FALSE(QFile::exists(task()));

    // Next finds the folder's image as a new one.
    const NavigationStep next = StepTask(task(), source(), kNext, imageCount);
    EXPECT_EQ(next.outcome, Outcome::Show);
    EXPECT_EQ(next.name, kA);
    EXPECT_EQ(next.record, kNotCroppedRecord);
    EXPECT_EQ(imageCount, 1);
    EXPECT_EQ(StoredImageCount(task()), 1);
    EXPECT_EQ(StoredTaskPosition(task()), 1);
}

// With a count of 5 but only sections 1 and 3, Next from 1 lands on the gap at 2, Lost with no
// name, and the next Next reaches b.jpg at 3.
TEST_F(TaskFileTest, HandEditedNonsenseGivesSensibleOutcomes)
{
    addImages({kA, kB});

    // Sections missing below the count: the gap is a lost, nameless image.
    writeTaskText(QStringLiteral("[批截位置]\r\n批截位置=1\r\n[最大位置]\r\n最大位置=5\r\n"
                                 "[1]\r\n图片名=a.jpg\r\n[3]\r\n图片名=b.jpg\r\n"));
    int imageCount = StoredImageCount(task());
    NavigationStep step = StepTask(task(), source(), kNext, imageCount);
    EXPECT_EQ(step.outcome, Outcome::Lost);
    EXPECT_EQ(step.position, 2);
    EXPECT_EQ(step.name, QString());
    step = StepTask(task(), source(), kNext, imageCount);
    EXPECT_EQ(step.outcome, Outcome::Show);
    EXPECT_EQ(step.name, kB);

    // Bytes that are no ini text at all.
    QByteArray garbage;
    // A fixed pattern of 4096 bytes; whatever an ini reader makes of it, neither Previous nor
    // Current may show an image, and slot 1 must read no name.
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919) % 256));
    settings_.write(kTaskFileName, garbage);
    imageCount = StoredImageCount(task());
    for (const NavigationDirection direction : {kPrevious, kCurrent})
        EXPECT_NE(StepTask(task(), source(), direction, imageCount).outcome, Outcome::Show);
    EXPECT_EQ(TaskImageAt(task(), 1).name, QString());
}

TEST_F(TaskFileTest, AHugeStoredCountWithFewSectionsAppendsAfterIt)
{
    addImages({kA, kB});
    writeTaskText(QStringLiteral("[最大位置]\r\n最大位置=2000000000\r\n"
                                 "[1]\r\n图片名=a.jpg\r\n[2]\r\n图片名=b.jpg\r\n"));
    int imageCount = StoredImageCount(task());
    ASSERT_EQ(imageCount, 2000000000);
    const QByteArray before = taskBytes();
    EXPECT_FALSE(AppendNewImages(task(), source(), imageCount));
    EXPECT_EQ(imageCount, 2000000000);
    EXPECT_EQ(taskBytes(), before);

    addImages({kC});
    EXPECT_TRUE(AppendNewImages(task(), source(), imageCount));
    EXPECT_EQ(imageCount, 2000000001);
    EXPECT_EQ(StoredImageCount(task()), 2000000001);
    EXPECT_EQ(TaskImageAt(task(), 2000000001).name, kC);

    // No room above the highest count: nothing is added.
    setStored(QStringLiteral("最大位置"), QStringLiteral("最大位置"), QStringLiteral("2147483647"));
    addImages({QStringLiteral("d.gif")});
    imageCount = StoredImageCount(task());
    EXPECT_FALSE(AppendNewImages(task(), source(), imageCount));
    EXPECT_EQ(imageCount, INT_MAX);
}

// New images are found by matching names as a multiset: each listed name removes at most one
// folder file. Here a.jpg listed twice removes only a.jpg, gone.jpg removes nothing, and [9] lies
// beyond the count of 4, so it is not listed. That leaves A.JPG and c.png, appended as 5 and 6 in
// an order the test does not fix.
TEST_F(TaskFileTest, EachListedNameTakesAwayOneFoundFile)
{
    // a.jpg listed twice and b.jpg once; the folder also has A.JPG (another
    // name: the comparison is exact), c.png, and no longer gone.jpg.
    addImages({kA, QStringLiteral("A.JPG"), kB, kC});
    writeTaskText(QStringLiteral("[最大位置]\r\n最大位置=4\r\n"
                                 "[1]\r\n图片名=a.jpg\r\n[2]\r\n图片名=a.jpg\r\n"
                                 "[3]\r\n图片名=gone.jpg\r\n[4]\r\n图片名=b.jpg\r\n"
                                 "[9]\r\n图片名=c.png\r\n"));
    int imageCount = 4;
    ASSERT_TRUE(AppendNewImages(task(), source(), imageCount));
    EXPECT_EQ(imageCount, 6);
    EXPECT_EQ(StoredImageCount(task()), 6);
    const TaskImage fifth = TaskImageAt(task(), 5);
    EXPECT_EQ(fifth.record, kNotCroppedRecord);
    EXPECT_EQ(sorted({fifth.name, TaskImageAt(task(), 6).name}), sorted({QStringLiteral("A.JPG"), kC}));
    EXPECT_EQ(TaskImageAt(task(), 7).name, QString());

    // Everything listed now: nothing more to add.
    const QByteArray before = taskBytes();
    EXPECT_FALSE(AppendNewImages(task(), source(), imageCount));
    EXPECT_EQ(taskBytes(), before);
}

// The 5 MiB comment padding keeps the file from being read whole. Creating, marking, appending and
// stepping must then each leave the file byte for byte, and appending reports false with the count
// unchanged.
TEST_F(TaskFileTest, NoWriteReplacesATaskFileThatCouldNotBeReadWhole)
{
    // A task of a few images, then a comment too long for the file to be read whole.
    QByteArray kept = EncodeGb18030(QStringLiteral("[批截位置]\r\n批截位置=2\r\n[最大位置]\r\n最大位置=3\r\n;"));
    kept.append(QByteArray(5 * 1024 * 1024, 'x'));
    settings_.write(kTaskFileName, kept);
    addImages({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});

    CreateTaskFile(task(), {QStringLiteral("a.jpg")});
    // EXPECT_TRUE on == is used rather than EXPECT_EQ so a failure does not print megabytes of
    // bytes.
    EXPECT_TRUE(taskBytes() == kept) << "a new task";
    MarkTaskImageDone(task(), 1);
    EXPECT_TRUE(taskBytes() == kept) << "a marked image";
    int imageCount = 0;
    EXPECT_FALSE(AppendNewImages(task(), source(), imageCount));
    EXPECT_TRUE(taskBytes() == kept) << "appended images";
    EXPECT_EQ(imageCount, 0);
    StepTask(task(), source(), NavigationDirection::Next, imageCount);
    EXPECT_TRUE(taskBytes() == kept) << "a step";
}

// A title is a leading space, 当前文件： and the name, two spaces, then the record text as stored.
TEST(TaskImageTitle, IsTheNameThenTheRecord)
{
    EXPECT_EQ(TaskImageTitle(QStringLiteral("a.jpg"), kCroppedRecord), QStringLiteral(" 当前文件：a.jpg  已截图"));
    EXPECT_EQ(TaskImageTitle(QStringLiteral("b.png"), kLostRecord), QStringLiteral(" 当前文件：b.png  已丢失"));
}

} // namespace
