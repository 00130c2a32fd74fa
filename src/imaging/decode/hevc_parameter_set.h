#pragma once
// The picture size an HEVC stream itself declares, in its sequence parameter
// set (SPS). A HEIF file's size property says one size, but the HEVC decoder
// under libheif allocates the size of the stream's SPS, whatever the property
// says; the program reads it first, so that a small file cannot ask for a
// huge picture. The NAL unit comes from the file: every read is bounded, and
// the bytes that keep a start code out of the payload (00 00 03) are skipped
// as the decoder skips them.
#include <QByteArray>
#include <QSize>

// Whether the NAL unit (its two-byte header first) is a sequence parameter set.
bool IsHevcSequenceParameterSet(const QByteArray& nal);

// The coded size of the pictures an SPS NAL unit (its header first) declares:
// pic_width_in_luma_samples x pic_height_in_luma_samples, what the decoder
// allocates. Invalid when the unit is not an SPS, ends before its size, or
// declares a side of 0 or beyond INT_MAX.
QSize HevcPictureSize(const QByteArray& nal);
