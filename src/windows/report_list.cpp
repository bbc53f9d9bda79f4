/*
 * Wraps a QTreeWidget as a flat sortable table: columns are fixed at construction with a caption,
 * width and comparison kind, rows are appended as text lists, and a header click reorders all rows
 * with the column's comparison. Rows and Headers read back what is shown.
 */
#include "windows/report_list.h"

#include <QHeaderView>
#include <algorithm>
#include <optional>

namespace {

std::optional<qint64> HexValue(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 16); // accepts the "0x" prefix
    return ok ? std::optional(value) : std::nullopt;
}

int Compare(const QString& a, const QString& b, TReportList::TColumnKind kind)
{
    switch (kind) {
    case TReportList::TColumnKind::Text: return QString::localeAwareCompare(a, b);
    case TReportList::TColumnKind::Identifier: {
        // Only one leading brace is dropped, so "{ABC}" compares as "ABC}" against "ABD".
        const auto trimmed = [](const QString& s) { return s.startsWith(u'{') ? s.mid(1) : s; };
        return QString::localeAwareCompare(trimmed(a), trimmed(b));
    }
    case TReportList::TColumnKind::HexNumber: {
        const auto x = HexValue(a), y = HexValue(b);
        if (!x || !y) return 0;
        return *x < *y ? -1 : *x > *y ? 1 : 0;
    }
    }
    return 0;
}

} // namespace

// Every direction starts false, so the first click on any header sorts ascending.
TReportList::TReportList(std::vector<TColumn> columns, QWidget* parent)
    : QTreeWidget(parent), fColumns(std::move(columns)), fDescending(fColumns.size(), false)
{
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setColumnCount(int(fColumns.size()));
    for (int i = 0; i < int(fColumns.size()); ++i)
        if (fColumns[i].width > 0) setColumnWidth(i, fColumns[i].width);
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &TReportList::SortByColumn);
    RetranslateHeaders();
}

void TReportList::RetranslateHeaders()
{
    QStringList captions;
    // Captions are kept untranslated and passed through tr() each time, so calling this again
    // after a language change relabels the headers.
    for (const TColumn& column : fColumns) captions << tr(column.caption);
    setHeaderLabels(captions);
}

void TReportList::AddRow(const QStringList& values)
{
    auto* item = new QTreeWidgetItem(this);
    // Values beyond the column count are ignored and missing ones leave empty cells.
    for (int i = 0; i < int(fColumns.size()); ++i) item->setText(i, values.value(i));
}

QList<QStringList> TReportList::Rows() const
{
    QList<QStringList> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < columnCount(); ++c) row << topLevelItem(i)->text(c);
        rows << row;
    }
    return rows;
}

QStringList TReportList::Headers() const
{
    QStringList headers;
    for (int c = 0; c < columnCount(); ++c) headers << headerItem()->text(c);
    return headers;
}

void TReportList::SortByColumn(int column)
{
    // Indexes outside the defined columns are ignored.
    if (column < 0 || column >= int(fColumns.size())) return;
    QList<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0) items << takeTopLevelItem(0);
    const TColumnKind kind = fColumns[std::size_t(column)].kind;
    const bool descending = fDescending[std::size_t(column)];
    // stable_sort keeps rows that compare equal in their previous order, so sorting by one column
    // after another keeps the earlier order among ties.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int order = Compare(a->text(column), b->text(column), kind);
        return descending ? order > 0 : order < 0;
    });
    addTopLevelItems(items);
    fDescending[std::size_t(column)] = !descending;
}
