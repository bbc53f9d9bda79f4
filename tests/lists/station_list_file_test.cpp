/*
 * Checks the station list file: the default stations written when no file exists, the UTF-16
 * layout of "name;address" lines, and the names derived from addresses on import.
 * LoadStationListOrDefaults falls back to DefaultStations only when the file is missing.
 * SaveStationListFile and LoadStationListFile must agree once semicolons have been removed from
 * names.
 */
#include "lists/default_stations.h"
#include "lists/network_address.h"
#include "lists/station_list_file.h"
#include "list_test_files.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

TEST(StationListFile, DefaultListIsWrittenWhenTheFileIsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("urllist"));
    QString error;
    // The file is missing, so the defaults are returned, written to disk and no error is reported.
    const std::vector<TStation> stations = LoadStationListOrDefaults(path, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(stations, DefaultStations());
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(LoadStationListFile(path), stations);

    // Counts URL features across the defaults, so the list is checked to cover several schemes,
    // ports, queries and .m3u paths.
    int http = 0, mms = 0, ports = 0, queries = 0, m3u = 0;
    for (const TStation& s : stations) {
        // Each default must parse with a host, have a non-blank name and have no ';' in its name,
        // which would break its line.
        const QUrl url(s.Address);
        EXPECT_TRUE(url.isValid() && !url.host().isEmpty()) << qPrintable(s.Address);
        EXPECT_FALSE(s.Name.trimmed().isEmpty());
        EXPECT_FALSE(s.Name.contains(u';'));
        http += url.scheme() == QLatin1String("http");
        mms += url.scheme() == QLatin1String("mms");
        ports += url.port() > 0;
        queries += url.hasQuery();
        m3u += url.path().endsWith(QLatin1String(".m3u"));
    }
    EXPECT_EQ(stations.size(), 26u);
    EXPECT_EQ(http, 24);
    EXPECT_EQ(mms, 2);
    EXPECT_GE(ports, 1);
    EXPECT_GE(queries, 1);
    EXPECT_EQ(m3u, 2);

    // An existing list, even an emptied one, is never replaced by the defaults.
    WriteBytes(path, Utf16LeWithBom(QString()));
    EXPECT_TRUE(LoadStationListOrDefaults(path).empty());
}

TEST(StationListFile, LayoutAndNamesThatWouldSplitWrongly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("urllist"));
    const std::vector<TStation> stations = {
        {QStringLiteral("Радио 1"), QStringLiteral("http://a.example/s?x=1;y=2")},
        {QStringLiteral("Jazz; Blues"), QStringLiteral("http://b.example/")},
        {QString(), QStringLiteral("http://c.example/")},
    };
    ASSERT_TRUE(SaveStationListFile(path, stations));
    // Lines are "name;address" with CRLF, in UTF-16 LE with a byte order mark. The ';' is removed
    // from "Jazz; Blues", and an empty name leaves the line starting with ';'.
    EXPECT_EQ(ReadBytes(path), Utf16LeWithBom(QStringLiteral("Радио 1;http://a.example/s?x=1;y=2\r\nJazz Blues;http://b.example/\r\n;http://c.example/\r\n")));
    const std::vector<TStation> back = {
        {QStringLiteral("Радио 1"), QStringLiteral("http://a.example/s?x=1;y=2")},
        {QStringLiteral("Jazz Blues"), QStringLiteral("http://b.example/")},
        {QString(), QStringLiteral("http://c.example/")},
    };
    // The address "s?x=1;y=2" comes back whole, so the line is split at its first ';'.
    EXPECT_EQ(LoadStationListFile(path), back);
}

TEST(StationName, DerivedFromTheAddressOnImport)
{
    // The import name differs from DerivedStationName. A path's last segment loses its dot
    // ("RADIOMP3"), and a trailing slash gives no name. A port joins the host with '-' after the
    // dot is dropped. ':' becomes '-', the trailing space is trimmed and the result is in
    // capitals.
    const struct {
        const char* address;
        const char* name;
    } cases[] = {
        {"http://radio.example/live/radio.mp3", "RADIOMP3"},
        {"http://radio.example/live/", ""},
        {"http://radio.example:8000", "RADIOEXAMPLE-8000"},
        {"mms://x/a:b c ", "A-B C"},
    };
    for (const auto& c : cases) EXPECT_EQ(StationNameFromAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.name)) << c.address;
}
