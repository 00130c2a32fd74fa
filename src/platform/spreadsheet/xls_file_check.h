#pragma once
// The check an xls file passes before FreeXL opens it. FreeXL parses the
// whole workbook inside freexl_open, trusting what the file says, so a
// damaged or hostile file could make it allocate gigabytes or run for hours.
// The file's bytes are read here first: the compound file around the
// workbook stream, and the stream's BIFF records, held to bounds.
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// Far above any class list (well under a megabyte); the sector tables and
// strings FreeXL keeps grow with the file.
inline constexpr qint64 kMaxXlsFileBytes = 32 * 1024 * 1024;

// The workbook stream of an xls file, when FreeXL can read the file within
// the bounds (the cells it allocates together with the formula texts the
// book keeps, the days it counts for dates). Nothing for bytes that are no
// compound file, a damaged or encrypted one, a workbook other than BIFF5 or
// BIFF8, or one beyond the bounds.
std::optional<QByteArray> CheckedXlsWorkbook(QByteArrayView fileBytes);
