#pragma once
// The colour fixtures of tests/fixtures/colour (one portrait crop saved in
// several colour spaces and formats) and how far two decodings of it differ.
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdlib>

inline QByteArray ColourFixture(const char* name)
{
    QFile file(QStringLiteral(IDPHOTO_FIXTURES "/colour/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mean and the largest difference of the colour channels.
struct ColourDifference {
    double mean = 0;
    int largest = 0;
};

// Pictures of different sizes differ as much as can be.
inline ColourDifference DifferenceOf(const QImage& a, const QImage& b)
{
    ColourDifference d;
    if (a.size() != b.size() || a.isNull())
        return {1e9, 255};
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int c : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))}) {
                sum += c;
                d.largest = std::max(d.largest, c);
            }
        }
    d.mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}
