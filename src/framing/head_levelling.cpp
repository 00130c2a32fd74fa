/*
 * Decides whether a head's eye line needs a levelling turn and moves a head's measures through
 * such a turn. LevellingTurn returns the negated roll. TurnedHeadMeasure turns only the eye
 * midpoint and the face-box centre with TurnedPoint, then rebuilds the hair top and chin from the
 * new eye line.
 */
#include "framing/head_levelling.h"

#include <cmath>
#include <numbers>

std::optional<double> LevellingTurn(const HeadMeasure& head)
{
    const double roll = head.rollDegrees;
    // Only rolls beyond 1 and up to 20 degrees either way get a turn: a roll of 5 gives −5, while
    // 0.8, 25 or NaN give none.
    if (!std::isfinite(roll) || std::abs(roll) <= kLevelEnoughDegrees || std::abs(roll) > kMostLevelledDegrees)
        return std::nullopt;
    return -roll;
}

QPointF TurnedPoint(QPointF point, double degrees, QPointF centre)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const QPointF d = point - centre;
    return centre + QPointF(c * d.x() - s * d.y(), s * d.x() + c * d.y());
}

HeadMeasure TurnedHeadMeasure(const HeadMeasure& head, double degrees, QPointF centre)
{
    HeadMeasure m = head;
    const QPointF eyes = TurnedPoint(QPointF(head.faceCentreX, head.eyeLineY), degrees, centre);
    m.faceCentreX = eyes.x();
    m.eyeLineY = eyes.y();
    m.hairTopY = eyes.y() - (head.eyeLineY - head.hairTopY);
    if (head.hasChin())
        m.chinY = eyes.y() + head.eyeToChin();
    QRectF face = head.face;
    face.moveCenter(TurnedPoint(head.face.center(), degrees, centre));
    m.face = face;
    m.rollDegrees = head.rollDegrees + degrees;
    return m;
}
