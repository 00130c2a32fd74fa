/*
 * Checks architecture rules over source text. ReadLayerTable pulls a table of folder layer numbers
 * out of a readme. WrongIncludes uses that table to report quoted includes that reach a higher
 * layer, or another folder of the same layer. WidgetIncludes reports files in one folder that
 * reach a widget header, either directly or through a chain of project headers. Each check returns
 * readable lines, and an empty list means the rule holds.
 */
#include "architecture/layer_rules.h"

#include <QRegularExpression>
#include <QSet>

QHash<QString, int> ReadLayerTable(const QString& readme)
{
    // Matches rows such as | 4 | `src/imaging/` |, capturing the number and the folder; folder
    // names may hold only lower-case letters and underscores, and a folder listed twice keeps its
    // last number.
    static const QRegularExpression row(QStringLiteral(R"(^\|\s*(\d+)\s*\|\s*`src/([a-z_]+)/`\s*\|)"),
                                        QRegularExpression::MultilineOption);
    QHash<QString, int> layers;
    for (auto match = row.globalMatch(readme); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        layers.insert(m.captured(2), m.captured(1).toInt());
    }
    return layers;
}

QStringList WrongIncludes(const QHash<QString, int>& layers, const QList<SourceFile>& files)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")"),
                                            QRegularExpression::MultilineOption);
    QStringList wrong;
    for (const SourceFile& file : files) {
        // The first path part is the folder, so imaging/print_sheet.h belongs to imaging.
        const qsizetype slash = file.path.indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue; // the program's main file stands above every layer
        const QString folder = file.path.left(slash);
        if (!layers.contains(folder)) {
            wrong.append(file.path + QStringLiteral(": in a folder the layer table does not name"));
            continue;
        }
        const int own = layers.value(folder);
        for (auto match = include.globalMatch(file.text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const QString target = m.captured(1);
            // Includes of folders outside the table are skipped, and angle-bracket includes never
            // match the pattern at all.
            if (!layers.contains(target))
                continue;
            const int other = layers.value(target);
            // A file may include its own folder or any folder with a lower number. A layer-2 file
            // that includes a layer-3 folder is reported, and so is one that includes a different
            // layer-2 folder.
            if (other > own || (other == own && target != folder))
                wrong.append(file.path + QStringLiteral(": ") + m.captured(0).trimmed());
        }
    }
    return wrong;
}

namespace {

// The chain from `path` to a widget header, empty when there is none. Each
// file's answer is kept in `known` (a file met again on the way counts as
// reaching none, which ends cycles).
QStringList WidgetChain(const QString& path, const QHash<QString, QString>& texts, const QSet<QString>& widgetHeaders,
                        QHash<QString, QStringList>& known)
{
    if (const auto found = known.constFind(path); found != known.constEnd())
        return *found;
    // An empty placeholder is stored before recursing, so a cycle that comes back to this file
    // gets an empty answer and stops.
    known.insert(path, {});
    static const QRegularExpression system(QStringLiteral(R"(^\s*#\s*include\s*<([^>]+)>)"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression quoted(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                           QRegularExpression::MultilineOption);
    const QString text = texts.value(path);
    QStringList chain;
    // Angle-bracket includes are tried first: a header whose last path part is a listed widget
    // header, or any header under QtWidgets, ends the chain at once.
    for (auto match = system.globalMatch(text); match.hasNext() && chain.isEmpty();) {
        const QString header = match.next().captured(1);
        const QString name = header.section(QLatin1Char('/'), -1);
        if (widgetHeaders.contains(name) || header.startsWith(QStringLiteral("QtWidgets")))
            chain = {QLatin1Char('<') + header + QLatin1Char('>')};
    }
    for (auto match = quoted.globalMatch(text); match.hasNext() && chain.isEmpty();) {
        const QString header = match.next().captured(1);
        // A quoted include is followed only when its text equals the path of one of the given
        // files.
        if (!texts.contains(header))
            continue;
        const QStringList further = WidgetChain(header, texts, widgetHeaders, known);
        if (!further.isEmpty())
            chain = QStringList{header} + further;
    }
    known.insert(path, chain);
    return chain;
}

} // namespace

QStringList WidgetIncludes(const QString& folder, const QStringList& widgetHeaders, const QList<SourceFile>& files)
{
    QHash<QString, QString> texts;
    for (const SourceFile& file : files)
        texts.insert(file.path, file.text);
    const QSet<QString> widgets(widgetHeaders.begin(), widgetHeaders.end());
    QHash<QString, QStringList> known;
    QStringList wrong;
    for (const SourceFile& file : files) {
        // Only files under the folder are checked, though the headers they reach may lie anywhere.
        if (!file.path.startsWith(folder + QLatin1Char('/')))
            continue;
        const QStringList chain = WidgetChain(file.path, texts, widgets, known);
        if (!chain.isEmpty())
            wrong.append(file.path + QStringLiteral(": ") + chain.join(QStringLiteral(" -> ")));
    }
    return wrong;
}
