#pragma once
// The batch task file 批截任务.ini: the list of a source folder's images,
// the current position and which images are cropped, kept between runs.
//
//   [批截位置]  批截位置=<current position, 1-based>
//   [最大位置]  最大位置=<image count>
//   [<i>]       操作记录=未截图|已截图   图片名=<file name without folder>
//
// A task handed over by the unattended framing carries its own terms in
// place of batch crop's settings, and the file name each picture's crop is
// to be saved under (a file without them is batch crop's own task):
//
//   [批量自动取景]  待截图目录=  保存目录=  像素宽=  像素高=  保存格式=  JPG体积=
//   [<i>]           输出名=<file name the crop is saved under>
//
// GB18030 (GBK for GBK text) through the ini module, with its semantics.
// A missing or unreadable file reads as position 0 and count 0. Every read
// is bounded by the stored count and by the sections actually present, so a
// hand-edited file with absurd numbers neither hangs nor overflows.
#include "imaging/decode/picture_formats.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString kTaskFileName = QStringLiteral("批截任务.ini");
inline const QString kNotCroppedRecord = QStringLiteral("未截图");
inline const QString kCroppedRecord = QStringLiteral("已截图");
inline const QString kLostRecord = QStringLiteral("已丢失");

enum class NavigationDirection { Previous, Current, Next };

// The image files of a folder, in the order the folder lists them, without
// the folder: every non-directory entry (hidden ones included) whose name
// `isPicture` takes; by default, batch crop's own: the text after the last
// "." (the whole name when there is none), lower-cased, is jpg, jpeg, bmp,
// gif or png.
QStringList ScanImageFolder(const QString& folder, bool (*isPicture)(const QString& name) = IsClassicPictureName);

// settingsFolder/批截任务.ini
QString TaskFilePath(const QString& settingsFolder);

// Writes a task for the names (not empty): position 1, the count, and for
// each i in order 操作记录=未截图 then 图片名. Sections of an older, longer
// task that remain in the file are left alone. One write of the file.
void CreateTaskFile(const QString& taskPath, const QStringList& names);

int StoredTaskPosition(const QString& taskPath);   // 批截位置
int StoredImageCount(const QString& taskPath);     // 最大位置

// What a task handed over to batch crop brings of its own: its folders, the
// frame size, the output format and the JPEG limit its crops are made with.
struct HandedTaskTerms {
    QString sourceFolder;
    QString saveFolder;
    QSize output;
    QString extension; // ".jpg", ".png", ".bmp" or ".gif"
    double jpegLimitKB = 0;
};

struct HandedPicture {
    QString name;         // in the source folder
    QString intendedName; // the file name its crop is saved under; empty: named by batch crop's scheme
};

struct HandedTask {
    HandedTaskTerms terms;
    QList<HandedPicture> pictures;
};

// Writes a handed-over task (pictures not empty) as CreateTaskFile writes
// one, with its terms and each picture's 输出名. One write of the file.
void CreateHandedTaskFile(const QString& taskPath, const HandedTask& task);

// The terms of a handed-over task; nothing for batch crop's own task (or no
// task). A handed-over task never grows: the pictures handed over are all.
std::optional<HandedTaskTerms> StoredHandedTerms(const QString& taskPath);

// How many of the task's listed images (1..最大位置, with a 图片名) are not
// marked cropped.
int UncroppedImageCount(const QString& taskPath);

struct TaskImage {
    QString name;         // 图片名
    QString record;       // 操作记录
    QString intendedName; // 输出名: only a handed-over task has it
};
TaskImage TaskImageAt(const QString& taskPath, int position);

// The file of a listed image in the source folder; empty when there is no
// such file, or the name would lead out of the folder.
QString TaskImageFile(const QString& sourceFolder, const QString& name);

// Appends the images of the source folder that the task does not list yet
// (compared by exact name, each listed name taking away one found entry) as
// new 未截图 sections after imageCount, then raises imageCount and 最大位置.
// Returns whether anything was added.
bool AppendNewImages(const QString& taskPath, const QString& sourceFolder, int& imageCount);

// Marks the image at the position cropped (操作记录=已截图).
void MarkTaskImageDone(const QString& taskPath, int position);

// One navigation step over the task file, before anything is shown.
struct NavigationStep {
    enum class Outcome {
        Show,     // the image at `position` exists: show `path`
        Lost,     // listed, but no such file in the source folder (or a name that
                  // would leave the folder): show the lost title, clear the view
        AtFirst,  // previous at position 1: "当前已是最初图片"
        AtLast,   // next at the end and nothing new in the folder: "当前已是末位图片"
        Nothing,  // previous from a position below 1: nothing at all
    };
    Outcome outcome = Outcome::Nothing;
    int position = 0;  // the step's position; the stored one when the step is refused
    QString name;    // 图片名 at the position
    QString record;  // 操作记录 at the position
    QString path;    // sourceFolder/name for Show
};

// previous: position − 1, refused at 0, silent below; next: position + 1,
// appending new images past the end (not to a handed-over task); current:
// the stored position. previous
// and next write the new position. imageCount is the task's count in memory
// and grows when images are appended.
NavigationStep StepTask(const QString& taskPath, const QString& sourceFolder, NavigationDirection direction,
                        int& imageCount);

// The main window's title for a task image: " 当前文件：" + name + "  " + record.
QString TaskImageTitle(const QString& name, const QString& record);
