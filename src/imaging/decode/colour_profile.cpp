/*
 * Turns an embedded ICC profile into a Qt colour space and converts a decoded picture's pixels to
 * sRGB with it. Spaces that are already sRGB, or that label sRGB with a 2.2 gamma, are skipped.
 * Other formats are first converted to a 32-bit format that Qt can transform in place; then the
 * picture is transformed band by band and labelled sRGB.
 */
#include "imaging/decode/colour_profile.h"

#include "imaging/decode/picture_bands.h"

#include <QColorTransform>

#include <algorithm>
#include <cmath>

QColorSpace ColourSpaceOfProfile(const QByteArray& iccProfile)
{
    if (iccProfile.isEmpty())
        return {};
    return QColorSpace::fromIccProfile(iccProfile);
}

bool NeedsConvertingToSrgb(const QColorSpace& space)
{
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return false;
    // The 0.05 tolerance lets a gamma stored as a rounded fraction still count as 2.2.
    const bool srgbGamma = space.primaries() == QColorSpace::Primaries::SRgb &&
                           space.transferFunction() == QColorSpace::TransferFunction::Gamma &&
                           std::abs(space.gamma() - 2.2f) < 0.05f;
    return !srgbGamma;
}

void ConvertToSrgb(QImage& picture, const QColorSpace& space)
{
    if (picture.isNull() || !NeedsConvertingToSrgb(space))
        return;
    // Qt transforms the pixels of these formats where they are, band by band.
    const QImage::Format format = picture.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        picture = ConvertedInBands(picture, picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull())
        return;
    const QColorTransform toSrgb = space.transformationToColorSpace(QColorSpace::SRgb);
    const int bandRows = BandRows(picture);
    for (int top = 0; top < picture.height(); top += bandRows)
        WritableBandOf(picture, top, std::min(bandRows, picture.height() - top)).applyColorTransform(toSrgb);
    // The pixels now hold sRGB, so the picture's label is changed to match them.
    picture.setColorSpace(QColorSpace::SRgb);
}
