#include "imaging/backdrop/cv_picture.h"

cv::Mat BgrMat(const QImage& picture)
{
    // Format_BGR888 lays the bytes out as OpenCV reads them on either endianness.
    const QImage bgr = picture.convertToFormat(QImage::Format_BGR888);
    const cv::Mat wrapped(bgr.height(), bgr.width(), CV_8UC3, const_cast<uchar*>(bgr.constBits()),
                          size_t(bgr.bytesPerLine()));
    return wrapped.clone();
}
