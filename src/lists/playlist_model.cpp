/*
 * Keeps the playlist rows in one vector and shows them to Qt views as a flat two-column table: the
 * name cell shows ReadableName of the stored file name, and the duration cell shows the stored
 * text. Every change is wrapped in the matching begin/end notification, so attached views and
 * selections stay consistent. Removals, exchanges and clears also bump the revision counter and
 * carry the now-playing index along with its row. The now-playing row is styled through the font
 * and foreground roles, and changing it repaints only the old and new rows.
 */
#include "lists/playlist_model.h"

#include "platform/store/local_name.h"

#include <QColor>
#include <QFont>

namespace {

// Foreground of the now-playing row; TPlaylistView's delegate reads it back through ForegroundRole
// to colour that row's text while it is selected.
const QColor kPlayingColor(63, 72, 204);

} // namespace

void TPlaylistModel::SetDuration(int row, const QString& duration)
{
    // Out-of-range rows are ignored, so an index gone stale after a removal changes nothing.
    if (row < 0 || row >= Count()) return;
    fRows[size_t(row)].Duration = duration;
    // Only the duration cell is reported as changed, so views repaint that one cell.
    const QModelIndex cell = index(row, DurationColumn);
    emit dataChanged(cell, cell);
}

std::vector<TMediaEntry> TPlaylistModel::Entries() const
{
    std::vector<TMediaEntry> entries;
    // Reserved up front, so even a very long list allocates once; the entries come out in row
    // order.
    entries.reserve(fRows.size());
    for (const TRow& row : fRows) entries.push_back({row.Item.FullPath(), row.Duration});
    return entries;
}

void TPlaylistModel::AppendRow(const QString& fullPath, const QString& duration)
{
    TPlayListItem item = TPlayListItem::FromFullPath(fullPath);
    // Rows of one folder share its text: a large list is mostly whole folders.
    if (!fRows.empty() && fRows.back().Item.Path == item.Path) item.Path = fRows.back().Item.Path;
    // AppendRow sends no notifications of its own: both Append overloads wrap it in
    // beginInsertRows/endInsertRows.
    fRows.push_back({std::move(item), duration});
}

void TPlaylistModel::Append(const QString& fullPath, const QString& duration)
{
    // One row at index Count(), so the first and last rows of the announced range are the same.
    beginInsertRows({}, Count(), Count());
    AppendRow(fullPath, duration);
    endInsertRows();
}

void TPlaylistModel::Append(const std::vector<TMediaEntry>& entries)
{
    if (entries.empty()) return;
    // With 10 existing rows and 3 entries, rows 10..12 are announced once instead of three times.
    // The empty check above matters because otherwise the last row would be first - 1.
    beginInsertRows({}, Count(), Count() + int(entries.size()) - 1);
    fRows.reserve(fRows.size() + entries.size());
    for (const TMediaEntry& entry : entries) AppendRow(entry.FileName, entry.Duration);
    endInsertRows();
}

void TPlaylistModel::RemoveRows(int first, int count)
{
    // The range is clamped to the rows: first 8 and count 5 on 10 rows removes rows 8 and 9. A
    // first at or past the end gives a count of 0 or less, and nothing happens.
    first = std::max(first, 0);
    count = std::min(count, Count() - first);
    if (count <= 0) return;
    beginRemoveRows({}, first, first + count - 1);
    fRows.erase(fRows.begin() + first, fRows.begin() + first + count);
    // Later rows shift up, so index holders must see a new revision.
    ++fRevision;
    // A playing row after the range moves up by count (playing 12, removing 8..9 gives 10). A
    // playing row inside the range becomes -1, and one before the range stays.
    if (fPlayingIndex >= first + count) fPlayingIndex -= count;
    else if (fPlayingIndex >= first) fPlayingIndex = -1;
    endRemoveRows();
}

void TPlaylistModel::Clear()
{
    // A reset drops everything at once in the views; no now-playing row can survive it.
    beginResetModel();
    fRows.clear();
    fPlayingIndex = -1;
    ++fRevision;
    endResetModel();
}

void TPlaylistModel::ExchangeWithNext(int row)
{
    // Both row and row + 1 must exist; the last row has no next row and is ignored.
    if (row < 0 || row + 1 >= Count()) return;
    // Moving the lower row above the upper one lets views and selections follow the rows.
    beginMoveRows({}, row + 1, row + 1, {}, row);
    // The swap happens inside the move bracket, and the playing index follows whichever of the two
    // rows it was on.
    std::swap(fRows[size_t(row)], fRows[size_t(row) + 1]);
    if (fPlayingIndex == row) fPlayingIndex = row + 1;
    else if (fPlayingIndex == row + 1) fPlayingIndex = row;
    ++fRevision;
    endMoveRows();
}

void TPlaylistModel::SetPlayingIndex(int row)
{
    // Any out-of-range row becomes -1, so asking for "none" twice returns early without a repaint.
    if (row < 0 || row >= Count()) row = -1;
    if (row == fPlayingIndex) return;
    const int old = fPlayingIndex;
    fPlayingIndex = row;
    // Both rows repaint so the bold face and colour move; RowChanged skips -1.
    RowChanged(old);
    RowChanged(row);
}

void TPlaylistModel::RowChanged(int row)
{
    // Both columns are reported, because font and foreground apply to the whole row.
    if (row >= 0 && row < Count()) emit dataChanged(index(row, NameColumn), index(row, DurationColumn));
}

// A flat table: only the invisible root has rows and columns, and any valid parent has none.
int TPlaylistModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int TPlaylistModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TPlaylistModel::data(const QModelIndex& index, int role) const
{
    // A valid index never has a negative row, so only rows past the end need the extra check; they
    // give an empty value.
    if (!index.isValid() || index.row() >= Count()) return {};
    const TRow& row = fRows[size_t(index.row())];
    const bool playing = index.row() == fPlayingIndex;
    switch (role) {
    case Qt::DisplayRole:
        // Any column other than the name column shows the duration text.
        return index.column() == NameColumn ? ReadableName(row.Item.FileName) : row.Duration;
    case Qt::TextAlignmentRole:
        // Names are left-aligned and vertically centred; durations are centred.
        return QVariant::fromValue(index.column() == NameColumn ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    case Qt::FontRole:
        if (playing) {
            // Only the weight is set, so the view's own font supplies the rest.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        // An invalid QVariant leaves every other row to the view's palette.
        return playing ? QVariant(kPlayingColor) : QVariant();
    default:
        return {};
    }
}
