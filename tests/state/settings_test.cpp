/*
 * Tests loading and writing the settings file set.dll in temporary folders. Covered are
 * first-start defaults, stored values, how naming indexes, booleans and empty formats are read,
 * and files that cannot be parsed. Files too large to read whole, built by oversizedIni, must make
 * every write fail while leaving their bytes untouched. KeptSettingsFileNotice must report each
 * such file once through FakeDialogs. InterruptedWritesTest covers RemoveInterruptedWrites across
 * the settings folder and the two save folders named in set.dll.
 */
#include "batch/task_file.h"
#include "platform/text_encoding.h"
#include "state/naming_schemes.h"
#include "state/settings.h"
#include "support/fake_dialogs.h"
#include "support/temp_folder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The three settings groups LoadSettings fills in one call.
struct Loaded {
    BatchCropSettings batch;
    FastCaptureSettings fast;
    CameraSettings camera;
};

Loaded load(const TempFolder& folder)
{
    Loaded l;
    // These two fields are preset so that ".JPG" and an empty device on first start prove
    // LoadSettings set them rather than left them.
    l.batch.outputExtension = QStringLiteral("unset");
    l.camera.chosenDevice = QStringLiteral("unset");
    LoadSettings(folder.path(), l.batch, l.fast, l.camera);
    return l;
}

TEST(LoadSettings, FirstStartGivesTheDefaults)
{
    TempFolder folder;
    const Loaded l = load(folder);
    EXPECT_EQ(l.batch.namingIndex, 0);
    // The batch default is the text of batch naming scheme 0, matching namingIndex 0.
    EXPECT_EQ(l.batch.namingText, QStringLiteral("与原图片文件名同名"));
    EXPECT_EQ(l.batch.outputExtension, QStringLiteral(".JPG"));
    EXPECT_EQ(l.batch.customPrefix, QString());
    EXPECT_EQ(l.batch.saveFolder, QString());
    EXPECT_EQ(l.batch.sourceFolder, QString());
    EXPECT_FALSE(l.batch.cropSound);
    EXPECT_FALSE(l.batch.keepSettings);
    EXPECT_EQ(l.fast.fastNamingMode, QStringLiteral("根据拍照时间命名  如：2022-1-10 11-45-23"));
    EXPECT_EQ(l.fast.fastExtension, QStringLiteral(".JPG"));
    EXPECT_FALSE(l.fast.fastShutterSound);
    EXPECT_FALSE(l.fast.keepFastSettings);
    EXPECT_EQ(l.camera.chosenDevice, QString());
}

TEST(LoadSettings, ReadsEveryKeptValue)
{
    TempFolder folder;
    const QString f = folder.path();
    // Each call stores one key of one section in set.dll under the given folder. Batch and fast
    // use the same key names in different sections.
    WriteSetting(f, kBatchSection, SettingKey::naming, QStringLiteral("3"));
    WriteSetting(f, kBatchSection, SettingKey::customPrefix, QStringLiteral("初一"));
    WriteSetting(f, kBatchSection, SettingKey::format, QStringLiteral(".PNG"));
    WriteSetting(f, kBatchSection, SettingKey::saveFolder, QStringLiteral("/照片/输出"));
    WriteSetting(f, kBatchSection, SettingKey::sourceFolder, QStringLiteral("/照片/原图"));
    WriteSetting(f, kBatchSection, SettingKey::cropSound, QStringLiteral("真"));
    WriteSetting(f, kBatchSection, SettingKey::keep, QStringLiteral("真"));
    WriteSetting(f, kFastSection, SettingKey::naming, QStringLiteral("4"));
    WriteSetting(f, kFastSection, SettingKey::customPrefix, QStringLiteral("高二"));
    WriteSetting(f, kFastSection, SettingKey::format, QStringLiteral(".BMP"));
    WriteSetting(f, kFastSection, SettingKey::saveFolder, QStringLiteral("/速拍"));
    WriteSetting(f, kFastSection, SettingKey::shutterSound, QStringLiteral("真"));
    WriteSetting(f, kFastSection, SettingKey::keep, QStringLiteral("真"));
    WriteSetting(f, kCameraSection, SettingKey::chosenCamera, QStringLiteral("USB2.0 HD UVC WebCam"));

    const Loaded l = load(folder);
    // The stored text "3" loads both as index 3 and as the text of batch scheme 3.
    EXPECT_EQ(l.batch.namingIndex, 3);
    EXPECT_EQ(l.batch.namingText, QStringLiteral("自定义：如XXX 输出名称为XXX0001  XXX0002"));
    EXPECT_EQ(l.batch.customPrefix, QStringLiteral("初一"));
    EXPECT_EQ(l.batch.outputExtension, QStringLiteral(".PNG"));
    EXPECT_EQ(l.batch.saveFolder, QStringLiteral("/照片/输出"));
    EXPECT_EQ(l.batch.sourceFolder, QStringLiteral("/照片/原图"));
    EXPECT_TRUE(l.batch.cropSound);
    EXPECT_TRUE(l.batch.keepSettings);
    // The fast section keeps only the scheme's text, here fast scheme 4.
    EXPECT_EQ(l.fast.fastNamingMode, QStringLiteral("导入EXCEL，按选中单元格内文字命名"));
    EXPECT_EQ(l.fast.fastCustomPrefix, QStringLiteral("高二"));
    EXPECT_EQ(l.fast.fastExtension, QStringLiteral(".BMP"));
    EXPECT_EQ(l.fast.fastSaveDir, QStringLiteral("/速拍"));
    EXPECT_TRUE(l.fast.fastShutterSound);
    EXPECT_TRUE(l.fast.keepFastSettings);
    EXPECT_EQ(l.camera.chosenDevice, QStringLiteral("USB2.0 HD UVC WebCam"));
    // The key as it stands in the file.
    EXPECT_EQ(ReadIniValue(QDir(f).filePath(QStringLiteral("set.dll")), QStringLiteral("摄像头"),
                           QStringLiteral("所选设备")),
              QStringLiteral("USB2.0 HD UVC WebCam"));
}

// An empty stored format falls back to ".JPG", not to an empty extension.
TEST(LoadSettings, EmptyFormatLoadsAsJpeg)
{
    TempFolder folder;
    WriteSetting(folder.path(), kBatchSection, SettingKey::format, QString());
    WriteSetting(folder.path(), kFastSection, SettingKey::format, QString());
    const Loaded l = load(folder);
    EXPECT_EQ(l.batch.outputExtension, QStringLiteral(".JPG"));
    EXPECT_EQ(l.fast.fastExtension, QStringLiteral(".JPG"));
}

TEST(LoadSettings, OnlyTheTrueCharacterIsTrue)
{
    // Each text is close to the true character but not it: digits, English words, another
    // character, and the character with padding and a trailing letter. None is trimmed or read
    // leniently. A fresh folder per text keeps values from carrying over between iterations.
    for (const char* text : {"1", "true", "True", "是", " 真x"}) {
        TempFolder folder;
        WriteSetting(folder.path(), kBatchSection, SettingKey::cropSound, QString::fromUtf8(text));
        WriteSetting(folder.path(), kFastSection, SettingKey::keep, QString::fromUtf8(text));
        const Loaded l = load(folder);
        EXPECT_FALSE(l.batch.cropSound) << text;
        EXPECT_FALSE(l.fast.keepFastSettings) << text;
    }
}

// One stored naming text and the index it must load as in each section.
struct SchemeCase {
    const char* stored;
    int batchIndex;
    int fastIndex;
    friend void PrintTo(const SchemeCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }
};

class StoredSchemeTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(StoredSchemeTest, LoadsTheSchemeOrTheFirstOne)
{
    const SchemeCase& c = GetParam();
    TempFolder folder;
    WriteSetting(folder.path(), kBatchSection, SettingKey::naming, QString::fromUtf8(c.stored));
    WriteSetting(folder.path(), kFastSection, SettingKey::naming, QString::fromUtf8(c.stored));
    const Loaded l = load(folder);
    EXPECT_EQ(l.batch.namingIndex, c.batchIndex) << c.stored;
    EXPECT_EQ(l.batch.namingText, SchemeAt(BatchNamingSchemes(), c.batchIndex)) << c.stored;
    EXPECT_EQ(l.fast.fastNamingMode, SchemeAt(FastNamingSchemes(), c.fastIndex)) << c.stored;
}

// By this table the batch list accepts indexes 0–5 and the fast list 0–4; out of range falls back
// to 0. "2.9" loads as 2. "99999999999" is beyond int and falls back to 0 rather than wrapping.
INSTANTIATE_TEST_SUITE_P(Cases, StoredSchemeTest,
                         ::testing::Values(SchemeCase{"5", 5, 0}, SchemeCase{"4", 4, 4},
                                           SchemeCase{"2.9", 2, 2}, SchemeCase{"6", 0, 0},
                                           SchemeCase{"-1", 0, 0}, SchemeCase{"abc", 0, 0},
                                           SchemeCase{"99999999999", 0, 0}));

TEST(LoadSettings, AnUnusableSettingsFileLoadsTheDefaults)
{
    // An empty file, raw non-text bytes, an unclosed section header, and lines of bare separators.
    // Each must yield the defaults.
    const QList<QByteArray> files = {
        QByteArray(),
        QByteArray("\x00\x01\x02[\xff\xfe\x80=\x00]", 10),
        QByteArray("[批量截图"),
        QByteArray("=\n==\n[]\n[\n]=\n"),
    };
    for (const QByteArray& bytes : files) {
        TempFolder folder;
        folder.write(kSettingsFileName, bytes);
        const Loaded l = load(folder);
        EXPECT_EQ(l.batch.namingIndex, 0);
        EXPECT_EQ(l.batch.outputExtension, QStringLiteral(".JPG"));
        EXPECT_EQ(l.fast.fastExtension, QStringLiteral(".JPG"));
        EXPECT_FALSE(l.batch.keepSettings);
    }
}

TEST(LoadSettings, AKeptRunForgottenWithEmptyValuesLoadsLikeAFirstStart)
{
    TempFolder folder;
    // width, height and jpegSize are written too, though Loaded does not hold them. An empty keep
    // value means the run is not kept, so everything loads as on a first start.
    for (const QString& key : {SettingKey::naming, SettingKey::customPrefix, SettingKey::format,
                               SettingKey::saveFolder, SettingKey::sourceFolder, SettingKey::cropSound,
                               SettingKey::keep, SettingKey::width, SettingKey::height, SettingKey::jpegSize})
        WriteSetting(folder.path(), kBatchSection, key, QString());
    const Loaded l = load(folder);
    EXPECT_EQ(l.batch.namingIndex, 0);
    EXPECT_EQ(l.batch.outputExtension, QStringLiteral(".JPG"));
    EXPECT_FALSE(l.batch.keepSettings);
}

// An ini file too large to be read whole: real settings, then a long comment.
QByteArray oversizedIni()
{
    // A real section and key in GB18030 with CRLF line ends. The final ';' opens a comment that
    // the 5 MiB (5,242,880 bytes) of 'x' extends.
    QByteArray bytes = EncodeGb18030(QStringLiteral("[批量截图]\r\n保存目录=/照片/输出\r\n;"));
    bytes.append(QByteArray(5 * 1024 * 1024, 'x'));
    return bytes;
}

TEST(KeptSettingsFile, NoSettingsWriteReplacesASetDllThatCouldNotBeReadWhole)
{
    // The single-key and multi-key write paths must both refuse.
    const QList<std::pair<const char*, std::function<bool(const QString&)>>> writes = {
        {"one key",
         [](const QString& folder) {
             return WriteSetting(folder, kBatchSection, SettingKey::naming, QStringLiteral("3"));
         }},
        {"several keys",
         [](const QString& folder) {
             return WriteSettings(folder, kFastSection,
                                  {{SettingKey::naming, QStringLiteral("1")}, {SettingKey::keep, kTrueText}});
         }},
    };
    const QByteArray kept = oversizedIni();
    for (const auto& [name, write] : writes) {
        TempFolder folder;
        folder.write(kSettingsFileName, kept);
        // The write reports failure, and the file keeps every byte. The comparison uses == inside
        // EXPECT_TRUE so that a failure does not print 5 MiB of data.
        EXPECT_FALSE(write(folder.path())) << name;
        EXPECT_TRUE(folder.read(kSettingsFileName) == kept) << name;
    }
}

// A settings folder and the user who is told about kept files.
class KeptSettingsFileNoticeTest : public ::testing::Test {
protected:
    // Absolute, because the message names the file by its absolute native path.
    QString path(const QString& name) const { return QDir(folder_.path()).absoluteFilePath(name); }
    // The texts of every message shown so far, in the order shown.
    QStringList toldTexts() const
    {
        QStringList texts;
        for (const ShownMessage& message : dialogs_.messages)
            texts.append(message.text);
        return texts;
    }
    bool writeSetDll() const
    {
        return WriteSetting(folder_.path(), kBatchSection, SettingKey::customPrefix, QStringLiteral("初一"));
    }

    TempFolder folder_;
    FakeDialogs dialogs_;
};

// The start-up check finds both oversized files. The two refused writes, the task-file write and
// the second check then add nothing: exactly one message per file, set.dll first.
TEST_F(KeptSettingsFileNoticeTest, TellsOnceARunForEachKeptFile)
{
    folder_.write(kSettingsFileName, oversizedIni());
    folder_.write(kTaskFileName, oversizedIni());
    KeptSettingsFileNotice notice(dialogs_);
    notice.checkSettingsFolder(folder_.path(), {kTaskFileName});
    EXPECT_FALSE(writeSetDll());
    EXPECT_FALSE(writeSetDll());
    CreateTaskFile(TaskFilePath(folder_.path()), {QStringLiteral("a.jpg")});
    notice.checkSettingsFolder(folder_.path(), {kTaskFileName});

    EXPECT_EQ(toldTexts(), (QStringList{KeptSettingsFileMessage(path(kSettingsFileName)),
                                        KeptSettingsFileMessage(path(kTaskFileName))}));
    // The assertion stops the test before front() could be called on an empty list.
    ASSERT_FALSE(dialogs_.messages.isEmpty());
    const ShownMessage& first = dialogs_.messages.front();
    EXPECT_EQ(first.title, QStringLiteral("提示"));
    EXPECT_EQ(first.text, QStringLiteral("设置文件“") + QDir::toNativeSeparators(path(kSettingsFileName)) +
                              QStringLiteral("”无法完整读取，为免丢失其中的设置，本次运行不会改写它。"));
    EXPECT_EQ(first.icon, MessageIcon::Warning);
    EXPECT_EQ(first.buttons, MessageButtons::Ok);
}

// With nothing found at start-up, the notice stays silent until a write is actually refused, and
// then speaks once.
TEST_F(KeptSettingsFileNoticeTest, TellsAtTheFirstWriteLeftUndoneWhenStartUpFoundNothingWrong)
{
    KeptSettingsFileNotice notice(dialogs_);
    notice.checkSettingsFolder(folder_.path(), {kTaskFileName});
    ASSERT_TRUE(writeSetDll());
    EXPECT_TRUE(dialogs_.messages.isEmpty());

    // Another program makes set.dll too large while this one runs.
    folder_.write(kSettingsFileName, oversizedIni());
    EXPECT_FALSE(writeSetDll());
    EXPECT_FALSE(writeSetDll());
    EXPECT_EQ(toldTexts(), QStringList{KeptSettingsFileMessage(path(kSettingsFileName))});
}

// The scoped notice receives only the set.dll message from the write made while it exists. The
// task-file write after its scope reaches only lastingUser, which has now heard about both files.
TEST_F(KeptSettingsFileNoticeTest, ANoticeTellsOnlyWhileItExists)
{
    folder_.write(kSettingsFileName, oversizedIni());
    FakeDialogs lastingUser;
    KeptSettingsFileNotice lasting(lastingUser);
    {
        KeptSettingsFileNotice passing(dialogs_);
        EXPECT_FALSE(writeSetDll());
    }
    folder_.write(kTaskFileName, oversizedIni());
    CreateTaskFile(TaskFilePath(folder_.path()), {QStringLiteral("a.jpg")});
    EXPECT_EQ(toldTexts(), QStringList{KeptSettingsFileMessage(path(kSettingsFileName))});
    EXPECT_EQ(lastingUser.messages.size(), 2);
}

// The settings folder and the two save folders set.dll names, each holding
// temporaries a killed write left and files that only look like them.
class InterruptedWritesTest : public ::testing::Test {
protected:
    // set.dll is made to name batch_ and fast_ as save folders so that RemoveInterruptedWrites
    // finds them through the settings. Each folder then gets leftovers of its own file kinds, plus
    // decoys: other extensions, a digit in the suffix, or a settings-file temporary placed in a
    // save folder.
    void SetUp() override
    {
        ASSERT_TRUE(WriteSetting(settings_.path(), kBatchSection, SettingKey::saveFolder, batch_.path()));
        ASSERT_TRUE(WriteSetting(settings_.path(), kFastSection, SettingKey::saveFolder, fast_.path()));
        for (const char* name : {"set.dll.AbCdEf", "批截任务.ini.QwErTy", "临时C.jpg.ZxCvBn", "notes.txt.AbCdEf",
                                 "set.dll.Ab12Ef"})
            settings_.write(QString::fromUtf8(name), "part");
        for (const char* name : {"张三.JPG.AbCdEf", "a.png.QwErTy", "b.jpeg.AsDfGh", "set.dll.AbCdEf", "a.png"})
            batch_.write(QString::fromUtf8(name), "part");
        for (const char* name : {"2023-12-5 9-7-3.bmp.AbCdEf", "c.gif.QwErTy", "c.txt.QwErTy"})
            fast_.write(QString::fromUtf8(name), "part");
    }
    static QStringList names(const TempFolder& folder)
    {
        QStringList list = QDir(folder.path()).entryList(QDir::Files);
        list.sort();
        return list;
    }

    TempFolder settings_;
    TempFolder batch_;
    TempFolder fast_;
};

TEST_F(InterruptedWritesTest, RemovesTheStaleTemporariesOfTheProgramsOwnFiles)
{
    // A time two minutes ahead makes the files just written more than a minute old. The settings
    // folder loses its set.dll, task-file and temporary-image leftovers, and the save folders lose
    // their image leftovers.
    RemoveInterruptedWrites(settings_.path(), {kTaskFileName}, QDateTime::currentDateTime().addSecs(120));
    EXPECT_EQ(names(settings_), (QStringList{QStringLiteral("notes.txt.AbCdEf"), QStringLiteral("set.dll"),
                                             QStringLiteral("set.dll.Ab12Ef")}));
    EXPECT_EQ(names(batch_), (QStringList{QStringLiteral("a.png"), QStringLiteral("set.dll.AbCdEf")}));
    EXPECT_EQ(names(fast_), QStringList{QStringLiteral("c.txt.QwErTy")});
}

TEST_F(InterruptedWritesTest, LeavesTemporariesWrittenInTheLastMinute)
{
    const QStringList before[] = {names(settings_), names(batch_), names(fast_)};
    // Only 30 s ahead, every leftover counts as written within the last minute, so all three
    // folders stay as they were.
    RemoveInterruptedWrites(settings_.path(), {kTaskFileName}, QDateTime::currentDateTime().addSecs(30));
    EXPECT_EQ(names(settings_), before[0]);
    EXPECT_EQ(names(batch_), before[1]);
    EXPECT_EQ(names(fast_), before[2]);
}

} // namespace
