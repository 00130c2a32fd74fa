#pragma once
// Levelling a tilted head: ID photos need the eyes level, so a head whose eye
// line leans is turned upright before it is framed. The turn is about the
// face's centre, so the face stays where it was found.
#include "imaging/face/head_measure.h"

#include <QPointF>

#include <optional>

// Eye lines leaning this little pass as level and are left alone.
inline constexpr double kLevelEnoughDegrees = 1.0;
// Eye lines leaning more than this are taken for a head meant to lean (or a
// finder's mistake), not for a camera held askew: they are left alone too.
inline constexpr double kMostLevelledDegrees = 20.0;

// The turn in degrees (clockwise positive, as the roll) that levels the eyes
// of `head`, or none when they are level enough, lean too far, or no eye pair
// was seen (the finder then reports a roll of 0, which is level enough).
std::optional<double> LevellingTurn(const HeadMeasure& head);

// Where `head` stands once the picture is turned by `degrees` (clockwise
// positive) about `centre`: the eye midpoint, face box and hair top move with
// the turn, the face box and head width keep their sizes, and the hair top
// keeps its height above the eye line (a head's outline above the eyes is
// nearly round, so its top stands about as high over the eyes however it
// leans), the chin its depth below it. The roll grows by the turn: turned by LevellingTurn, it is 0.
HeadMeasure TurnedHeadMeasure(const HeadMeasure& head, double degrees, QPointF centre);

// `point` turned by `degrees` (clockwise positive, y downwards) about `centre`.
QPointF TurnedPoint(QPointF point, double degrees, QPointF centre);
