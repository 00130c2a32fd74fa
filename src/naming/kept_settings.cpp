/*
 * Builds the key and value lists that batch crop and fast capture write to their settings
 * sections. Both modes use one order: naming, prefix, format, save folder, the mode's own keys,
 * the keep flag, the frame box width and height, then the JPEG size. When keep is false the same
 * keys come back with empty values. KeepJpegLimit writes the JPEG size limit on its own.
 */
#include "naming/kept_settings.h"

#include "state/naming_schemes.h"

#include <algorithm>

namespace {

using KeyValues = QList<QPair<QString, QString>>;

// What a batch mode keeps: the values both modes have, and the keys of its own
// that go between the save folder and the keep flag.
struct SectionValues {
    int namingIndex;
    QString customPrefix;
    QString extension;
    QString saveFolder;
    KeyValues ownKeys;
};

KeyValues sectionToKeep(const SectionValues& v, bool keep, const FrameBoxTexts& boxes)
{
    KeyValues values = {
        {SettingKey::naming, QString::number(v.namingIndex)},
        {SettingKey::customPrefix, v.customPrefix},
        {SettingKey::format, v.extension},
        {SettingKey::saveFolder, v.saveFolder},
    };
    // The mode's own keys go between the save folder and the keep flag.
    values += v.ownKeys;
    values += KeyValues{
        {SettingKey::keep, kTrueText},
        {SettingKey::width, boxes.width},
        {SettingKey::height, boxes.height},
        {SettingKey::jpegSize, v.extension == kDefaultExtension ? boxes.jpegSize : QString()},
    };
    // Only the values are emptied and every key stays, so the list has the same keys whether or
    // not settings are kept.
    if (!keep) {
        for (auto& value : values)
            value.second.clear();
    }
    return values;
}

} // namespace
QList<QPair<QString, QString>> BatchSettingsToKeep(const BatchCropSettings& s, bool keep,
                                                   const FrameBoxTexts& boxes)
{
    return sectionToKeep({s.namingIndex, s.customPrefix, s.outputExtension, s.saveFolder,
                          {{SettingKey::sourceFolder, s.sourceFolder},
                           {SettingKey::cropSound, BoolSettingText(s.cropSound)}}},
                         keep, boxes);
}

QList<QPair<QString, QString>> FastSettingsToKeep(const FastCaptureSettings& f, bool keep,
                                                  const FrameBoxTexts& boxes)
{
    // indexOf gives -1 when the mode is not among the schemes; std::max then turns that into 0,
    // the first scheme.
    const int scheme = static_cast<int>(FastNamingSchemes().indexOf(f.fastNamingMode));
    return sectionToKeep({std::max(scheme, 0), f.fastCustomPrefix, f.fastExtension, f.fastSaveDir,
                          {{SettingKey::shutterSound, BoolSettingText(f.fastShutterSound)}}},
                         keep, boxes);
}

void KeepJpegLimit(const QString& settingsFolder, const QString& section, bool modeOn, bool keep,
                   const QString& extension, const QString& limitText)
{
    // The limit is written only when the mode is on, settings are kept and the format is the
    // default extension.
    if (modeOn && keep && extension == kDefaultExtension)
        WriteSetting(settingsFolder, section, SettingKey::jpegSize, limitText);
}
