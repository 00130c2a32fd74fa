#include "imaging/decode/colour_profile_cmyk.h"

#include <lcms2.h>

#include <memory>
#include <vector>

namespace {

struct CloseProfile {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct DeleteTransform {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Profile = std::unique_ptr<void, CloseProfile>;
using Transform = std::unique_ptr<void, DeleteTransform>;

// The transform from the profile's inks to sRGB; none when the profile
// cannot be read, is not for CMYK, or lcms2 cannot build the transform.
Transform inksToSrgb(const QByteArray& iccProfile, bool inverted)
{
    if (iccProfile.isEmpty())
        return nullptr;
    const Profile inks(cmsOpenProfileFromMem(iccProfile.constData(), cmsUInt32Number(iccProfile.size())));
    if (!inks || cmsGetColorSpace(inks.get()) != cmsSigCmykData)
        return nullptr;
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb)
        return nullptr;
    return Transform(cmsCreateTransform(inks.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb.get(), TYPE_RGB_8,
                                        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION));
}

// The RGB the inks leave on white paper: each ink's uncovered share of the
// paper, times black's.
void subtractInks(QImage& picture, bool inverted)
{
    for (int y = 0; y < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        auto* out = reinterpret_cast<QRgb*>(p);
        for (int x = 0; x < picture.width(); ++x, p += 4) {
            int c = p[0], m = p[1], ye = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                ye = 255 - ye;
                k = 255 - k;
            }
            // Now the share of paper each ink leaves uncovered.
            out[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (ye * k + 127) / 255);
        }
    }
}

} // namespace

void CmykToSrgb(QImage& picture, bool inverted, const QByteArray& iccProfile)
{
    const Transform transform = inksToSrgb(iccProfile, inverted);
    if (!transform) {
        subtractInks(picture, inverted);
        return;
    }
    std::vector<uchar> rgb(std::size_t(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* inks = picture.scanLine(y);
        cmsDoTransform(transform.get(), inks, rgb.data(), cmsUInt32Number(picture.width()));
        auto* out = reinterpret_cast<QRgb*>(inks);
        for (int x = 0; x < picture.width(); ++x)
            out[x] = qRgb(rgb[std::size_t(x) * 3], rgb[std::size_t(x) * 3 + 1], rgb[std::size_t(x) * 3 + 2]);
    }
}
