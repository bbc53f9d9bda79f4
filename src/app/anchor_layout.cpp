/*
 * Lays out widgets that each carry a designed rectangle and anchors. On every setGeometry, Place
 * computes each item's position afresh from its designed rectangle and the parent's current size,
 * never from its current geometry, so positions do not drift over repeated resizes.
 */
#include "app/anchor_layout.h"

#include <QWidget>
#include <QWidgetItem>

TAnchorLayout::TAnchorLayout(QWidget* parent, QSize designedSize) : QLayout(parent), fDesignedSize(designedSize)
{
    setContentsMargins(0, 0, 0, 0);
}

TAnchorLayout::~TAnchorLayout()
{
    // The layout owns its items, including the QWidgetItem wrappers that Add creates; the widgets
    // themselves belong to the parent widget.
    for (const TItem& item : std::as_const(fItems)) delete item.item;
}

void TAnchorLayout::Add(QWidget* widget, QRect designed, int anchors)
{
    addChildWidget(widget);
    fItems.push_back({new QWidgetItem(widget), designed, anchors});
    invalidate();
}

// Items that Qt adds through addItem keep their current geometry as their designed place, anchored
// top-left.
void TAnchorLayout::addItem(QLayoutItem* item) { fItems.push_back({item, item->geometry(), akLeft | akTop}); }

QLayoutItem* TAnchorLayout::itemAt(int index) const { return index >= 0 && index < fItems.size() ? fItems.at(index).item : nullptr; }

QLayoutItem* TAnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= fItems.size()) return nullptr;
    return fItems.takeAt(index).item;
}

QRect TAnchorLayout::Place(QRect designed, int anchors, QSize designedSize, QSize size)
{
    // Example: designed parent width 400, now 500, so grow is 100. A child at x 10, width 50:
    // anchored right it moves to x 110; anchored left and right it becomes width 150; anchored to
    // neither it moves to x 60. A smaller parent makes grow negative.
    const auto axis = [](int pos, int extent, int designedParent, int parent, bool nearEdge, bool farEdge) {
        const int grow = parent - designedParent;
        if (nearEdge && farEdge) return std::pair{pos, extent + grow};
        if (farEdge) return std::pair{pos + grow, extent};
        if (nearEdge) return std::pair{pos, extent};
        return std::pair{pos + grow / 2, extent};
    };
    const auto [x, w] = axis(designed.x(), designed.width(), designedSize.width(), size.width(), anchors & akLeft, anchors & akRight);
    const auto [y, h] = axis(designed.y(), designed.height(), designedSize.height(), size.height(), anchors & akTop, anchors & akBottom);
    // A stretched child of a shrinking parent can get a negative extent; it is clamped to 0.
    return {x, y, qMax(w, 0), qMax(h, 0)};
}

void TAnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Designed positions count from the parent's corner, whatever border its skin draws, and a
    // control takes its designed size even where its own size hint is smaller.
    const QSize size = parentWidget()->size();
    for (const TItem& item : std::as_const(fItems)) {
        const QRect placed = Place(item.designed, item.anchors, fDesignedSize, size);
        if (QWidget* widget = item.item->widget()) widget->setGeometry(placed);
        else item.item->setGeometry(placed);
    }
}
