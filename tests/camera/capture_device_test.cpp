// The capture devices as the camera window uses them: the list, connecting
// by number, the preview's pictures, the formats and release. Only the
// synthetic devices are driven; the system's cameras are whatever the
// machine has, usually none.
#include "camera/capture_devices.h"
#include "platform/capture_device.h"
#include "platform/synthetic_capture_device.h"
#include "support/temp_folder.h"
#include "support/test_images.h"

#include <QCameraDevice>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = SyntheticCameraRequest::Kind;

// The name the moving synthetic device shows in the list; whole name lists are compared against
// it, so it must match the device's text exactly.
const QString kMovingName = QStringLiteral("合成测试画面");

// Sets or unsets an environment variable for one scope.
class ScopedEnvironment {
public:
    // The old value, and whether the variable existed at all, are read before any change, so the
    // destructor can tell an unset variable from one set to an empty string.
    ScopedEnvironment(const char* name, const std::optional<QString>& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        // A present but empty value still sets the variable, to an empty string; only std::nullopt
        // removes it.
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Points at the caller's string, which must outlive this object; the tests pass literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Descriptions of the cameras Qt reports, in Qt's order; on a machine without cameras this is
// empty, and the expected lists reduce to the synthetic names alone.
QStringList systemCameraNames()
{
    QStringList names;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        names.append(device.description());
    return names;
}

// Waits, within a bound, until the spy holds at least count signals.
bool receive(QSignalSpy& spy, int count)
{
    // One five-second bound for the whole wait, not one per signal, so a stalled timer fails the
    // test instead of hanging it.
    const QDeadlineTimer deadline(5000);
    // The timeout is kept at one millisecond or more, so a deadline that is nearly spent still
    // gives one short wait before the loop checks again.
    while (spy.count() < count && !deadline.hasExpired())
        spy.wait(int(std::max<qint64>(1, deadline.remainingTime())));
    // Callers assert on this, so a missing picture stops the test before frameAt reads past the
    // spy's end.
    return spy.count() >= count;
}

// Each spy entry holds the arguments of one emission; the picture is frameArrived's first
// argument.
QImage frameAt(const QSignalSpy& spy, int index) { return spy.at(index).at(0).value<QImage>(); }

// Connecting outside the list fails and leaves the current device alone.
void expectOutOfRangeKeeps(CaptureDevice& device, int expectedCurrent)
{
    // Devices are numbered from 1, so -1, 0 and deviceCount() + 1 all lie outside the list, and 12
    // does while fewer than twelve devices exist.
    for (int n : {-1, 0, device.deviceCount() + 1, 12}) {
        EXPECT_FALSE(device.connectDevice(n)) << n;
        EXPECT_EQ(device.currentDevice(), expectedCurrent) << n;
    }
}

// Each test gets a fresh folder holding the still picture as a PNG, and a synthetic device made
// from that file, not yet connected.
class StillCaptureDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.write(QStringLiteral("still.png"), encodeAs(picture_, "png"));
        // The device reads the file written just above, so the write must come first; the device's
        // name carries the file name.
        device_ = MakeSyntheticCaptureDevice({Kind::Still, folder_.file(QStringLiteral("still.png"))});
        ASSERT_TRUE(device_);
    }

    TempFolder folder_;
    // An odd size, so that a picture scaled to any usual camera size shows.
    const QImage picture_ = photoLikePicture(123, 77);
    std::unique_ptr<SyntheticCaptureDevice> device_;
};

// One row of the environment table: the variable's value, the kind it should parse to, and the
// names it should add after the system's cameras.
struct EnvironmentCase {
    const char* label;
    std::optional<QString> value; // "{dir}" stands for the test's folder
    Kind kind;
    QStringList syntheticNames;
};

TEST(SyntheticCameraSetting, EnvironmentChoosesTheExtraDevice)
{
    TempFolder folder;
    folder.write(QStringLiteral("face.png"), encodeAs(quarteredPicture(40, 30), "png"));
    folder.write(QStringLiteral("notes.png"), "not a picture");
    // The last three Still rows name a missing file, a file that is not a picture, and a folder:
    // each still parses as Still with that path, yet adds no device.
    const EnvironmentCase cases[] = {
        {"unset", std::nullopt, Kind::None, {}},
        {"empty", QString(), Kind::None, {}},
        {"zero", QStringLiteral("0"), Kind::None, {}},
        {"one", QStringLiteral("1"), Kind::Moving, {kMovingName}},
        {"picture", QStringLiteral("{dir}/face.png"), Kind::Still, {QStringLiteral("测试图片（face.png）")}},
        {"missing file", QStringLiteral("{dir}/absent.png"), Kind::Still, {}},
        {"not a picture", QStringLiteral("{dir}/notes.png"), Kind::Still, {}},
        {"folder", QStringLiteral("{dir}"), Kind::Still, {}},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<QString> value = c.value;
        if (value)
            value->replace(QLatin1String("{dir}"), folder.path());
        // Unset and empty both reach the parser as an empty string and give Kind::None; they
        // differ only in what the environment holds below.
        const SyntheticCameraRequest request = ParseSyntheticCameraSetting(value.value_or(QString()));
        EXPECT_EQ(request.kind, c.kind);
        // Only a Still request keeps its path, with the folder already filled in, such as
        // folder.path() + "/face.png"; other kinds carry an empty path.
        EXPECT_EQ(request.path, c.kind == Kind::Still ? *value : QString());

        // Declared inside the loop, so each case's setting is undone before the next one is made.
        const ScopedEnvironment environment("IDPHOTO_SYNTHETIC_CAMERA", value);
        const std::unique_ptr<CaptureDevice> device = CreateCaptureDevice();
        ASSERT_TRUE(device);
        // The system's cameras come first, so the last device is the synthetic one.
        EXPECT_EQ(device->deviceNames(), systemCameraNames() + c.syntheticNames);
        EXPECT_EQ(device->deviceCount(), device->deviceNames().size());
        EXPECT_EQ(device->currentDevice(), -1);
    }
}

TEST_F(StillCaptureDevice, ConnectsByNumberAndShowsThePictureAtItsOwnSize)
{
    EXPECT_EQ(device_->deviceNames(), QStringList{QStringLiteral("测试图片（still.png）")});
    EXPECT_EQ(device_->deviceCount(), 1);
    EXPECT_EQ(device_->currentDevice(), -1);
    EXPECT_TRUE(device_->currentFrame().isNull());
    EXPECT_TRUE(device_->formats().isEmpty());
    expectOutOfRangeKeeps(*device_, -1);

    // With a single device, deviceCount() is 1, which is also that device's number.
    ASSERT_TRUE(device_->connectDevice(device_->deviceCount()));
    EXPECT_EQ(device_->currentDevice(), 1);
    expectOutOfRangeKeeps(*device_, 1);
    // A picture is there before the preview runs, as the window measures it at once.
    EXPECT_EQ(device_->currentFrame(), picture_);
    EXPECT_EQ(device_->currentFrame().format(), QImage::Format_RGB32);

    const QList<CaptureFormat> formats = device_->formats();
    // A still device offers exactly one format, the picture's own 123 by 77 size; only index 0 can
    // be chosen.
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].size, picture_.size());
    EXPECT_GT(formats[0].minFrameRate, 0);
    EXPECT_LE(formats[0].minFrameRate, formats[0].maxFrameRate);
    EXPECT_EQ(device_->currentFormat(), 0);
    EXPECT_TRUE(device_->chooseFormat(0));
    EXPECT_FALSE(device_->chooseFormat(1));
    EXPECT_FALSE(device_->chooseFormat(-1));
    EXPECT_EQ(device_->currentFrame(), picture_);
}

TEST_F(StillCaptureDevice, PicturesFlowOnlyWhileThePreviewIsOn)
{
    // The spy exists before connecting, so a picture sent on connection alone would be counted and
    // fail the check below.
    QSignalSpy frames(device_.get(), &CaptureDevice::frameArrived);
    ASSERT_TRUE(device_->connectDevice(1));
    QTest::qWait(150);
    EXPECT_EQ(frames.count(), 0) << "no preview yet";

    device_->setPreview(true);
    EXPECT_TRUE(device_->previewOn());
    ASSERT_TRUE(receive(frames, 3));
    for (int i = 0; i < frames.count(); ++i)
        EXPECT_EQ(frameAt(frames, i), picture_) << i;

    device_->setPreview(false);
    EXPECT_FALSE(device_->previewOn());
    // Cleared after the preview stops, so only pictures sent later count; the current frame still
    // holds the last picture.
    frames.clear();
    QTest::qWait(200);
    EXPECT_EQ(frames.count(), 0);
    EXPECT_EQ(device_->currentFrame(), picture_);
}

TEST_F(StillCaptureDevice, ReleaseDisconnectsAndStopsThePictures)
{
    QSignalSpy frames(device_.get(), &CaptureDevice::frameArrived);
    // Here the preview is on before connecting: pictures start once a device is connected.
    device_->setPreview(true);
    ASSERT_TRUE(device_->connectDevice(1));
    ASSERT_TRUE(receive(frames, 1));

    device_->release();
    // Release leaves no device numbered 1 or above and clears the picture, the formats and the
    // chosen format.
    EXPECT_LT(device_->currentDevice(), 1);
    EXPECT_TRUE(device_->currentFrame().isNull());
    EXPECT_TRUE(device_->formats().isEmpty());
    EXPECT_EQ(device_->currentFormat(), -1);
    EXPECT_FALSE(device_->chooseFormat(0));
    frames.clear();
    QTest::qWait(150);
    EXPECT_EQ(frames.count(), 0);

    // The preview setting outlasts the connection: connecting again resumes it.
    EXPECT_TRUE(device_->previewOn());
    ASSERT_TRUE(device_->connectDevice(1));
    EXPECT_TRUE(receive(frames, 1));
}

TEST(SyntheticTestPicture, IsTheSameForTheSameFrameNumberOnly)
{
    // The moving picture depends on the frame number alone: 640 by 480 in RGB32, equal for the
    // same number, different for neighbours and far-off numbers.
    const QImage first = SyntheticTestPicture(7);
    EXPECT_EQ(first.size(), QSize(640, 480));
    EXPECT_EQ(first.format(), QImage::Format_RGB32);
    EXPECT_EQ(SyntheticTestPicture(7), first);
    for (int other : {0, 6, 8, 1000})
        EXPECT_NE(SyntheticTestPicture(other), first) << other;
}

TEST(MovingCaptureDevice, DeliversTheTestPictureFrameAfterFrame)
{
    const auto device = MakeSyntheticCaptureDevice({Kind::Moving, {}});
    ASSERT_TRUE(device);
    EXPECT_EQ(device->deviceNames(), QStringList{kMovingName});
    ASSERT_TRUE(device->connectDevice(1));
    // Connecting shows frame 0 at once; the preview's pictures then count on from 1, so the i-th
    // picture received is frame i + 1.
    EXPECT_EQ(device->currentFrame(), SyntheticTestPicture(0));
    const QList<CaptureFormat> formats = device->formats();
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].size, QSize(640, 480));

    QSignalSpy frames(device.get(), &CaptureDevice::frameArrived);
    device->setPreview(true);
    ASSERT_TRUE(receive(frames, 4));
    device->setPreview(false);
    for (int i = 0; i < frames.count(); ++i)
        EXPECT_EQ(frameAt(frames, i), SyntheticTestPicture(i + 1)) << i;
    // After the preview stops, the current frame is the last picture sent.
    EXPECT_EQ(device->currentFrame(), frameAt(frames, frames.count() - 1));
}

// The device the program makes: the synthetic device stands last in the list
// and answers through it.
TEST(CombinedCaptureDevice, ConnectsTheLastDeviceAndPassesItsPicturesOn)
{
    const ScopedEnvironment environment("IDPHOTO_SYNTHETIC_CAMERA", QStringLiteral("1"));
    const std::unique_ptr<CaptureDevice> device = CreateCaptureDevice();
    // The last device's number equals the count, while its name sits at index last - 1; with no
    // system cameras these are 1 and 0.
    const int last = device->deviceCount();
    ASSERT_EQ(device->deviceNames().value(last - 1), kMovingName);
    expectOutOfRangeKeeps(*device, -1);
    EXPECT_TRUE(device->formats().isEmpty());

    QSignalSpy frames(device.get(), &CaptureDevice::frameArrived);
    ASSERT_TRUE(device->connectDevice(last));
    EXPECT_EQ(device->currentDevice(), last);
    expectOutOfRangeKeeps(*device, last);
    // Connecting the device already connected succeeds and changes nothing.
    EXPECT_TRUE(device->connectDevice(last)) << "the device already connected";
    EXPECT_EQ(device->currentDevice(), last);
    EXPECT_EQ(device->currentFrame(), SyntheticTestPicture(0));
    ASSERT_EQ(device->formats().size(), 1);
    EXPECT_EQ(device->formats()[0].size, QSize(640, 480));
    EXPECT_EQ(device->currentFormat(), 0);
    EXPECT_TRUE(device->chooseFormat(0));

    device->setPreview(true);
    ASSERT_TRUE(receive(frames, 2));
    // The combined device passes on the synthetic pictures in order and at their own size: frame
    // 1, then frame 2.
    EXPECT_EQ(frameAt(frames, 0), SyntheticTestPicture(1));
    EXPECT_EQ(frameAt(frames, 1), SyntheticTestPicture(2));
    EXPECT_EQ(frameAt(frames, 0).size(), QSize(640, 480));

    device->setPreview(false);
    frames.clear();
    QTest::qWait(150);
    EXPECT_EQ(frames.count(), 0);

    // The combined device goes back to -1 on release, a stricter check than the still device's
    // below-1.
    device->release();
    EXPECT_EQ(device->currentDevice(), -1);
    EXPECT_TRUE(device->currentFrame().isNull());
    EXPECT_TRUE(device->formats().isEmpty());
}

} // namespace
