/*
 * Keeps an INI record of which picture each saved crop was cut from. Each numbered section holds a
 * crop key and a source key, both stored as absolute, cleaned paths. Reading pairs the two keys by
 * section. Recording reuses the crop's own section, then a section whose crop file is gone, and
 * otherwise adds a new section.
 */
#include "naming/crop_sources.h"

#include "platform/ini_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kCropKey = QStringLiteral("截图");
const QString kSourceKey = QStringLiteral("原图");

} // namespace

QString CropSourcesPath(const QString& settingsFolder)
{
    return QDir(settingsFolder).filePath(kCropSourcesFileName);
}

QString RecordedPath(const QString& path)
{
    // An empty path stays empty; a relative "a/../b.jpg" becomes the cleaned absolute path of
    // b.jpg in the current folder.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QHash<QString, QString> ReadCropSources(const QString& recordPath)
{
    const QString content = ReadIniText(recordPath);
    QHash<QString, QString> sourceOfSection;
    for (const IniSectionValue& source : IniSectionValues(content, kSourceKey))
        sourceOfSection.insert(source.section, source.value);
    QHash<QString, QString> sources;
    // Sections that lack either value are skipped; if two sections name the same crop, the later
    // one read replaces the earlier.
    for (const IniSectionValue& crop : IniSectionValues(content, kCropKey)) {
        const QString source = sourceOfSection.value(crop.section);
        if (!crop.value.isEmpty() && !source.isEmpty())
            sources.insert(RecordedPath(crop.value), RecordedPath(source));
    }
    return sources;
}

bool RecordCropSource(const QString& recordPath, const QString& outputPath, const QString& sourcePath)
{
    const QString crop = RecordedPath(outputPath);
    // The crop's own section, else the first whose crop is gone, else a new one.
    QString section;
    QString freed;
    qint64 highest = 0;
    for (const IniSectionValue& recorded : IniSectionValues(ReadIniText(recordPath), kCropKey)) {
        // Section names are read as numbers, and a name that is not a number counts as 0; with
        // sections 1, 2 and 5 and nothing to reuse, the new section is "6".
        highest = std::max(highest, recorded.section.toLongLong());
        if (RecordedPath(recorded.value) == crop) {
            section = recorded.section;
            break;
        }
        // Only the first section whose crop value is empty or whose file no longer exists is kept
        // for reuse.
        if (freed.isEmpty() && (recorded.value.isEmpty() || !QFileInfo::exists(recorded.value)))
            freed = recorded.section;
    }
    if (section.isEmpty())
        section = freed.isEmpty() ? QString::number(highest + 1) : freed;
    return WriteIniValues(recordPath, {{section, kCropKey, crop}, {section, kSourceKey, RecordedPath(sourcePath)}});
}
