/*
 * A small fixed-size dialog that asks for a name for a crop already written to a temporary file,
 * then stores the crop under that name in the context's folder. The constructor builds one edit
 * box and one OK button; the button's click and Enter from keyPressEvent both lead to commitName.
 * commitName turns the typed text into a name, takes the first free suffixed path, copies the
 * temporary file's bytes there, removes the temporary file and accepts. On an empty name, or when
 * the copy gives no bytes or cannot be written, it shows a message and returns false, and the
 * dialog stays open for another try.
 */
#include "naming/name_prompt_window.h"

#include "imaging/decode/image_limits.h"
#include "imaging/encode_crop.h"
#include "naming/output_naming.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "workspace/crop_and_save.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

NamePromptWindow::NamePromptWindow(const NamePromptContext& context, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), context_(context), dialogs_(dialogs)
{
    setWindowTitle(context_.title);
    setFixedSize(334, 55);

    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName(QStringLiteral("编辑框1"));
    nameBox_->setGeometry(8, 10, 230, 36);
    // SimSun comes first in the family list, and the application's own family follows as the
    // fallback when that face is missing.
    QFont font(QStringList{QStringLiteral("SimSun"), QApplication::font().family()});
    font.setPixelSize(19);
    nameBox_->setFont(font);

    okButton_ = new QPushButton(QStringLiteral("确定"), this);
    okButton_->setObjectName(QStringLiteral("按钮1"));
    okButton_->setGeometry(248, 11, 76, 32);
    // Enter is handled in keyPressEvent; a default button would commit a
    // second time.
    okButton_->setAutoDefault(false);
    okButton_->setDefault(false);
    connect(okButton_, &QPushButton::clicked, this, [this] { commitName(NameCommit::OkButton); });

    // The edit box starts with the focus, so Enter goes to commitName as EnterKey unless the user
    // has moved to the button.
    nameBox_->setFocus();
}

void NamePromptWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The edit box passes Enter on; on the focused button it acts as a click.
        if (focusWidget() == okButton_)
            okButton_->click();
        else
            commitName(NameCommit::EnterKey);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool NamePromptWindow::commitName(NameCommit how)
{
    const QString name = PromptedName(nameBox_->text(), how);
    if (name.isEmpty()) {
        dialogs_.showMessage(QStringLiteral("提示"), kEmptyNameMessage, MessageIcon::Information,
                             MessageButtons::Ok);
        return false;
    }
    // An existing file is never overwritten: when name.jpg exists the crop becomes name—1.jpg,
    // then name—2.jpg, and so on, always with a lower-case extension.
    const QString path =
        FirstFreeSuffixedPath(context_.folder, name, LowerCaseExtension(context_.extension));
    // A copy written atomically, so a failure leaves neither a partial file
    // nor a lost crop.
    const QByteArray bytes = ReadSmallFile(context_.temporaryFile, kMaxImageFileBytes);
    if (bytes.isEmpty() || !WriteFileAtomically(path, bytes)) {
        dialogs_.showMessage(QStringLiteral("提示"), kWriteFailedMessage, MessageIcon::Warning,
                             MessageButtons::Ok);
        return false;
    }
    // The temporary file goes only after the copy is written, so a failed attempt leaves it in
    // place for the next commit.
    QFile::remove(context_.temporaryFile);
    // savedPath_ is set before accept(), so anything that reacts to the acceptance already finds
    // the final path.
    savedPath_ = path;
    accept();
    return true;
}
