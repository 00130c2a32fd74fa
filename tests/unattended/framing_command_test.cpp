// The program's command line as a script runs it: no display (no X server,
// no Wayland, no Qt platform named), exit statuses and messages.
#include "framing/head_finding.h"
#include "imaging/face/opencv_face_finder.h"
#include "support/backdrop_scenes.h"
#include "support/class_list_book.h"
#include "support/temp_folder.h"
#include "unattended/framing_record.h"
#include "unattended/photo_folder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What a finished run of the program gave: its exit code and both streams decoded as UTF-8. The
// status stays -1 when Finish gives up, so a run that hangs or dies by a signal fails every status
// check instead of passing as some code.
struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// Started as a script starts it, in `workingFolder` when one is given, with
// `language` as LANG and LC_ALL when one is given.
void PrepareProgram(QProcess& program, const QString& workingFolder = {}, const QString& language = {})
{
    // Starts from the test's own environment and takes out every variable that could name a
    // display, so the program runs as it would from a script with no screen.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    // An empty language leaves the inherited locale as it is; a given one is set in both LANG and
    // LC_ALL, since LC_ALL overrides every other locale variable.
    if (!language.isEmpty()) {
        environment.insert(QStringLiteral("LANG"), language);
        environment.insert(QStringLiteral("LC_ALL"), language);
    }
    program.setProcessEnvironment(environment);
    // Relative arguments such as "photos" or "list:名单.xlsx" are resolved against this folder;
    // without one the child inherits the test's own working folder.
    if (!workingFolder.isEmpty())
        program.setWorkingDirectory(workingFolder);
}

Finished Finish(QProcess& program)
{
    // Waits up to two minutes. A timeout, or an end by signal (QProcess::CrashExit), gives the
    // default Finished with status -1; a program that catches a signal and then exits itself
    // counts as a normal exit with its own code.
    if (!program.waitForFinished(120'000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    // Both streams are read only after the program has ended, so bytes a caller already took with
    // readAllStandardError are not in err here.
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

Finished RunProgram(const QStringList& arguments, const QString& workingFolder = {}, const QString& language = {})
{
    QProcess program;
    PrepareProgram(program, workingFolder, language);
    // IDPHOTO_PROGRAM is a string literal macro holding the built program's path; start runs it
    // directly with the arguments, not through a shell, so no quoting is needed.
    program.start(QStringLiteral(IDPHOTO_PROGRAM), arguments);
    return Finish(program);
}

// Reads standard error until it holds `text`; false when the program ends
// or a minute passes first.
bool WaitForError(QProcess& program, QByteArray& err, const QByteArray& text)
{
    QElapsedTimer waited;
    waited.start();
    // Stops on the first of three things: the text seen, a minute gone, or the program no longer
    // running. err keeps what earlier calls read, so text seen before this call ends it at once.
    while (!err.contains(text) && waited.elapsed() < 60'000 && program.state() != QProcess::NotRunning) {
        // Waits at most 100 ms for output, so a silent program still has its state and the timer
        // checked about ten times a second.
        program.waitForReadyRead(100);
        err += program.readAllStandardError();
    }
    // One more read after the loop picks up bytes written just before the program ended, which the
    // state check may have left unread.
    err += program.readAllStandardError();
    return err.contains(text);
}

class FramingCommandTest : public ::testing::Test {
protected:
    // Paths inside the fixture's temporary folder; the save folder is not created here, so tests
    // can check whether the program made it.
    QString photos() const { return folder.file(QStringLiteral("photos")); }
    QString save() const { return folder.file(QStringLiteral("save")); }
    // The smallest batch command over the fixture's folders with a 160x210 output; `more` goes
    // after the size, where options such as --naming or --jobs are given.
    QStringList batch(const QStringList& more = {}) const
    {
        return QStringList{QStringLiteral("--batch"), photos(), save(), QStringLiteral("--size"),
                           QStringLiteral("160x210")} + more;
    }
    TempFolder folder;
};

TEST_F(FramingCommandTest, HelpAndVersionNeedNoDisplay)
{
    // The usage text must be printed with no display at all.
    const Finished help = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("idphoto --batch 照片文件夹 保存文件夹")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("Usage")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--naming")));
    const Finished version = RunProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // Only the program name and a space are checked at the start of the version line; what follows
    // is not.
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("idphoto "))) << version.out.toStdString();
}

TEST_F(FramingCommandTest, BadArgumentsSayWhatIsWrongAndWriteNothing)
{
    // The folder is filled so that each refusal below is about its one fault and not about an
    // empty photo folder.
    FillPhotoFolder(photos());
    struct Refusal {
        QStringList arguments;
        QString message;
    };
    // "a file" serves twice: as a photo location that is a file, and as a save location that is
    // not a folder.
    folder.write(QStringLiteral("a file"), "x");
    // A folder whose only file is a text file, so it has no photo to frame.
    folder.write(QStringLiteral("empty/notes.txt"), "not a photo");
    const QString fourNames = folder.file(QStringLiteral("四人.xlsx"));
    // Four names against the photo folder's five photos, which the list case below must refuse
    // because --allow-short-list is not given.
    ASSERT_TRUE(WriteClassListBook(fourNames, {QStringLiteral("王芳"), QStringLiteral("李娜"), QStringLiteral("张子轩"),
                                               QStringLiteral("刘洋")}));
    // Each entry pairs a command line with the exact standard error it must give. Relative paths
    // such as "none" and "save" run with folder.path() as working folder, so the message names
    // folder.file("none"); "名单.txt" is never written, so that refusal comes from its extension
    // alone.
    const Refusal refusals[] = {
        {batch({QStringLiteral("--naming"), QStringLiteral("prefix:   ")}),
         QStringLiteral("命名方式“prefix:   ”无效，可用：time、sequence、prefix:前缀、source、"
                        "list:名单.xlsx[:工作表[:起始单元格]]。\n运行 idphoto --help 查看用法。\n")},
        {{QStringLiteral("--batch"), folder.file(QStringLiteral("a file")), save()},
         QStringLiteral("照片位置是一个文件，不是文件夹：%1\n").arg(folder.file(QStringLiteral("a file")))},
        {{QStringLiteral("--batch"), folder.file(QStringLiteral("empty")), save()},
         QStringLiteral("照片文件夹中没有可取景的照片（bmp、jpg、jpeg、gif、png、heic、heif、webp、tif、tiff）：%1\n")
             .arg(folder.file(QStringLiteral("empty")))},
        {batch({QStringLiteral("--naming"), QStringLiteral("list:") + fourNames}),
         QStringLiteral("名单有 4 个姓名，照片文件夹中有 5 张照片，数目不一致，第 5 张起的照片将以序号命名。\n"
                        "照片与名单确实逐行对应时，请加上 --allow-short-list 再运行。\n")},
        {{QStringLiteral("--batch"), QStringLiteral("none"), QStringLiteral("save")},
         QStringLiteral("照片文件夹不存在：%1\n").arg(folder.file(QStringLiteral("none")))},
        {batch({QStringLiteral("--fast"), QStringLiteral("1")}),
         QStringLiteral("未知选项：--fast\n运行 idphoto --help 查看用法。\n")},
        {{QStringLiteral("--batch"), folder.file(QStringLiteral("none")), save()},
         QStringLiteral("照片文件夹不存在：%1\n").arg(folder.file(QStringLiteral("none")))},
        {{QStringLiteral("--batch"), photos(), folder.file(QStringLiteral("a file"))},
         QStringLiteral("保存位置不是文件夹：%1\n").arg(folder.file(QStringLiteral("a file")))},
        {{QStringLiteral("--batch"), photos(), photos()},
         QStringLiteral("照片文件夹不可再用于保存，请换一个保存文件夹。\n")},
        {batch({QStringLiteral("--naming"), QStringLiteral("list:") + folder.file(QStringLiteral("名单.txt"))}),
         QStringLiteral("名单须为 .xls 或 .xlsx 文件：%1\n").arg(folder.file(QStringLiteral("名单.txt")))},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.arguments.join(u' ').toStdString());
        // Removed before each run so that the check after it sees only what this run created.
        QDir(save()).removeRecursively();
        const Finished run = RunProgram(r.arguments, folder.path());
        // Status 1 is a refused command, and every refusal must stop before the save folder
        // exists.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, r.message) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(save()));
    }
}

TEST_F(FramingCommandTest, PhotosThatCannotBeFramedAreListedWithStatusTwo)
{
    FillPhotoFolder(photos());
    const Finished run = RunProgram(batch());
    // Status 2 means the run ended but some photos were not framed; the summary counts 5, 3 saved
    // and the two failures with their reasons.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("共 5 张照片，本次保存 3 张，未能取景 2 张。\n"
                                                "  03.jpg：未能识别到人脸\n"
                                                "  04.jpg：无法读取此图片文件\n")))
        << run.err.toStdString();
    // With standard error a pipe, progress is printed as whole lines ending at "5/5", and no
    // carriage return is used to redraw a line.
    EXPECT_TRUE(run.err.contains(QStringLiteral("5/5"))) << "plain progress lines off a terminal";
    EXPECT_FALSE(run.err.contains(u'\r'));
    for (const char* name : {"01.jpg", "02.jpg", "05.jpg"})
        EXPECT_EQ(QImage(QDir(save()).filePath(QLatin1String(name))).size(), QSize(160, 210)) << name;
    // The exceptions list is written into the save folder beside the crops.
    EXPECT_TRUE(QFileInfo::exists(QDir(save()).filePath(kFramingExceptionsName)));
}

// A photo that ends under the chin has no shoulders to frame: it is listed
// with its reason and nothing of it is saved, and the run says so by its status.
TEST_F(FramingCommandTest, APhotoEndingUnderTheChinIsListedAndNotSaved)
{
    // The expected summary counts four photos: those FillPhotoFolder writes when given false, plus
    // the cut photo written below as 03.png.
    FillPhotoFolder(photos(), false);
    const QImage whole = QImage::fromData(PortraitFixture("grace_hopper.jpg"));
    OpenCvFaceFinder finder;
    const FaceResult face = FindHead(finder, whole);
    ASSERT_EQ(face.finding, FaceFinding::Found);
    // The chin is estimated as 0.7 head widths below the eye line: with an eye line at 200 and a
    // head width of 150 this gives row 305, and the copy keeps rows 0 to 304, so the photo ends
    // under the chin.
    const int chin = int(face.head.eyeLineY + 0.7 * face.head.headWidth);
    ASSERT_TRUE(whole.copy(0, 0, whole.width(), chin).save(QDir(photos()).filePath(QStringLiteral("03.png"))));

    const Finished run = RunProgram(batch());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("共 4 张照片，本次保存 3 张，未能取景 1 张。\n"
                                                "  03.png：照片下边缘在肩部以上\n")))
        << run.err.toStdString();
    // The three saved crops and the two lists, nothing else.
    EXPECT_EQ(QDir(save()).entryList(QDir::Files).size(), 5) << QDir(save()).entryList(QDir::Files).join(u' ').toStdString();
    QFile listed(QDir(save()).filePath(kFramingExceptionsName));
    ASSERT_TRUE(listed.open(QIODevice::ReadOnly));
    // The exceptions list holds the source name and the reason separated by a tab.
    EXPECT_TRUE(QString::fromUtf8(listed.readAll()).contains(QStringLiteral("03.png\t照片下边缘在肩部以上")));
}

TEST_F(FramingCommandTest, AFolderFramedWholeExitsWithZeroAndNamesFromTheClassList)
{
    FillPhotoFolder(photos(), false);
    // The class list comes from a named sheet of the fixture workbook; --allow-short-list lets the
    // run go on despite a count mismatch, --jobs 2 frames on two threads, and --sheet asks for a
    // printing sheet per photo.
    const Finished run = RunProgram(batch(
        {QStringLiteral("--naming"),
         QStringLiteral("list:" IDPHOTO_FIXTURES "/spreadsheets/class_lists.xlsx:初一(2)班"),
         QStringLiteral("--allow-short-list"), QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--sheet"), QStringLiteral("6inch")}));
    // Status 0 only when every photo in the folder was framed.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // 01, 02, 05 are the first three photos: the first three rows.
    for (const char* name : {"王芳", "李娜", "张子轩"}) {
        // Rows are given to photos in the folder's order, so each of the first three names must
        // hold a 160x210 crop.
        const QString crop = QDir(save()).filePath(QString::fromUtf8(name) + QStringLiteral(".jpg"));
        EXPECT_EQ(QImage(crop).size(), QSize(160, 210)) << name;
        // Each photo also gets a sheet named with the "-排版" suffix, checked for its pixel size and
        // its horizontal resolution.
        const QImage sheet(QDir(save()).filePath(QString::fromUtf8(name) + QStringLiteral("-排版.jpg")));
        EXPECT_EQ(sheet.size(), QSize(1800, 1200)) << name;
        EXPECT_EQ(sheet.dotsPerMeterX(), 11811) << name;
    }
}

// The files of a run: their names and bytes, the run's record among them.
QMap<QString, QByteArray> SavedFiles(const QString& folder)
{
    // A QMap keeps the files ordered by name, so two maps compare equal when names and bytes
    // match, whatever order the directory listed them in.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        // A file that cannot be opened is left out of the map instead of appearing with empty
        // bytes.
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

struct RepeatableRun {
    // Shown by SCOPED_TRACE when a case fails.
    const char* what;
    // Given as LANG and LC_ALL; empty keeps the test's own locale.
    QString language;
    // Each pair is written as a picture under the first name, decoded from the fixture named
    // second.
    QList<std::pair<QString, const char*>> photos; // name in the folder, portrait fixture
    QStringList more;                               // arguments after the folders and size
    // One line per saved photo: source, output and an empty third field, each ended by a tab, in
    // the order the run framed them.
    QString record;                                 // the record's text: the order and the names
};

// The same command gives the same files in the same order, on any machine and
// run after run: two photos of one name keep a name each, a class list's
// names are not suffixed again, numbers in names count by value whatever the
// language setting.
TEST_F(FramingCommandTest, TheSameCommandGivesTheSameFilesEverywhereAndAgain)
{
    // The fixture's sheet whose first three rows name the three photos of the last case.
    const QString list = QStringLiteral("list:" IDPHOTO_FIXTURES "/spreadsheets/class_lists.xlsx:初一(2)班");
    // The two locale cases share photos and record: 1, 2, 10 is the order by numeric value, where
    // plain text order would give 1, 10, 2. For a.jpg and a.png both outputs would be a.jpg, so
    // the second gets the suffix "—1".
    const RepeatableRun runs[] = {
        {"numbers by value in a C locale",
         QStringLiteral("C.UTF-8"),
         {{"1.jpg", "grace_hopper.jpg"}, {"10.jpg", "grace_hopper.jpg"}, {"2.jpg", "astronaut.jpg"}},
         {QStringLiteral("--naming"), QStringLiteral("sequence")},
         QStringLiteral("1.jpg\t0001.jpg\t\n2.jpg\t0002.jpg\t\n10.jpg\t0003.jpg\t\n")},
        {"numbers by value in a Chinese locale",
         QStringLiteral("zh_CN.UTF-8"),
         {{"1.jpg", "grace_hopper.jpg"}, {"10.jpg", "grace_hopper.jpg"}, {"2.jpg", "astronaut.jpg"}},
         {QStringLiteral("--naming"), QStringLiteral("sequence")},
         QStringLiteral("1.jpg\t0001.jpg\t\n2.jpg\t0002.jpg\t\n10.jpg\t0003.jpg\t\n")},
        {"two photos of one name",
         {},
         {{"a.jpg", "grace_hopper.jpg"}, {"a.png", "astronaut.jpg"}},
         {},
         QStringLiteral("a.jpg\ta.jpg\t\na.png\ta—1.jpg\t\n")},
        {"names from a class list",
         {},
         {{"01.jpg", "grace_hopper.jpg"}, {"02.jpg", "astronaut.jpg"}, {"03.jpg", "grace_hopper.jpg"}},
         {QStringLiteral("--naming"), list, QStringLiteral("--allow-short-list")},
         QStringLiteral("01.jpg\t王芳.jpg\t\n02.jpg\t李娜.jpg\t\n03.jpg\t张子轩.jpg\t\n")},
    };
    for (const RepeatableRun& r : runs) {
        SCOPED_TRACE(r.what);
        // A fresh folder per case, so the second run of a case meets only the first run's files.
        TempFolder here;
        const QString source = here.file(QStringLiteral("photos"));
        const QString saved = here.file(QStringLiteral("save"));
        QDir().mkpath(source);
        for (const auto& [name, fixture] : r.photos)
            ASSERT_TRUE(QImage::fromData(PortraitFixture(fixture)).save(QDir(source).filePath(name)));
        const QStringList arguments =
            QStringList{QStringLiteral("--batch"), source, saved, QStringLiteral("--size"), QStringLiteral("160x210")}
            + r.more;
        const Finished first = RunProgram(arguments, {}, r.language);
        ASSERT_EQ(first.status, 0) << first.err.toStdString();
        const QMap<QString, QByteArray> made = SavedFiles(saved);
        // A missing record reads as empty bytes and fails this comparison.
        EXPECT_EQ(QString::fromUtf8(made.value(kFramingRecordName)), r.record);
        // The photos and the record only: with every photo framed, no exceptions list is expected.
        EXPECT_EQ(made.size(), r.photos.size() + 1) << QStringList(made.keys()).join(u' ').toStdString();
        // The same command into the same save folder: names suffixed again, or files written with
        // other bytes, would make the maps differ.
        const Finished second = RunProgram(arguments, {}, r.language);
        ASSERT_EQ(second.status, 0) << second.err.toStdString();
        EXPECT_EQ(SavedFiles(saved), made);
    }
}

TEST_F(FramingCommandTest, RelativeFoldersAndBookAreTakenFromTheWorkingFolder)
{
    // Five names for the five photos, so the counts agree and no --allow-short-list is needed even
    // though two photos are not framed.
    FillPhotoFolder(photos());
    ASSERT_TRUE(WriteClassListBook(folder.file(QStringLiteral("名单.xlsx")),
                                   {QStringLiteral("王芳"), QStringLiteral("李娜"), QStringLiteral("张子轩"),
                                    QStringLiteral("刘洋"), QStringLiteral("陈静")}));
    // Every path is relative, and the save folder is given with a leading "./" and a trailing
    // slash; all are resolved against folder.path().
    const Finished run = RunProgram({QStringLiteral("--batch"), QStringLiteral("photos"), QStringLiteral("./save/"),
                                     QStringLiteral("--size"), QStringLiteral("160x210"), QStringLiteral("--naming"),
                                     QStringLiteral("list:名单.xlsx")},
                                    folder.path());
    // Status 2 because 03 and 04 are not framed, not because any path failed.
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    // 01, 02 and 05 are framed; 03 and 04 are not, and keep their rows.
    for (const char* name : {"王芳", "李娜", "陈静"})
        EXPECT_EQ(QImage(QDir(save()).filePath(QString::fromUtf8(name) + QStringLiteral(".jpg"))).size(), QSize(160, 210))
            << name;
    // The report ends with the exceptions list's full path, equal to save() joined with the list's
    // name, so the relative save argument was turned into a full path.
    EXPECT_TRUE(run.err.contains(QStringLiteral("\n未能取景的照片已列在 %1\n")
                                     .arg(QDir(save()).filePath(kFramingExceptionsName))))
        << run.err.toStdString();
}

TEST_F(FramingCommandTest, TheClassListNamesThePhotosRowByRow)
{
    struct Case {
        const char* what;
        QStringList column;
        QStringList more;
        QString said;
        QStringList files;
    };
    const QString a = QStringLiteral("王芳");
    const QString b = QStringLiteral("李娜");
    const QString c = QStringLiteral("张子轩");
    // In the first case the row "姓名" is taken as a heading and names no photo, so the three photos
    // still get the three names. In the second, two names cover three photos and the third takes
    // its sequence number 0003.
    const Case cases[] = {
        {"a heading row names no photo", {QStringLiteral("姓名"), a, b, c}, {},
         QStringLiteral("名单第一行“姓名”是表头，已跳过。\n"), {a, b, c}},
        {"a short list, allowed", {a, b}, {QStringLiteral("--allow-short-list")},
         QStringLiteral("名单有 2 个姓名，照片文件夹中有 3 张照片，数目不一致，第 3 张起的照片将以序号命名。\n"),
         {a, b, QStringLiteral("0003")}},
    };
    // Filled once for both cases; each case rewrites the workbook and empties the save folder.
    FillPhotoFolder(photos(), false);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QDir(save()).removeRecursively();
        const QString book = folder.file(QStringLiteral("名单.xlsx"));
        ASSERT_TRUE(WriteClassListBook(book, k.column));
        const Finished run = RunProgram(batch(QStringList{QStringLiteral("--naming"), QStringLiteral("list:") + book} + k.more));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // The notice about the list must come first on standard error, before any progress line.
        EXPECT_TRUE(run.err.startsWith(k.said)) << run.err.toStdString();
        QStringList files;
        for (const QString& name : k.files)
            files.append(name + QStringLiteral(".jpg"));
        files.sort();
        // Both lists are sorted so the comparison ignores the order in which files were listed.
        QStringList saved = QDir(save()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        saved.sort();
        EXPECT_EQ(saved, files) << saved.join(u'|').toStdString();
    }
}

TEST_F(FramingCommandTest, AnOptionThatDoesNothingIsSaid)
{
    FillPhotoFolder(photos(), false);
    const Finished run = RunProgram(batch({QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("--kb"),
                                           QStringLiteral("30")}));
    // The run still succeeds; the ineffective option is only named at the start of standard error.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("--kb 只对 jpg 格式有效，--format png 时不起作用。\n")))
        << run.err.toStdString();
    // The output takes the png extension from --format.
    EXPECT_EQ(QImage(QDir(save()).filePath(QStringLiteral("01.png"))).size(), QSize(160, 210));
}

// The program on a machine without opencv-data: the cascade folders are
// covered by empty ones in a mount namespace of the program's own.
TEST_F(FramingCommandTest, MissingFaceDataIsRefusedBeforeAnyPhoto)
{
    QStringList covered;
    // Only folders that exist are covered; the mount commands are chained with &&, so one failed
    // mount stops the script before the program runs.
    for (const QString& cascades : CascadeFolders()) {
        if (QFileInfo(cascades).isDir())
            covered.append(QStringLiteral("mount -t tmpfs none '%1' && ").arg(cascades));
    }
    // unshare -r maps the user to root in a new user namespace and -m gives a mount namespace, so
    // the tmpfs mounts are seen only by this shell and what it execs. The first of `arguments`
    // becomes $0 and the rest $@, so exec replaces the shell with that command.
    const auto inNamespace = [&](const QStringList& arguments) {
        QProcess program;
        PrepareProgram(program);
        program.start(QStringLiteral("unshare"),
                      QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                  covered.join(QString()) + QStringLiteral("exec \"$0\" \"$@\"")} + arguments);
        return Finish(program);
    };
    // Probes with the true command: where namespaces or mounts are refused, the probe's status is
    // not 0 and the test is skipped instead of failed.
    if (inNamespace({QStringLiteral("true")}).status != 0)
        GTEST_SKIP() << "no mount namespace can be made here";
    FillPhotoFolder(photos());
    // The program's path goes first so the script's exec "$0" runs it with the batch arguments.
    const Finished run = inNamespace(QStringList{QStringLiteral(IDPHOTO_PROGRAM)} + batch());
    EXPECT_EQ(run.status, 1);
    // The refusal must be the whole of standard error: the face data is checked before any photo
    // is touched, and no save folder is made.
    EXPECT_EQ(run.err, QStringLiteral("缺少人脸识别数据文件（opencv-data、libdlib-data），无法自动取景。\n")) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(save()));
}

TEST_F(FramingCommandTest, TheBarOnATerminalClearsTheRestOfItsLine)
{
    FillPhotoFolder(photos());
    int master = -1;
    int terminal = -1;
    // A pseudo-terminal pair: the program writes to the terminal end and the test reads what it
    // wrote from the master end.
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(terminal, &raw), 0);
    // Raw mode turns off output processing such as turning \n into \r\n.
    cfmakeraw(&raw); // the bytes as the program writes them
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);
    // Non-blocking, so readShown returns when nothing is waiting instead of blocking the loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    QByteArray shown;
    const auto readShown = [&] {
        char bytes[4096];
        // Reads until read returns 0 or -1, which on the non-blocking master includes having
        // nothing to give now.
        for (ssize_t got; (got = ::read(master, bytes, sizeof bytes)) > 0;)
            shown.append(bytes, got);
    };
    QProcess program;
    PrepareProgram(program);
    // Standard error is opened by the terminal's device name, so in the program it is a terminal
    // and progress takes the bar form.
    program.setStandardErrorFile(QString::fromLocal8Bit(ttyname(terminal)));
    program.start(QStringLiteral(IDPHOTO_PROGRAM), batch());
    // Draining while the program runs keeps the terminal's buffer from filling, which would block
    // the program's writes.
    while (!program.waitForFinished(100) && program.state() == QProcess::Running)
        readShown();
    readShown();
    ::close(terminal);
    ::close(master);
    // exitCode is read without checking exitStatus; 2 because two of the five photos are not
    // framed.
    EXPECT_EQ(program.exitCode(), 2);

    const QString text = QString::fromUtf8(shown);
    // A bar starts with a carriage return, then 30 characters of # or - in brackets, then the rest
    // of the line up to the next carriage return or newline.
    static const QRegularExpression bar(QStringLiteral("\r\\[[#-]{30}\\] [^\r\n]*"));
    int bars = 0;
    for (auto match = bar.globalMatch(text); match.hasNext(); ++bars) {
        const QString line = match.next().captured();
        // Each redrawn bar ends with ESC [ K, which erases to the end of the line, so a shorter
        // bar leaves no tail of a longer one before it.
        EXPECT_TRUE(line.endsWith(QStringLiteral("\x1b[K"))) << line.toStdString();
    }
    // At least two bars shows the line was redrawn rather than printed once.
    EXPECT_GE(bars, 2) << text.toStdString();
    // The summary follows a newline, so it starts on a line of its own after the last bar.
    EXPECT_TRUE(text.contains(QStringLiteral("\n共 5 张照片，本次保存 3 张，未能取景 2 张。\n"))) << text.toStdString();
}

TEST_F(FramingCommandTest, CtrlCSavesThePhotosInHandSaysWhatWasSavedAndLeavesOnlyWholeFiles)
{
    struct Case {
        const char* what;
        int signal;
        int times;
        int status;
        QString said;
    };
    // Statuses follow the shell convention of 128 plus the signal number: 130 for SIGINT (2), 143
    // for SIGTERM (15). A second Ctrl+C gives another message: the photos in hand are not saved.
    const Case cases[] = {
        {"Ctrl+C", SIGINT, 1, 130, QStringLiteral("已取消，其余照片未处理。")},
        {"SIGTERM", SIGTERM, 1, 143, QStringLiteral("已取消，其余照片未处理。")},
        {"Ctrl+C twice", SIGINT, 2, 130, QStringLiteral("已立即退出，手头的照片未保存。")},
    };
    // Enough photos that a run is far from its end when the signal comes;
    // each with its backdrop changed, slow enough to be caught in hand.
    constexpr int kPhotos = 40;
    // One portrait scene encoded as JPEG at quality 95 is written 40 times, as 001.jpg to 040.jpg
    // by the zero-padded width of three.
    QByteArray portrait;
    QBuffer buffer(&portrait);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(PortraitScene(Portraits()[1], BackdropKind::Plain).picture.save(&buffer, "JPEG", 95));
    for (int i = 1; i <= kPhotos; ++i)
        folder.write(QStringLiteral("photos/%1.jpg").arg(i, 3, 10, QLatin1Char('0')), portrait);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(save()).removeRecursively();
        QProcess program;
        PrepareProgram(program);
        // One thread and a blue backdrop replacement, so the run stays well short of its end when
        // the signal arrives.
        program.start(QStringLiteral(IDPHOTO_PROGRAM),
                      batch({QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--background"),
                             QStringLiteral("blue")}));
        QByteArray err;
        // "0/40" and a newline is the first progress line, so the signal is sent only once the run
        // has started.
        ASSERT_TRUE(WaitForError(program, err, QStringLiteral("0/%1\n").arg(kPhotos).toUtf8())) << err.toStdString();
        ::kill(pid_t(program.processId()), c.signal);
        // The second signal is sent only after the prompt the first one prints, so it reaches a
        // program already cancelling.
        if (c.times > 1) {
            ASSERT_TRUE(WaitForError(program, err, QStringLiteral("再按 Ctrl+C 立即退出").toUtf8())) << err.toStdString();
            ::kill(pid_t(program.processId()), c.signal);
        }
        const Finished run = Finish(program);
        // WaitForError already consumed part of standard error into err and run.err holds only the
        // rest, so the two are joined for the whole text.
        const QString said = QString::fromUtf8(err) + run.err;
        EXPECT_EQ(run.status, c.status) << said.toStdString();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();

        // Every picture in the save folder is whole, and recorded; nothing else is there.
        int pictures = 0;
        // Hidden files are listed too, so a temporary whose name starts with a dot would be
        // counted and fail the .jpg check.
        for (const QString& name : QDir(save()).entryList(QDir::Files | QDir::Hidden)) {
            // The run's own two lists are skipped; every other file must be a whole crop.
            if (name == kFramingRecordName || name == kFramingExceptionsName)
                continue;
            EXPECT_TRUE(name.endsWith(QStringLiteral(".jpg"))) << "left over: " << name.toStdString();
            EXPECT_EQ(QImage(QDir(save()).filePath(name)).size(), QSize(160, 210)) << name.toStdString();
            ++pictures;
        }
        // Fewer than all 40 shows the run really stopped early.
        EXPECT_LT(pictures, kPhotos);
        // The record has exactly one line per saved picture.
        EXPECT_EQ(ReadFramingRecord(QDir(save()).filePath(kFramingRecordName)).size(), pictures);
        // The summary is checked only after a single signal; after the second the program exits at
        // once.
        if (c.times == 1) {
            const QString summary = QStringLiteral("共 %1 张照片，本次保存 %2 张，未能取景 0 张。已取消，其余照片未处理。\n")
                                        .arg(kPhotos)
                                        .arg(pictures);
            EXPECT_TRUE(said.contains(summary)) << said.toStdString();
        }
    }
}

// Qt's own options are Qt's: what is left names the pictures, and only the
// first opens. The window runs on the off-screen platform, from a copy of
// the program in a folder of its own, which keeps its settings there.
TEST_F(FramingCommandTest, QtsOwnOptionsAreNoPicturesAndOnlyTheFirstPictureOpens)
{
    const QString copy = folder.file(QStringLiteral("bin/idphoto"));
    QDir().mkpath(folder.file(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(IDPHOTO_PROGRAM), copy));
    folder.write(QStringLiteral("a.jpg"), PortraitFixture("grace_hopper.jpg"));
    QProcess program;
    PrepareProgram(program);
    QProcessEnvironment environment = program.processEnvironment();
    // The offscreen platform lets the window start with no display; HOME and XDG_DATA_HOME are
    // moved into the temporary folder so nothing of the user's is read or written.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.file(QStringLiteral("data")));
    program.setProcessEnvironment(environment);
    // -style fusion is Qt's option with its value; of the two remaining arguments only a.jpg
    // exists, and b.jpg is the one reported as not opened.
    program.start(copy, {QStringLiteral("-style"), QStringLiteral("fusion"), folder.file(QStringLiteral("a.jpg")),
                         folder.file(QStringLiteral("b.jpg"))});
    QByteArray err;
    const QByteArray told = QStringLiteral("一次只能打开一张图片").toUtf8();
    const bool said = WaitForError(program, err, told);
    // The window does not exit on its own, so it is killed once the message is seen or the wait
    // ends; the assertion comes after, so a failure still leaves no process behind.
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(said) << err.toStdString();
    // The first line of standard error that holds the message; value(0) gives an empty string when
    // none does.
    const QString line = QString::fromUtf8(err).split(u'\n').filter(QString::fromUtf8(told)).value(0);
    EXPECT_EQ(line, QStringLiteral("一次只能打开一张图片，以下 1 张未打开：%1").arg(folder.file(QStringLiteral("b.jpg"))))
        << line.toStdString();
}

} // namespace
