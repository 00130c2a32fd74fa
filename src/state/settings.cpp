/*
 * Reads and writes set.dll in a given settings folder through the ini-file layer, loads the
 * start-up settings, and clears temporaries left by interrupted writes. Each accessor builds the
 * file path from the folder on every call. KeptSettingsFileNotice reaches its single tell from
 * checkSettingsFolder and from a KeptIniFileListener callback, and tell dedupes by absolute path.
 */
#include "state/settings.h"

#include "framing/backdrop_colours.h"
#include "imaging/encode_crop.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/stale_temporaries.h"
#include "state/naming_schemes.h"

#include <QDir>
#include <QFileInfo>

static QString settingsFilePath(const QString& settingsFolder)
{
    return QDir(settingsFolder).filePath(kSettingsFileName);
}

QString ReadSetting(const QString& settingsFolder, const QString& section, const QString& key)
{
    return ReadIniValue(settingsFilePath(settingsFolder), section, key);
}

bool WriteSetting(const QString& settingsFolder, const QString& section, const QString& key,
                  const QString& value)
{
    return WriteIniValue(settingsFilePath(settingsFolder), section, key, value);
}

// Each pair becomes one IniWrite in the same section, in order, so all keys reach the file in a
// single WriteIniValues call rather than one write per key.
bool WriteSettings(const QString& settingsFolder, const QString& section,
                   const QList<QPair<QString, QString>>& keyValues)
{
    QList<IniWrite> writes;
    for (const auto& [key, value] : keyValues)
        writes.append({section, key, value});
    return WriteIniValues(settingsFilePath(settingsFolder), writes);
}

QString BoolSettingText(bool value)
{
    // False is stored as an empty value; the reads below treat anything other than kTrueText as
    // false.
    return value ? kTrueText : QString();
}

void LoadSettings(const QString& folder, BatchCropSettings& batch, FastCaptureSettings& fast,
                  CameraSettings& camera)
{
    const auto read = [&](const QString& section, const QString& key) {
        return ReadSetting(folder, section, key);
    };
    const auto extensionOrDefault = [](const QString& text) {
        return text.isEmpty() ? kDefaultExtension : text;
    };

    // An out-of-range position is reset to 0 here, so namingIndex and namingText always agree.
    batch.namingIndex = ReadWholeNumber(read(kBatchSection, SettingKey::naming));
    if (batch.namingIndex < 0 || batch.namingIndex >= BatchNamingSchemes().size())
        batch.namingIndex = 0;
    batch.namingText = SchemeAt(BatchNamingSchemes(), batch.namingIndex);
    batch.customPrefix = read(kBatchSection, SettingKey::customPrefix);
    batch.outputExtension = extensionOrDefault(read(kBatchSection, SettingKey::format));
    batch.saveFolder = read(kBatchSection, SettingKey::saveFolder);
    batch.sourceFolder = read(kBatchSection, SettingKey::sourceFolder);
    batch.cropSound = read(kBatchSection, SettingKey::cropSound) == kTrueText;
    batch.keepSettings = read(kBatchSection, SettingKey::keep) == kTrueText;

    // Fast capture keeps only the label; SchemeAt turns an out-of-range stored position into the
    // first fast scheme's label.
    fast.fastNamingMode =
        SchemeAt(FastNamingSchemes(), ReadWholeNumber(read(kFastSection, SettingKey::naming)));
    fast.fastCustomPrefix = read(kFastSection, SettingKey::customPrefix);
    fast.fastExtension = extensionOrDefault(read(kFastSection, SettingKey::format));
    fast.fastSaveDir = read(kFastSection, SettingKey::saveFolder);
    fast.fastShutterSound = read(kFastSection, SettingKey::shutterSound) == kTrueText;
    fast.keepFastSettings = read(kFastSection, SettingKey::keep) == kTrueText;

    camera.chosenDevice = read(kCameraSection, SettingKey::chosenCamera);
}

QString KeptSettingsFileMessage(const QString& path)
{
    return QStringLiteral("设置文件“") + QDir::toNativeSeparators(path) +
           QStringLiteral("”无法完整读取，为免丢失其中的设置，本次运行不会改写它。");
}

// listener_ is declared after dialogs_ and told_, so it is built last and its callback never meets
// them uninitialised.
KeptSettingsFileNotice::KeptSettingsFileNotice(Dialogs& dialogs)
    : dialogs_(dialogs), listener_([this](const QString& path) { tell(path); })
{
}

void KeptSettingsFileNotice::checkSettingsFolder(const QString& settingsFolder, const QStringList& otherFiles)
{
    QStringList paths{settingsFilePath(settingsFolder)};
    for (const QString& name : otherFiles)
        paths.append(QDir(settingsFolder).filePath(name));
    for (const QString& path : paths) {
        if (IniFileIsKept(path))
            tell(path);
    }
}

void KeptSettingsFileNotice::tell(const QString& path)
{
    // Keyed by absolute path, so one file reached through a relative and an absolute path gets one
    // message.
    const QString file = QFileInfo(path).absoluteFilePath();
    if (told_.contains(file))
        return;
    told_.insert(file);
    dialogs_.showMessage(QStringLiteral("提示"), KeptSettingsFileMessage(file), MessageIcon::Warning,
                         MessageButtons::Ok);
}

namespace {

// A minute: a newer temporary may be the write of another copy of the program.
constexpr qint64 kStaleSeconds = 60;

bool isOutputPictureName(const QString& name)
{
    // The last dot picks the extension, so "a.b.JPG" is tested as ".JPG"; a name without a dot is
    // not an output picture.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && IsOutputExtension(name.mid(dot));
}

} // namespace

void RemoveInterruptedWrites(const QString& settingsFolder, const QStringList& otherFiles, const QDateTime& now)
{
    // For now at 12:00:00, staleBefore is 11:59:00, and a temporary modified at 11:59:30 is kept.
    const QDateTime staleBefore = now.addSecs(-kStaleSeconds);
    // Output pictures too: the crop waiting for its name is kept here.
    const auto isSettingsFolderName = [&otherFiles](const QString& name) {
        return name == kSettingsFileName || otherFiles.contains(name) || isOutputPictureName(name);
    };
    RemoveStaleTemporaries(settingsFolder, isSettingsFolderName, staleBefore);
    // In each save folder that set.dll names, only temporaries of output pictures are removed; an
    // empty setting is skipped.
    for (const QString& section : {kBatchSection, kFastSection}) {
        const QString folder = ReadSetting(settingsFolder, section, SettingKey::saveFolder);
        if (!folder.isEmpty())
            RemoveStaleTemporaries(folder, isOutputPictureName, staleBefore);
    }
}

QColor KeptBackdropColour(const QString& settingsFolder)
{
    const std::optional<QColor> kept =
        BackdropColourFromText(ReadSetting(settingsFolder, kBackdropSection, kBackdropColourKey), false);
    // Missing or unparsable text falls back to the entry at position 1 of BackdropColourChoices.
    return kept.value_or(BackdropColourChoices()[1].colour);
}

void KeepBackdropColour(const QString& settingsFolder, const QColor& colour)
{
    WriteSetting(settingsFolder, kBackdropSection, kBackdropColourKey, BackdropColourText(colour));
}
