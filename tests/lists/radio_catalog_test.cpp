// The radio catalog window and the Open URL window's history on their real files, the
// downloads against a local HTTP server.
#include "lists/list_file.h"
#include "lists/open_url_form.h"
#include "lists/playlist_download.h"
#include "lists/station_list_file.h"
#include "lists/station_names.h"
#include "lists/text_lines.h"
#include "lists/url_form.h"
#include "lists/url_history.h"
#include "platform/store/data_folder.h"
#include "support/icy_test_server.h"
#include "support/temp_env.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a station list from UTF-8 name and address pairs, keeping their order.
std::vector<TStation> Stations(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<TStation> stations;
    for (const auto& [name, address] : list) stations.push_back({QString::fromUtf8(name), QString::fromUtf8(address)});
    return stations;
}

// A catalog on its own data folder, whose dialogs are answered by the test.
class CatalogTest : public testing::Test {
protected:
    // The clipboard is cleared first, because the windows offer an address found at the start of
    // the clipboard.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    // Writes the stations to the list file in the temporary data folder before building the form,
    // so the form loads them as the user's list.
    TUrlForm& Form(const std::vector<TStation>& stations)
    {
        QDir().mkpath(fHome.DataFolder());
        EXPECT_TRUE(SaveStationListFile(ListPath(), stations));
        return MakeForm();
    }
    // Replaces any earlier form. The three prompt callbacks stand in for the dialogs: input
    // prompts, messages and confirmations.
    TUrlForm& MakeForm()
    {
        fForm = std::make_unique<TUrlForm>();
        // Records each input prompt as "caption: initial" and answers with the next queued answer.
        // With no answers left it returns nullopt, which acts as Cancel.
        fForm->SetPrompts({[this](const QString& caption, const QString&, const QString& initial) -> std::optional<QString> {
                               asked << caption + QStringLiteral(": ") + initial;
                               if (answers.isEmpty()) return std::nullopt;
                               return answers.takeFirst();
                           },
                           [this](const QString& title, const QString& text, bool) { told << title + QStringLiteral(": ") + text; },
                           [this](const QString& title, const QString&) {
                               // Confirmations are recorded by title only and are always accepted.
                               told << title;
                               return true;
                           }});
        return *fForm;
    }
    // The station list file is "urllist" inside the data folder that fHome provides.
    QString ListPath() const { return fHome.DataFolder() + QStringLiteral("/urllist"); }
    // An unreadable or missing file reads as an empty list here, so tests compare against it
    // directly.
    std::vector<TStation> Stored() const { return LoadStationListFile(ListPath()).value_or(std::vector<TStation>{}); }
    QStringList Addresses() const
    {
        QStringList list;
        for (const TStation& s : fForm->Stations()) list << s.Address;
        return list;
    }

    // Gives the test its own data folder for the fixture's lifetime.
    TTempDataHome fHome;
    std::unique_ptr<TUrlForm> fForm;
    // answers is consumed front first by input prompts. asked and told collect what the form
    // showed, for exact checks.
    QStringList answers;
    QStringList asked;
    QStringList told;
};

} // namespace

TEST(StationNames, AddUrlProposesANameFromTheAddressAndTypedNamesAreCleaned)
{
    // The proposed name comes from the last path segment, or from the host and port when the path
    // is empty, in capitals. Separators become hyphens.
    EXPECT_EQ(DerivedStationName(QStringLiteral("http://example.com/live/radio.mp3")), u"RADIO-MP3");
    EXPECT_EQ(DerivedStationName(QStringLiteral("HTTP://radio.example.com:8000/")), u"RADIO-EXAMPLE-COM-8000");
    EXPECT_EQ(DerivedStationName(QStringLiteral("mms://a.b/c/")), u"C");
    // Cleaning trims the name and removes characters such as ':', '*', quotes, slashes, '|', '<',
    // '>' and '?', but keeps ';'.
    EXPECT_EQ(CleanStationName(QStringLiteral(" a:b*c ")), u"abc");
    EXPECT_EQ(CleanStationName(QStringLiteral("\"x/y\\z|<>?\"")), u"xyz");
    EXPECT_EQ(CleanStationName(QStringLiteral("a;b")), u"a;b");
}

TEST(UrlHistory, KeepsSixteenAddressesNewestFirstWithoutRepeats)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("urllink"));
    TUrlHistory history;
    // Seventeen addresses into a history that holds sixteen.
    for (int i = 1; i <= 17; ++i) history.Opened(QStringLiteral("http://host/%1").arg(i));
    ASSERT_EQ(history.Entries().size(), 16);
    EXPECT_EQ(history.Entries().first(), u"http://host/17");
    EXPECT_EQ(history.Entries().last(), u"http://host/2") << "the 17th drops the oldest";
    history.Opened(QStringLiteral("http://host/15"));
    EXPECT_EQ(history.Entries().first(), u"http://host/15") << "the third moves to the top";
    EXPECT_EQ(history.Entries().size(), 16);
    EXPECT_EQ(history.Entries().count(QStringLiteral("http://host/15")), 1);
    ASSERT_TRUE(history.Save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "UTF-16 LE with its mark";
    // CRLF line ends appear as the UTF-16 LE byte pairs "\r\0\n\0"; the explicit length keeps the
    // zero bytes in the array.
    EXPECT_TRUE(bytes.contains(QByteArray("\r\0\n\0", 4)));
    TUrlHistory read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read.Entries(), history.Entries());
}

TEST(OpenUrlForm, OpenAddsToTheHistoryFileAndAnAddressWithoutSchemeIsCleared)
{
    TTempDataHome home;
    QDir().mkpath(home.DataFolder());
    QGuiApplication::clipboard()->clear();
    TOpenUrlForm form;
    // Queues the typing and the click so that they run once Execute is waiting for input, then
    // returns what Execute answered.
    const auto open = [&](const QString& text) {
        QTimer::singleShot(0, &form, [&form, text] {
            form.cbUrlLink->setEditText(text);
            form.bOpen->click();
        });
        return form.Execute();
    };
    // Surrounding spaces are trimmed before the address is returned and stored.
    EXPECT_EQ(open(QStringLiteral("  http://one/live ")), u"http://one/live");
    EXPECT_EQ(open(QStringLiteral("http://two/live")), u"http://two/live");
    EXPECT_EQ(open(QStringLiteral("HTTP://three/live")), QString()) << "the scheme test is case-sensitive";
    EXPECT_EQ(open(QStringLiteral("just words")), QString());
    // Reopening an address moves it to the front instead of adding it twice, so the file holds
    // one, then two. The refused entries are never stored.
    EXPECT_EQ(open(QStringLiteral("http://one/live")), u"http://one/live");
    TUrlHistory stored;
    ASSERT_TRUE(stored.Load(home.DataFolder() + QStringLiteral("/urllink")));
    EXPECT_EQ(stored.Entries(), (QStringList{"http://one/live", "http://two/live"}));

    // Cancel plays nothing and keeps the history.
    QTimer::singleShot(0, &form, [&form] { form.bCancel->click(); });
    EXPECT_EQ(form.Execute(), QString());
    // An address at the start of the clipboard is offered; one after other text is not.
    QGuiApplication::clipboard()->setText(QStringLiteral("http://clip/live"));
    QTimer::singleShot(0, &form, [&form] { form.bOpen->click(); });
    EXPECT_EQ(form.Execute(), u"http://clip/live");
    QGuiApplication::clipboard()->setText(QStringLiteral("listen to http://other/live"));
    QTimer::singleShot(0, &form, [&form] { form.bOpen->click(); });
    EXPECT_EQ(form.Execute(), u"http://clip/live") << "the newest entry is selected";
    // The clear button also empties the stored history file, not just the window.
    form.sbClear->click();
    ASSERT_TRUE(stored.Load(home.DataFolder() + QStringLiteral("/urllink")));
    EXPECT_TRUE(stored.Entries().isEmpty());
    QGuiApplication::clipboard()->clear();
}

TEST_F(CatalogTest, AddRenameChangeAndDeleteWriteTheListAtOnce)
{
    TUrlForm& form = Form(Stations({{"One", "http://one/live"}}));
    form.edUrl->setText(QStringLiteral(" http://example.com/live/radio.mp3 "));
    // The typed name is cleaned to "My Radio" before it is stored.
    answers << QStringLiteral("My: Radio*");
    form.AddUrl();
    // The prompt's initial value is the name derived from the trimmed address.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Please input the name Radio Station: RADIO-MP3")});
    // The list file is rewritten at once, with the new station at the end.
    EXPECT_EQ(Stored(), Stations({{"One", "http://one/live"}, {"My Radio", "http://example.com/live/radio.mp3"}}));
    EXPECT_EQ(form.SelectedIndex(), 1);

    form.edUrl->setText(QStringLiteral("http://one/live"));
    form.AddUrl();
    // A duplicate address only raises a message; the list stays at two.
    EXPECT_EQ(told, QStringList{QStringLiteral("The URL already exists in the list: ")});
    EXPECT_EQ(form.Stations().size(), 2u);
    form.edUrl->setText(QStringLiteral("HTTP://capital/live"));
    form.AddUrl();
    EXPECT_EQ(form.Stations().size(), 2u) << "a scheme in capitals is no address to add";

    form.SelectRow(0);
    answers << QStringLiteral("a:b*c");
    // Rename and ChangeUrl work on the selected row, row 0. Names are cleaned and addresses
    // trimmed.
    form.Rename();
    EXPECT_EQ(Stored()[0].Name, u"abc");
    answers << QStringLiteral("  http://new/live ");
    form.ChangeUrl();
    EXPECT_EQ(Stored()[0].Address, u"http://new/live");
    // A change to text that is not an address is ignored and the old address stays.
    answers << QStringLiteral("not an address");
    form.ChangeUrl();
    EXPECT_EQ(Stored()[0].Address, u"http://new/live");

    form.SelectRow(1);
    // Deleting the last row selects the row above and shows its address. Deleting the only row
    // leaves no selection and an empty address field.
    form.Delete();
    EXPECT_EQ(form.SelectedIndex(), 0);
    EXPECT_EQ(form.edUrl->text(), u"http://new/live");
    form.Delete();
    EXPECT_EQ(form.SelectedIndex(), -1);
    EXPECT_TRUE(form.edUrl->text().isEmpty());
    EXPECT_TRUE(Stored().empty());
    // Saving must leave no "urllist.*" files, hidden ones included, beside the list.
    EXPECT_TRUE(QDir(fHome.DataFolder()).entryList({QStringLiteral("urllist.*")}, QDir::Files | QDir::Hidden).isEmpty()) << "no temporaries left";
}

TEST_F(CatalogTest, DuplicatesGoByAddressTheFirstStaysAndMovesKeepTheSelection)
{
    TUrlForm& form = Form(Stations({{"A", "http://a"}, {"B", "http://b"}, {"A again", "http://a"}, {"C", "http://c"}, {"B2", "http://b"}}));
    // Duplicates are found by address alone. The first of each stays with its own name, and later
    // copies go whatever their names.
    form.RemoveDuplicates();
    EXPECT_EQ(Stored(), Stations({{"A", "http://a"}, {"B", "http://b"}, {"C", "http://c"}}));
    form.SelectRow(2);
    // The selection moves with the row, from 2 to 1.
    form.MoveUp();
    EXPECT_EQ(Addresses(), (QStringList{"http://a", "http://c", "http://b"}));
    EXPECT_EQ(form.SelectedIndex(), 1);
    // The second MoveDown is at the bottom and changes nothing, so the selection stays at 2.
    form.MoveDown();
    form.MoveDown();
    EXPECT_EQ(form.SelectedIndex(), 2);
    EXPECT_EQ(Addresses(), (QStringList{"http://a", "http://b", "http://c"}));
    // With row 2 selected, dragging over row 0 moves the row one place up, to index 1, not to
    // index 0. The result is stored at once.
    form.DragOver(0);
    EXPECT_EQ(Addresses(), (QStringList{"http://a", "http://c", "http://b"})) << "a drag moves one place per row entered";
    EXPECT_EQ(Stored()[1].Address, u"http://c");
}

TEST_F(CatalogTest, QuickSearchFindsTheFirstMatchAndF3WrapsToTheTopmostAbove)
{
    TUrlForm& form = Form(Stations({{"Jazz One", "http://j1"}, {"Rock", "http://r"}, {"Jazz Two", "http://j2"}, {"Pop", "http://p"}}));
    // The window is shown and focused, and qWait lets it appear, so that the key clicks reach
    // edFind.
    form.show();
    form.edFind->setFocus();
    QTest::qWait(20);
    // The search ignores letter case, so "JAZZ" selects the first "Jazz" row.
    QTest::keyClicks(form.edFind, QStringLiteral("JAZZ"));
    EXPECT_EQ(form.SelectedIndex(), 0);
    QTest::keyClick(form.edFind, Qt::Key_F3);
    EXPECT_EQ(form.SelectedIndex(), 2);
    EXPECT_EQ(form.edUrl->text(), u"http://j2");
    QTest::keyClick(form.edFind, Qt::Key_F3);
    EXPECT_EQ(form.SelectedIndex(), 0) << "wraps to the topmost match above";
    form.SelectRow(3);
    // From row 3 there is nothing below, so the search wraps to row 0, the upper of the two
    // matches.
    form.FindNext();
    EXPECT_EQ(form.SelectedIndex(), 0) << "with two matches above, the upper one";
    form.FindChanged(QStringLiteral("r"));
    EXPECT_EQ(form.SelectedIndex(), 1) << "name ; address is searched: 'r' of Rock";
    form.close();
}

TEST_F(CatalogTest, OpenUrlAnswersTheSelectedStationNotTheTypedAddress)
{
    TUrlForm& form = Form(Stations({{"One", "http://one/live"}, {"", "http://nameless/live"}}));
    // Each Execute is driven by a queued click. The selected row's address is returned, not
    // whatever is in the address field.
    QTimer::singleShot(0, &form, [&form] {
        form.SelectRow(0);
        form.btOpen->click();
    });
    EXPECT_EQ(form.Execute(), u"http://one/live");
    QTimer::singleShot(0, &form, [&form] {
        form.SelectRow(-1);
        form.edUrl->setText(QStringLiteral("http://typed/live"));
        form.btOpen->click();
    });
    EXPECT_EQ(form.Execute(), QString()) << "no row selected, nothing plays";
    // The nameless station is refused with a message, and close then ends Execute with no answer.
    QTimer::singleShot(0, &form, [&form] {
        form.SelectRow(1);
        form.btOpen->click();
        form.close();
    });
    EXPECT_EQ(form.Execute(), QString());
    EXPECT_TRUE(told.contains(QStringLiteral("Please input the name Radio Station: "))) << "a nameless station is refused";
}

TEST_F(CatalogTest, PlaylistsOpenByTheirExtensionAsWrittenAndSaveAsPlsOrM3u)
{
    TUrlForm& form = Form({});
    QTemporaryDir dir;
    QByteArray pls = "[playlist]\r\n";
    // Five hundred entries with NumberOfEntries written last, so the count is found wherever it
    // stands.
    for (int i = 1; i <= 500; ++i)
        pls += QStringLiteral("File%1=http://host%1.example/live\r\nTitle%1=Station %1\r\n").arg(i).toUtf8();
    pls += "NumberOfEntries=500\r\n";
    const QString plsPath = dir.filePath(QStringLiteral("big.pls"));
    {
        QFile f(plsPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pls);
    }
    form.OpenPlaylist(plsPath);
    ASSERT_EQ(form.Stations().size(), 500u);
    EXPECT_EQ(form.Stations()[499].Address, u"http://host500.example/live");
    // Opening a playlist adds its stations to the list file as well as to the window.
    EXPECT_EQ(Stored().size(), 500u);

    const QString upper = dir.filePath(QStringLiteral("list.M3U"));
    {
        QFile f(upper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("http://m3u.example/live\r\n");
    }
    // The extension is matched as written, so an upper-case .M3U is not recognised and imports
    // nothing.
    form.OpenPlaylist(upper);
    EXPECT_EQ(form.Stations().size(), 500u) << "list.M3U imports nothing";

    // Ten megabytes of junk as a PLS: read, nothing added, nothing hangs.
    const QString junk = dir.filePath(QStringLiteral("junk.pls"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block(1 << 20, '\0');
        // Fills one mebibyte with varied bytes computed from the index; ten copies are written.
        for (int i = 0; i < block.size(); ++i) block[i] = char((i * 7919) % 251);
        for (int i = 0; i < 10; ++i) f.write(block);
    }
    QElapsedTimer timer;
    timer.start();
    form.OpenPlaylist(junk);
    // Opening 10 MiB of junk must finish within ten seconds and add nothing.
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(form.Stations().size(), 500u);

    const QString m3uOut = dir.filePath(QStringLiteral("out.m3u"));
    ASSERT_TRUE(form.SavePlaylist(m3uOut, false));
    QFile m3u(m3uOut);
    ASSERT_TRUE(m3u.open(QIODevice::ReadOnly));
    const QByteArray written = m3u.readAll();
    // The M3U is written with a UTF-8 byte order mark, one address per CRLF line, in list order.
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBFhttp://host1.example/live\r\n"));
    const QString plsOut = dir.filePath(QStringLiteral("out.pls"));
    ASSERT_TRUE(form.SavePlaylist(plsOut, true));
    // Form rewrites the list file as empty and replaces fForm, so the earlier form is gone.
    // Reading back goes through a fresh window.
    TUrlForm& again = Form({});
    again.OpenPlaylist(plsOut);
    EXPECT_EQ(again.Stations().size(), 500u) << "the station PLS reads back";
}

TEST_F(CatalogTest, LoadPlaylistDownloadsWithTheHeadersAndRefusesAnOversizedFile)
{
    TIcyTestServer server("[playlist]\r\nFile1=http://downloaded.example/live\r\nTitle1=Downloaded\r\nNumberOfEntries=1\r\n");
    server.SetMode(TIcyTestServer::TMode::File);
    TUrlForm& form = Form({});
    form.edUrl->setText(server.Url("/list.pls"));
    form.LoadPlaylist();
    // On failure, the messages are shown joined in the test output.
    ASSERT_EQ(form.Stations().size(), 1u) << told.join(u'|').toStdString();
    EXPECT_EQ(form.Stations()[0], (TStation{QStringLiteral("Downloaded"), QStringLiteral("http://downloaded.example/live")}));
    // The download asks for confirmation first. The file is kept as temp.pls in the system
    // temporary folder.
    EXPECT_EQ(told.first(), u"Download playlist from the specified URL?");
    EXPECT_TRUE(QFileInfo(QDir(QDir::tempPath()).filePath(QStringLiteral("temp.pls"))).isFile());
    const QByteArray request = server.LastRequest();
    // Each header the download must send is checked in the raw request.
    for (const char* header : {"User-Agent: Mozilla/5.0", "Connection: Keep-Alive", "Proxy-Connection: Keep-Alive", "Cache-Control: no-cache"})
        EXPECT_TRUE(request.contains(header)) << header << " in\n" << request.toStdString();

    // A "playlist" of twice the limit.
    TIcyTestServer huge(QByteArray(2 * kPlaylistDownloadMaxBytes, 'x'));
    huge.SetMode(TIcyTestServer::TMode::File);
    form.edUrl->setText(huge.Url("/huge.pls"));
    told.clear();
    form.LoadPlaylist();
    // Two messages: the confirmation, then the size error. The list keeps its one station.
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[1].startsWith(u"File not found or network server is not available: The playlist is larger than")) << told[1].toStdString();
    EXPECT_EQ(form.Stations().size(), 1u);

    // A web page instead of an M3U: the stations before its first tag stay.
    TIcyTestServer page("http://before.example/live\r\n<!DOCTYPE html>\r\nhttp://after.example/live\r\n");
    page.SetMode(TIcyTestServer::TMode::File);
    form.edUrl->setText(page.Url("/list.m3u"));
    told.clear();
    form.LoadPlaylist();
    // Addresses before the first HTML tag are added after the existing station, and the address
    // after the tag is dropped.
    EXPECT_EQ(Addresses(), (QStringList{"http://downloaded.example/live", "http://before.example/live"}));
    EXPECT_EQ(told.last(), u"Invalid content: ");

    // A server that never answers ends within the download's time-out.
    TIcyTestServer silent("");
    silent.SetMode(TIcyTestServer::TMode::NeverAnswer);
    form.edUrl->setText(silent.Url("/x.pls"));
    told.clear();
    QElapsedTimer timer;
    timer.start();
    form.LoadPlaylist();
    // The 3000 ms allowance above the time-out covers the confirmation and test overhead. The two
    // messages are again the confirmation and the error.
    EXPECT_LT(timer.elapsed(), kPlaylistDownloadTimeOutMs + 3000);
    EXPECT_EQ(told.size(), 2);
}

TEST_F(CatalogTest, AnUnreadableListFileIsReportedAndNeverOverwrittenByTheDefaults)
{
    // A folder at the list's path makes the file exist but fail to read.
    QDir().mkpath(ListPath());  // a folder where the file should be: it exists and cannot be read
    TUrlForm& form = MakeForm();
    // The form records that the list could not be read instead of filling it with default
    // stations.
    EXPECT_FALSE(form.ListReadable());
    EXPECT_TRUE(form.Stations().empty()) << "no defaults in place of the user's list";
    form.show();
    // The report comes when the window is shown, and only once.
    EXPECT_EQ(told.size(), 1) << "reported once";
    form.close();
    form.edUrl->setText(QStringLiteral("http://added/live"));
    answers << QStringLiteral("Added");
    form.AddUrl();
    // Later changes are not saved while the list is unreadable, but the form keeps them in memory.
    EXPECT_TRUE(QFileInfo(ListPath()).isDir()) << "nothing written over it";
    EXPECT_EQ(form.Stations().size(), 1u) << "the change is kept while the window lives";
}
