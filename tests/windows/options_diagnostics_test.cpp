// The options window's diagnostics pages: the filters of the GStreamer registry with their
// merits, the HTML export read back by an HTML parser, the sorting, the system rows.
#include "platform/graph/gst_filter_list.h"
#include "platform/graph/gst_runtime.h"
#include "support/temp_env.h"
#include "windows/options_form.h"
#include "windows/report_html.h"
#include "windows/report_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

// An element whose long name holds HTML's special characters; it only needs to be listed.
constexpr char kProbeLongName[] = "Probe <b>&amp; \"Co\" </td></tr>";
constexpr char kProbeFactory[] = "ondarixhtmlprobe";

// Instance struct of the probe's GType; it only embeds the GstElement parent, so the size passed
// to GLib is that of a plain element.
struct TProbeElement {
    GstElement parent;
};
// Class struct of the probe's GType; like the instance struct, it only embeds the parent class.
struct TProbeElementClass {
    GstElementClass parent;
};

// Registers the probe type on the first call only, through a function-local static set by a
// lambda; later calls return the same GType, so registering the probe in several tests does not
// register the type name again.
GType ProbeType()
{
    static GType type = [] {
        const GTypeInfo info{sizeof(TProbeElementClass),
                             nullptr,
                             nullptr,
                             [](gpointer klass, gpointer) {
                                 // The class initialiser gives the element its metadata; the long
                                 // name set here is what the filters page shows in its first
                                 // column.
                                 gst_element_class_set_metadata(GST_ELEMENT_CLASS(klass), kProbeLongName, "Filter", "test", "Ondarix");
                             },
                             nullptr,
                             nullptr,
                             sizeof(TProbeElement),
                             0,
                             nullptr,
                             nullptr};
        // The type derives from GstElement with no extra flags.
        return g_type_register_static(GST_TYPE_ELEMENT, "OndarixHtmlProbe", &info, GTypeFlags(0));
    }();
    return type;
}

// Registers the probe factory with no plugin and rank GST_RANK_MARGINAL + 3, that is 64 + 3 = 67,
// which the filters page shows as the merit 0x00000043. Each ASSERT here only returns from this
// helper, so the calling test goes on after a failure.
void RegisterProbe()
{
    ASSERT_TRUE(gst_runtime::Initialise());
    // With a null plugin the factory belongs to no plugin file, which is why its row names this
    // program as the driver file.
    ASSERT_TRUE(gst_element_register(nullptr, kProbeFactory, GST_RANK_MARGINAL + 3, ProbeType()));
}

// The table of an HTML file as an HTML parser reads it: rows of cell texts.
QList<QStringList> ParsedTable(const QByteArray& html)
{
    // QTextDocument parses the HTML; only tables that are direct child frames of the root frame
    // are read. Rows of all such tables are joined into one list, and an empty or unreadable input
    // gives an empty list.
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    QList<QStringList> rows;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                QTextCursor cursor = cell.firstCursorPosition();
                // Selecting from the cell's first to its last cursor position takes the cell's
                // whole text, whatever its formatting.
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                row << cursor.selectedText();
            }
            rows << row;
        }
    }
    return rows;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the parsed table has no rows and the size
    // assertion after the export fails instead of the test crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The probe is registered before the form is built so that the filled list includes it. The loop
// keeps the last row whose factory column equals the probe's or "queue", then checks each row's
// merit format.
TEST(OptionsDiagnostics, TheFiltersPageListsTheRegistryWithMeritsAndExportsEscapedHtml)
{
    TTempDataHome home;
    RegisterProbe();
    TOptionsForm options;
    // Fills the filters list from the GStreamer registry; the installed plugins give well over 100
    // elements.
    options.mipGetDirectShowFiltersClick();
    const QList<QStringList> rows = options.sListViewDSF->Rows();
    ASSERT_GT(rows.size(), 100) << "the installed plugins' elements";
    // Each merit must be "0x" with exactly eight uppercase hex digits, for example 67 as
    // 0x00000043.
    const QRegularExpression merit(QStringLiteral("^0x[0-9A-F]{8}$"));
    QStringList probe, queue;
    for (const QStringList& row : rows) {
        EXPECT_TRUE(merit.match(row[2]).hasMatch()) << row[1].toStdString() << ": " << row[2].toStdString();
        if (row[1] == QLatin1String(kProbeFactory)) probe = row;
        if (row[1] == QLatin1String("queue")) queue = row;
    }
    ASSERT_FALSE(probe.isEmpty());
    EXPECT_EQ(probe[0], QString::fromUtf8(kProbeLongName));
    EXPECT_EQ(probe[2], QStringLiteral("0x00000043")) << "the rank, 64 + 3";
    EXPECT_EQ(probe[3], QCoreApplication::applicationFilePath()) << "registered by this program, without a plugin file";
    ASSERT_FALSE(queue.isEmpty());
    // The queue element is expected from the core elements plugin, and the version column is
    // expected to equal the GStreamer version this test was built against.
    EXPECT_TRUE(queue[3].endsWith(QStringLiteral("libgstcoreelements.so"))) << queue[3].toStdString();
    EXPECT_EQ(queue[4], QStringLiteral("%1.%2.%3").arg(GST_VERSION_MAJOR).arg(GST_VERSION_MINOR).arg(GST_VERSION_MICRO));
    // Sorted by the first column when filled.
    for (qsizetype i = 1; i < rows.size(); ++i) EXPECT_LE(QString::localeAwareCompare(rows[i - 1][0], rows[i][0]), 0) << i;

    QTemporaryDir dir;
    // The export goes into folders that do not exist yet, so SaveReportHtml has to create
    // new/folder before writing.
    const QString file = dir.filePath(QStringLiteral("new/folder/MediaFilters.html"));
    ASSERT_TRUE(options.SaveReportHtml(TOptionsForm::pgMediaFilters, file));
    const QList<QStringList> parsed = ParsedTable(ReadAll(file));
    ASSERT_EQ(parsed.size(), rows.size() + 1) << "a header row and one row per list row";
    // The header row of the filters export names the five columns in list order.
    EXPECT_EQ(parsed[0], (QStringList{"Object Name", "Factory", "Merit", "Driver File", "File Version"}));
    bool found = false;
    // The version of an element without a plugin may be empty, which the table writes as "-".
    for (const QStringList& row : parsed) found = found || row.mid(0, 4) == probe.mid(0, 4);
    EXPECT_TRUE(found) << "the probe's row reads back whole";
}

TEST(OptionsDiagnostics, TheExportWritesTheLayoutLineByLine)
{
    // The rows cover escaping (& < >), a separator row of single spaces that is written as it is,
    // and an empty value written as "-". Header cells are bold and centred, every line ends in
    // CRLF, and each data row closes its last cell and the row on one line.
    const QByteArray html = ReportHtml({QStringLiteral("Name"), QStringLiteral("Data")},
                                       {{QStringLiteral("CPU"), QStringLiteral("x86 & <more>")}, {QStringLiteral(" "), QStringLiteral(" ")},
                                        {QStringLiteral("Empty"), QString()}},
                                       std::nullopt);
    const QByteArray expected =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
        "<meta content=\"text/html; charset=UTF-8\" http-equiv=\"content-type\">\r\n</head>\r\n"
        "<table border=\"1\" bordercolor=\"#000000\">\r\n<tr>\r\n<td><b><center>Name</center></b></td>\r\n"
        "<td><b><center>Data</center></b></td>\r\n</tr>\r\n"
        "<tr>\r\n<td>CPU</td>\r\n<td>x86 &amp; &lt;more&gt;</td></tr>"
        "<tr>\r\n<td> </td>\r\n<td> </td></tr>"
        "<tr>\r\n<td>Empty</td>\r\n<td>-</td></tr></table>\r\n</html>\r\n";
    EXPECT_EQ(html, expected);

    // With an adapter name and no rows, the name is escaped, made bold and placed in the head
    // after a line break, and two line breaks follow before the table.
    const QByteArray withAdapter = ReportHtml({QStringLiteral("Identifier")}, {}, QStringLiteral("Intel <iHD>"));
    EXPECT_TRUE(withAdapter.contains("<head>\r\n<meta content=\"text/html; charset=UTF-8\" http-equiv=\"content-type\">\r\n<br>\r\n"
                                     "<b>Intel &lt;iHD&gt;</b>\r\n</head>\r\n<br>\r\n<br>\r\n<table"));
}

TEST(OptionsDiagnostics, MainInfoRowsAreFilledWithSeparatorsAndExportedWhole)
{
    TTempDataHome home;
    TOptionsForm options;
    // Fills the system page; each row is a caption and a value.
    options.mipGetMainInfoClick();
    const QList<QStringList> rows = options.sListViewSys->Rows();
    ASSERT_GT(rows.size(), 20);
    QStringList captions;
    for (const QStringList& row : rows) captions << row[0];
    for (const char* caption : {"Operation System", "Processor", "Memory", "Primary Display", "OpenGL Renderer", "Sound Server", "GStreamer",
                                "FFmpeg", "Qt", "TagLib", "FluidSynth", "libopenmpt"})
        EXPECT_TRUE(captions.contains(QLatin1String(caption))) << caption;
    // The second row is the separator after the version row, written as two single-space cells.
    EXPECT_EQ(rows[1], (QStringList{" ", " "})) << "a separator after the version";
    for (const QStringList& row : rows) EXPECT_FALSE(row[1].isEmpty()) << row[0].toStdString() << " is n/a at least";
    const auto value = [&](const char* caption) { return rows[captions.indexOf(QLatin1String(caption))][1]; };
    EXPECT_EQ(value("Qt"), QString::fromLatin1(qVersion()));
    EXPECT_TRUE(value("Memory").endsWith(QStringLiteral("MB RAM"))) << value("Memory").toStdString();
    // The FluidSynth row is expected to hold a version with major number 2.
    EXPECT_TRUE(value("FluidSynth").startsWith(u'2')) << value("FluidSynth").toStdString();
    // Both libraries are opened when first needed; the rows show that they can be.
    EXPECT_TRUE(value("FFmpeg").contains(QStringLiteral("(libavformat "))) << value("FFmpeg").toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(options.SaveReportHtml(TOptionsForm::pgMainInfo, dir.filePath(QStringLiteral("MainInfo.html"))));
    const QList<QStringList> parsed = ParsedTable(ReadAll(dir.filePath(QStringLiteral("MainInfo.html"))));
    // The export holds one header row plus every list row, separator rows included.
    ASSERT_EQ(parsed.size(), rows.size() + 1) << "separator rows included";
    EXPECT_EQ(parsed[0], (QStringList{"Name", "Data"}));

    // The lists and the adapter label are emptied when the window closes.
    options.mipGetDXVA2Click();
    EXPECT_FALSE(options.lbAdapter->text().isEmpty());
    options.show();
    options.close();
    EXPECT_EQ(options.sListViewSys->RowCount(), 0);
    EXPECT_TRUE(options.lbAdapter->text().isEmpty());
}

TEST(OptionsDiagnostics, WithoutARenderNodeTheHardwarePageSaysThereIsNoDecoder)
{
    // Skipped where any /dev/dri/renderD* entry exists, since then a decoder may be found.
    if (QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).size() > 0)
        GTEST_SKIP() << "this machine has a render node";
    TTempDataHome home;
    TOptionsForm options;
    options.mipGetDXVA2Click();
    // With no render node the hardware list stays empty and the label says so.
    EXPECT_EQ(options.sListViewDX2->RowCount(), 0);
    EXPECT_EQ(options.lbAdapter->text(), QStringLiteral("no hardware decoder"));
}

TEST(OptionsDiagnostics, EachColumnSortsByItsKindAndTurnsItsDirection)
{
    // Three columns, each of its own kind: plain text, identifier and hexadecimal number.
    TReportList list({{"Object Name", 105, TReportList::TColumnKind::Text},
                      {"Factory", 180, TReportList::TColumnKind::Identifier},
                      {"Merit", 74, TReportList::TColumnKind::HexNumber}});
    list.AddRow({"beta", "{b", "0x00000100"});
    list.AddRow({"alpha", "c", "0x00000020"});
    list.AddRow({"gamma", "a", "0x00000003"});
    const auto column = [&](int c) {
        QStringList values;
        for (const QStringList& row : list.Rows()) values << row[c];
        return values;
    };
    // The first sort of the merit column is ascending and compares numbers: 0x3 < 0x20 < 0x100
    // gives gamma, alpha, beta. A second sort of the same column turns it to descending.
    list.SortByColumn(2);
    EXPECT_EQ(column(0), (QStringList{"gamma", "alpha", "beta"})) << "merits as numbers, ascending first";
    list.SortByColumn(2);
    EXPECT_EQ(column(0), (QStringList{"beta", "alpha", "gamma"})) << "then descending";
    // Identifier sorting skips a leading "{", so "{b" sorts as "b", between "a" and "c".
    list.SortByColumn(1);
    EXPECT_EQ(column(1), (QStringList{"a", "{b", "c"})) << "a leading brace does not count";
    // Column 0 starts ascending although column 2 was sorted twice, since each column keeps its
    // own direction.
    list.SortByColumn(0);
    EXPECT_EQ(column(0), (QStringList{"alpha", "beta", "gamma"})) << "each column has its own direction";
    list.SortByColumn(0);
    EXPECT_EQ(column(0), (QStringList{"gamma", "beta", "alpha"}));
}
