/*
 * Configures the playlist table: no grid, headers or horizontal scroll bar, fixed-height rows, a
 * stretching name column and a fixed-width duration column. Its palette makes selection change
 * only the background. A row delegate then lets a colour supplied by the model override the
 * selected-text colour.
 */
#include "lists/playlist_view.h"

#include "lists/playlist_model.h"

#include <QHeaderView>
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
        // The base class fills the option from the model first; the colour must be replaced
        // afterwards, or the base would overwrite it.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        // Only rows that carry a foreground colour change, which in TPlaylistModel is only the
        // now-playing row; others keep the palette's HighlightedText.
        if (foreground.isValid()) option->palette.setColor(QPalette::HighlightedText, foreground.value<QColor>());
    }
};

} // namespace

TPlaylistView::TPlaylistView(QWidget* parent) : TRowDragView(parent)
{
    setItemDelegate(new TRowDelegate(this));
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
        // Selected text takes the same group's ordinary text colour, so selecting a row changes
        // only its background.
        colours.setColor(group, QPalette::HighlightedText, colours.color(group, QPalette::Text));
    }
    setPalette(colours);
}

void TPlaylistView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    // Section modes need the model's columns to exist, so they are set after the model is attached
    // and again for each new model.
    horizontalHeader()->setSectionResizeMode(TPlaylistModel::NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(TPlaylistModel::DurationColumn, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(TPlaylistModel::DurationColumn, kDurationWidth);
}
