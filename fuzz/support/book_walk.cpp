/*
 * Walks an opened spreadsheet book the way the name list reads it, checking the reader's answers
 * as it goes. Each sheet, up to kMaxSheetsWalked, is measured with MeasureSheetExtent and then
 * read cell by cell inside that extent. Each cell's text is checked through NameFromCell, and the
 * texts are kept row by row. Only after every sheet has been read are the kept cells asked for
 * again, so reading one sheet must not change what another gives back.
 */
#include "support/book_walk.h"

#include "support/fuzz_check.h"

#include "naming/sheet_extent.h"
#include "platform/spreadsheet/spreadsheet_book.h"

#include <QList>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Enough to reach every reader path; the window itself shows one sheet at a time.
constexpr int kMaxSheetsWalked = 16;
// A cap per sheet: cells past it are still read and checked, only not kept for the second read.
constexpr qsizetype kMaxCellsKept = 200'000;

constexpr QChar kFullWidthSpace(0x3000);

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == kFullWidthSpace;
}

void checkName(const QString& text)
{
    const QString name = NameFromCell(text);
    FUZZ_CHECK(!name.contains(QLatin1Char('\t')));
    // An empty name passes; any other may not start or end with an ASCII or full-width space.
    FUZZ_CHECK(name.isEmpty() || (!isBlank(name.front()) && !isBlank(name.back())));
}

struct SheetGrid {
    const SpreadsheetSheet* sheet = nullptr;
    SheetExtent extent;
    QStringList texts; // row by row, as far as kMaxCellsKept
};

SheetGrid readGrid(const SpreadsheetSheet& sheet)
{
    SheetGrid grid{&sheet, MeasureSheetExtent([&sheet](int row, int column) { return sheet.cellText(row, column); }),
                   {}};
    const SheetExtent& extent = grid.extent;
    // Either both bounds are negative (no used cell) or neither is.
    FUZZ_CHECK((extent.maxRow < 0) == (extent.maxColumn < 0));
    if (extent.maxRow < 0)
        return grid;
    bool usedInLastRow = false;
    bool usedInLastColumn = false;
    for (int row = 0; row <= extent.maxRow; ++row) {
        for (int column = 0; column <= extent.maxColumn; ++column) {
            const QString text = sheet.cellText(row, column);
            const bool used = IsUsedCellText(text);
            usedInLastRow = usedInLastRow || (used && row == extent.maxRow);
            usedInLastColumn = usedInLastColumn || (used && column == extent.maxColumn);
            checkName(text);
            if (grid.texts.size() < kMaxCellsKept)
                grid.texts.append(text);
        }
    }
    // The extent must be tight: a used cell lies in its last row and in its last column, or the
    // measure ran past the data.
    FUZZ_CHECK(usedInLastRow && usedInLastColumn);
    return grid;
}

// The same cells read again, after the other sheets were read.
void checkRereads(const SheetGrid& grid)
{
    const int columns = grid.extent.maxColumn + 1;
    for (qsizetype i = 0; i < grid.texts.size(); ++i) {
        // Texts were kept row by row with maxColumn + 1 per row; for maxColumn 2, i = 7 maps back
        // to row 2, column 1.
        const int row = int(i / columns);
        const int column = int(i % columns);
        FUZZ_CHECK(grid.sheet->cellText(row, column) == grid.texts[i]);
    }
}

} // namespace

void walkBook(SpreadsheetBook& book)
{
    const int count = book.sheetCount();
    // Both readers refuse a book that lists no sheet.
    FUZZ_CHECK(count >= 1);
    // Any index outside 0 to count − 1 gives no sheet, including the far ends.
    FUZZ_CHECK(book.sheet(-1) == nullptr && book.sheet(count) == nullptr && book.sheet(INT_MAX) == nullptr);
    FUZZ_CHECK(book.sheetName(-1).isEmpty() && book.sheetName(count).isEmpty());

    std::vector<SheetGrid> grids;
    for (int i = 0; i < std::min(count, kMaxSheetsWalked); ++i) {
        (void)book.sheetName(i);
        const SpreadsheetSheet* sheet = book.sheet(i);
        // The same index must give the same pointer, since SheetGrid keeps it until the second
        // read.
        FUZZ_CHECK(book.sheet(i) == sheet);
        if (!sheet)
            continue;
        FUZZ_CHECK(sheet->cellText(-1, 0).isEmpty() && sheet->cellText(0, -1).isEmpty() &&
                   sheet->cellText(INT_MIN, INT_MIN).isEmpty());
        grids.push_back(readGrid(*sheet));
    }
    // Rereads wait for the whole loop, so each sheet is read again after the others.
    for (const SheetGrid& grid : grids)
        checkRereads(grid);
}
