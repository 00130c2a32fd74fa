/*
 * Computes output paths for each naming mode by searching the real folder for a name not yet
 * taken. ComposeOutputPath checks the folder, then sends each mode to one search: the four-digit
 * numbered search, the em-dash suffixed search (FirstFreeSuffixedPath built on FirstSuffixedPath),
 * the source-named search that reads the crop-source record, or the prompt's temporary file. Names
 * that come from the user, a cell or a source file pass SafeFileName first. IsSuffixedName
 * recognises exactly the names the suffixed search produces, so both must change together.
 */
#include "naming/output_naming.h"

#include "imaging/encode_crop.h"
#include "naming/crop_sources.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

QString TimeStampText(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // No width is given to arg(), so there is no padding: 5 December 2023 at 09:07:03 gives
    // "2023-12-5 9-7-3".
    return QStringLiteral("%1-%2-%3 %4-%5-%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

QString FirstFreeNumberedPath(const QString& folder, const QString& prefix, const QString& extension)
{
    const QDir dir(folder);
    // The folder holds finitely many names, so some number is always free.
    for (qint64 n = 1;; ++n) {
        const QString candidate =
            dir.filePath(prefix + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + extension);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString FirstFreeSuffixedPath(const QString& folder, const QString& base, const QString& extension)
{
    return FirstSuffixedPath(folder, base, extension, [](const QString& path) { return QFileInfo::exists(path); });
}

QString FirstSuffixedPath(const QString& folder, const QString& base, const QString& extension,
                          const std::function<bool(const QString& path)>& isTaken)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(base + extension);
    // The unsuffixed name is tried first, then k = 1, 2, …: with a.jpg and a—1.jpg taken the
    // result is a—2.jpg.
    for (qint64 k = 1; isTaken(candidate); ++k)
        candidate = dir.filePath(base + QChar(0x2014) + QString::number(k) + extension);
    return candidate;
}

bool IsSuffixedName(const QString& fileName, const QString& base, const QString& extension)
{
    if (fileName == base + extension)
        return true;
    const QString stem = base + QChar(0x2014);
    // The size test asks for at least one character between the stem and the extension, so
    // "base—.jpg" is refused.
    if (!fileName.startsWith(stem) || !fileName.endsWith(extension)
        || fileName.size() <= stem.size() + extension.size())
        return false;
    const QStringView number = QStringView(fileName).mid(stem.size(), fileName.size() - stem.size() - extension.size());
    // As FirstSuffixedPath writes them: 1, 2, …, never 01.
    bool read = false;
    // A leading '0' refuses "0" and "07"; the value must read as positive, and every character
    // must be an ASCII 0–9, so a sign or any other digit form is refused.
    return number.front() != u'0' && number.toLongLong(&read) > 0 && read
           && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

static bool madeOnlyOf(const QString& text, QChar c)
{
    for (QChar x : text) {
        if (x != c)
            return false;
    }
    return true;
}

QString SafeFileName(const QString& name)
{
    static constexpr std::array<char16_t, 9> kRefused = {u'/', u'\\', u':', u'*', u'?',
                                                          u'"', u'<',  u'>', u'|'};
    QString safe = name;
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        // Each refused character is replaced one for one, so the name keeps its length.
        if (u < 0x20 || u == 0x7F || std::find(kRefused.begin(), kRefused.end(), u) != kRefused.end())
            c = QLatin1Char('_');
    }
    // "." and ".." name the folder itself or its parent; a name of only
    // spaces is no name at all.
    if (madeOnlyOf(safe, QLatin1Char('.')) || madeOnlyOf(safe, QLatin1Char(' ')))
        return {};
    return safe;
}

QString SourceBaseName(const QString& sourceFileName)
{
    // Only the last extension is cut off. "photo" has no dot and is kept whole, while ".hidden"
    // has its dot at 0, leaves an empty base, and is then numbered as Sequence by the caller.
    const qsizetype dot = sourceFileName.lastIndexOf(QLatin1Char('.'));
    return SafeFileName(dot < 0 ? sourceFileName : sourceFileName.left(dot));
}

// base + extension, or base—1, base—2, … past the crops another source
// made. The crop's own earlier file anywhere in that run of names is taken
// again; otherwise the first that is free or that no record gives away.
static QString sourceNamedPath(const NamingInputs& inputs, const QString& base, const QString& extension)
{
    const QDir dir(inputs.folder);
    // The source and every candidate go through RecordedPath, so they compare in the same form as
    // the record's keys and values.
    const QString source = RecordedPath(inputs.sourcePath);
    QString firstTakeable;
    // A trace with base "a": if a.jpg is recorded for this source, it is returned at once. If
    // a.jpg has no record, a—1.jpg belongs to another source and a—2.jpg is missing, a.jpg is
    // returned as the first takeable name. If a.jpg belongs to another source and a—1.jpg is
    // missing, a—1.jpg is returned.
    for (qint64 k = 0;; ++k) {
        const QString candidate =
            dir.filePath(k == 0 ? base + extension : base + QChar(0x2014) + QString::number(k) + extension);
        if (!QFileInfo::exists(candidate))
            return firstTakeable.isEmpty() ? candidate : firstTakeable;
        const QString maker = inputs.cropSources.value(RecordedPath(candidate));
        if (!maker.isEmpty() && maker == source)
            return candidate;
        if (maker.isEmpty() && firstTakeable.isEmpty())
            firstTakeable = candidate;
    }
}

// The modes stand in the order of the scheme labels; an unknown label is the first.
static NamingMode modeOf(const QString& schemeText, const QStringList& schemes,
                         const QList<NamingMode>& modes)
{
    const qsizetype index = schemes.indexOf(schemeText);
    // indexOf gives -1 for an unknown label, which falls back to the first mode.
    return modes[index < 0 ? 0 : index];
}

NamingMode BatchNamingModeOf(const QString& schemeText)
{
    return modeOf(schemeText, BatchNamingSchemes(),
                  {NamingMode::SameAsSource, NamingMode::TimeStamp, NamingMode::Sequence,
                   NamingMode::CustomPrefix, NamingMode::PromptEachTime, NamingMode::SpreadsheetCell});
}

NamingMode FastNamingModeOf(const QString& schemeText)
{
    return modeOf(schemeText, FastNamingSchemes(),
                  {NamingMode::TimeStamp, NamingMode::Sequence, NamingMode::CustomPrefix,
                   NamingMode::PromptEachTime, NamingMode::SpreadsheetCell});
}

QString ComposeOutputPath(const NamingInputs& inputs)
{
    // A folder not given from the root is the working folder's: refused,
    // and its names are not even searched.
    const bool folderFromRoot = !inputs.folder.isEmpty() && QDir::isAbsolutePath(inputs.folder);
    // An empty or relative folder gives an empty path for every mode except PromptEachTime, which
    // depends only on its temporary file.
    if (inputs.mode != NamingMode::PromptEachTime && !folderFromRoot)
        return {};
    const QString extension = LowerCaseExtension(inputs.extension);
    const auto sequence = [&] { return FirstFreeNumberedPath(inputs.folder, QString(), extension); };
    switch (inputs.mode) {
    case NamingMode::SameAsSource: {
        const QString base = SourceBaseName(inputs.sourceName);
        return base.isEmpty() ? sequence() : sourceNamedPath(inputs, base, extension);
    }
    case NamingMode::TimeStamp:
        return FirstFreeSuffixedPath(inputs.folder, TimeStampText(inputs.now), extension);
    case NamingMode::Sequence:
        return sequence();
    case NamingMode::CustomPrefix:
        // The prefix is made safe first; if it ends up empty, the names are the bare numbers that
        // Sequence would give.
        return FirstFreeNumberedPath(inputs.folder, SafeFileName(inputs.customPrefix), extension);
    case NamingMode::SpreadsheetCell: {
        const QString base = SafeFileName(inputs.selectedName);
        return base.isEmpty() ? sequence() : FirstFreeSuffixedPath(inputs.folder, base, extension);
    }
    case NamingMode::PromptEachTime:
        // A relative temporary path gives an empty result, so the prompt's crop never lands in the
        // working folder either.
        return QDir::isAbsolutePath(inputs.temporaryFile) ? inputs.temporaryFile : QString();
    }
    // Reached only for a mode value outside the cases above.
    return sequence();
}

QString PromptTemporaryPath(const QString& settingsFolder, const QString& extension)
{
    // The file name is fixed for each extension, so every prompt reuses the same temporary file in
    // the settings folder.
    return QDir(settingsFolder).filePath(QStringLiteral("临时C") + LowerCaseExtension(extension));
}

bool IsUsableSaveFolder(const QString& folder)
{
    // isDir is false for a missing path as well as for a file, so both are refused.
    return !folder.isEmpty() && !QDir::isRelativePath(folder) && QFileInfo(folder).isDir();
}
