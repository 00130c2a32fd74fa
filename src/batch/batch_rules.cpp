/*
 * Plain functions behind batch crop's status-bar item and resume: the item's hit region, the hint
 * choice, the save-folder refusal and the replace question.
 */
#include "batch/batch_rules.h"

#include "naming/output_naming.h"
#include "state/app_state.h"
#include "workspace/status_hints.h"

bool InBatchItemRegion(int x, int mainWidth, int ncW)
{
    const int right = mainWidth - ncW;
    // For example, with mainWidth 800 and ncW 16, right is 784, so x from 624 to 739 hits, both
    // ends included.
    return right - 160 <= x && x <= right - 45;
}

QString BatchStatusHint(bool inRegion, bool keysRegistered, bool imageLoaded)
{
    // Over the item, its own hint wins even while the navigation keys are taken.
    if (inRegion)
        return kBatchItemHint;
    if (keysRegistered)
        return Hint::navigationKeys;
    if (!imageLoaded)
        return kStartHint;
    return {};
}

std::optional<QString> BatchSaveFolderRefusal(const QString& saveFolder)
{
    if (saveFolder.isEmpty())
        return kSaveFolderUnsetMessage;
    if (!IsUsableSaveFolder(saveFolder))
        return kSaveFolderMissingMessage;
    return std::nullopt;
}

QString ReplaceTaskQuestion(int uncropped)
{
    return QStringLiteral("批量截图上次的任务尚未完成（还有 %1 张图片未截图），是否以未能取景的照片替换该任务？")
        .arg(uncropped);
}
