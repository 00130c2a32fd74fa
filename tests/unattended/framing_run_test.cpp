// The unattended batch over a folder of portraits, a landscape and a file
// that is no picture: the crops and their names in each scheme, the list of
// photos that need a person, cancel and resume, and the same bytes however
// many threads frame.
#include "unattended/framing_run.h"

#include "batch/task_file.h"
#include "imaging/face/opencv_face_finder.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"
#include "unattended/framing_record.h"
#include "unattended/photo_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>
#include <opencv2/core/utility.hpp>

#include <atomic>
#include <ostream>

namespace {

class FramingRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        photos = folder.file(QStringLiteral("photos"));
        QDir().mkpath(photos);
        FillPhotoFolder(photos);
        clock.time = QDateTime(QDate(2026, 12, 11), QTime(8, 0, 0));
    }
    FramingJob job(const QString& save, FramingNaming naming = FramingNaming::SameAsSource, int jobs = 1)
    {
        QDir().mkpath(save);
        FramingJob j;
        j.sourceFolder = photos;
        j.saveFolder = save;
        j.output = QSize(160, 210);
        j.naming = naming;
        j.jobs = jobs;
        return j;
    }
    // Runs to the end; cancels once `cancelAfter` photos are done (0: never).
    FramingSummary run(const FramingJob& j, int cancelAfter = 0)
    {
        FramingRun framing(j, MakeSystemFaceFinder, clock);
        FramingSummary summary;
        QEventLoop loop;
        bool ended = false;
        QObject::connect(&framing, &FramingRun::progressed, [&](const FramingProgress& p) {
            progress.append(p);
            if (cancelAfter > 0 && p.done >= cancelAfter)
                framing.cancel();
        });
        QObject::connect(&framing, &FramingRun::finished, [&](const FramingSummary& s) {
            summary = s;
            ended = true;
            loop.quit();
        });
        framing.start();
        if (!ended)
            loop.exec();
        return summary;
    }
    // The outputs of a save folder, without the run's own lists.
    static QStringList outputs(const QString& save)
    {
        QStringList names = QDir(save).entryList(QDir::Files, QDir::Name);
        names.removeAll(kFramingRecordName);
        names.removeAll(kFramingExceptionsName);
        return names;
    }
    static QByteArray read(const QString& save, const QString& name)
    {
        QFile f(QDir(save).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempFolder folder;
    QString photos;
    FakeClock clock;
    QList<FramingProgress> progress;
};

struct NamingCase {
    const char* what;
    FramingNaming naming;
    QString prefix;
    QStringList listNames;
    QStringList outputs; // sorted
    friend void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.what; }
};

class FramingNamingTest : public FramingRunTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(FramingNamingTest, SavesTheFramedPhotosUnderTheSchemesNamesInTheFoldersOrder)
{
    FramingJob j = job(folder.file(QStringLiteral("save")), GetParam().naming);
    j.prefix = GetParam().prefix;
    j.listNames = GetParam().listNames;
    const FramingSummary summary = run(j);
    EXPECT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(summary.total, 5);
    EXPECT_EQ(summary.saved, 3);
    EXPECT_EQ(outputs(j.saveFolder), GetParam().outputs);
    for (const QString& name : outputs(j.saveFolder)) {
        const QImage crop = QImage::fromData(read(j.saveFolder, name));
        EXPECT_EQ(crop.size(), QSize(160, 210)) << name.toStdString();
        EXPECT_LE(read(j.saveFolder, name).size(), 50 * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, FramingNamingTest,
    ::testing::Values(
        NamingCase{"same as the source", FramingNaming::SameAsSource, {}, {},
                   {QStringLiteral("01.jpg"), QStringLiteral("02.jpg"), QStringLiteral("05.jpg")}},
        NamingCase{"sequence: the photo's place in the folder", FramingNaming::Sequence, {}, {},
                   {QStringLiteral("0001.jpg"), QStringLiteral("0002.jpg"), QStringLiteral("0005.jpg")}},
        NamingCase{"custom prefix", FramingNaming::CustomPrefix, QStringLiteral("初一2班-"), {},
                   {QStringLiteral("初一2班-0001.jpg"), QStringLiteral("初一2班-0002.jpg"),
                    QStringLiteral("初一2班-0005.jpg")}},
        NamingCase{"time stamp: one second, suffixed", FramingNaming::TimeStamp, {}, {},
                   {QStringLiteral("2026-12-11 8-0-0.jpg"), QStringLiteral("2026-12-11 8-0-0—1.jpg"),
                    QStringLiteral("2026-12-11 8-0-0—2.jpg")}},
        NamingCase{"class list: a row a photo, numbered past its end", FramingNaming::ClassList, {},
                   {QStringLiteral("王芳"), QStringLiteral("李娜"), QStringLiteral("张子轩"), QStringLiteral("刘洋")},
                   {QStringLiteral("0005.jpg"), QStringLiteral("李娜.jpg"), QStringLiteral("王芳.jpg")}}));

TEST_F(FramingRunTest, ListsThePhotosThatNeedAPerson)
{
    const FramingJob j = job(folder.file(QStringLiteral("save")));
    const FramingSummary summary = run(j);
    ASSERT_EQ(summary.exceptions.size(), 2);
    EXPECT_EQ(summary.exceptions[0].source, QStringLiteral("03.jpg"));
    EXPECT_EQ(summary.exceptions[0].reason, QStringLiteral("未能识别到人脸"));
    EXPECT_EQ(summary.exceptions[1].source, QStringLiteral("04.jpg"));
    EXPECT_EQ(summary.exceptions[1].reason, QStringLiteral("无法读取此图片文件"));
    EXPECT_EQ(QString::fromUtf8(read(j.saveFolder, kFramingExceptionsName)),
              QStringLiteral("03.jpg\t未能识别到人脸\n04.jpg\t无法读取此图片文件\n"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().done, 5);
    EXPECT_EQ(progress.last().total, 5);
    EXPECT_GT(progress.last().photosPerSecond, 0);
}

// A phone photo in the folder is framed like the others; batch crop's own
// walk of the folder keeps to its five formats.
TEST_F(FramingRunTest, FramesAPhonePhotoToo)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(IDPHOTO_FIXTURES "/portraits/grace_hopper.heic"),
                            QDir(photos).filePath(QStringLiteral("06.HEIC"))));
    EXPECT_FALSE(ScanImageFolder(photos).contains(QStringLiteral("06.HEIC")));
    const FramingJob j = job(folder.file(QStringLiteral("save")));
    const FramingSummary summary = run(j);
    EXPECT_TRUE(outputs(j.saveFolder).contains(QStringLiteral("06.jpg")));
    EXPECT_EQ(summary.exceptions.size(), 2); // the landscape and the file that is no picture, as before
    EXPECT_EQ(QImage(QDir(j.saveFolder).filePath(QStringLiteral("06.jpg"))).size(), QSize(160, 210));
}

TEST_F(FramingRunTest, AHeadTooSmallForTheOutputIsListed)
{
    FramingJob j = job(folder.file(QStringLiteral("save")));
    j.output = QSize(358, 441);
    const FramingSummary summary = run(j);
    EXPECT_EQ(outputs(j.saveFolder), (QStringList{QStringLiteral("01.jpg"), QStringLiteral("05.jpg")}));
    ASSERT_EQ(summary.exceptions.size(), 3);
    EXPECT_EQ(summary.exceptions[0].source, QStringLiteral("02.jpg"));
    EXPECT_EQ(summary.exceptions[0].reason, QStringLiteral("图片分辨率不足"));
}

TEST_F(FramingRunTest, TwoThreadsGiveTheBytesOfOne)
{
    const FramingJob one = job(folder.file(QStringLiteral("one")), FramingNaming::Sequence, 1);
    const FramingJob two = job(folder.file(QStringLiteral("two")), FramingNaming::Sequence, 2);
    run(one);
    run(two);
    ASSERT_EQ(outputs(one.saveFolder).size(), 3);
    ASSERT_EQ(outputs(two.saveFolder), outputs(one.saveFolder));
    for (const QString& name : outputs(one.saveFolder))
        EXPECT_EQ(read(two.saveFolder, name), read(one.saveFolder, name)) << name.toStdString();
    EXPECT_EQ(read(two.saveFolder, kFramingRecordName), read(one.saveFolder, kFramingRecordName));
}

TEST_F(FramingRunTest, ACancelledRunLeavesWholeFilesAndResumeCompletesIt)
{
    const FramingJob whole = job(folder.file(QStringLiteral("whole")), FramingNaming::Sequence);
    run(whole);

    FramingJob stopped = job(folder.file(QStringLiteral("stopped")), FramingNaming::Sequence);
    const FramingSummary cancelled = run(stopped, 1);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_LT(cancelled.saved, 3);
    // Every file there is a whole output (a file half-written would match none).
    for (const QString& name : outputs(stopped.saveFolder))
        EXPECT_EQ(read(stopped.saveFolder, name), read(whole.saveFolder, name)) << name.toStdString();

    stopped.resume = true;
    const FramingSummary resumed = run(stopped);
    EXPECT_FALSE(resumed.cancelled);
    EXPECT_EQ(resumed.saved + resumed.savedBefore, 3);
    EXPECT_EQ(resumed.savedBefore, cancelled.saved);
    EXPECT_EQ(resumed.exceptions.size(), 2);
    ASSERT_EQ(outputs(stopped.saveFolder), outputs(whole.saveFolder));
    for (const QString& name : outputs(whole.saveFolder))
        EXPECT_EQ(read(stopped.saveFolder, name), read(whole.saveFolder, name)) << name.toStdString();
}

// A run killed while writing its record leaves a line cut short; the output
// of a recorded photo deleted since is made again.
TEST_F(FramingRunTest, ResumeRedoesWhatTheRecordDoesNotVouchFor)
{
    FramingJob j = job(folder.file(QStringLiteral("save")), FramingNaming::Sequence);
    run(j);
    const QByteArray first = read(j.saveFolder, QStringLiteral("0001.jpg"));
    QFile::remove(QDir(j.saveFolder).filePath(QStringLiteral("0001.jpg")));
    QByteArray record = read(j.saveFolder, kFramingRecordName);
    const qsizetype last = record.lastIndexOf("05.jpg");
    ASSERT_GE(last, 0);
    record.truncate(last + 4); // "05.j"
    QFile f(QDir(j.saveFolder).filePath(kFramingRecordName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(record);
    f.close();

    j.resume = true;
    const FramingSummary resumed = run(j);
    EXPECT_EQ(resumed.saved, 2) << "0001 and 0005";
    EXPECT_EQ(resumed.savedBefore, 1);
    EXPECT_EQ(read(j.saveFolder, QStringLiteral("0001.jpg")), first);
    EXPECT_EQ(outputs(j.saveFolder),
              (QStringList{QStringLiteral("0001.jpg"), QStringLiteral("0002.jpg"), QStringLiteral("0005.jpg")}));
}

TEST_F(FramingRunTest, AFolderWithoutPhotosFinishesAtOnce)
{
    FramingJob j = job(folder.file(QStringLiteral("save")));
    j.sourceFolder = folder.file(QStringLiteral("empty"));
    QDir().mkpath(j.sourceFolder);
    const FramingSummary summary = run(j);
    EXPECT_EQ(summary.total, 0);
    EXPECT_EQ(summary.saved, 0);
    EXPECT_TRUE(summary.exceptions.isEmpty());
}

// Two photos of one name, two rows of one name, and a photo that cannot be
// framed beside one of its name: each keeps a name of its own, and running
// the job again (anew, or resumed after a kill between writing an output and
// recording it) gives the same files, byte for byte.
struct RepeatCase {
    const char* what;
    FramingNaming naming;
    QStringList listNames;
    QStringList outputs;       // sorted
    QStringList intendedNames; // of the exceptions 03.jpg and 04.jpg
    QStringList ofTheTwoFirst; // the outputs of 01.jpg and 01.png
    friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.what; }
};

class FramingRepeatTest : public FramingRunTest, public ::testing::WithParamInterface<RepeatCase> {
protected:
    QHash<QString, QByteArray> files(const QString& save) const
    {
        QHash<QString, QByteArray> all;
        for (const QString& name : outputs(save))
            all.insert(name, read(save, name));
        return all;
    }
};

TEST_P(FramingRepeatTest, EveryPhotoKeepsItsOwnNameRunAfterRun)
{
    // 01.png another portrait beside 01.jpg; 03.png a portrait beside the
    // landscape 03.jpg, which has no face.
    ASSERT_TRUE(QImage::fromData(PortraitFixture("astronaut.jpg")).save(QDir(photos).filePath("01.png")));
    ASSERT_TRUE(QImage::fromData(PortraitFixture("grace_hopper.jpg")).save(QDir(photos).filePath("03.png")));
    FramingJob j = job(folder.file(QStringLiteral("save")), GetParam().naming);
    j.listNames = GetParam().listNames;

    const FramingSummary first = run(j);
    ASSERT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.saved, 5);
    EXPECT_EQ(outputs(j.saveFolder), GetParam().outputs);
    ASSERT_EQ(first.exceptions.size(), 2);
    EXPECT_EQ((QStringList{first.exceptions[0].intendedName, first.exceptions[1].intendedName}),
              GetParam().intendedNames);
    const QHash<QString, QByteArray> made = files(j.saveFolder);
    for (const QString& name : GetParam().outputs)
        EXPECT_EQ(QImage::fromData(made.value(name)).size(), QSize(160, 210)) << name.toStdString();
    // 01.jpg's crop (a portrait of a woman) and 01.png's (of a man) are both there.
    EXPECT_NE(made.value(GetParam().ofTheTwoFirst[0]), made.value(GetParam().ofTheTwoFirst[1]));

    const FramingSummary again = run(j);
    EXPECT_EQ(again.saved, 5);
    EXPECT_EQ(files(j.saveFolder), made) << "run anew";

    // Killed after the last output was written, before its line was.
    QByteArray record = read(j.saveFolder, kFramingRecordName);
    record.truncate(record.lastIndexOf("05.jpg"));
    QFile cut(QDir(j.saveFolder).filePath(kFramingRecordName));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cut.write(record);
    cut.close();
    j.resume = true;
    const FramingSummary resumed = run(j);
    EXPECT_EQ(resumed.saved, 1);
    EXPECT_EQ(files(j.saveFolder), made) << "resumed";
    ASSERT_EQ(resumed.exceptions.size(), 2);
    EXPECT_EQ((QStringList{resumed.exceptions[0].intendedName, resumed.exceptions[1].intendedName}),
              GetParam().intendedNames);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, FramingRepeatTest,
    ::testing::Values(
        RepeatCase{"same as the source", FramingNaming::SameAsSource, {},
                   {QStringLiteral("01.jpg"), QStringLiteral("01—1.jpg"), QStringLiteral("02.jpg"),
                    QStringLiteral("03—1.jpg"), QStringLiteral("05.jpg")},
                   {QStringLiteral("03.jpg"), QStringLiteral("04.jpg")},
                   {QStringLiteral("01.jpg"), QStringLiteral("01—1.jpg")}},
        RepeatCase{"class list with a name twice",
                   FramingNaming::ClassList,
                   {QStringLiteral("王芳"), QStringLiteral("李娜"), QStringLiteral("王芳"), QStringLiteral("张子轩"),
                    QStringLiteral("赵敏"), QStringLiteral("刘洋"), QStringLiteral("陈晨")},
                   {QStringLiteral("李娜.jpg"), QStringLiteral("王芳.jpg"), QStringLiteral("王芳—1.jpg"),
                    QStringLiteral("赵敏.jpg"), QStringLiteral("陈晨.jpg")},
                   {QStringLiteral("张子轩.jpg"), QStringLiteral("刘洋.jpg")},
                   {QStringLiteral("王芳.jpg"), QStringLiteral("李娜.jpg")}}));

// A finder that sees no face, holds up the photo of a given width until the
// others are past a bound (or a second has gone), and notes what it sees
// meanwhile.
struct WatchedSearches {
    int slowWidth = 0;
    std::atomic<int> othersWhileSlow{0};
    std::atomic<int> mostOthersWhileSlow{0};
    std::atomic<bool> slowRunning{false};
    std::atomic<int> threadSettingSeen{-1};
    int bound = 0;
};

class WatchingFinder final : public FaceFinder {
public:
    explicit WatchingFinder(WatchedSearches& watched) : watched_(watched) {}
    FaceResult find(const QImage& picture) override
    {
        watched_.threadSettingSeen = cv::getNumThreads();
        if (picture.width() == watched_.slowWidth) {
            watched_.slowRunning = true;
            QElapsedTimer waited;
            waited.start();
            while (watched_.othersWhileSlow <= watched_.bound && waited.elapsed() < 1000)
                QThread::msleep(5);
            watched_.mostOthersWhileSlow = watched_.othersWhileSlow.load();
            watched_.slowRunning = false;
        } else if (watched_.slowRunning) {
            ++watched_.othersWhileSlow;
        }
        return {};
    }

private:
    WatchedSearches& watched_;
};

// Behind one slow photo the others do not pile up: a photo is in hand until
// it is saved, two a thread at most. And the run leaves OpenCV's threads as
// the process has them, for the window's own searches.
TEST_F(FramingRunTest, BehindASlowPhotoNoMoreThanTwoAThreadAreInHand)
{
    const QString many = folder.file(QStringLiteral("many"));
    QDir().mkpath(many);
    for (int i = 1; i <= 12; ++i) {
        QImage plain(i == 1 ? 64 : 32, 32, QImage::Format_RGB32);
        plain.fill(Qt::gray);
        ASSERT_TRUE(plain.save(QDir(many).filePath(QStringLiteral("%1.png").arg(i))));
    }
    WatchedSearches watched;
    watched.slowWidth = 64;
    const int jobs = 2;
    watched.bound = 2 * jobs - 1;
    FramingJob j = job(folder.file(QStringLiteral("save")), FramingNaming::Sequence, jobs);
    j.sourceFolder = many;
    const int settingBefore = cv::getNumThreads();
    cv::setNumThreads(3);
    FramingRun framing(j, [&] { return std::make_unique<WatchingFinder>(watched); }, clock);
    QEventLoop loop;
    FramingSummary summary;
    QObject::connect(&framing, &FramingRun::finished, [&](const FramingSummary& s) {
        summary = s;
        loop.quit();
    });
    framing.start();
    loop.exec();
    const int settingAfter = cv::getNumThreads();
    cv::setNumThreads(settingBefore);
    EXPECT_EQ(summary.exceptions.size(), 12);
    EXPECT_LE(watched.mostOthersWhileSlow.load(), watched.bound);
    EXPECT_EQ(watched.threadSettingSeen.load(), 3);
    EXPECT_EQ(settingAfter, 3);
}

// What a write cut short left in the save folder (a copy on a stick without
// O_TMPFILE names its temporary) goes at the next run; another program's
// files, and a temporary young enough to be another run's, stay.
TEST_F(FramingRunTest, TheNextRunRemovesItsOwnStaleTemporaries)
{
    const QString save = folder.file(QStringLiteral("save"));
    QDir().mkpath(save);
    struct Left {
        QString name;
        int secondsOld;
        bool removed;
    };
    const Left left[] = {
        {QStringLiteral("01.jpg.AbCdEf"), 300, true},
        {kFramingRecordName + QStringLiteral(".QwErTy"), 300, true},
        {kFramingExceptionsName + QStringLiteral(".ZzZzZz"), 300, true},
        {QStringLiteral("01.jpg.XyXyXy"), 10, false},
        {QStringLiteral("notes.txt.AbCdEf"), 300, false},
        {QStringLiteral("01.jpg.Ab1dEf"), 300, false},
    };
    for (const Left& l : left) {
        QFile f(QDir(save).filePath(l.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("cut short");
        f.flush();
        ASSERT_TRUE(f.setFileTime(clock.time.addSecs(-l.secondsOld), QFileDevice::FileModificationTime));
    }
    run(job(save));
    for (const Left& l : left)
        EXPECT_NE(QFileInfo::exists(QDir(save).filePath(l.name)), l.removed) << l.name.toStdString();
}

// A program closing during a run waits only for the photos being framed, not
// for those queued behind them.
TEST_F(FramingRunTest, ARunEndedEarlyDropsThePhotosNotYetStarted)
{
    struct SlowFinder final : public FaceFinder {
        explicit SlowFinder(std::atomic<int>& looks) : looks_(looks) {}
        FaceResult find(const QImage&) override
        {
            ++looks_;
            QThread::msleep(200);
            return {};
        }
        std::atomic<int>& looks_;
    };
    std::atomic<int> looks{0};
    FramingJob j = job(folder.file(QStringLiteral("save")), FramingNaming::Sequence, 1);
    {
        FramingRun framing(j, [&] { return std::make_unique<SlowFinder>(looks); }, clock);
        framing.start(); // two photos queued for the one thread
    }
    EXPECT_LE(looks.load(), 1);
}

} // namespace
