/*
 * Restores the frame panel's width and height, and optionally its JPEG size, from one settings
 * section. It also writes the chosen boxes back in a single write.
 */
#include "workspace/kept_frame_boxes.h"

#include "platform/number_text.h"
#include "state/settings.h"

#include <utility>

namespace {
// Stored JPEG sizes within this distance of zero count as zero.
constexpr double kTolerance = 1e-7;
}

void RestoreKeptFrameBoxes(FramePanel& frame, const QString& settingsFolder, const QString& section, bool jpeg)
{
    for (const auto& [box, key] : {std::pair{FrameBox::Width, SettingKey::width},
                                   std::pair{FrameBox::Height, SettingKey::height}}) {
        const QString text = ReadSetting(settingsFolder, section, key);
        // An empty stored text leaves the box's current value.
        if (!text.isEmpty())
            frame.writeBoxText(box, text);
    }
    if (!jpeg)
        return;
    const QString stored = ReadSetting(settingsFolder, section, SettingKey::jpegSize);
    const double v = ReadNumber(stored);
    // A positive stored size goes into the box; one read as zero stores the box's current text
    // instead; a negative one changes neither the box nor the settings.
    if (v > kTolerance)
        frame.writeBoxText(FrameBox::JpegSize, stored);
    else if (v >= -kTolerance)
        WriteSetting(settingsFolder, section, SettingKey::jpegSize, frame.boxText(FrameBox::JpegSize));
}

void WriteKeptFrameBoxes(const FramePanel& frame, const QString& settingsFolder, const QString& section,
                         KeptBoxes boxes)
{
    QList<QPair<QString, QString>> keys;
    if (boxes.width)
        keys.append({SettingKey::width, frame.boxText(FrameBox::Width)});
    if (boxes.height)
        keys.append({SettingKey::height, frame.boxText(FrameBox::Height)});
    if (boxes.jpegSize)
        keys.append({SettingKey::jpegSize, frame.boxText(FrameBox::JpegSize)});
    // All chosen keys go in one WriteSettings call; when no box is chosen, nothing is written.
    if (!keys.isEmpty())
        WriteSettings(settingsFolder, section, keys);
}
