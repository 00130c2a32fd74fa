/*
 * Runs the shared save of a batch crop or a fast capture shot: it fills the naming inputs from the
 * request and the state, takes either the given output path or one composed by the scheme, and
 * writes the capture under a wait cursor. Only a written file goes on to the steps that follow, in
 * a fixed order: the crop-source record, the written callback, the size-limit notice, and then the
 * prompt or the name list's next row. A failed write returns nothing and leaves the record and the
 * name list untouched.
 */
#include "naming/named_crop_save.h"

#include "framing/output_resolution.h"
#include "imaging/encode_crop.h"
#include "naming/crop_sources.h"
#include "naming/name_prompt_window.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/wait_cursor.h"
#include "workspace/crop_and_save.h"

std::optional<QString> SaveNamedCrop(const CropServices& services, const AppState& state, const QImage& capture,
                                     const NamedCropSave& save)
{
    NamingInputs in;
    in.mode = save.mode;
    in.folder = save.folder;
    in.extension = save.extension;
    in.customPrefix = save.customPrefix;
    in.selectedName = services.nameList.state().selectedName;
    in.sourceName = save.sourceName;
    in.sourcePath = save.sourcePath;
    // Named after its source: the record says which crops other sources made.
    const QString cropSourcesPath = CropSourcesPath(state.main.settingsFolder);
    // Only SameAsSource consults the record, so the file is read for that mode alone.
    if (save.mode == NamingMode::SameAsSource)
        in.cropSources = ReadCropSources(cropSourcesPath);
    in.now = services.clock.now();
    // Every mode gets the temporary path, but ComposeOutputPath returns it only for
    // PromptEachTime.
    in.temporaryFile = PromptTemporaryPath(state.main.settingsFolder, save.extension);
    const bool byScheme = save.outputPath.isEmpty();
    const QString path = byScheme ? ComposeOutputPath(in) : save.outputPath;

    WaitCursor wait;
    if (save.sound)
        services.sound.play(*save.sound);
    const SavedCrop saved = SaveCapture(WithOutputResolution(capture), path, LowerCaseExtension(save.extension),
                                        state.frame.jpegLimitKB);
    // The wait is ended before any message box, so no dialog comes up while it still runs.
    wait.end();
    Dialogs& dialogs = services.dialogs;
    if (!saved.written) {
        // Nothing is marked or named: the picture is still to be saved, and
        // the name list stays on the name that was not used.
        dialogs.showMessage(QStringLiteral("提示"), kWriteFailedMessage, MessageIcon::Warning, MessageButtons::Ok);
        return std::nullopt;
    }
    // Only a scheme-named SameAsSource crop is recorded; a given outputPath is named by no scheme
    // and so claims no name in the run.
    if (byScheme && save.mode == NamingMode::SameAsSource)
        RecordCropSource(cropSourcesPath, path, save.sourcePath);
    if (save.written)
        save.written();
    if (!saved.limitMet)
        dialogs.showMessage(QStringLiteral("提示"), SizeLimitMessage(saved.lastSize), MessageIcon::None,
                            MessageButtons::Ok);
    if (!byScheme)
        return path;
    if (save.mode == NamingMode::PromptEachTime) {
        // For PromptEachTime the path written above is the temporary file, which the prompt later
        // stores under the typed name. open() returns at once, so the function returns the
        // temporary path, not the final one, and the prompt deletes itself when it closes.
        auto* prompt = new NamePromptWindow({save.promptTitle, save.folder, save.extension, path}, dialogs,
                                            save.promptParent);
        prompt->setAttribute(Qt::WA_DeleteOnClose);
        if (save.prompting)
            save.prompting(prompt);
        prompt->open();
    } else if (save.mode == NamingMode::SpreadsheetCell) {
        // The name list moves only after a file is really written, so a failed save keeps the same
        // cell for the next try.
        services.nameList.advanceRow(save.context);
    }
    return path;
}
