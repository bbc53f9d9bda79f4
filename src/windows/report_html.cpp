/*
 * Builds the report as one QString through a helper that appends CRLF after each line, then
 * converts the whole text to UTF-8 at the end.
 */
#include "windows/report_html.h"

QByteArray ReportHtml(const QStringList& headers, const QList<QStringList>& rows, const std::optional<QString>& adapter)
{
    QString html;
    const auto line = [&html](const QString& text) { html += text + QStringLiteral("\r\n"); };
    line(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"));
    line(QStringLiteral("<html>"));
    line(QStringLiteral("<head>"));
    line(QStringLiteral("<meta content=\"text/html; charset=UTF-8\" http-equiv=\"content-type\">"));
    if (adapter) {
        line(QStringLiteral("<br>"));
        line(QStringLiteral("<b>") + adapter->toHtmlEscaped() + QStringLiteral("</b>"));
    }
    line(QStringLiteral("</head>"));
    if (adapter) {
        line(QStringLiteral("<br>"));
        line(QStringLiteral("<br>"));
    }
    line(QStringLiteral("<table border=\"1\" bordercolor=\"#000000\">"));
    line(QStringLiteral("<tr>"));
    // The header count sets the column count of every row: extra row values are dropped and
    // missing ones become "-".
    for (const QString& header : headers) line(QStringLiteral("<td><b><center>") + header.toHtmlEscaped() + QStringLiteral("</center></b></td>"));
    line(QStringLiteral("</tr>"));
    for (const QStringList& row : rows) {
        line(QStringLiteral("<tr>"));
        // The first cell is escaped but never replaced by "-", so an empty first value gives an
        // empty cell.
        line(QStringLiteral("<td>") + row.value(0).toHtmlEscaped() + QStringLiteral("</td>"));
        for (qsizetype column = 1; column < headers.size(); ++column) {
            const QString value = row.value(column);
            // Example with headers {"Name", "Id"} and row {"A"}: this appends "<td>-</td>" right
            // after the "<td>A</td>" line, then "</tr>" follows on the same line.
            html += QStringLiteral("<td>") + (value.isEmpty() ? QStringLiteral("-") : value.toHtmlEscaped()) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    line(QStringLiteral("</table>"));
    line(QStringLiteral("</html>"));
    return html.toUtf8();
}
