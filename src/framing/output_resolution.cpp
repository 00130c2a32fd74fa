/*
 * Ties an output's print resolution to its pixel size: WithOutputResolution tags captures through
 * SetPrintDensity, and PrintDpiOf prefers a density already carried over that size default.
 */
#include "framing/output_resolution.h"

#include "framing/frame_boxes.h"
#include "imaging/print_density.h"

int OutputDotsPerInch(QSize output)
{
    return output == kResidentIdSize ? 350 : 300;
}

QImage WithOutputResolution(QImage capture)
{
    if (!capture.isNull())
        SetPrintDensity(capture, OutputDotsPerInch(capture.size()));
    return capture;
}

int PrintDpiOf(const QImage& output)
{
    const std::optional<PrintDensity> density = ChosenDensity(output);
    return density ? DotsPerInch(density->dotsPerMeterX) : OutputDotsPerInch(output.size());
}
