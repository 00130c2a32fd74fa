#pragma once
// What the unattended batch frames and how it names what it saves: the same
// for the window and the command line.
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The batch crop schemes that need no person.
enum class FramingNaming { TimeStamp, Sequence, CustomPrefix, SameAsSource, ClassList };

struct FramingJob {
    QString sourceFolder;
    QString saveFolder;
    QSize output{358, 441};
    QString extension = QStringLiteral(".jpg"); // ".jpg", ".png", ".bmp" or ".gif"
    double jpegLimitKB = 50.0;
    FramingNaming naming = FramingNaming::SameAsSource;
    QString prefix;        // CustomPrefix
    QStringList listNames; // ClassList: the names of the list's rows, the first photo taking the first
    int jobs = 1;          // photos framed at once
    bool resume = false;   // go on from the record an earlier run left in the save folder
    QString sheet;         // "" or a paper of the print sheet written beside each crop
    std::optional<QColor> backdrop; // the backdrop each crop is given (换底色), or none
};

// Why the job cannot start, in the program's words; nothing when it can.
// Checked before anything is written. With `saveFolderMayBeMade`, a save
// folder that is not there yet is taken when it can be made (the nearest
// folder above it that is there can be written), for the caller to make
// once every other check has passed.
QString FramingJobRefusal(const FramingJob& job, bool saveFolderMayBeMade = false);

// The photos of the folder a run frames, in the order it frames and names
// them (PhotoNameBefore), and how many they are.
QStringList FramingPhotos(const QString& sourceFolder);
int FramingPhotoCount(const QString& sourceFolder);

// "照片文件夹中没有可取景的照片（bmp、jpg…）：<folder>"
QString NoPhotosText(const QString& sourceFolder);
