/*
 * Builds the Open URL window in code and runs it as a modal question. Execute shows the window and
 * waits in a local event loop until hideEvent emits closedForResult, then reads the address only
 * if Open set fAccepted. The address history is loaded from the data folder at construction and
 * mirrored in the drop-down by FillDropDown. It is saved after each accepted address and after
 * each clear. The + button asks for a station name and appends the address to the catalog given by
 * SetCatalog.
 */
#include "lists/open_url_form.h"

#include "lists/station_catalog.h"
#include "lists/station_names.h"
#include "platform/store/data_folder.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/input_query.h"
#include "platform/ui/task_dialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QToolButton>

namespace {
Q_LOGGING_CATEGORY(lcOpenUrl, "ondarix.openurl")
}

TOpenUrlForm::TOpenUrlForm(QWidget* parent) : TOndarixForm(QStringLiteral("OpenUrlForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TOpenUrlForm"));
    setFixedSize(460, 120);
    setWindowModality(Qt::ApplicationModal);

    fLabel = new QLabel(this);
    fLabel->setWordWrap(true);
    cbUrlLink = new QComboBox(this);
    cbUrlLink->setObjectName(QStringLiteral("cbUrlLink"));
    cbUrlLink->setEditable(true);
    // NoInsert keeps typed text out of the drop-down's items, so only the history fills the list.
    cbUrlLink->setInsertPolicy(QComboBox::NoInsert);
    sbAddToUrlList = new QToolButton(this);
    sbAddToUrlList->setObjectName(QStringLiteral("sbAddToUrlList"));
    sbAddToUrlList->setText(QStringLiteral("+"));
    sbClear = new QToolButton(this);
    sbClear->setObjectName(QStringLiteral("sbClear"));
    sbClear->setText(QStringLiteral("x"));
    bOpen = new QPushButton(this);
    bOpen->setObjectName(QStringLiteral("bOpen"));
    // Enter reaches this button through keyPressEvent as well as through the default-button rule.
    bOpen->setDefault(true);
    bCancel = new QPushButton(this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    // Column 0 stretches, so the combo box (columns 0–1) takes the spare width. The label spans
    // all four columns, and the two tool buttons sit to the right of the combo box.
    auto* layout = new QGridLayout(this);
    layout->addWidget(fLabel, 0, 0, 1, 4);
    layout->addWidget(cbUrlLink, 1, 0, 1, 2);
    layout->addWidget(sbAddToUrlList, 1, 2);
    layout->addWidget(sbClear, 1, 3);
    layout->addWidget(bOpen, 2, 1);
    layout->addWidget(bCancel, 2, 2, 1, 2);
    layout->setColumnStretch(0, 1);

    // Open only marks the answer and closes the window; Execute reads the address after its loop
    // ends.
    connect(bOpen, &QPushButton::clicked, this, [this] {
        fAccepted = true;
        close();
    });
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(sbAddToUrlList, &QToolButton::clicked, this, &TOpenUrlForm::sbAddToUrlListClick);
    connect(sbClear, &QToolButton::clicked, this, &TOpenUrlForm::sbClearClick);

    fHistoryPath = DataFilePath(QStringLiteral("urllink"));
    // A failed read is only logged; the window still opens.
    if (!fHistory.Load(fHistoryPath)) qCWarning(lcOpenUrl) << "cannot read the address history" << fHistoryPath;
    FillDropDown();
    FinishCreate();
}

void TOpenUrlForm::RetranslateUi()
{
    setWindowTitle(tr("Open URL"));
    fLabel->setText(tr("Enter the address of a stream or a playlist, for example http://example.com:8000/live or "
                       "http://example.com/radio.m3u"));
    sbAddToUrlList->setToolTip(tr("Add to Internet Radio Catalog"));
    sbClear->setToolTip(tr("Clear URL history"));
    bOpen->setText(tr("Open"));
    bCancel->setText(tr("Cancel"));
}

void TOpenUrlForm::FillDropDown()
{
    cbUrlLink->clear();
    cbUrlLink->addItems(fHistory.Entries());
}

void TOpenUrlForm::SaveHistory()
{
    QString error;
    if (!fHistory.Save(fHistoryPath, &error)) qCWarning(lcOpenUrl).noquote() << "cannot write the address history:" << error;
}

QString TOpenUrlForm::Execute()
{
    // The form is reused, so the flag is reset on each call; otherwise a previous Open would carry
    // over.
    fAccepted = false;
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    // The loop lives on this call's stack, and its destruction at return removes this connection,
    // so the connections never pile up across calls.
    connect(this, &TOpenUrlForm::closedForResult, &loop, &QEventLoop::quit);
    loop.exec();
    return fAccepted ? AcceptAddress() : QString();
}

void TOpenUrlForm::showEvent(QShowEvent* event)
{
    TOndarixForm::showEvent(event);
    const QString clipboard = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text().trimmed() : QString();
    // A clipboard text that StartsWithStreamScheme accepts takes precedence over the newest
    // history entry.
    if (StartsWithStreamScheme(clipboard)) cbUrlLink->setEditText(clipboard);
    else if (cbUrlLink->count() > 0) cbUrlLink->setCurrentIndex(0);
    cbUrlLink->setFocus();
    // With the whole text selected, typing replaces it at once.
    cbUrlLink->lineEdit()->selectAll();
}

void TOpenUrlForm::hideEvent(QHideEvent* event)
{
    TOndarixForm::hideEvent(event);
    // Every way of hiding the window, including Cancel and the title-bar close, ends the wait in
    // Execute.
    emit closedForResult();
}

void TOpenUrlForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes without setting fAccepted, so Execute returns an empty address.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        bOpen->click();
        return;
    }
    TOndarixForm::keyPressEvent(event);
}

QString TOpenUrlForm::AcceptAddress()
{
    const QString address = cbUrlLink->currentText().trimmed();
    // A rejected address is wiped from the edit field, so the next showing does not start with it.
    if (address.isEmpty() || !HasStreamScheme(address)) {
        cbUrlLink->setCurrentIndex(-1);
        cbUrlLink->setEditText(QString());
        return QString();
    }
    // After Opened, saving and refilling, the address is the first item of the drop-down, and
    // index 0 selects it.
    fHistory.Opened(address);
    SaveHistory();
    FillDropDown();
    cbUrlLink->setCurrentIndex(0);
    return address;
}

void TOpenUrlForm::sbAddToUrlListClick()
{
    const QString address = cbUrlLink->currentText().trimmed();
    // Without a catalog, or when the address has no stream scheme, the click is ignored silently.
    if (!fCatalog || !HasStreamScheme(address)) return;
    if (fCatalog->ContainsAddress(address)) {
        ShowOndarixTaskDialog(this, QMessageBox::Ok, QString(), NamedText("SRadioNameExists"), TTaskDialogIcon::Information);
        return;
    }
    // The suggested name comes from DerivedStationName. A cancelled or empty answer adds nothing.
    const auto name = InputQuery(this, NamedText("SInputRadioName"), NamedText("SRadioName"), DerivedStationName(address));
    if (!name || name->isEmpty()) return;
    fCatalog->AppendStation({CleanStationName(*name), address});
}

void TOpenUrlForm::sbClearClick()
{
    // Empties the history in memory, the drop-down and the edit field, then writes the empty
    // history so that the next start sees it too.
    fHistory.Clear();
    FillDropDown();
    cbUrlLink->setEditText(QString());
    SaveHistory();
}
