/*
 * Turns the batch form into key and value pairs to keep, and reads them back from the settings
 * file's batch section. KeptFramingForm starts from the given defaults and takes a kept value only
 * when it parses and lies in its range, so a missing or bad value leaves the default in place. The
 * folder, prefix and list texts are taken as they stand.
 */
#include "unattended/framing_settings.h"

#include "framing/backdrop_colours.h"
#include "framing/frame_boxes.h"
#include "platform/number_text.h"
#include "state/settings.h"

#include <QDir>

namespace {

const QString kSourceFolderKey = QStringLiteral("照片目录");
const QString kSizeTypeKey = QStringLiteral("尺寸类型");
const QString kListFileKey = QStringLiteral("名单文件");
const QString kSheetKey = QStringLiteral("名单工作表");
const QString kCellKey = QStringLiteral("名单起始单元格");
const QString kJobsKey = QStringLiteral("同时处理");
const QString kNoBackdropText = QStringLiteral("不换");
const QStringList kFramingExtensions{QStringLiteral(".jpg"), QStringLiteral(".png"), QStringLiteral(".bmp"),
                                     QStringLiteral(".gif")};
// Rests on ClassList being the last enumerator: with five namings, kept values 0 to 4 are read
// back.
constexpr int kNamingCount = int(FramingNaming::ClassList) + 1;

// A whole number as the form's boxes take it: digits only, within [least, most].
std::optional<int> WholeNumberWithin(const QString& text, int least, int most)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // A failed parse or a value outside the bounds gives nothing: with least 1, a kept width of 0
    // is refused.
    if (!ok || value < least || value > most)
        return std::nullopt;
    return value;
}

} // namespace

QList<QPair<QString, QString>> FramingFormToKeep(const FramingForm& form)
{
    // The naming is kept as its enumerator's number, which KeptFramingForm reads back by the same
    // order.
    return {
        {kSourceFolderKey, form.sourceFolder},
        {SettingKey::saveFolder, form.saveFolder},
        {kSizeTypeKey, form.sizeType},
        {SettingKey::width, QString::number(form.output.width())},
        {SettingKey::height, QString::number(form.output.height())},
        {SettingKey::format, form.extension},
        {SettingKey::jpegSize, NumberText(form.jpegLimitKB)},
        {kBackdropColourKey, form.backdrop ? BackdropColourText(*form.backdrop) : kNoBackdropText},
        {SettingKey::naming, QString::number(int(form.naming))},
        {SettingKey::customPrefix, form.prefix},
        {kListFileKey, form.listFile},
        {kSheetKey, form.sheet},
        {kCellKey, form.cell},
        {kJobsKey, QString::number(form.jobs)},
    };
}

FramingForm KeptFramingForm(const QString& settingsFolder, const FramingForm& defaults)
{
    const QString content = ReadIniText(QDir(settingsFolder).filePath(kSettingsFileName));
    const auto read = [&](const QString& key) { return IniValue(content, kFramingBatchSection, key); };
    FramingForm form = defaults;
    // The texts as they are: an empty one is the user's choice as much as any.
    form.sourceFolder = read(kSourceFolderKey);
    form.saveFolder = read(SettingKey::saveFolder);
    form.prefix = read(SettingKey::customPrefix);
    form.listFile = read(kListFileKey);
    form.sheet = read(kSheetKey);
    form.cell = read(kCellKey);

    for (const SizeType& type : SizeTypes()) {
        // Kept only when it names one of the known size types; otherwise the default's stays.
        if (type.name == read(kSizeTypeKey))
            form.sizeType = type.name;
    }
    const auto width = WholeNumberWithin(read(SettingKey::width), 1, kMaxFrameSide);
    const auto height = WholeNumberWithin(read(SettingKey::height), 1, kMaxFrameSide);
    // Both sides or neither: one bad side leaves the default size whole.
    if (width && height)
        form.output = QSize(*width, *height);
    if (const QString extension = read(SettingKey::format); kFramingExtensions.contains(extension))
        form.extension = extension;
    if (const QString limit = read(SettingKey::jpegSize); !limit.isEmpty()) {
        const double kb = ReadNumber(limit);
        if (kb >= kLeastFramingLimitKB && kb <= kMostFramingLimitKB)
            form.jpegLimitKB = kb;
    }
    // The no-backdrop text clears the backdrop; a text that is not a colour leaves the default's.
    if (const QString backdrop = read(kBackdropColourKey); backdrop == kNoBackdropText)
        form.backdrop.reset();
    else if (const auto colour = BackdropColourFromText(backdrop, false))
        form.backdrop = colour;
    if (const auto naming = WholeNumberWithin(read(SettingKey::naming), 0, kNamingCount - 1))
        form.naming = FramingNaming(*naming);
    // Outside 1 to kMostFramingJobs, the default's count of jobs stays.
    if (const auto jobs = WholeNumberWithin(read(kJobsKey), 1, kMostFramingJobs))
        form.jobs = *jobs;
    return form;
}
