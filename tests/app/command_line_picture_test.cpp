// `idphoto photo.jpg`: the picture named on the command line opens as a
// dropped file does, and one that cannot be opened gives the same message.
#include "app/application.h"
#include "support/main_window_fixture.h"
#include "workspace/image_import.h"

#include <QDir>
#include <QTextStream>

namespace {

// Adds errText with the stream err writing into it, so that what OpenCommandLinePicture writes to
// its error stream can be compared as a string.
class CommandLinePictureTest : public MainWindowFixture {
protected:
    QString errText;
    QTextStream err{&errText};
};

TEST_F(CommandLinePictureTest, APictureNamedOnTheCommandLineOpens)
{
    const QString portrait = QStringLiteral(IDPHOTO_FIXTURES "/portraits/grace_hopper.jpg");
    OpenCommandLinePicture(*window, dialogs, {portrait}, err);
    ASSERT_TRUE(state.view.imageLoaded);
    EXPECT_EQ(state.view.currentPicture.size(), QImage(portrait).size());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(errText.isEmpty());
}

TEST_F(CommandLinePictureTest, TheFirstOfSeveralOpensAndTheOthersAreSaidNotToBe)
{
    const QString portrait = QStringLiteral(IDPHOTO_FIXTURES "/portraits/grace_hopper.jpg");
    // Only the first name opens. The other two are counted and listed in order, joined by 、, and
    // the same text goes both to err, ending in a newline, and to one 提示 message.
    OpenCommandLinePicture(*window, dialogs, {portrait, QStringLiteral("b.jpg"), QStringLiteral("/c/d.jpg")}, err);
    ASSERT_TRUE(state.view.imageLoaded);
    EXPECT_EQ(state.view.currentPicture.size(), QImage(portrait).size());
    const QString told = QStringLiteral("一次只能打开一张图片，以下 2 张未打开：b.jpg、/c/d.jpg");
    EXPECT_EQ(errText, told + u'\n') << errText.toStdString();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text, told);
}

TEST_F(CommandLinePictureTest, ARelativePathIsTakenFromTheWorkingFolder)
{
    const QString before = QDir::currentPath();
    // The working folder is changed only around the call and restored straight after, so later
    // tests run from the folder they started in.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(IDPHOTO_FIXTURES "/portraits")));
    OpenCommandLinePicture(*window, dialogs, {QStringLiteral("astronaut.jpg")}, err);
    QDir::setCurrent(before);
    EXPECT_TRUE(state.view.imageLoaded);
}

TEST_F(CommandLinePictureTest, APictureThatCannotBeOpenedIsToldAsADropIs)
{
    // Two failures: a file that does not exist and a file that is not a picture.
    const QString names[] = {userData.file(QStringLiteral("missing.jpg")), userData.file(QStringLiteral("notes.txt"))};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        open();
        OpenCommandLinePicture(*window, dialogs, {name}, err);
        EXPECT_FALSE(state.view.imageLoaded);
        ASSERT_EQ(dialogs.messages.size(), 1);
        // The message is taken out of the list, so the drop below must add exactly one message of
        // its own, with the same title and text.
        const ShownMessage told = dialogs.messages.takeFirst();
        window->pictureImport().dropImageFiles({name});
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(told.title, dialogs.messages[0].title);
        EXPECT_EQ(told.text, dialogs.messages[0].text);
        dialogs.messages.clear();
    }
    // An empty list opens nothing and says nothing.
    OpenCommandLinePicture(*window, dialogs, {}, err);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
