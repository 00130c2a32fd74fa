#pragma once
// HEIC files written by the tests through libheif, with x265.
#include <QByteArray>
#include <QImage>

#include <libheif/heif.h>

// A HEIC file of `picture` whose own transformation turns it by `orientation`
// (libheif writes it as rotation and mirroring boxes); with `nclx`, labelled
// with that colour description. Empty when it cannot be written.
QByteArray HeicFile(const QImage& picture, heif_orientation orientation = heif_orientation_normal,
                    const heif_color_profile_nclx* nclx = nullptr);
