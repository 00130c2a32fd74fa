/*
 * Writes and reads a run's record, one tab-separated line a photo: source, output and reason.
 * ReadFramingRecord keys the lines by source, and a later line for the same source replaces an
 * earlier one.
 */
#include "unattended/framing_record.h"

#include "platform/atomic_file.h"

namespace {
// Far above a school's record (a line a photo).
constexpr qint64 kMaxRecordBytes = 64 * 1024 * 1024;
} // namespace

QString FramingRecordText(const FramingRecordLine& line)
{
    return line.source + u'\t' + line.output + u'\t' + line.reason + u'\n';
}

QHash<QString, FramingRecordLine> ReadFramingRecord(const QString& path)
{
    QHash<QString, FramingRecordLine> lines;
    const QString text = QString::fromUtf8(ReadSmallFile(path, kMaxRecordBytes));
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QList<QStringView> fields = line.split(u'\t');
        // Exactly one of output and reason must be set: a saved photo or an exception.
        if (fields.size() != 3 || fields[0].isEmpty() || fields[1].isEmpty() == fields[2].isEmpty())
            continue;
        lines.insert(fields[0].toString(), {fields[0].toString(), fields[1].toString(), fields[2].toString()});
    }
    return lines;
}
