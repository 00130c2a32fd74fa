/*
 * A dialog that runs the framing batch from a form and shows how it ends. The constructor builds
 * the widgets, sets a default size type and then shows the form kept in the settings folder.
 * startRun checks the form, reads and confirms the class list, keeps the form and starts a
 * FramingRun; its progressed and finished signals drive the bar and the summary. run_ being set is
 * what running() reports, and updateUnits enables the widgets from it. The photos that could not
 * be framed are listed with their source names, to be opened one by one or handed to batch crop
 * all together. Closing during a run asks once, cancels, and closes when the run finishes.
 */
#include "unattended/framing_batch_window.h"

#include "framing/backdrop_colours.h"

#include "framing/frame_boxes.h"
#include "platform/dialogs.h"
#include "platform/named_unit.h"
#include "state/settings.h"
#include "unattended/class_list_names.h"
#include "unattended/framing_texts.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

namespace {

// The naming box's entries, in the order of FramingNaming.
const QStringList& NamingTexts()
{
    // The order must match FramingNaming, because the box index is cast to it and back.
    static const QStringList texts{QStringLiteral("时间"), QStringLiteral("序号"), QStringLiteral("自定义前缀"),
                                   QStringLiteral("与原文件同名"), QStringLiteral("名单逐行")};
    return texts;
}

const QStringList& FormatTexts()
{
    // The order is used by index: entry 0 (JPG) is the only one that enables the size limit box.
    static const QStringList texts{QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("BMP"),
                                   QStringLiteral("GIF")};
    return texts;
}


} // namespace

FramingBatchWindow::FramingBatchWindow(Dialogs& dialogs, const Clock& clock, const QString& settingsFolder,
                                       FaceFinderMaker makeFinder, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), clock_(clock), settingsFolder_(settingsFolder),
      makeFinder_(std::move(makeFinder))
{
    setObjectName(QStringLiteral("批量自动取景窗口"));
    setWindowTitle(kFramingBatchTitle);
    createUnits();

    // A type with a fixed size writes its sides into the boxes. A type with an empty size leaves
    // the last sides in place to be edited.
    connect(sizeTypeBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const SizeType& type = SizeTypes()[index];
        if (!type.size.isEmpty()) {
            widthBox_->setValue(type.size.width());
            heightBox_->setValue(type.size.height());
        }
        updateUnits();
    });
    connect(formatBox_, &QComboBox::currentIndexChanged, this, [this] { updateUnits(); });
    connect(namingBox_, &QComboBox::currentIndexChanged, this, [this] { updateUnits(); });
    connect(startButton_, &QPushButton::clicked, this, &FramingBatchWindow::startRun);
    connect(cancelButton_, &QPushButton::clicked, this, &FramingBatchWindow::cancelRun);
    connect(closeButton_, &QPushButton::clicked, this, &FramingBatchWindow::close);
    connect(exceptionList_, &QListWidget::currentRowChanged, this, [this] { updateUnits(); });
    // Joins the run's source folder, not the one now in the form, to the file name kept in the
    // item, so editing the form after a run does not change which file opens.
    const auto openCurrent = [this] {
        if (QListWidgetItem* item = exceptionList_->currentItem())
            emit openPhoto(QDir(ranJob_.sourceFolder).filePath(item->data(Qt::UserRole).toString()));
    };
    connect(openButton_, &QPushButton::clicked, this, openCurrent);
    connect(exceptionList_, &QListWidget::itemDoubleClicked, this, openCurrent);
    // Batch crop may keep its own task: the window stays until it takes this one.
    connect(handButton_, &QPushButton::clicked, this, [this] { emit handToBatchCrop(handedTask()); });
    // Set before the kept form is shown, so this type stays when the kept type name is no longer
    // in the box.
    sizeTypeBox_->setCurrentIndex(2); // 学籍/身份证
    // form() here reads the defaults just set up, before any kept values are shown.
    showForm(KeptFramingForm(settingsFolder_, form()));
    // Called directly because showForm may leave every box index unchanged, and then no change
    // signal would fire.
    updateUnits();

    // The action belongs to the window; triggering it only shows the window and brings it to the
    // front, and keeps whatever the form holds.
    openAction_ = new QAction(QStringLiteral("批量自动取景…"), this);
    connect(openAction_, &QAction::triggered, this, [this] {
        show();
        raise();
    });
}

FramingBatchWindow::~FramingBatchWindow() = default;

void FramingBatchWindow::createUnits()
{
    sourceEdit_ = Named(new QLineEdit(this), "照片文件夹编辑框");
    saveEdit_ = Named(new QLineEdit(this), "保存文件夹编辑框");
    auto* sourceButton = Named(new QPushButton(QStringLiteral("浏览…"), this), "照片文件夹浏览按钮");
    auto* saveButton = Named(new QPushButton(QStringLiteral("浏览…"), this), "保存文件夹浏览按钮");
    connect(sourceButton, &QPushButton::clicked, this,
            [this] { chooseFolder(sourceEdit_, QStringLiteral("选择照片文件夹")); });
    connect(saveButton, &QPushButton::clicked, this,
            [this] { chooseFolder(saveEdit_, QStringLiteral("选择保存文件夹")); });

    sizeTypeBox_ = Named(new QComboBox(this), "取景尺寸类型组合框");
    for (const SizeType& type : SizeTypes())
        sizeTypeBox_->addItem(type.name);
    widthBox_ = Named(new QSpinBox(this), "取景宽度框");
    heightBox_ = Named(new QSpinBox(this), "取景高度框");
    // The same side limit the command line's --size checks.
    for (QSpinBox* box : {widthBox_, heightBox_})
        box->setRange(1, kMaxFrameSide);
    formatBox_ = Named(new QComboBox(this), "取景格式组合框");
    formatBox_->addItems(FormatTexts());
    limitBox_ = Named(new QDoubleSpinBox(this), "取景JPEG大小框");
    limitBox_->setRange(kLeastFramingLimitKB, kMostFramingLimitKB);
    limitBox_->setDecimals(1);
    // Matches the default of 50 KB named in the help text.
    limitBox_->setValue(50);
    limitBox_->setSuffix(QStringLiteral(" KB"));

    backdropBox_ = Named(new QComboBox(this), "取景底色组合框");
    // Entry 0 means keep the backdrop; entry i + 1 is BackdropColourChoices()[i], an offset that
    // form() and showForm both rely on.
    backdropBox_->addItem(QStringLiteral("不换"));
    for (const BackdropColourChoice& choice : BackdropColourChoices())
        backdropBox_->addItem(choice.caption);
    namingBox_ = Named(new QComboBox(this), "取景命名方式组合框");
    namingBox_->addItems(NamingTexts());
    // The index is the enum's value, as NamingTexts is in the enum's order.
    namingBox_->setCurrentIndex(int(FramingNaming::SameAsSource));
    prefixEdit_ = Named(new QLineEdit(this), "取景前缀编辑框");
    listEdit_ = Named(new QLineEdit(this), "名单文件编辑框");
    listButton_ = Named(new QPushButton(QStringLiteral("浏览…"), this), "名单浏览按钮");
    connect(listButton_, &QPushButton::clicked, this, [this] {
        const QString book = dialogs_.chooseOpenFile(QStringLiteral("选择名单"),
                                                     QStringLiteral("Excel 名单 (*.xls *.xlsx)"), listEdit_->text());
        if (!book.isEmpty())
            listEdit_->setText(QDir::toNativeSeparators(book));
    });
    sheetEdit_ = Named(new QLineEdit(this), "名单工作表编辑框");
    sheetEdit_->setPlaceholderText(QStringLiteral("第一张工作表"));
    cellEdit_ = Named(new QLineEdit(this), "名单起始单元格编辑框");
    cellEdit_->setPlaceholderText(QStringLiteral("A1"));
    jobsBox_ = Named(new QSpinBox(this), "同时处理框");
    jobsBox_->setRange(1, kMostFramingJobs);
    // std::max guards against a thread count below 1, and the box range keeps the value within
    // kMostFramingJobs.
    jobsBox_->setValue(std::max(1, QThread::idealThreadCount()));
    jobsBox_->setSuffix(QStringLiteral(" 张"));
    resumeBox_ = Named(new QCheckBox(QStringLiteral("接着保存文件夹中的记录继续"), this), "接着上次继续选择框");

    progressBar_ = Named(new QProgressBar(this), "取景进度条");
    // Shows done/total, for example 12/40.
    progressBar_->setFormat(QStringLiteral("%v/%m"));
    progressLabel_ = Named(new QLabel(this), "取景进度标签");
    summaryLabel_ = Named(new QLabel(this), "取景结果标签");
    summaryLabel_->setWordWrap(true);
    exceptionList_ = Named(new QListWidget(this), "未能取景列表");
    openButton_ = Named(new QPushButton(QStringLiteral("在主窗口打开"), this), "在主窗口打开按钮");
    handButton_ = Named(new QPushButton(QStringLiteral("交给批量截图"), this), "交给批量截图按钮");
    startButton_ = Named(new QPushButton(QStringLiteral("开始"), this), "开始按钮");
    cancelButton_ = Named(new QPushButton(QStringLiteral("取消"), this), "取消按钮");
    closeButton_ = Named(new QPushButton(QStringLiteral("关闭"), this), "关闭按钮");
    startButton_->setDefault(true);

    const auto row = [](std::initializer_list<QWidget*> units) {
        auto* line = new QHBoxLayout;
        for (QWidget* unit : units)
            line->addWidget(unit);
        return line;
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("照片文件夹"), row({sourceEdit_, sourceButton}));
    form->addRow(QStringLiteral("保存文件夹"), row({saveEdit_, saveButton}));
    auto* sizeRow = row({sizeTypeBox_, new QLabel(QStringLiteral("宽"), this), widthBox_,
                         new QLabel(QStringLiteral("高"), this), heightBox_});
    form->addRow(QStringLiteral("尺寸类型"), sizeRow);
    form->addRow(QStringLiteral("格式"), row({formatBox_, new QLabel(QStringLiteral("JPEG 大小不超过"), this), limitBox_}));
    auto* backdropRow = row({backdropBox_});
    backdropRow->addStretch(1); // a short list: the box as wide as its words, as the others
    form->addRow(QStringLiteral("换底色"), backdropRow);
    form->addRow(QStringLiteral("命名方式"), row({namingBox_, new QLabel(QStringLiteral("前缀"), this), prefixEdit_}));
    form->addRow(QStringLiteral("名单"), row({listEdit_, listButton_}));
    form->addRow(QStringLiteral("工作表、起始单元格"), row({sheetEdit_, cellEdit_}));
    form->addRow(QStringLiteral("同时处理"), row({jobsBox_, resumeBox_}));

    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(progressBar_);
    all->addWidget(progressLabel_);
    all->addWidget(summaryLabel_);
    all->addWidget(exceptionList_, 1);
    all->addLayout(row({openButton_, handButton_}));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(closeButton_);
    all->addLayout(buttons);
    resize(560, 600);
}

// Every widget's enabled state is worked out again from scratch on each call. While running, only
// Cancel is enabled. When idle, the side boxes, the limit, the prefix and the class list fields
// each follow their own choice.
void FramingBatchWindow::updateUnits()
{
    const bool idle = !running();
    // Custom means the chosen size type has an empty size, the same test the size type handler
    // uses.
    const bool custom = SizeTypes()[sizeTypeBox_->currentIndex()].size.isEmpty();
    const auto naming = FramingNaming(namingBox_->currentIndex());
    for (QWidget* unit : std::initializer_list<QWidget*>{sourceEdit_, saveEdit_, sizeTypeBox_, formatBox_, namingBox_,
                                                         backdropBox_, jobsBox_, resumeBox_})
        unit->setEnabled(idle);
    widthBox_->setEnabled(idle && custom);
    heightBox_->setEnabled(idle && custom);
    // Index 0 is JPG: the size limit applies only to JPEG output.
    limitBox_->setEnabled(idle && formatBox_->currentIndex() == 0);
    prefixEdit_->setEnabled(idle && naming == FramingNaming::CustomPrefix);
    for (QWidget* unit : std::initializer_list<QWidget*>{listEdit_, listButton_, sheetEdit_, cellEdit_})
        unit->setEnabled(idle && naming == FramingNaming::ClassList);
    startButton_->setEnabled(idle);
    cancelButton_->setEnabled(!idle);
    // Opening needs a selected row, and handing over needs at least one listed photo. Both stay
    // off during a run, when the list still holds the last run's photos.
    openButton_->setEnabled(idle && exceptionList_->currentRow() >= 0);
    handButton_->setEnabled(idle && exceptionList_->count() > 0);
}

void FramingBatchWindow::chooseFolder(QLineEdit* edit, const QString& title)
{
    const QString folder = dialogs_.chooseFolder(title, edit->text());
    if (!folder.isEmpty())
        edit->setText(QDir::toNativeSeparators(folder));
}

FramingForm FramingBatchWindow::form() const
{
    FramingForm form;
    // Paths are stored with '/' separators and without surrounding spaces; showForm turns them
    // back to the native form.
    form.sourceFolder = QDir::fromNativeSeparators(sourceEdit_->text().trimmed());
    form.saveFolder = QDir::fromNativeSeparators(saveEdit_->text().trimmed());
    form.sizeType = sizeTypeBox_->currentText();
    form.output = QSize(widthBox_->value(), heightBox_->value());
    // For example "PNG" becomes ".png", the same form the command line's --format gives.
    form.extension = u'.' + FormatTexts()[formatBox_->currentIndex()].toLower();
    form.jpegLimitKB = limitBox_->value();
    // Index 0 (keep) leaves form.backdrop unset.
    if (const int backdrop = backdropBox_->currentIndex(); backdrop > 0)
        form.backdrop = BackdropColourChoices()[backdrop - 1].colour;
    form.naming = FramingNaming(namingBox_->currentIndex());
    form.prefix = prefixEdit_->text();
    form.listFile = QDir::fromNativeSeparators(listEdit_->text().trimmed());
    form.sheet = sheetEdit_->text();
    // The cell is trimmed but not uppercased here; startRun uppercases it when it reads the list.
    form.cell = cellEdit_->text().trimmed();
    form.jobs = jobsBox_->value();
    return form;
}

void FramingBatchWindow::showForm(const FramingForm& form)
{
    sourceEdit_->setText(QDir::toNativeSeparators(form.sourceFolder));
    saveEdit_->setText(QDir::toNativeSeparators(form.saveFolder));
    // The size type first: it sets the sides it has.
    if (const int type = sizeTypeBox_->findText(form.sizeType); type >= 0)
        sizeTypeBox_->setCurrentIndex(type);
    // Only a custom type takes the kept sides; a fixed type has already set its own sides through
    // its change signal.
    if (SizeTypes()[sizeTypeBox_->currentIndex()].size.isEmpty()) {
        widthBox_->setValue(form.output.width());
        heightBox_->setValue(form.output.height());
    }
    // For example ".png" becomes "PNG", index 1; an extension not in the list leaves the box as it
    // is.
    if (const int format = FormatTexts().indexOf(form.extension.mid(1).toUpper()); format >= 0)
        formatBox_->setCurrentIndex(format);
    limitBox_->setValue(form.jpegLimitKB);
    // Reset first, so an unset or unknown kept colour shows as keep; the loop runs only when a
    // colour is set.
    backdropBox_->setCurrentIndex(0);
    for (qsizetype i = 0; form.backdrop && i < BackdropColourChoices().size(); ++i) {
        if (BackdropColourChoices()[i].colour == *form.backdrop)
            backdropBox_->setCurrentIndex(int(i) + 1);
    }
    namingBox_->setCurrentIndex(int(form.naming));
    prefixEdit_->setText(form.prefix);
    listEdit_->setText(QDir::toNativeSeparators(form.listFile));
    sheetEdit_->setText(form.sheet);
    cellEdit_->setText(form.cell);
    // QSpinBox clamps the kept value into 1..kMostFramingJobs.
    jobsBox_->setValue(form.jobs);
}

void FramingBatchWindow::keepForm()
{
    // Writes what the form shows now, under the window's section of the settings.
    WriteSettings(settingsFolder_, kFramingBatchSection, FramingFormToKeep(form()));
}

// Copies the run's fields from the form. The size type name, the list file, the sheet and the cell
// stay out, as startRun reads the class list into listNames itself. Resume comes from the check
// box, which form() does not read, so it is not kept in the settings.
FramingJob FramingBatchWindow::formJob() const
{
    const FramingForm form = this->form();
    FramingJob job;
    job.sourceFolder = form.sourceFolder;
    job.saveFolder = form.saveFolder;
    job.output = form.output;
    job.extension = form.extension;
    job.jpegLimitKB = form.jpegLimitKB;
    job.naming = form.naming;
    job.prefix = form.prefix;
    job.jobs = form.jobs;
    job.resume = resumeBox_->isChecked();
    job.backdrop = form.backdrop;
    return job;
}

void FramingBatchWindow::startRun()
{
    // startRun is public, so the guard holds even though the Start button is disabled during a
    // run.
    if (running())
        return;
    FramingJob job = formJob();
    const auto tell = [this](const QString& text) {
        dialogs_.showMessage(QStringLiteral("提示"), text, MessageIcon::None, MessageButtons::Ok);
    };
    // An empty refusal means the job may run; otherwise the text is shown and nothing starts.
    if (const QString refusal = FramingJobRefusal(job); !refusal.isEmpty()) {
        tell(refusal);
        return;
    }
    QString headingNote;
    if (job.naming == FramingNaming::ClassList) {
        const FramingForm form = this->form();
        // The cell is uppercased here, as the command line does, so "b2" reads as B2.
        const ClassListNames list = ReadClassListNames(form.listFile, form.sheet, form.cell.toUpper());
        if (!list.error.isEmpty()) {
            tell(list.error);
            return;
        }
        // Names go to the photos row by row: a list one row short or long
        // has put a name on the wrong photo somewhere, unless the user knows.
        headingNote = list.heading.isEmpty() ? QString() : ClassListHeadingText(list.heading) + u'\n';
        // An empty count text lets the run start without asking; otherwise the user must answer
        // Yes, or nothing starts and the form is not kept.
        const QString counts = ClassListCountText(int(list.names.size()), FramingPhotoCount(job.sourceFolder));
        if (!counts.isEmpty()
            && dialogs_.showMessage(QStringLiteral("提示"), headingNote + counts + QStringLiteral("\n仍要开始吗？"),
                                    MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
        job.listNames = list.names;
    }
    // The form is kept only once every check has passed and the run is about to start.
    keepForm();
    // Saved so that opening and handing over the listed photos use this run's folders and terms
    // after the form changes.
    ranJob_ = job;
    cancelling_ = false;
    closeWhenDone_ = false;
    exceptions_.clear();
    exceptionList_->clear();
    // The heading note stays in view during the run until the summary replaces it.
    summaryLabel_->setText(headingNote.trimmed()); // until the summary
    progressLabel_->clear();
    // A range of 0..1 at 0 shows an empty bar until the first progress arrives.
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    run_ = std::make_unique<FramingRun>(job, makeFinder_, clock_);
    // Connected before start, so no signal from the run is missed.
    connect(run_.get(), &FramingRun::progressed, this, &FramingBatchWindow::showProgress);
    connect(run_.get(), &FramingRun::finished, this, &FramingBatchWindow::runFinished);
    // run_ is set by now, so running() is true and the form is disabled.
    updateUnits();
    run_->start();
}

void FramingBatchWindow::cancelRun()
{
    if (!run_)
        return;
    // Cancel only asks the run to stop; run_ stays set until the finished signal arrives, after
    // the photos in hand are done.
    run_->cancel();
    cancelling_ = true;
    // Disabled directly, as updateUnits would enable it again while run_ is still set.
    cancelButton_->setEnabled(false);
    progressLabel_->setText(QStringLiteral("正在取消，等待手头的照片完成…"));
}

void FramingBatchWindow::showProgress(const FramingProgress& progress)
{
    // std::max keeps a zero total from giving a 0..0 range, which QProgressBar shows as a busy
    // indicator.
    progressBar_->setRange(0, std::max(1, progress.total));
    progressBar_->setValue(progress.done);
    progressLabel_->setText(FramingProgressText(progress, false));
}

void FramingBatchWindow::runFinished(const FramingSummary& summary)
{
    // The run is let go after its signal has returned.
    run_.release()->deleteLater();
    showSummary(ranJob_, summary);
    // Set when the user agreed to close during the run; the closing that was put off happens now.
    if (closeWhenDone_)
        close();
}

void FramingBatchWindow::showSummary(const FramingJob& job, const FramingSummary& summary)
{
    // Also set here because showSummary is public and may be called with a job other than the last
    // one started.
    ranJob_ = job;
    QString text = FramingSummaryText(summary);
    if (!summary.error.isEmpty())
        text += u'\n' + summary.error;
    summaryLabel_->setText(text);
    exceptions_ = summary.exceptions;
    exceptionList_->clear();
    for (const FramingException& e : summary.exceptions) {
        auto* item = new QListWidgetItem(FramingExceptionText(e), exceptionList_);
        // The source file name kept here is what openCurrent joins to the source folder.
        item->setData(Qt::UserRole, e.source);
    }
    // Selecting the first row enables the open button at once.
    if (exceptionList_->count() > 0)
        exceptionList_->setCurrentRow(0);
    updateUnits();
}

HandedTask FramingBatchWindow::handedTask() const
{
    HandedTask task;
    // The terms come from the last run, not from the form as it may now stand.
    task.terms = {ranJob_.sourceFolder, ranJob_.saveFolder, ranJob_.output, ranJob_.extension, ranJob_.jpegLimitKB};
    for (const FramingException& e : exceptions_)
        task.pictures.append({e.source, e.intendedName});
    return task;
}

bool FramingBatchWindow::mayClose()
{
    if (!running())
        return true;
    // Asked once: after a yes, or a 取消 already given, the window only waits.
    if (!closeWhenDone_ && !cancelling_) {
        if (dialogs_.showMessage(QStringLiteral("询问："), kCloseWhileFramingQuestion, MessageIcon::Question,
                                 MessageButtons::YesNo) != MessageAnswer::Yes)
            return false;
        // The run may have ended while the question was up.
        if (!running())
            return true;
    }
    // The window stays open for now; runFinished closes it when the run ends.
    closeWhenDone_ = true;
    cancelRun();
    return false;
}

void FramingBatchWindow::closeEvent(QCloseEvent* event)
{
    // A run in hand is stopped first: nothing is left half-written.
    if (!mayClose()) {
        // Ignoring the event keeps the window open while the run winds down.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FramingBatchWindow::reject()
{
    // QDialog calls reject on Escape, so that path also goes through mayClose.
    if (!mayClose())
        return;
    // The form is kept when the dialog is dismissed this way, as well as at the start of each run.
    keepForm();
    QDialog::reject();
}
