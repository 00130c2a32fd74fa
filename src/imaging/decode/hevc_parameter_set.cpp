#include "imaging/decode/hevc_parameter_set.h"

#include <climits>

namespace {

constexpr int kSequenceParameterSet = 33;

// The bits of a NAL unit's payload, read from the front. A 03 byte after two
// zero bytes is not payload and is skipped; a read past the unit's end
// leaves the reader failed.
class PayloadBits
{
public:
    explicit PayloadBits(const QByteArray& nal) : nal_(nal) {}

    bool ok() const { return ok_; }

    quint32 bit()
    {
        if (bitsLeft_ == 0 && !nextByte())
            return 0;
        --bitsLeft_;
        return quint32(byte_ >> bitsLeft_) & 1u;
    }

    // `count` bits (at most 32), the first the highest.
    quint64 bits(int count)
    {
        quint64 value = 0;
        for (int i = 0; i < count && ok_; ++i)
            value = value << 1 | bit();
        return value;
    }

    void skip(int count)
    {
        for (int i = 0; i < count && ok_; ++i)
            bit();
    }

    // An unsigned exp-Golomb number, ue(v): n zeros, a one, then n bits. The
    // standard's values fit 32 bits, so more than 31 zeros is damage.
    quint64 expGolomb()
    {
        int zeros = 0;
        while (ok_ && bit() == 0)
            if (++zeros > 31)
                ok_ = false;
        if (!ok_)
            return 0;
        return (quint64(1) << zeros) - 1 + bits(zeros);
    }

private:
    bool nextByte()
    {
        if (at_ < nal_.size() && zeros_ >= 2 && quint8(nal_[at_]) == 3) {
            ++at_;
            zeros_ = 0;
        }
        if (at_ >= nal_.size()) {
            ok_ = false;
            return false;
        }
        byte_ = quint8(nal_[at_++]);
        zeros_ = byte_ == 0 ? zeros_ + 1 : 0;
        bitsLeft_ = 8;
        return true;
    }

    const QByteArray& nal_;
    qsizetype at_ = 2; // after the NAL unit's header
    int zeros_ = 0;
    quint8 byte_ = 0;
    int bitsLeft_ = 0;
    bool ok_ = true;
};

// profile_tier_level(1, maxSubLayersMinus1): the general profile and level
// (96 bits), then for each sub-layer whether its profile (88 bits) and level
// (8 bits) follow, padded to eight sub-layers.
void skipProfileTierLevel(PayloadBits& bits, int maxSubLayersMinus1)
{
    bits.skip(96);
    bool profilePresent[8] = {};
    bool levelPresent[8] = {};
    for (int i = 0; i < maxSubLayersMinus1; ++i) {
        profilePresent[i] = bits.bit() != 0;
        levelPresent[i] = bits.bit() != 0;
    }
    if (maxSubLayersMinus1 > 0)
        bits.skip(2 * (8 - maxSubLayersMinus1));
    for (int i = 0; i < maxSubLayersMinus1; ++i)
        bits.skip((profilePresent[i] ? 88 : 0) + (levelPresent[i] ? 8 : 0));
}

} // namespace

bool IsHevcSequenceParameterSet(const QByteArray& nal)
{
    return nal.size() >= 2 && (quint8(nal[0]) >> 1 & 0x3F) == kSequenceParameterSet;
}

QSize HevcPictureSize(const QByteArray& nal)
{
    if (!IsHevcSequenceParameterSet(nal))
        return {};
    PayloadBits bits(nal);
    bits.skip(4); // sps_video_parameter_set_id
    const int maxSubLayersMinus1 = int(bits.bits(3));
    bits.skip(1); // sps_temporal_id_nesting_flag
    skipProfileTierLevel(bits, maxSubLayersMinus1);
    bits.expGolomb(); // sps_seq_parameter_set_id
    if (bits.expGolomb() == 3) // chroma_format_idc: 4:4:4 says whether its planes are apart
        bits.skip(1);
    const quint64 width = bits.expGolomb();
    const quint64 height = bits.expGolomb();
    if (!bits.ok() || width == 0 || height == 0 || width > quint64(INT_MAX) || height > quint64(INT_MAX))
        return {};
    return {int(width), int(height)};
}
