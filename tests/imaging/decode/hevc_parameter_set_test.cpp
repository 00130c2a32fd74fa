// The size an HEVC sequence parameter set declares, read from NAL units
// written here field by field: with sub-layers, with 4:4:4's extra flag,
// with the bytes that keep a start code out of the payload, and damaged.
#include "imaging/decode/hevc_parameter_set.h"

#include <gtest/gtest.h>

#include <QList>

#include <cstdint>
#include <string>

namespace {

// Writes bits from the front, as the standard lays out a parameter set.
class BitWriter
{
public:
    void bits(quint64 value, int count)
    {
        // A field longer than the value's 64 bits starts with zeros.
        for (int i = count - 1; i >= 0; --i)
            bits_.push_back(char('0' + (i < 64 ? value >> i & 1 : 0)));
    }
    void expGolomb(quint64 value)
    {
        int length = 0;
        while ((value + 1) >> (length + 1))
            ++length;
        bits(0, length);
        bits(value + 1, length + 1);
    }
    // The payload closed by its stop bit, its zero bytes escaped (00 00
    // before a byte of 0 to 3 gets a 03 between) as an encoder writes them,
    // after a NAL unit header of `type`.
    QByteArray nal(int type) const
    {
        std::string all = bits_ + "1";
        all.append((8 - all.size() % 8) % 8, '0');
        QByteArray out;
        out.append(char(type << 1)).append(char(1));
        int zeros = 0;
        for (std::size_t i = 0; i < all.size(); i += 8) {
            const auto byte = quint8(std::stoi(all.substr(i, 8), nullptr, 2));
            if (zeros >= 2 && byte <= 3) {
                out.append(char(3));
                zeros = 0;
            }
            out.append(char(byte));
            zeros = byte == 0 ? zeros + 1 : 0;
        }
        return out;
    }

private:
    std::string bits_;
};

struct Sps {
    int subLayers = 0; // sps_max_sub_layers_minus1
    bool subLayerProfiles = false;
    int chromaFormat = 1;
    quint64 width = 0;
    quint64 height = 0;
};

// A parameter set of these fields, its profile's bits all zero but one
// (so that the payload holds runs of zero bytes to escape), and a few
// fields after the size, as a real one has.
QByteArray spsNal(const Sps& s, int type = 33)
{
    BitWriter w;
    w.bits(0, 4);
    w.bits(quint64(s.subLayers), 3);
    w.bits(1, 1);
    w.bits(1, 8);  // profile space, tier, profile 1 (Main)
    w.bits(0, 80); // compatibility and constraint flags
    w.bits(0, 8);  // level
    for (int i = 0; i < s.subLayers; ++i)
        w.bits(s.subLayerProfiles ? 3 : 0, 2);
    if (s.subLayers > 0)
        w.bits(0, 2 * (8 - s.subLayers));
    for (int i = 0; i < s.subLayers; ++i)
        w.bits(0, s.subLayerProfiles ? 88 + 8 : 0);
    w.expGolomb(0);
    w.expGolomb(quint64(s.chromaFormat));
    if (s.chromaFormat == 3)
        w.bits(0, 1);
    w.expGolomb(s.width);
    w.expGolomb(s.height);
    w.bits(0, 1); // conformance_window_flag
    w.expGolomb(0);
    w.expGolomb(0);
    return w.nal(type);
}

TEST(HevcParameterSet, ReadsTheCodedSizeOfAParameterSet)
{
    struct Case {
        const char* what;
        QByteArray nal;
        QSize size;
    };
    const QByteArray photo = spsNal({.width = 4032, .height = 3024});
    for (const Case& c : {
             Case{"a phone photo's", photo, QSize(4032, 3024)},
             Case{"with sub-layers and their profiles",
                  spsNal({.subLayers = 3, .subLayerProfiles = true, .width = 1920, .height = 1080}),
                  QSize(1920, 1080)},
             Case{"with sub-layers and no profiles", spsNal({.subLayers = 7, .width = 512, .height = 512}),
                  QSize(512, 512)},
             Case{"of 4:4:4", spsNal({.chromaFormat = 3, .width = 96, .height = 96}), QSize(96, 96)},
             Case{"of the largest side", spsNal({.width = 2147483647, .height = 8}), QSize(2147483647, 8)},
             Case{"beyond the largest side", spsNal({.width = 2147483648ULL, .height = 8}), QSize()},
             Case{"of no width", spsNal({.width = 0, .height = 3024}), QSize()},
             Case{"cut short before its height", photo.left(photo.size() - 4), QSize()},
             Case{"of only a header", photo.left(2), QSize()},
             Case{"of a number of 32 bits", spsNal({.width = 0xFFFFFFFFULL, .height = 8}), QSize()},
             Case{"not a parameter set but a picture's", spsNal({.width = 4032, .height = 3024}, 34), QSize()},
         }) {
        EXPECT_EQ(HevcPictureSize(c.nal), c.size) << c.what;
    }
    // The escapes are there to be skipped: the profile's zero bytes made some.
    EXPECT_TRUE(photo.contains(QByteArray("\0\0\3", 3)));
}

} // namespace
