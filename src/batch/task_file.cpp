/*
 * Reads and writes the batch task file through the ini module, reading the file again on every
 * call instead of keeping it in memory. Section names are positions, and only a number written the
 * program's own way and within the stored count counts as one, so stray or hand-edited sections
 * are ignored. StepTask reads the stored position and moves it. Past the end it may grow the list
 * with AppendNewImages, unless the handed-over section's source folder is set. It then writes the
 * new position and resolves the image's name, record and file.
 */
#include "batch/task_file.h"

#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "state/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace {

const QString kPositionSection = QStringLiteral("批截位置");
const QString kPositionKey = QStringLiteral("批截位置");
const QString kCountSection = QStringLiteral("最大位置");
const QString kCountKey = QStringLiteral("最大位置");
const QString kRecordKey = QStringLiteral("操作记录");
const QString kNameKey = QStringLiteral("图片名");
const QString kHandedSection = QStringLiteral("批量自动取景");
const QString kIntendedNameKey = QStringLiteral("输出名");

// The writes that add images as new 未截图 sections from firstPosition on.
void addImageWrites(QList<IniWrite>& writes, qint64 firstPosition, const QStringList& names)
{
    // Sections count up from firstPosition; firstPosition 4 with two names writes [4] and [5],
    // each record before its name.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString section = QString::number(firstPosition + i);
        writes.append({section, kRecordKey, kNotCroppedRecord});
        writes.append({section, kNameKey, names[i]});
    }
}

// The position a section name stands for, when it is one of 1..imageCount
// written as the program writes positions.
std::optional<int> positionOfSection(const QString& name, int imageCount)
{
    bool ok = false;
    const qint64 position = name.toLongLong(&ok);
    // The round trip through QString::number turns away forms like "07" or "+7": they parse as 7
    // but are not the section 7 the program writes.
    if (!ok || position < 1 || position > imageCount || QString::number(position) != name)
        return std::nullopt;
    return int(position);
}

// The non-empty 图片名 of the sections 1..imageCount, in position order,
// from one read of the file: only the sections that exist are looked at.
QStringList knownImageNames(const QString& taskPath, int imageCount)
{
    std::vector<std::pair<int, QString>> known;
    for (const IniSectionValue& section : IniSectionValues(ReadIniText(taskPath), kNameKey)) {
        const auto position = positionOfSection(section.section, imageCount);
        if (position && !section.value.isEmpty())
            known.emplace_back(*position, section.value);
    }
    // The ini module lists sections as the file has them, so the pairs are sorted to put the names
    // in position order.
    std::sort(known.begin(), known.end());
    QStringList names;
    names.reserve(qsizetype(known.size()));
    for (auto& [position, name] : known)
        names.append(std::move(name));
    return names;
}

// The found names less one entry for each known name, in the found order.
QStringList unlistedNames(const QStringList& found, const QStringList& known)
{
    // Counts work as a multiset: found {a, a, b} less known {a} leaves {a, b}, so a second file of
    // a listed name is still added.
    QHash<QString, int> toTakeAway;
    for (const QString& name : known)
        ++toTakeAway[name];
    QStringList remaining;
    for (const QString& name : found) {
        const auto it = toTakeAway.find(name);
        if (it != toTakeAway.end() && *it > 0)
            --*it;
        else
            remaining.append(name);
    }
    return remaining;
}

// A name that is a plain file name: nothing that would lead out of the folder.
bool isPlainFileName(const QString& name)
{
    // Both separators and the two dot names are refused, so QDir::filePath in TaskImageFile cannot
    // leave sourceFolder or name the folder itself.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

QStringList ScanImageFolder(const QString& folder, bool (*isPicture)(const QString& name))
{
    if (folder.isEmpty())
        return {};
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    QStringList images;
    for (const QString& name : entries) {
        if (isPicture(name))
            images.append(name);
    }
    return images;
}

QString TaskFilePath(const QString& settingsFolder)
{
    return QDir(settingsFolder).filePath(kTaskFileName);
}

void CreateTaskFile(const QString& taskPath, const QStringList& names)
{
    // An empty list writes nothing and leaves any earlier task file as it was.
    if (names.isEmpty())
        return;
    QList<IniWrite> writes;
    // Two header writes, plus two for each name.
    writes.reserve(2 + 2 * names.size());
    writes.append({kPositionSection, kPositionKey, QStringLiteral("1")});
    writes.append({kCountSection, kCountKey, QString::number(names.size())});
    addImageWrites(writes, 1, names);
    WriteIniValues(taskPath, writes);
}

void CreateHandedTaskFile(const QString& taskPath, const HandedTask& task)
{
    if (task.pictures.isEmpty())
        return;
    const HandedTaskTerms& t = task.terms;
    QList<IniWrite> writes{
        {kPositionSection, kPositionKey, QStringLiteral("1")},
        {kCountSection, kCountKey, QString::number(task.pictures.size())},
        {kHandedSection, SettingKey::sourceFolder, t.sourceFolder},
        {kHandedSection, SettingKey::saveFolder, t.saveFolder},
        {kHandedSection, SettingKey::width, QString::number(t.output.width())},
        {kHandedSection, SettingKey::height, QString::number(t.output.height())},
        {kHandedSection, SettingKey::format, t.extension},
        {kHandedSection, SettingKey::jpegSize, NumberText(t.jpegLimitKB)},
    };
    for (qsizetype i = 0; i < task.pictures.size(); ++i) {
        const QString section = QString::number(i + 1);
        writes.append({section, kRecordKey, kNotCroppedRecord});
        writes.append({section, kNameKey, task.pictures[i].name});
        // 输出名 is written only when given. For the other pictures TaskImageAt reads it empty, and
        // the save names the crop by batch crop's scheme.
        if (!task.pictures[i].intendedName.isEmpty())
            writes.append({section, kIntendedNameKey, task.pictures[i].intendedName});
    }
    WriteIniValues(taskPath, writes);
}

std::optional<HandedTaskTerms> StoredHandedTerms(const QString& taskPath)
{
    const QString content = ReadIniText(taskPath);
    const auto value = [&](const QString& key) { return IniValue(content, kHandedSection, key); };
    HandedTaskTerms terms;
    terms.sourceFolder = value(SettingKey::sourceFolder);
    // The source folder is what makes the task one handed over.
    if (terms.sourceFolder.isEmpty())
        return std::nullopt;
    terms.saveFolder = value(SettingKey::saveFolder);
    terms.output = QSize(ReadWholeNumber(value(SettingKey::width)), ReadWholeNumber(value(SettingKey::height)));
    terms.extension = value(SettingKey::format);
    terms.jpegLimitKB = ReadNumber(value(SettingKey::jpegSize));
    return terms;
}

int UncroppedImageCount(const QString& taskPath)
{
    const QString content = ReadIniText(taskPath);
    // The stored count bounds both passes below.
    const int imageCount = ReadWholeNumber(IniValue(content, kCountSection, kCountKey));
    QSet<int> cropped;
    // First pass gathers the cropped positions. The second counts the positions with a non-empty
    // name outside that set. With count 3, [1] cropped, [2] named, [3] with no name and [4] named,
    // the result is 1.
    for (const IniSectionValue& section : IniSectionValues(content, kRecordKey)) {
        const auto position = positionOfSection(section.section, imageCount);
        if (position && section.value == kCroppedRecord)
            cropped.insert(*position);
    }
    int uncropped = 0;
    for (const IniSectionValue& section : IniSectionValues(content, kNameKey)) {
        const auto position = positionOfSection(section.section, imageCount);
        if (position && !section.value.isEmpty() && !cropped.contains(*position))
            ++uncropped;
    }
    return uncropped;
}

int StoredTaskPosition(const QString& taskPath)
{
    return ReadWholeNumber(ReadIniValue(taskPath, kPositionSection, kPositionKey));
}

int StoredImageCount(const QString& taskPath)
{
    return ReadWholeNumber(ReadIniValue(taskPath, kCountSection, kCountKey));
}

TaskImage TaskImageAt(const QString& taskPath, int position)
{
    const QString content = ReadIniText(taskPath);
    const QString section = QString::number(position);
    return {IniValue(content, section, kNameKey), IniValue(content, section, kRecordKey),
            IniValue(content, section, kIntendedNameKey)};
}

bool AppendNewImages(const QString& taskPath, const QString& sourceFolder, int& imageCount)
{
    // A negative count in memory is taken as 0, so new names start at section 1.
    const int count = std::max(imageCount, 0);
    const QStringList found = ScanImageFolder(sourceFolder);
    if (found.isEmpty())
        return false;
    // Only sections 1..count give known names; a name listed beyond the count is found again and
    // appended.
    const QStringList added = unlistedNames(found, knownImageNames(taskPath, count));
    // A hand-edited count near the top of the range leaves no room for more.
    if (added.isEmpty() || qint64(count) + added.size() > INT_MAX)
        return false;
    const int newCount = count + int(added.size());
    QList<IniWrite> writes;
    writes.reserve(1 + 2 * added.size());
    // The new sections and the raised count go out in one write. imageCount changes only after
    // that write succeeds, so a failed write leaves the caller's count matching the file.
    addImageWrites(writes, qint64(count) + 1, added);
    writes.append({kCountSection, kCountKey, QString::number(newCount)});
    if (!WriteIniValues(taskPath, writes))
        return false;
    imageCount = newCount;
    return true;
}

void MarkTaskImageDone(const QString& taskPath, int position)
{
    WriteIniValue(taskPath, QString::number(position), kRecordKey, kCroppedRecord);
}

NavigationStep StepTask(const QString& taskPath, const QString& sourceFolder, NavigationDirection direction,
                        int& imageCount)
{
    NavigationStep step;
    step.position = StoredTaskPosition(taskPath);
    // 64-bit so that a hand-edited position at either end of the range cannot overflow.
    qint64 position = step.position;
    switch (direction) {
    case NavigationDirection::Previous:
        // Stored 1 gives 0 and AtFirst. Stored 0 or below gives a negative value and returns with
        // outcome Nothing, keeping the stored position.
        --position;
        if (position == 0) {
            step.outcome = NavigationStep::Outcome::AtFirst;
            return step;
        }
        if (position < 0)
            return step;
        break;
    case NavigationDirection::Next:
        // Compared against the count in memory, not the stored one. StoredHandedTerms is tested
        // first, so a handed-over task stops at AtLast without scanning the folder. Otherwise the
        // step goes on only if AppendNewImages added something.
        ++position;
        // A handed-over task is the pictures handed over, and no more.
        if (position > INT_MAX ||
            (position > imageCount &&
             (StoredHandedTerms(taskPath) || !AppendNewImages(taskPath, sourceFolder, imageCount)))) {
            step.outcome = NavigationStep::Outcome::AtLast;
            return step;
        }
        break;
    case NavigationDirection::Current:
        break;
    }
    step.position = int(position);
    // Current re-reads the stored position without writing it.
    if (direction != NavigationDirection::Current)
        WriteIniValue(taskPath, kPositionSection, kPositionKey, QString::number(step.position));

    const TaskImage image = TaskImageAt(taskPath, step.position);
    step.name = image.name;
    step.record = image.record;
    step.path = TaskImageFile(sourceFolder, image.name);
    // Lost covers an empty or folder-leaving name as well as a file no longer in the folder.
    step.outcome = step.path.isEmpty() ? NavigationStep::Outcome::Lost : NavigationStep::Outcome::Show;
    return step;
}

QString TaskImageFile(const QString& sourceFolder, const QString& name)
{
    const QString path = QDir(sourceFolder).filePath(name);
    if (sourceFolder.isEmpty() || !isPlainFileName(name) || !QFileInfo(path).isFile())
        return {};
    return path;
}

QString TaskImageTitle(const QString& name, const QString& record)
{
    return QStringLiteral(" 当前文件：") + name + QStringLiteral("  ") + record;
}
