#pragma once

#include "lists/media_entry.h"
#include "lists/play_list_item.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

// The playlist's rows: an item, its name column (always the item's FileName) and its duration
// column (empty, "hh:mm:ss" or the missing-file marker "(!)"). The now-playing index moves with
// its row through every removal and exchange; removing that row leaves no now-playing row.
class TPlaylistModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { NameColumn, DurationColumn, ColumnCount };

    static inline const QString MissingMarker = QStringLiteral("(!)");

    using QAbstractTableModel::QAbstractTableModel;

    int Count() const { return int(fRows.size()); }
    const TPlayListItem& Item(int row) const { return fRows.at(size_t(row)).Item; }
    QString FullPath(int row) const { return Item(row).FullPath(); }
    const QString& Duration(int row) const { return fRows.at(size_t(row)).Duration; }
    void SetDuration(int row, const QString& duration);
    // Full paths with their duration columns, in row order.
    std::vector<TMediaEntry> Entries() const;

    void Append(const QString& fullPath, const QString& duration = {});
    // Many rows in one step, as loading a large list needs.
    void Append(const std::vector<TMediaEntry>& entries);
    void RemoveRows(int first, int count);
    void Clear();
    // Exchanges rows `row` and `row` + 1.
    void ExchangeWithNext(int row);

    int PlayingIndex() const { return fPlayingIndex; }
    // -1, or any index outside the rows, means none.
    void SetPlayingIndex(int row);

    // Changes whenever rows shift or go away (not when rows are appended), so a long operation
    // that lets events run can tell that the row indexes it holds are stale.
    quint64 Revision() const { return fRevision; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct TRow {
        TPlayListItem Item;
        QString Duration;
    };

    void AppendRow(const QString& fullPath, const QString& duration);
    void RowChanged(int row);

    std::vector<TRow> fRows;
    int fPlayingIndex = -1;
    quint64 fRevision = 0;
};
