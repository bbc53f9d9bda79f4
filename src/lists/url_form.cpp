/*
 * Runs the internet radio catalog window: an address field, a quick-search field and a tree of
 * stations that is always rebuilt from fStations. Each editing command changes fStations and then
 * calls Changed, which refills the tree, selects a row and saves the list file, unless the file
 * could not be read at start. Execute shows the window and waits in its own event loop until the
 * hide event emits closedForResult, then returns the selected station's address only when Open URL
 * accepted it. Playlists come from local files or are first downloaded into the temp folder, and
 * the stations can be saved as PLS or M3U.
 */
#include "lists/url_form.h"

#include "lists/m3u_playlist.h"
#include "lists/network_address.h"
#include "lists/playlist_download.h"
#include "lists/playlist_import.h"
#include "lists/pls_playlist.h"
#include "lists/station_list_file.h"
#include "lists/station_names.h"
#include "lists/text_lines.h"
#include "lists/url_history.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/settings_store.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/input_query.h"
#include "platform/ui/task_dialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcCatalog, "ondarix.catalog")

QString ClipboardText()
{
    // Without a clipboard, no text is offered.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text().trimmed() : QString();
}

QString PlaceholderText()
{
    // The stored LangID picks the hint: one ID selects the Russian text, and any other value the
    // English one.
    const QString language = ReadSetting(QStringLiteral("Language"), QStringLiteral("LangID"));
    if (language == u"1049") return QStringLiteral("Быстрый поиск");
    return QStringLiteral("Quick Search");
}

// The kind of playlist an address names, as Load Playlist reads it.
std::optional<TPlaylistKind> DownloadKind(const QString& address)
{
    // The tests run in this order and match anywhere in the address, case-sensitively, so an
    // address holding both ".pls" and ".m3u" counts as PLS. An address matching none is not
    // loaded.
    if (address.contains(QLatin1String(".pls")) || address.contains(QLatin1String("/pls."))) return TPlaylistKind::Pls;
    if (address.contains(QLatin1String(".m3u"))) return TPlaylistKind::M3u;
    if (address.contains(QLatin1String("/asx.")) || address.contains(QLatin1String(".asx"))) return TPlaylistKind::Asx;
    if (address.contains(QLatin1String(".xspf"))) return TPlaylistKind::Xspf;
    return std::nullopt;
}

QString TempName(TPlaylistKind kind)
{
    // Each download overwrites the single temp file of its kind in the system temp folder.
    switch (kind) {
    case TPlaylistKind::Pls: return QStringLiteral("temp.pls");
    case TPlaylistKind::M3u: return QStringLiteral("temp.m3u");
    case TPlaylistKind::Asx: return QStringLiteral("temp.asx");
    case TPlaylistKind::Xspf: return QStringLiteral("temp.xspf");
    }
    // Reached only for a value outside the enum.
    return QString();
}

} // namespace

TUrlForm::TUrlForm(QWidget* parent) : TOndarixForm(QStringLiteral("UrlForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TUrlForm"));
    resize(520, 440);
    // Application-modal, so no other window takes input while Execute waits.
    setWindowModality(Qt::ApplicationModal);
    // Every prompt goes through fPrompts, so the commands below never open dialogs directly.
    fPrompts.ask = [this](const QString& caption, const QString& prompt, const QString& initial) {
        return InputQuery(this, caption, prompt, initial);
    };
    fPrompts.tell = [this](const QString& title, const QString& text, bool error) {
        ShowOndarixTaskDialog(this, QMessageBox::Ok, text, title, error ? TTaskDialogIcon::Error : TTaskDialogIcon::Information);
    };
    fPrompts.confirm = [this](const QString& title, const QString& text) {
        return ShowOndarixTaskDialog(this, QMessageBox::Ok | QMessageBox::Cancel, text, title, TTaskDialogIcon::Information) == QMessageBox::Ok;
    };
    BuildControls();
    BuildPopup();

    fListPath = DataFilePath(QStringLiteral("urllist"));
    // Checked before loading, because loading writes the defaults when the file is absent and
    // would make it exist.
    const bool existed = QFileInfo::exists(fListPath);
    QString error;
    fStations = LoadStationListOrDefaults(fListPath, &error);
    // Only an existing file that gave no stations together with an error counts as unreadable; a
    // failed write of the defaults still leaves the list writable.
    if (existed && fStations.empty() && !error.isEmpty()) {
        // Not the defaults over the user's own list: it stays as it is until it can be read.
        fListReadable = false;
        fReadError = error;
        qCWarning(lcCatalog).noquote() << "the station list cannot be read and will not be written:" << error;
    } else if (!error.isEmpty()) {
        qCWarning(lcCatalog).noquote() << "the station list could not be written:" << error;
    }
    // Refill must come after BuildPopup, because UpdateCommands enables the popup's actions.
    Refill();
    FinishCreate();
}

TUrlForm::~TUrlForm() = default;

void TUrlForm::BuildControls()
{
    lbHelp = new QLabel(this);
    lbHelp->setWordWrap(true);
    edUrl = new QLineEdit(this);
    edUrl->setObjectName(QStringLiteral("edUrl"));
    btAddURL = new QPushButton(this);
    btAddURL->setObjectName(QStringLiteral("btAddURL"));
    bLoadPlaylist = new QPushButton(this);
    bLoadPlaylist->setObjectName(QStringLiteral("bLoadPlaylist"));
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    // The filter swaps the hint text in and out on focus and handles F3.
    edFind->installEventFilter(this);
    sbFind = new QToolButton(this);
    sbFind->setObjectName(QStringLiteral("sbFind"));
    sbFind->setText(QStringLiteral(">>"));
    sbOpenPlaylist = new QToolButton(this);
    sbOpenPlaylist->setObjectName(QStringLiteral("sbOpenPlaylist"));
    sbSavePlaylist = new QToolButton(this);
    sbSavePlaylist->setObjectName(QStringLiteral("sbSavePlaylist"));
    pbDownload = new QProgressBar(this);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->hide();

    lvUrl = new QTreeWidget(this);
    lvUrl->setObjectName(QStringLiteral("lvUrl"));
    lvUrl->setColumnCount(2);
    lvUrl->setRootIsDecorated(false);
    lvUrl->setUniformRowHeights(true);
    lvUrl->setAllColumnsShowFocus(true);
    lvUrl->setTextElideMode(Qt::ElideRight);
    lvUrl->header()->resizeSection(0, 185);
    lvUrl->header()->setStretchLastSection(true);
    lvUrl->setStyleSheet(QStringLiteral("QTreeView::item { height: 16px; border-bottom: 1px solid palette(midlight); }"
                                        "QTreeView::item:selected { background: rgb(185, 185, 255); color: black; }"));
    lvUrl->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse presses and moves arrive on the viewport and key presses on the tree itself, so both
    // are filtered.
    lvUrl->viewport()->installEventFilter(this);
    lvUrl->installEventFilter(this);

    const auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btUp = button("btUp");
    btDown = button("btDown");
    btRename = button("btRename");
    bRemoveDub = button("bRemoveDub");
    btDel = button("btDel");
    btOpen = button("btOpen");
    btClose = button("btClose");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbHelp);
    auto* address = new QHBoxLayout;
    address->addWidget(edUrl, 1);
    address->addWidget(btAddURL);
    address->addWidget(bLoadPlaylist);
    layout->addLayout(address);
    auto* find = new QHBoxLayout;
    find->addWidget(edFind, 1);
    find->addWidget(sbFind);
    find->addWidget(sbOpenPlaylist);
    find->addWidget(sbSavePlaylist);
    layout->addLayout(find);
    layout->addWidget(pbDownload);
    layout->addWidget(lvUrl, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btUp, btDown, btRename, bRemoveDub, btDel}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btOpen);
    buttons->addWidget(btClose);
    layout->addLayout(buttons);

    connect(btAddURL, &QPushButton::clicked, this, &TUrlForm::AddUrl);
    connect(bLoadPlaylist, &QPushButton::clicked, this, &TUrlForm::LoadPlaylist);
    connect(sbFind, &QToolButton::clicked, this, &TUrlForm::FindNext);
    connect(edFind, &QLineEdit::textEdited, this, &TUrlForm::FindChanged);
    connect(sbOpenPlaylist, &QToolButton::clicked, this, &TUrlForm::sbOpenPlaylistClick);
    connect(sbSavePlaylist, &QToolButton::clicked, this, &TUrlForm::sbSavePlaylistClick);
    connect(btUp, &QPushButton::clicked, this, &TUrlForm::MoveUp);
    connect(btDown, &QPushButton::clicked, this, &TUrlForm::MoveDown);
    connect(btRename, &QPushButton::clicked, this, &TUrlForm::Rename);
    connect(bRemoveDub, &QPushButton::clicked, this, &TUrlForm::RemoveDuplicates);
    connect(btDel, &QPushButton::clicked, this, &TUrlForm::Delete);
    connect(btOpen, &QPushButton::clicked, this, &TUrlForm::OpenSelected);
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lvUrl, &QTreeWidget::itemDoubleClicked, this, &TUrlForm::OpenSelected);
    // Making an item current copies its address into the address field, where Add URL and Load
    // Playlist read it.
    connect(lvUrl, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) edUrl->setText(item->text(1));
        UpdateCommands();
    });
}

void TUrlForm::BuildPopup()
{
    fPopup = new QMenu(this);
    mipOpenUrl = fPopup->addAction(QString(), this, &TUrlForm::OpenSelected);
    mipRename = fPopup->addAction(QString(), this, &TUrlForm::Rename);
    mipChangeUrl = fPopup->addAction(QString(), this, &TUrlForm::ChangeUrl);
    mipRemoveDub = fPopup->addAction(QString(), this, &TUrlForm::RemoveDuplicates);
    mipRemove = fPopup->addAction(QString(), this, &TUrlForm::Delete);
    // The actions are enabled by the selection just before the menu opens.
    connect(lvUrl, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateCommands();
        fPopup->popup(lvUrl->viewport()->mapToGlobal(at));
    });
}

void TUrlForm::RetranslateUi()
{
    setWindowTitle(tr("Internet Radio Catalog"));
    lbHelp->setText(tr("Enter the address of a station and press Add URL, or choose a station from the list and press Open URL.\n"
                       "Examples: http://example.com:8000/live, http://example.com/radio.mp3, http://example.com/list.pls\n"
                       "Load Playlist only loads a playlist from the internet.\n"
                       "Supported formats of playlist: .m3u, .pls, .asx, .xspf."));
    btAddURL->setText(tr("Add URL"));
    bLoadPlaylist->setText(tr("Load Playlist"));
    sbFind->setToolTip(tr("Continue searching (F3)"));
    sbOpenPlaylist->setText(tr("Open Playlist"));
    sbSavePlaylist->setText(tr("Save Playlist"));
    btUp->setText(tr("Move Up"));
    btDown->setText(tr("Move Down"));
    btRename->setText(tr("Rename"));
    bRemoveDub->setText(tr("Rem Dublicates"));
    btDel->setText(tr("Delete"));
    btOpen->setText(tr("Open URL"));
    btClose->setText(tr("Close"));
    mipOpenUrl->setText(tr("Open URL") + QStringLiteral("\tEnter"));
    mipRename->setText(tr("Rename"));
    mipChangeUrl->setText(tr("Change URL"));
    mipRemoveDub->setText(tr("Remove Dublicates"));
    mipRemove->setText(tr("Remove") + QStringLiteral("\tDelete"));
    lvUrl->setHeaderLabels({tr("Name"), tr("URL")});
    // Reapplied so that a language change also updates the hint while it shows.
    ShowPlaceholder(fPlaceholder);
}

// ---- the list ------------------------------------------------------------------------------

void TUrlForm::Refill()
{
    // Row i of the tree is always fStations[i]; clearing drops the selection, which callers
    // restore through SelectRow.
    lvUrl->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(fStations.size()));
    for (const TStation& station : fStations) items << new QTreeWidgetItem(QStringList{station.Name, station.Address});
    lvUrl->addTopLevelItems(items);
    UpdateCommands();
}

void TUrlForm::Save()
{
    // Set false in the constructor when the file could not be read; nothing is written while it
    // stays false.
    if (!fListReadable) {
        qCWarning(lcCatalog) << "the station list is not written over the file that could not be read";
        return;
    }
    QString error;
    if (SaveStationListFile(fListPath, fStations, &error)) return;
    qCWarning(lcCatalog).noquote() << "the station list could not be saved:" << error;
    fPrompts.tell(QStringLiteral("The station list could not be saved"), error, true);
}

// SelectRow treats any out-of-range value, -1 included, as clearing the selection.
void TUrlForm::Changed(int select)
{
    Refill();
    SelectRow(select);
    Save();
}

int TUrlForm::SelectedIndex() const
{
    const QTreeWidgetItem* item = lvUrl->currentItem();
    // A current item that is not selected, as after clearSelection, counts as none, so the
    // commands need a visible selection.
    return item && item->isSelected() ? lvUrl->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void TUrlForm::SelectRow(int row)
{
    if (row < 0 || row >= int(fStations.size())) {
        lvUrl->setCurrentItem(nullptr);
        lvUrl->clearSelection();
        UpdateCommands();
        return;
    }
    QTreeWidgetItem* item = lvUrl->topLevelItem(row);
    lvUrl->setCurrentItem(item);
    item->setSelected(true);
    lvUrl->scrollToItem(item);
    // Selecting from code also fills the address field, as the currentItemChanged handler does for
    // user clicks.
    edUrl->setText(fStations[std::size_t(row)].Address);
    UpdateCommands();
}

void TUrlForm::UpdateCommands()
{
    const bool selected = SelectedIndex() >= 0;
    // The Remove Duplicates action is not in this list, because it needs no selection.
    for (QAction* action : {mipRemove, mipRename, mipOpenUrl, mipChangeUrl}) action->setEnabled(selected);
}

bool TUrlForm::ContainsAddress(const QString& address) const
{
    // An exact, case-sensitive comparison of the whole address.
    return std::any_of(fStations.begin(), fStations.end(), [&](const TStation& s) { return s.Address == address; });
}

void TUrlForm::AppendStation(const TStation& station) { AppendStations({station}, true); }

void TUrlForm::AppendStations(const std::vector<TStation>& stations, bool selectLast)
{
    if (stations.empty()) return;
    // Taken before inserting, because Refill clears the selection; with selectLast false, the old
    // row is selected again.
    const int selected = SelectedIndex();
    fStations.insert(fStations.end(), stations.begin(), stations.end());
    Changed(selectLast ? int(fStations.size()) - 1 : selected);
}

// ---- commands ------------------------------------------------------------------------------

void TUrlForm::AddUrl()
{
    const QString address = edUrl->text().trimmed();
    // Text without a stream scheme is ignored without a message.
    if (address.isEmpty() || !HasStreamScheme(address)) return;
    if (ContainsAddress(address)) return fPrompts.tell(NamedText("SRadioNameExists"), QString(), false);
    // A cancelled prompt or a blank name adds nothing; the name is cleaned before it is stored.
    const auto name = fPrompts.ask(NamedText("SInputRadioName"), NamedText("SRadioName"), DerivedStationName(address));
    if (!name || name->trimmed().isEmpty()) return;
    fStations.push_back({CleanStationName(*name), address});
    Changed(int(fStations.size()) - 1);
}

void TUrlForm::Rename()
{
    const int row = SelectedIndex();
    if (row < 0) return;
    TStation& station = fStations[std::size_t(row)];
    // For a blank name, the prompt offers one made by StationNameFromAddress instead.
    const QString initial = station.Name.trimmed().isEmpty() ? StationNameFromAddress(station.Address) : station.Name;
    const auto name = fPrompts.ask(NamedText("SRename"), NamedText("SRadioName"), initial);
    if (!name || name->trimmed().isEmpty()) return;
    station.Name = CleanStationName(*name);
    Changed(row);
}

void TUrlForm::ChangeUrl()
{
    const int row = SelectedIndex();
    if (row < 0) return;
    const QString clipboard = ClipboardText();
    // A stream address on the clipboard is offered in place of the current address.
    const QString initial = HasStreamScheme(clipboard) ? clipboard : fStations[std::size_t(row)].Address;
    const auto address = fPrompts.ask(NamedText("SChangeUrl"), NamedText("SUrlName"), initial);
    // The trimmed text must have a stream scheme; otherwise the old address stays.
    if (!address || !HasStreamScheme(address->trimmed())) return;
    fStations[std::size_t(row)].Address = address->trimmed();
    Changed(row);
}

void TUrlForm::Delete()
{
    const int row = SelectedIndex();
    if (row < 0) return;
    fStations.erase(fStations.begin() + row);
    // The selection moves to the row above. Deleting row 0 selects the new row 0, and deleting the
    // only station selects none.
    const int next = row > 0 ? row - 1 : (fStations.empty() ? -1 : 0);
    Changed(next);
    if (next < 0) edUrl->clear();
}

void TUrlForm::RemoveDuplicates()
{
    const std::size_t before = fStations.size();
    // For each station, later stations with the same address are erased, scanning from the end so
    // that erasing skips no index; the first one stays. Addresses a, b, a, c, b become a, b, c.
    for (std::size_t i = 0; i < fStations.size(); ++i) {
        for (std::size_t j = fStations.size() - 1; j > i; --j)
            if (fStations[j].Address == fStations[i].Address) fStations.erase(fStations.begin() + std::ptrdiff_t(j));
    }
    // The tree still shows the old rows here, so the old selected row number is kept, clamped to
    // the new last row; with no selection it stays -1 and clears.
    if (fStations.size() != before) Changed(std::min(SelectedIndex(), int(fStations.size()) - 1));
}

void TUrlForm::MoveUp()
{
    const int row = SelectedIndex();
    if (row <= 0) return;
    // The same station stays selected, one row up.
    std::swap(fStations[std::size_t(row)], fStations[std::size_t(row - 1)]);
    Changed(row - 1);
}

void TUrlForm::MoveDown()
{
    const int row = SelectedIndex();
    if (row < 0 || row >= int(fStations.size()) - 1) return;
    std::swap(fStations[std::size_t(row)], fStations[std::size_t(row + 1)]);
    Changed(row + 1);
}

void TUrlForm::DragOver(int row)
{
    const int selected = SelectedIndex();
    // Each call moves the selected station only one step toward the hovered row, and each step
    // saves the list; the moved selection lets repeated calls follow the pointer.
    if (selected < 0 || row < 0 || row >= int(fStations.size()) || row == selected) return;
    if (row < selected) MoveUp();
    else MoveDown();
}

bool TUrlForm::Matches(int row, const QString& lower) const
{
    const TStation& station = fStations[std::size_t(row)];
    // Name and address are searched together in lower case, joined by ";" as in the list file, so
    // a query can match either or span both.
    return (station.Name + u';' + station.Address).toLower().contains(lower);
}

void TUrlForm::FindChanged(const QString& text)
{
    // The hint text itself is never searched; typing selects the first match from the top.
    if (fPlaceholder || text.isEmpty()) return;
    const QString lower = text.toLower();
    for (int row = 0; row < int(fStations.size()); ++row)
        if (Matches(row, lower)) return SelectRow(row);
}

void TUrlForm::FindNext()
{
    if (fPlaceholder || edFind->text().isEmpty()) return;
    const QString lower = edFind->text().toLower();
    const int selected = SelectedIndex();
    // The search starts below the selection, or at row 0 when nothing is selected.
    for (int row = selected + 1; row < int(fStations.size()); ++row)
        if (Matches(row, lower)) return SelectRow(row);
    // Searching wraps: the topmost match above the selection.
    for (int row = 0; row < selected; ++row)
        if (Matches(row, lower)) return SelectRow(row);
}

void TUrlForm::OpenSelected()
{
    const int row = SelectedIndex();
    // An unnamed station cannot be opened: the user is asked for a name and the window stays open.
    // With no selection the window still closes, and Execute returns empty.
    if (row >= 0 && fStations[std::size_t(row)].Name.trimmed().isEmpty())
        return fPrompts.tell(NamedText("SInputRadioName"), QString(), false);
    fAccepted = true;
    close();
}

QString TUrlForm::Execute()
{
    fAccepted = false;
    show();
    raise();
    activateWindow();
    // The local loop keeps Execute from returning until the window hides; hideEvent emits
    // closedForResult, which quits the loop.
    QEventLoop loop;
    connect(this, &TUrlForm::closedForResult, &loop, &QEventLoop::quit);
    loop.exec();
    const int row = SelectedIndex();
    // Empty unless Open URL closed the window with a station selected, a non-empty address field,
    // a named station and a network address. The station's stored address is returned, not the
    // field's text.
    if (!fAccepted || row < 0 || edUrl->text().trimmed().isEmpty()) return QString();
    const TStation& station = fStations[std::size_t(row)];
    if (station.Name.trimmed().isEmpty() || !IsNetworkAddress(station.Address)) return QString();
    return station.Address;
}

// ---- playlists -----------------------------------------------------------------------------

void TUrlForm::ImportFile(const QString& path, TPlaylistKind kind, bool checkHtml)
{
    // Only M3U files may be checked for HTML.
    if (checkHtml && kind == TPlaylistKind::M3u) {
        // A web page where a playlist was expected: what came before its first tag is kept.
        const auto bytes = ReadFileBytes(path);
        if (!bytes) return;
        QStringList lines;
        bool html = false;
        for (const QString& line : DecodeTextLines(*bytes)) {
            // Lines are kept up to the first one holding "<!"; that line and everything after it
            // are dropped.
            if (line.contains(QLatin1String("<!"))) {
                html = true;
                break;
            }
            lines << line;
        }
        if (html) {
            // The kept lines are already decoded, so they are joined with LF and read back as
            // UTF-8. The stations found are added and the last one selected, then the content is
            // reported as invalid.
            AppendStations(ReadM3uStations(lines.join(QStringLiteral("\n")).toUtf8(), TTextEncoding::Utf8), true);
            return fPrompts.tell(NamedText("SInvalidContent"), QString(), true);
        }
    }
    // Stations are appended at the end. An XSPF error is reported with the file's name after the
    // stations read before the fault have been added.
    const TPlaylistImport import = ImportForCatalog(path, kind);
    AppendStations(import.Stations, import.SelectLastStation);
    if (import.Error) fPrompts.tell(NamedText(*import.Error), QFileInfo(path).fileName(), true);
}

void TUrlForm::OpenPlaylist(const QString& path)
{
    // Addresses are refused; only local paths are opened.
    if (path.isEmpty() || path.contains(QLatin1String("://"))) return;
    // The catalog reads the four extensions as written; ".m3u8" is the playlist window's.
    if (path.endsWith(QLatin1String(".m3u8"))) return;
    // Exact matching means "list.M3U" gives no kind and is ignored without a message.
    if (const auto kind = PlaylistKindOf(path, TExtensionMatch::Exact)) ImportFile(path, *kind, false);
}

bool TUrlForm::SavePlaylist(const QString& path, bool pls)
{
    QString error;
    bool saved = false;
    if (pls) {
        // PLS keeps the names as titles; M3U keeps only the addresses.
        saved = SavePlsStations(path, fStations, &error);
    } else {
        QStringList addresses;
        for (const TStation& station : fStations) addresses << station.Address;
        saved = SaveM3u(path, addresses, &error);
    }
    if (!saved) {
        qCWarning(lcCatalog).noquote() << "the playlist could not be saved:" << error;
        fPrompts.tell(QStringLiteral("The playlist could not be saved"), error, true);
    }
    return saved;
}

void TUrlForm::sbOpenPlaylistClick()
{
    const bool russian = ReadSetting(QStringLiteral("Language"), QStringLiteral("LangID")) == u"1049";
    const QString word = russian ? QStringLiteral("Плейлист") : QStringLiteral("Playlist");
    OpenPlaylist(QFileDialog::getOpenFileName(this, QString(), QString(), word + QStringLiteral(" (*.pls *.m3u *.asx *.xspf)")));
}

void TUrlForm::sbSavePlaylistClick()
{
    if (fStations.empty()) return;
    const QString plsFilter = QStringLiteral("Playlist (*.pls)");
    const QString m3uFilter = QStringLiteral("Playlist (*.m3u)");
    // PLS is the preselected filter, and `chosen` reports the one the user picked.
    QString chosen = plsFilter;
    QString path = QFileDialog::getSaveFileName(this, QString(), QString(), plsFilter + QStringLiteral(";;") + m3uFilter, &chosen);
    if (path.isEmpty()) return;
    const bool pls = chosen == plsFilter;
    const QString extension = pls ? QStringLiteral(".pls") : QStringLiteral(".m3u");
    // The filter's extension is added only when the name has none; "x.txt" stays as typed and is
    // written in the chosen format.
    if (QFileInfo(path).suffix().isEmpty()) path += extension;
    SavePlaylist(path, pls);
}

void TUrlForm::LoadPlaylist()
{
    const QString address = edUrl->text().trimmed();
    // A download needs a stream scheme, a recognised playlist kind and the user's confirmation.
    if (address.isEmpty() || !HasStreamScheme(address)) return;
    const auto kind = DownloadKind(address);
    if (!kind) return;
    if (!fPrompts.confirm(NamedText("SDownloadPlaylist"), NamedText("SWaitRequest"))) return;

    // A range of 0..0 shows a busy bar until the size is known.
    pbDownload->setRange(0, 0);
    pbDownload->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bLoadPlaylist->setEnabled(false);
    // DownloadPlaylist returns only when the download has finished. The range is capped at the
    // byte limit, so a larger reported total cannot stretch the bar.
    const TPlaylistDownload download = DownloadPlaylist(address, kPlaylistDownloadMaxBytes, kPlaylistDownloadTimeOutMs, [this](qint64 received, qint64 total) {
        if (total > 0) pbDownload->setRange(0, int(std::min<qint64>(total, kPlaylistDownloadMaxBytes)));
        if (total > 0) pbDownload->setValue(int(std::min(received, total)));
    });
    // The controls are restored in every outcome, before any message is shown.
    bLoadPlaylist->setEnabled(true);
    QApplication::restoreOverrideCursor();
    pbDownload->hide();

    if (!download.ok) {
        qCWarning(lcCatalog).noquote() << "downloading" << address << "failed:" << download.error;
        // Shifting by 20 gives the limit in whole megabytes: 1,048,576 bytes gives 1.
        const QString text = download.tooLarge ? tr("The playlist is larger than %1 MB and was not loaded.").arg(kPlaylistDownloadMaxBytes >> 20)
                                               : download.error;
        return fPrompts.tell(NamedText("SNotAvailable"), text, false);
    }
    // An empty body ends the command without a message.
    if (download.body.isEmpty()) return;
    const QString path = QDir(QDir::tempPath()).filePath(TempName(*kind));
    QString error;
    if (!WriteFileAtomically(path, download.body, &error)) {
        qCWarning(lcCatalog).noquote() << "the downloaded playlist could not be stored:" << error;
        return fPrompts.tell(NamedText("SNotAvailable"), error, false);
    }
    // A downloaded M3U may turn out to be a web page, so the HTML check is on.
    ImportFile(path, *kind, true);
}

// ---- window --------------------------------------------------------------------------------

void TUrlForm::ShowPlaceholder(bool placeholder)
{
    // fPlaceholder tells the search code that the field holds the hint and not a query.
    fPlaceholder = placeholder;
    QFont font = edFind->font();
    font.setItalic(placeholder);
    edFind->setFont(font);
    QPalette palette = edFind->palette();
    palette.setColor(QPalette::Text, placeholder ? QColor(192, 192, 192) : QColor(Qt::black));
    edFind->setPalette(palette);
    // Turning the hint off leaves the text in place; the focus-in handler clears it.
    if (placeholder) edFind->setText(PlaceholderText());
}

void TUrlForm::showEvent(QShowEvent* event)
{
    TOndarixForm::showEvent(event);
    // The read error is shown once, at the first show after construction, and then cleared.
    if (!fListReadable && !fReadError.isEmpty()) {
        fPrompts.tell(tr("The station list could not be read"), fReadError + tr("\nIt is kept as it is; changes are not saved."), true);
        fReadError.clear();
    }
    const QString clipboard = ClipboardText();
    // A stream address on the clipboard clears the selection and fills the field, ready for Add
    // URL; otherwise, when nothing is selected, the first station is.
    if (StartsWithStreamScheme(clipboard)) {
        SelectRow(-1);
        edUrl->setText(clipboard);
    } else if (SelectedIndex() < 0 && !fStations.empty()) {
        SelectRow(0);
        lvUrl->setFocus();
    }
}

void TUrlForm::hideEvent(QHideEvent* event)
{
    TOndarixForm::hideEvent(event);
    // Emitted on every hide, which ends Execute's loop.
    emit closedForResult();
}

void TUrlForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes without accepting, so Execute returns empty.
    if (event->key() == Qt::Key_Escape) return void(close());
    TOndarixForm::keyPressEvent(event);
}

bool TUrlForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == edFind) {
        // Focus-in while the hint shows empties the field for typing; focus-out always brings the
        // hint back, replacing any typed query.
        if (type == QEvent::FocusIn && fPlaceholder) {
            ShowPlaceholder(false);
            edFind->clear();
        } else if (type == QEvent::FocusOut) {
            ShowPlaceholder(true);
        } else if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            FindNext();
            return true;
        }
        // Other events of the search field pass on.
        return false;
    }
    if (watched == lvUrl && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter opens and Delete removes the selected station; both keys are consumed so the tree
        // does not handle them too.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelected();
            return true;
        }
        if (key == Qt::Key_Delete) {
            Delete();
            return true;
        }
        // Tab into a list with nothing selected selects the first row and then moves focus as
        // usual.
        if (key == Qt::Key_Tab && SelectedIndex() < 0 && !fStations.empty()) SelectRow(0);
        return false;
    }
    if (watched == lvUrl->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            QTreeWidgetItem* item = lvUrl->itemAt(mouse->position().toPoint());
            // A click on empty space clears the selection and the address field, and is consumed.
            if (!item) {
                SelectRow(-1);
                edUrl->clear();
                return true;
            }
            // The drag is only recorded; the press passes on so that the tree selects the clicked
            // item.
            Dragstarted = true;
            SrcPos = lvUrl->indexOfTopLevelItem(item);
            StartingPoint = mouse->position().toPoint();
        } else if (type == QEvent::MouseMove && Dragstarted && (mouse->buttons() & Qt::LeftButton)) {
            // Movement below the platform's drag distance is left to the tree as an ordinary move.
            if ((mouse->position().toPoint() - StartingPoint).manhattanLength() < QApplication::startDragDistance()) return false;
            // Each move over a row hands it to DragOver, which steps the selected station toward
            // it.
            if (QTreeWidgetItem* item = lvUrl->itemAt(mouse->position().toPoint())) DragOver(lvUrl->indexOfTopLevelItem(item));
            return true;
        } else if (type == QEvent::MouseButtonRelease) {
            // Any release ends the drag.
            Dragstarted = false;
        }
    }
    return false;
}
