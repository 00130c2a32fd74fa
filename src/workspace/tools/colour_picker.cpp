/*
 * A push button that paints a colour swatch and an arrow over its own face. A click emits
 * pickRequested, and setColour repaints and emits colourChanged only for a different colour.
 */
#include "workspace/tools/colour_picker.h"

#include <QPainter>

ColourPicker::ColourPicker(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ColourPicker::pickRequested);
}

void ColourPicker::setColour(const QColor& colour)
{
    // Setting the same colour again emits nothing, so colourChanged fires only on a real change.
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
    emit colourChanged();
}

void ColourPicker::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The swatch leaves 4 pixels on three sides and 16 on the right, where the arrow is drawn from
    // width − 11.
    const QRect swatch = rect().adjusted(4, 4, -16, -4);
    painter.fillRect(swatch, colour_);
    painter.setPen(Qt::black);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    // the drop-down arrow
    const int x = width() - 11;
    const int y = height() / 2 - 1;
    const QPoint arrow[3] = {{x, y}, {x + 6, y}, {x + 3, y + 3}};
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, 3);
}
