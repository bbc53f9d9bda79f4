/*
 * Shows a read-only text report on one file or one playing stream, and saves it as a text file.
 * `DescribeFile` fills the report from the MediaInfo library, and `DescribeStream` fills it from
 * the stream's facts in the active language. The file name or station name each of them keeps only
 * decides the name that Save As proposes. `SaveTo` writes the shown text with CRLF line ends and a
 * UTF-8 byte-order mark through an atomic write, and reports any failure in a task dialog.
 */
#include "windows/prop_form.h"

#include "lists/media_info_library.h"
#include "platform/store/atomic_file.h"
#include "platform/texts/language_manager.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"
#include "windows/media_info_russian.h"
#include "windows/stream_description.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcFileInfo, "ondarix.fileinfo")
} // namespace

TPropForm::TPropForm(QWidget* parent) : TOndarixForm(QStringLiteral("MIForm"), parent, Qt::Tool)
{
    setObjectName(QStringLiteral("TPropForm"));
    sMemo1 = new QPlainTextEdit(this);
    sMemo1->setReadOnly(true);
    sMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    sMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The report lines its values up in columns.
    sMemo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btSave = new QPushButton(this);
    btClose = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btSave);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sMemo1, 1);
    layout->addLayout(buttons);
    connect(btSave, &QPushButton::clicked, this, &TPropForm::btSaveClick);
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    resize(420, 480);
    setMinimumSize(280, 300);
    FinishCreate();
}

void TPropForm::RetranslateUi()
{
    setWindowTitle(tr("File Information"));
    btSave->setText(tr("Save As"));
    btClose->setText(tr("Close"));
}

bool TPropForm::DescribeFile(const QString& path)
{
    // Both names are cleared before any check, so after a failure the proposed name falls back to
    // `FileInfo.txt` while the memo still shows the previous report.
    fFileName.clear();
    fStationName.clear();
    const TMediaInfoLibrary library;
    if (library.State() != TMediaInfoLibrary::TState::Ready) {
        // A missing library and a library lacking the needed calls get different messages.
        const bool missing = library.State() == TMediaInfoLibrary::TState::Missing;
        qCWarning(lcFileInfo) << (missing ? "libmediainfo is not installed" : "libmediainfo lacks the calls the player makes");
        ShowOndarixTaskDialog(this, QMessageBox::Ok, missing ? NamedText("SNotFoundMI") : NamedText("SErrorMI"), NamedText("SReinstall"),
                              TTaskDialogIcon::Error);
        return false;
    }
    const bool russian = TLanguageManager::Instance().CurrentLanguage() == kLangRussian;
    // The Russian table is passed only when Russian is active; otherwise an empty `QString` is
    // passed.
    const auto report = library.Report(path, russian ? MediaInfoRussianTable() : QString());
    // An empty result means MediaInfo could not open the path.
    if (!report) {
        qCWarning(lcFileInfo) << "MediaInfo cannot open" << path;
        ShowOndarixTaskDialog(this, QMessageBox::Ok, NamedText("SMIOpenError2"), NamedText("SMIOpenError1"), TTaskDialogIcon::Error);
        return false;
    }
    sMemo1->setPlainText(*report);
    // Set only after success, so a later save proposes this file's name.
    fFileName = path;
    return true;
}

void TPropForm::DescribeStream(IQxBassSource& source)
{
    fFileName.clear();
    fStationName.clear();
    const TStreamDescription description = ComposeStreamDescription(ReadStreamFacts(source), TLanguageManager::Instance().CurrentLanguage());
    sMemo1->setPlainText(description.lines.join(u'\n'));
    // The station name, if any, names the saved file.
    fStationName = description.station;
}

QString TPropForm::ProposedSaveName() const
{
    const QString suffix = QStringLiteral(".FileInfo.txt");
    // For example, `/music/song.mp3` gives `song.mp3.FileInfo.txt`, and a station `Jazz` gives
    // `Jazz.FileInfo.txt`.
    if (!fFileName.isEmpty()) return QFileInfo(fFileName).fileName() + suffix;
    if (!fStationName.isEmpty()) return fStationName + suffix;
    return QStringLiteral("FileInfo.txt");
}

bool TPropForm::SaveTo(const QString& path)
{
    QString text = sMemo1->toPlainText();
    // For example, `a\nb` becomes `a\r\nb\r\n`; empty text stays empty and gets no line end.
    text.replace(u'\n', QStringLiteral("\r\n"));
    if (!text.isEmpty() && !text.endsWith(u"\r\n")) text += QStringLiteral("\r\n");
    QString error;
    // The three bytes are the UTF-8 byte-order mark, written ahead of the text.
    if (WriteFileAtomically(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), &error)) return true;
    qCWarning(lcFileInfo) << "the file information could not be saved:" << path << error;
    // The caller gets false after the failure is logged and shown.
    ShowOndarixTaskDialog(this, QMessageBox::Ok, error, tr("Cannot save the file information"), TTaskDialogIcon::Error);
    return false;
}

void TPropForm::btSaveClick()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Text Document (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(ProposedSaveName());
    // The dialog adds `txt` to a name without a suffix. The result of `SaveTo` is ignored because
    // it has already shown any error.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) SaveTo(dialog.selectedFiles().first());
}

void TPropForm::showEvent(QShowEvent* event)
{
    TOndarixForm::showEvent(event);
    // Keyboard focus goes to the report once it is shown.
    sMemo1->setFocus();
}

void TPropForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOndarixForm::keyPressEvent(event);
}
