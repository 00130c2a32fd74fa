/*
 * Brings a folder's help files in line with the wanted contents. Each file whose bytes differ is
 * rewritten atomically, and its folders are created first as needed.
 */
#include "help/help_files.h"

#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QString Md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

bool HelpFileDiffers(const QString& path, const QByteArray& wanted)
{
    // A file larger than the wanted one reads as nothing: it differs either way.
    const QByteArray present = ReadSmallFile(path, wanted.size());
    if (present.size() != wanted.size())
        return true;
    // With the sizes equal, the MD5 digests decide.
    return Md5Hex(present) != Md5Hex(wanted);
}

QString RepairHelpFiles(const QString& folder, const QList<HelpFile>& files)
{
    const QDir dir(folder);
    for (const HelpFile& file : files) {
        const QString path = dir.filePath(file.name);
        // Files that already match are left untouched.
        if (!HelpFileDiffers(path, file.bytes))
            continue;
        // Stops at the first failure and returns its path; a null string means every file matched
        // or was written.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !WriteFileAtomically(path, file.bytes))
            return path;
    }
    return {};
}
