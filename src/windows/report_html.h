#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A diagnostics list as an HTML table: UTF-8, CRLF line ends. The head names the adapter when
// one is given (the hardware-decoding page). A row's first cell stands on its own line, the
// others follow on one line, and the next row's "<tr>" continues it. Every value is
// HTML-escaped; an empty value is written as "-".
QByteArray ReportHtml(const QStringList& headers, const QList<QStringList>& rows, const std::optional<QString>& adapter);
