/*
 * Opens an xlsx package as a spreadsheet book whose sheets give the text of their cells.
 * OpenXlsxBook reads xl/workbook.xml and its relationships, maps each listed sheet to a zip entry,
 * and reads the shared strings once, each read held to a byte or count bound from XlsxBounds; if
 * any of these steps fails, no book is returned. A sheet's part is read only when sheet(index)
 * first asks for it: SheetReader keeps its non-empty text cells on Excel's grid, sorted by a
 * packed row and column key, and XlsxSheet finds a cell by binary search. The book owns the open
 * archive for these later reads, and a sheet that fails to read stays null without a retry.
 */
#include "platform/spreadsheet/xlsx_book.h"

#include "platform/spreadsheet/bounded_xml.h"
#include "platform/spreadsheet/zip_entries.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Excel's grid size; cells placed outside it are dropped, and row and column parsing caps its
// values just past these limits.
constexpr qint64 kMaxRows = 1'048'576;
constexpr qint64 kMaxColumns = 16'384;

// Returns -1 for any character that is not a hex digit, which makes escapeAt reject the escape.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The character of an "_xHHHH_" escape starting at `at`.
std::optional<char16_t> escapeAt(const QString& text, qsizetype at)
{
    // Needs seven characters: "_x", four hex digits and "_"; "_x0009_" gives 0x0009, while
    // "_x00G9_" fails on its G.
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return std::nullopt;
    int code = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return std::nullopt;
        code = code * 16 + digit;
    }
    return char16_t(code);
}

// Excel writes the characters XML cannot carry as _xHHHH_ (a TAB is
// _x0009_), and an underscore that would start such a text as _x005F_.
QString decodeEscapes(const QString& text)
{
    // A text without "_x" cannot hold an escape, so it is returned without a copy.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    // A match consumes all seven characters so its digits are not scanned again; "a_x005F_b"
    // decodes to "a_b", and a text that does not match is copied one character at a time.
    for (qsizetype i = 0; i < text.size();) {
        if (const std::optional<char16_t> escaped = escapeAt(text, i)) {
            decoded.append(QChar(*escaped));
            i += 7;
        } else {
            decoded.append(text[i++]);
        }
    }
    return decoded;
}

QString readTextElement(PartReader& xml)
{
    return decodeEscapes(xml.text());
}

// The text of a string item (<si> or <is>): its <t>, or its rich-text runs
// <r><t> joined. Phonetic runs (<rPh>) are not part of the text.
QString readStringItem(PartReader& xml)
{
    QString text;
    while (xml.nextChild()) {
        if (xml.name() == u"t") {
            text += readTextElement(xml);
        } else if (xml.name() == u"r") {
            while (xml.nextChild()) {
                if (xml.name() == u"t")
                    text += readTextElement(xml);
                else
                    xml.skip();
            }
        } else {
            xml.skip();
        }
    }
    return text;
}

// ASCII digits as a number, capped just past `limit` so that no length of
// digits overflows; nothing for an empty text or any other character.
std::optional<qint64> readDigits(QStringView text, qint64 limit)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The cap keeps value at most limit + 1: with limit 5, "123" goes 1, then min(12, 6) = 6,
        // then stays 6, so callers see any oversized number as just beyond the limit.
        value = std::min(value * 10 + (c.unicode() - u'0'), limit + 1);
    }
    return value;
}

// ---- The book parts -----------------------------------------------------------

std::optional<QStringList> readSharedStrings(const QByteArray& bytes, int maxCount)
{
    PartReader xml(bytes);
    if (!xml.enterRoot())
        return std::nullopt;
    QStringList strings;
    // Elements other than <si> are passed over; once maxCount strings are held, the next <si> is
    // refused instead of appended.
    while (xml.nextChild()) {
        if (xml.name() != u"si") {
            xml.skip();
        } else if (strings.size() == maxCount) {
            xml.refuse(QStringLiteral("too many shared strings"));
        } else {
            strings.append(readStringItem(xml));
        }
    }
    if (!xml.finish())
        return std::nullopt;
    return strings;
}

struct SheetListing {
    QString name;
    QString relationId;
};

// The sheets of workbook.xml in book order.
std::optional<std::vector<SheetListing>> readWorkbookSheets(const QByteArray& bytes)
{
    PartReader xml(bytes);
    if (!xml.enterRoot())
        return std::nullopt;
    std::vector<SheetListing> sheets;
    while (xml.nextChild()) {
        if (xml.name() != u"sheets") {
            xml.skip();
            continue;
        }
        // Only the children of <sheets> are read; a <sheet> without a name or an id keeps that
        // field empty.
        while (xml.nextChild()) {
            if (xml.name() == u"sheet") {
                SheetListing sheet;
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    // The name must be unprefixed, while the id is taken only with some prefix, so
                    // a bare id attribute is ignored.
                    if (attribute.qualifiedName() == u"name")
                        sheet.name = attribute.value().toString();
                    // r:id, whatever prefix the file gives it.
                    else if (attribute.name() == u"id" && !attribute.prefix().isEmpty())
                        sheet.relationId = attribute.value().toString();
                }
                sheets.push_back(std::move(sheet));
            }
            xml.skip();
        }
    }
    if (!xml.finish())
        return std::nullopt;
    return sheets;
}

struct Relationship {
    QString type;
    QString target;
};

// The package-internal relationships of the workbook by id.
std::optional<QHash<QString, Relationship>> readRelationships(const QByteArray& bytes)
{
    PartReader xml(bytes);
    if (!xml.enterRoot())
        return std::nullopt;
    QHash<QString, Relationship> relationships;
    while (xml.nextChild()) {
        if (xml.name() == u"Relationship") {
            const QXmlStreamAttributes attributes = xml.attributes();
            // External targets are left out, so every kept target is resolved by partPath to an
            // entry in the package; a repeated Id replaces the earlier one in the hash.
            if (attributes.value(QLatin1String("TargetMode")) != u"External")
                relationships.insert(attributes.value(QLatin1String("Id")).toString(),
                                     {attributes.value(QLatin1String("Type")).toString(),
                                      attributes.value(QLatin1String("Target")).toString()});
        }
        xml.skip();
    }
    if (!xml.finish())
        return std::nullopt;
    return relationships;
}

// The zip entry a workbook relationship points at: a target is relative to
// the workbook's folder xl/, or absolute from the package root with a "/".
QString partPath(const QString& target)
{
    // Targets are percent-decoded before use: "worksheets/sheet%201.xml" becomes
    // "xl/worksheets/sheet 1.xml", "/xl/a.xml" becomes "xl/a.xml", and "../a.xml" cleans to
    // "a.xml".
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    if (decoded.startsWith(u'/'))
        return QDir::cleanPath(decoded.mid(1));
    return QDir::cleanPath(QStringLiteral("xl/") + decoded);
}

// ---- A sheet ------------------------------------------------------------------

struct TextCell {
    quint64 key;
    QString text;
};

// Columns take 14 bits (16,384 of them).
quint64 cellKey(qint64 row, qint64 column)
{
    // Column must be below 16,384 to fit the low 14 bits, so keys sort row by row; row 2, column 1
    // gives (2 << 14) | 1 = 32769.
    return quint64(row) << 14 | quint64(column);
}

bool withinExcel(qint64 row, qint64 column)
{
    // Every cell key is built after this check, which also keeps negative values from wrapping
    // into huge keys.
    return row >= 0 && row < kMaxRows && column >= 0 && column < kMaxColumns;
}

struct CellPlace {
    qint64 row = -1;
    qint64 column = -1;
};

// "B3" as row 2, column 1; nothing for a text that is not a reference.
std::optional<CellPlace> readCellReference(QStringView reference)
{
    qsizetype letters = 0;
    qint64 column = 0;
    // Letters count in base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28, so column 27; lowercase
    // letters count as uppercase.
    for (; letters < reference.size(); ++letters) {
        const char16_t u = reference[letters].unicode();
        const char16_t upper = u >= u'a' && u <= u'z' ? char16_t(u - u'a' + u'A') : u;
        if (upper < u'A' || upper > u'Z')
            break;
        // The cap keeps a long run of letters at kMaxColumns + 1, off the grid, rather than
        // overflowing.
        column = std::min(column * 26 + (upper - u'A' + 1), kMaxColumns + 1);
    }
    if (letters == 0)
        return std::nullopt;
    const std::optional<qint64> row = readDigits(reference.mid(letters), kMaxRows + 1);
    if (!row)
        return std::nullopt;
    // Row "0" yields -1, and an oversized row or column yields a place off the grid; withinExcel
    // drops either later.
    return CellPlace{*row - 1, column - 1};
}

QString sharedString(const QStringList& shared, QStringView value)
{
    // The limit is the table size, so an index at or past it reads as out of range and the cell
    // gets an empty text, which readCell drops.
    const std::optional<qint64> index = readDigits(value.trimmed(), shared.size());
    if (!index || *index >= shared.size())
        return {};
    return shared[qsizetype(*index)];
}

class SheetReader {
public:
    SheetReader(const QByteArray& bytes, const QStringList& shared, int maxTextCells)
        : xml_(bytes), shared_(shared), maxTextCells_(maxTextCells)
    {
    }

    // The text cells sorted by place, one per place (the first written
    // counts); nothing when the part is damaged or beyond the bounds.
    std::optional<std::vector<TextCell>> read()
    {
        if (!xml_.enterRoot())
            return std::nullopt;
        while (xml_.nextChild()) {
            if (xml_.name() != u"sheetData") {
                xml_.skip();
                continue;
            }
            while (xml_.nextChild()) {
                if (xml_.name() == u"row")
                    readRow();
                else
                    xml_.skip();
            }
        }
        if (!xml_.finish())
            return std::nullopt;
        // Stable sorting keeps document order among equal keys, so unique then keeps the first
        // cell written at a place.
        const auto byKey = [](const TextCell& a, const TextCell& b) { return a.key < b.key; };
        const auto sameKey = [](const TextCell& a, const TextCell& b) { return a.key == b.key; };
        // Writers put cells in order; only a file that does not is sorted.
        if (!std::is_sorted(cells_.begin(), cells_.end(), byKey))
            std::stable_sort(cells_.begin(), cells_.end(), byKey);
        cells_.erase(std::unique(cells_.begin(), cells_.end(), sameKey), cells_.end());
        // Moves the cells out, so read() gives its result once per SheetReader.
        return std::move(cells_);
    }

private:
    // A row or cell without its r follows the one before it, as in Excel;
    // an r that cannot be read counts as absent.
    void readRow()
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        const std::optional<qint64> number = readDigits(attributes.value(QLatin1String("r")), kMaxRows + 1);
        // The first row without a usable r becomes row 0, since row_ starts at -1; the column
        // restarts so a cell without r begins at column 0.
        row_ = number ? *number - 1 : row_ + 1;
        column_ = -1;
        while (xml_.nextChild()) {
            if (xml_.name() == u"c")
                readCell();
            else
                xml_.skip();
        }
    }

    void readCell()
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        const std::optional<CellPlace> place = readCellReference(attributes.value(QLatin1String("r")));
        // A cell's own r sets its row and column, but only the column carries on to the next cell;
        // row_ remains the row's.
        const qint64 row = place ? place->row : row_;
        column_ = place ? place->column : column_ + 1;
        const QStringView type = attributes.value(QLatin1String("t"));
        QString text;
        // When several children match, the last one's text stands; a cell whose type matches none
        // of its children keeps an empty text.
        while (xml_.nextChild()) {
            if (xml_.name() == u"v" && type == u"s")
                text = sharedString(shared_, xml_.text());
            else if (xml_.name() == u"v" && type == u"str")
                text = readTextElement(xml_);
            else if (xml_.name() == u"is" && type == u"inlineStr")
                text = readStringItem(xml_);
            else
                xml_.skip();
        }
        // Empty and off-grid cells are dropped before the count check, so they never use up
        // maxTextCellsPerSheet.
        if (text.isEmpty() || !withinExcel(row, column_))
            return;
        // The limit is reached only by kept cells; the one past it is refused rather than stored.
        if (cells_.size() >= size_t(maxTextCells_)) {
            xml_.refuse(QStringLiteral("too many text cells"));
            return;
        }
        cells_.push_back({cellKey(row, column_), std::move(text)});
    }

    PartReader xml_;
    const QStringList& shared_;
    const int maxTextCells_;
    std::vector<TextCell> cells_;
    qint64 row_ = -1;
    qint64 column_ = -1;
};

class XlsxSheet final : public SpreadsheetSheet {
public:
    explicit XlsxSheet(std::vector<TextCell> cells) : cells_(std::move(cells)) {}

    QString cellText(int row, int column) const override
    {
        if (!withinExcel(row, column))
            return {};
        const quint64 key = cellKey(row, column);
        const auto found = std::lower_bound(cells_.begin(), cells_.end(), key,
                                            [](const TextCell& cell, quint64 k) { return cell.key < k; });
        // The binary search relies on read() having sorted cells_ by key with one cell per key.
        return found != cells_.end() && found->key == key ? found->text : QString();
    }

private:
    std::vector<TextCell> cells_;
};

// ---- The book -----------------------------------------------------------------

struct BookSheet {
    QString name;
    QString part; // empty when the workbook's relationships do not name one
    bool read = false;
    std::unique_ptr<XlsxSheet> cells; // null until read, or when it cannot be
};

class XlsxBook final : public SpreadsheetBook {
public:
    XlsxBook(ZipArchive zip, const XlsxBounds& bounds, QStringList shared, std::vector<BookSheet> sheets)
        : zip_(std::move(zip)), bounds_(bounds), shared_(std::move(shared)), sheets_(std::move(sheets))
    {
    }

    int sheetCount() const override { return int(sheets_.size()); }

    QString sheetName(int index) const override
    {
        return index >= 0 && index < sheetCount() ? sheets_[size_t(index)].name : QString();
    }

    const SpreadsheetSheet* sheet(int index) override
    {
        if (index < 0 || index >= sheetCount())
            return nullptr;
        BookSheet& entry = sheets_[size_t(index)];
        // The flag is set before reading, so a sheet that fails stays null on later calls instead
        // of being read again.
        if (!entry.read) {
            entry.read = true;
            const std::optional<QByteArray> bytes =
                entry.part.isEmpty() ? std::nullopt : ReadEntry(zip_.get(), entry.part, bounds_.maxSheetBytes);
            if (bytes) {
                if (std::optional<std::vector<TextCell>> cells =
                        SheetReader(*bytes, shared_, bounds_.maxTextCellsPerSheet).read())
                    entry.cells = std::make_unique<XlsxSheet>(std::move(*cells));
            }
        }
        return entry.cells.get();
    }

private:
    ZipArchive zip_;
    XlsxBounds bounds_;
    QStringList shared_;
    std::vector<BookSheet> sheets_;
};

// The shared strings part the relationships name, or the usual one. A book
// without one (only numbers or inline strings) has no shared strings; one
// that is there must be readable.
std::optional<QStringList> readBookStrings(zip_t* zip, const QHash<QString, Relationship>& relationships,
                                           const XlsxBounds& bounds)
{
    QString part = QStringLiteral("xl/sharedStrings.xml");
    // When several relationships have this type, the last one seen in the hash decides the part;
    // otherwise the usual path stands.
    for (const Relationship& relationship : relationships) {
        if (relationship.type.endsWith(QLatin1String("/sharedStrings")))
            part = partPath(relationship.target);
    }
    const std::optional<zip_uint64_t> index = LocateEntry(zip, part);
    // A missing part gives an empty table, while a part that exists but cannot be read or parsed
    // makes the book fail.
    if (!index)
        return QStringList();
    const std::optional<QByteArray> bytes = ReadEntry(zip, *index, bounds.maxSharedStringsBytes);
    if (!bytes)
        return std::nullopt;
    return readSharedStrings(*bytes, bounds.maxSharedStrings);
}

} // namespace

std::unique_ptr<SpreadsheetBook> OpenXlsxBook(const QString& path)
{
    // Uses XlsxBounds with its default limits.
    return OpenXlsxBook(path, XlsxBounds{});
}

std::unique_ptr<SpreadsheetBook> OpenXlsxBook(const QString& path, const XlsxBounds& bounds)
{
    ZipArchive zip = OpenZip(path);
    if (!zip)
        return nullptr;
    const std::optional<QByteArray> workbook =
        ReadEntry(zip.get(), QStringLiteral("xl/workbook.xml"), bounds.maxBookPartBytes);
    const std::optional<QByteArray> links =
        ReadEntry(zip.get(), QStringLiteral("xl/_rels/workbook.xml.rels"), bounds.maxBookPartBytes);
    // Both the workbook part and its relationships are required; either missing or over
    // maxBookPartBytes means no book.
    if (!workbook || !links)
        return nullptr;
    const std::optional<std::vector<SheetListing>> listings = readWorkbookSheets(*workbook);
    const std::optional<QHash<QString, Relationship>> relationships = readRelationships(*links);
    // A workbook that lists no sheets is refused like an unreadable one.
    if (!listings || listings->empty() || !relationships)
        return nullptr;
    std::optional<QStringList> shared = readBookStrings(zip.get(), *relationships, bounds);
    if (!shared)
        return nullptr;

    std::vector<BookSheet> sheets;
    sheets.reserve(listings->size());
    for (const SheetListing& listing : *listings) {
        // A sheet whose id names no internal relationship keeps an empty part, and sheet() returns
        // null for it.
        const auto relationship = relationships->constFind(listing.relationId);
        BookSheet sheet;
        sheet.name = listing.name;
        if (relationship != relationships->cend())
            sheet.part = partPath(relationship->target);
        sheets.push_back(std::move(sheet));
    }
    // The archive moves into the book, which keeps it open for the sheet reads done later by
    // sheet().
    return std::make_unique<XlsxBook>(std::move(zip), bounds, std::move(*shared), std::move(sheets));
}
