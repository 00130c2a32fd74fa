#pragma once
// What 批量自动取景 keeps of its form in the settings file, in its own
// section 批量自动取景, so that the next class starts from the last one's
// choices: the folders, the size, format and limit, the backdrop, the
// naming, the class list and the threads.
#include "unattended/framing_job.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <optional>

inline const QString kFramingBatchSection = QStringLiteral("批量自动取景");

// What the window's boxes can hold.
inline constexpr double kLeastFramingLimitKB = 1;
inline constexpr double kMostFramingLimitKB = 100000;
inline constexpr int kMostFramingJobs = 256;

struct FramingForm {
    QString sourceFolder;
    QString saveFolder;
    QString sizeType; // the name of a size type: 学籍/身份证, 自定义, …
    QSize output;
    QString extension; // ".jpg", ".png", ".bmp" or ".gif"
    double jpegLimitKB = 0;
    std::optional<QColor> backdrop; // none: 不换
    FramingNaming naming = FramingNaming::SameAsSource;
    QString prefix;
    QString listFile;
    QString sheet;
    QString cell;
    int jobs = 1;
};

// The section's keys and texts, in the order they are written.
QList<QPair<QString, QString>> FramingFormToKeep(const FramingForm& form);

// The form kept in the settings folder. The folders, the prefix and the
// list's texts are read as they are (empty when missing); any other value
// that is missing, or that the form cannot hold, is the one of `defaults`.
FramingForm KeptFramingForm(const QString& settingsFolder, const FramingForm& defaults);
