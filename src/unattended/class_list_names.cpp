/*
 * Reads a class list's names from one spreadsheet column for the unattended batch. The sheet is
 * chosen by exact name or as the first one, and the start cell becomes a 0-based row and column.
 * Reading runs down to the last used row; a first-row heading is moved out, and trailing empty
 * names are dropped.
 */
#include "unattended/class_list_names.h"

#include "naming/sheet_extent.h"
#include "platform/spreadsheet/spreadsheet_book.h"

#include <QDir>
#include <QRegularExpression>

namespace {

ClassListNames Refused(const QString& error)
{
    ClassListNames refused;
    refused.error = error;
    return refused;
}

// "B2" → column 1, row 1 (0-based); checked by the caller's pattern.
std::pair<int, int> CellPlace(const QString& cell)
{
    int column = 0;
    int at = 0;
    // Letters form a base-26 column with A as 1: "AB" gives 1×26+2 = 28, which is 0-based column
    // 27.
    for (; at < cell.size() && cell[at].isLetter(); ++at)
        column = column * 26 + (cell[at].toUpper().unicode() - u'A' + 1);
    // A cell given by letters only, such as "B", starts at row 1; max keeps "B0" at row 0 rather
    // than -1.
    const int row = at < cell.size() ? cell.mid(at).toInt() : 1;
    return {std::max(0, row - 1), std::max(0, column - 1)};
}

// The headings a class list's name column has, compared without spaces,
// a closing colon or letter case.
bool IsNameHeading(const QString& text)
{
    static const QStringList headings{
        QStringLiteral("姓名"), QStringLiteral("名字"), QStringLiteral("名称"), QStringLiteral("学生姓名"),
        QStringLiteral("学生名字"), QStringLiteral("学生"), QStringLiteral("名单"), QStringLiteral("name"),
        QStringLiteral("names"), QStringLiteral("studentname"), QStringLiteral("fullname"), QStringLiteral("student")};
    QString plain = text;
    // Whitespace is stripped so that "学生 姓名" and "Full Name" match the entries above.
    plain.remove(QRegularExpression(QStringLiteral("\\s")));
    while (plain.endsWith(u':') || plain.endsWith(u'：'))
        plain.chop(1);
    return headings.contains(plain, Qt::CaseInsensitive);
}

} // namespace

ClassListNames ReadClassListNames(const QString& book, const QString& sheet, const QString& cell)
{
    const QString shown = QDir::toNativeSeparators(book);
    const std::optional<SpreadsheetKind> kind = SpreadsheetKindOf(book);
    if (!kind)
        return Refused(QStringLiteral("名单须为 .xls 或 .xlsx 文件：%1").arg(shown));
    const std::unique_ptr<SpreadsheetBook> opened = OpenSpreadsheet(book, *kind);
    if (!opened)
        return Refused(QStringLiteral("无法读取名单文件：%1").arg(shown));
    int index = sheet.isEmpty() ? 0 : -1;
    for (int i = 0; index < 0 && i < opened->sheetCount(); ++i) {
        if (opened->sheetName(i) == sheet)
            index = i;
    }
    if (index < 0)
        return Refused(QStringLiteral("名单中没有名为“%1”的工作表。").arg(sheet));
    const SpreadsheetSheet* read = opened->sheet(index);
    if (!read)
        return Refused(QStringLiteral("无法读取名单文件：%1").arg(shown));
    const auto [firstRow, column] = CellPlace(cell.isEmpty() ? QStringLiteral("A1") : cell);
    const SheetExtent extent = MeasureSheetExtent([&](int row, int col) { return read->cellText(row, col); });
    ClassListNames result;
    // Each row gives one entry, empty ones included, so the names stay aligned with the photos in
    // order.
    for (int row = firstRow; row <= extent.maxRow; ++row)
        result.names.append(NameFromCell(read->cellText(row, column)));
    if (!result.names.isEmpty() && IsNameHeading(result.names.constFirst()))
        result.heading = result.names.takeFirst();
    // Only trailing empty names go: names Li, empty, Wang, empty, empty become Li, empty, Wang.
    while (!result.names.isEmpty() && result.names.constLast().isEmpty())
        result.names.removeLast();
    if (result.names.isEmpty())
        result.error = QStringLiteral("名单的这一列没有姓名。");
    return result;
}

QString ClassListHeadingText(const QString& heading)
{
    return QStringLiteral("名单第一行“%1”是表头，已跳过。").arg(heading);
}

QString ClassListCountText(int names, int photos)
{
    if (names == photos)
        return {};
    // For 30 names and 32 photos the text says photos from the 31st on are numbered; for 32 names
    // and 30 photos, the last 2 names go unused.
    QString text = QStringLiteral("名单有 %1 个姓名，照片文件夹中有 %2 张照片，数目不一致，").arg(names).arg(photos);
    if (names < photos)
        text += QStringLiteral("第 %1 张起的照片将以序号命名。").arg(names + 1);
    else
        text += QStringLiteral("名单的最后 %1 个姓名将用不上。").arg(names - photos);
    return text;
}
