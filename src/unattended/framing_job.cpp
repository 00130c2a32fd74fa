/*
 * Checks a framing job before anything is written and lists the photos it frames.
 * FramingJobRefusal tests the source folder, the save folder, the output size, the format and the
 * prefix in that order, and returns the first refusal, or an empty string when the job can start.
 * A save folder that is still to be made is judged by the nearest existing folder above it.
 * FramingPhotos scans for picture names and sorts them, and the count and the no-photos text build
 * on it.
 */
#include "unattended/framing_job.h"

#include "batch/task_file.h"
#include "imaging/decode/picture_formats.h"
#include "imaging/encode_crop.h"
#include "naming/photo_order.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The nearest folder at or above `path` that is there.
QFileInfo NearestThere(const QString& path)
{
    QFileInfo at(QDir::cleanPath(QDir(path).absolutePath()));
    // For /a/b/c with only /a there, it tries /a/b, then /a. At a missing root it stops, and the
    // caller's isDir check refuses it.
    while (!at.exists() && !at.isRoot())
        at = QFileInfo(at.absolutePath());
    return at;
}

} // namespace

QString FramingJobRefusal(const FramingJob& job, bool saveFolderMayBeMade)
{
    const QFileInfo source(job.sourceFolder);
    if (source.exists() && !source.isDir())
        return QStringLiteral("照片位置是一个文件，不是文件夹：%1").arg(QDir::toNativeSeparators(job.sourceFolder));
    if (job.sourceFolder.isEmpty() || !source.isDir())
        return QStringLiteral("照片文件夹不存在：%1").arg(QDir::toNativeSeparators(job.sourceFolder));
    const QFileInfo save(job.saveFolder);
    if (save.exists() && !save.isDir())
        return QStringLiteral("保存位置不是文件夹：%1").arg(QDir::toNativeSeparators(job.saveFolder));
    const bool toBeMade = saveFolderMayBeMade && !job.saveFolder.isEmpty() && !save.exists();
    if (toBeMade) {
        const QFileInfo above = NearestThere(job.saveFolder);
        if (!above.isDir() || !above.isWritable())
            return QStringLiteral("无法创建保存文件夹：%1").arg(QDir::toNativeSeparators(job.saveFolder));
    } else if (job.saveFolder.isEmpty() || !save.isDir()) {
        return QStringLiteral("保存文件夹不存在：%1").arg(QDir::toNativeSeparators(job.saveFolder));
    } else if (!save.isWritable()) {
        return QStringLiteral("保存文件夹不可写入：%1").arg(QDir::toNativeSeparators(job.saveFolder));
    }
    // Canonical paths resolve links, so the same folder reached another way is caught. The check
    // is skipped when the save folder is still to be made.
    if (!toBeMade && source.canonicalFilePath() == save.canonicalFilePath())
        return QStringLiteral("照片文件夹不可再用于保存，请换一个保存文件夹。");
    if (job.output.isEmpty())
        return QStringLiteral("输出尺寸无效。");
    if (!IsOutputExtension(job.extension))
        return QStringLiteral("输出格式无效：%1").arg(job.extension);
    if (job.naming == FramingNaming::CustomPrefix && job.prefix.trimmed().isEmpty())
        return QStringLiteral("请给出文件名前缀。");
    return {};
}

QStringList FramingPhotos(const QString& sourceFolder)
{
    QStringList photos = ScanImageFolder(sourceFolder, IsPictureName);
    SortPhotoNames(photos);
    return photos;
}

int FramingPhotoCount(const QString& sourceFolder)
{
    return int(FramingPhotos(sourceFolder).size());
}

QString NoPhotosText(const QString& sourceFolder)
{
    return QStringLiteral("照片文件夹中没有可取景的照片（%1）：%2")
        .arg(PictureExtensions().join(u'、'), QDir::toNativeSeparators(sourceFolder));
}
