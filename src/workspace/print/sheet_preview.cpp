/*
 * Paints the last sheet given, scaled into the place PreviewPlace computes, on a grey fill. The
 * scaled copy is cached in shrunk_ and is made again only when the place's size changes or a new
 * sheet arrives.
 */
#include "workspace/print/sheet_preview.h"

#include <QPainter>

namespace {
constexpr int kMargin = 8;
}

SheetPreview::SheetPreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 200);
}

void SheetPreview::showSheet(const QImage& sheet)
{
    sheet_ = sheet;
    // Clearing the cache makes the next paint scale the new sheet, even when the size is
    // unchanged.
    shrunk_ = QImage();
    update();
}

QRect PreviewPlace(QSize sheet, QSize area)
{
    const QSize room = area.shrunkBy(QMargins(kMargin, kMargin, kMargin, kMargin));
    if (sheet.isEmpty() || room.isEmpty())
        return {};
    const QSize size = sheet.scaled(room, Qt::KeepAspectRatio);
    // Example: a 1200×1800 sheet in a 300×200 area has room 284×184, scales to 122×184, and is
    // placed at (89, 8).
    return {QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size};
}

void SheetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    const QRect place = PreviewPlace(sheet_.size(), size());
    if (place.isEmpty())
        return;
    // Smooth shrinking keeps the thin cut lines faintly visible.
    if (shrunk_.size() != place.size())
        shrunk_ = sheet_.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(place.topLeft(), shrunk_);
}
