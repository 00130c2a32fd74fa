// Picture import on its own: each way a picture comes in shows it, with the
// drawing tools it brings back, before it is announced as arrived; one that
// does not come in is not announced.
#include "workspace/picture_import.h"

#include "imaging/bmp_file.h"
#include "support/fake_clipboard.h"
#include "support/fake_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_images.h"
#include "workspace/frame_geometry.h"
#include "workspace/view_panel.h"
#include "workspace/view_render.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The view is 600 × 400, with the start frame placed around its centre (300, 200). The import's
// two signals are recorded in `heard`, so a case can check that shown comes before arrived.
class PictureImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.view.viewCentreX = 300;
        state.view.viewCentreY = 200;
        PlaceStartFrame(state);
        ResizeViewPanels(ws, QSize(600, 400));
        view.resize(600, 400);
        import = std::make_unique<PictureImport>(state, ws, dialogs, clipboard, &view, &entry,
                                                 [] { return false; }, nullptr);
        // The shown signal says which drawing tools are applied again: any tool, or only brush or
        // pipette. Of the cases, only a paste expects the latter.
        QObject::connect(import.get(), &PictureImport::shown, [this](DrawingTools::Reapply tools) {
            heard << (tools == DrawingTools::Reapply::AnyTool ? QStringLiteral("shown, any tool")
                                                                : QStringLiteral("shown, brush or pipette"));
        });
        QObject::connect(import.get(), &PictureImport::pictureArrived,
                         [this] { heard << QStringLiteral("arrived"); });
    }

    TempFolder files;
    AppState state;
    Workspace ws;
    FakeDialogs dialogs;
    FakeClipboard clipboard;
    ViewPanel view;
    QLineEdit entry;
    std::unique_ptr<PictureImport> import;
    QStringList heard;
};

TEST_F(PictureImportTest, EachPictureIsShownBeforeItIsAnnounced)
{
    // How a picture is brought in, the signals expected in order, whether the typed entry is
    // cleared, and how many messages are shown.
    struct Case {
        const char* way;
        std::function<void()> bring;
        QStringList heard;
        bool entryCleared;
        int messages;
    };
    // A file that arrives, by 打开 or by a drop, is shown with any tool and then announced.
    const QStringList file{QStringLiteral("shown, any tool"), QStringLiteral("arrived")};
    // An empty shot is still shown, and it clears the entry, but it is never announced as arrived.
    const Case cases[] = {
        {"打开",
         [this] {
             dialogs.fileAnswers = {files.file(QStringLiteral("photo.png"))};
             import->openImageFile();
         },
         file, true, 0},
        {"a drop", [this] { import->dropImageFiles({files.file(QStringLiteral("photo.png"))}); },
         file, true, 0},
        {"a camera shot", [this] { import->showShot(photoLikePicture(320, 240)); }, file, true, 0},
        {"a paste",
         [this] {
             clipboard.offered = EncodeBmp24(photoLikePicture(320, 240));
             import->pasteImage();
         },
         {QStringLiteral("shown, brush or pipette"), QStringLiteral("arrived")}, false, 0},
        {"a file that cannot be read",
         [this] { import->dropImageFiles({files.file(QStringLiteral("broken.png"))}); }, {},
         false, 1},
        {"an empty clipboard",
         [this] {
             clipboard.offered.clear();
             import->pasteImage();
         },
         {}, false, 0},
        {"an empty shot", [this] { import->showShot(QImage()); },
         {QStringLiteral("shown, any tool")}, true, 0},
    };
    // The files are written before the loop, and the cases name them only by path, so no case may
    // run before this.
    ASSERT_TRUE(photoLikePicture(320, 240).save(files.file(QStringLiteral("photo.png"))));
    // broken.png holds text, so reading it fails: that case expects no signal and one message.
    files.write(QStringLiteral("broken.png"), "not a picture");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        heard.clear();
        dialogs.messages.clear();
        // The entry is given text before each case so that clearing it can be seen. A paste, a
        // failed file and an empty clipboard leave the text; the other ways clear it.
        entry.setText(QStringLiteral("typed on the picture before"));
        c.bring();
        // Joined into one string so that a failure prints both sequences side by side.
        EXPECT_EQ(heard.join(QStringLiteral("; ")).toStdString(), c.heard.join(QStringLiteral("; ")).toStdString());
        EXPECT_EQ(entry.text().isEmpty(), c.entryCleared);
        EXPECT_EQ(dialogs.messages.size(), c.messages);
    }
}

} // namespace
