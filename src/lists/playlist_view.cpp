#include "lists/playlist_view.h"

#include "lists/playlist_model.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

constexpr int kRowHeight = 16;
constexpr int kDurationWidth = 68;
const QColor kSelectedColor(185, 185, 255);

// The now-playing row keeps its own colour when it is also the selected one.
class TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (foreground.isValid()) option->palette.setColor(QPalette::HighlightedText, foreground.value<QColor>());
    }
};

} // namespace

TPlaylistView::TPlaylistView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new TRowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed heights keep the view from measuring rows: 100,000 of them cost nothing to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(false);

    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, kSelectedColor);
        colours.setColor(group, QPalette::HighlightedText, colours.color(group, QPalette::Text));
    }
    setPalette(colours);
}

void TPlaylistView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    horizontalHeader()->setSectionResizeMode(TPlaylistModel::NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(TPlaylistModel::DurationColumn, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(TPlaylistModel::DurationColumn, kDurationWidth);
}

int TPlaylistView::SelectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TPlaylistView::SelectRow(int row)
{
    if (!selectionModel()) return;
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = model()->index(row, TPlaylistModel::NameColumn);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TPlaylistView::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0) {
        if (selectionModel()) selectionModel()->clear();
    } else {
        QTableView::mousePressEvent(event);
    }
    Dragstarted = event->button() == Qt::LeftButton && row >= 0 && row == SelectedRow();
    SrcPos = -1;
    emit mousePressed();
}

void TPlaylistView::mouseMoveEvent(QMouseEvent* event)
{
    if (!Dragstarted || !(event->buttons() & Qt::LeftButton)) return QTableView::mouseMoveEvent(event);
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0) return;
    if (SrcPos < 0) {
        SrcPos = row;
    } else if (row != SrcPos) {
        emit moveStepRequested(row < SrcPos);
        SrcPos = row;
    }
}

void TPlaylistView::mouseReleaseEvent(QMouseEvent* event)
{
    Dragstarted = false;
    QTableView::mouseReleaseEvent(event);
}
