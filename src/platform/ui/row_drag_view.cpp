/*
 * A single-selection table that turns a left-button drag of the selected row into step signals. A
 * press arms the drag, each move onto another row emits one step up or down, and release disarms
 * it. The view moves nothing itself; it only reports the direction.
 */
#include "platform/ui/row_drag_view.h"

#include <QFocusEvent>
#include <QMouseEvent>

TRowDragView::TRowDragView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int TRowDragView::SelectedRow() const
{
    // Gives -1 when nothing is selected or no selection model is set.
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TRowDragView::SelectRow(int row)
{
    if (!selectionModel()) return;
    // An out-of-range row, including -1, clears the selection instead of selecting.
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TRowDragView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                            event->reason() == Qt::ShortcutFocusReason;
    // Tabbing or a shortcut into a view with no selection selects the current row, or row 0, so
    // the keyboard has a row to act on; focus from the mouse leaves the selection alone.
    if (byKeyboard && SelectedRow() < 0 && model() && model()->rowCount() > 0)
        SelectRow(currentIndex().isValid() ? currentIndex().row() : 0);
}

void TRowDragView::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    // A press below the last row clears the selection and skips the base handler.
    if (row < 0) {
        if (selectionModel()) selectionModel()->clear();
    } else {
        QTableView::mousePressEvent(event);
    }
    // Checked after the base handler has applied its selection, so the drag is armed only when a
    // left press ends on the selected row.
    Dragstarted = event->button() == Qt::LeftButton && row >= 0 && row == SelectedRow();
    SrcPos = -1;
    emit mousePressed();
}

void TRowDragView::mouseMoveEvent(QMouseEvent* event)
{
    if (!Dragstarted || !(event->buttons() & Qt::LeftButton)) return QTableView::mouseMoveEvent(event);
    const int row = rowAt(event->position().toPoint().y());
    // While dragging, a move outside the rows is ignored and not passed on, so the base view does
    // not change the selection.
    if (row < 0) return;
    // The first row reached only records where the drag stands. Each later change of row emits one
    // step, with true meaning up, and moves the reference row.
    if (SrcPos < 0) {
        SrcPos = row;
    } else if (row != SrcPos) {
        emit moveStepRequested(row < SrcPos);
        SrcPos = row;
    }
}

void TRowDragView::mouseReleaseEvent(QMouseEvent* event)
{
    Dragstarted = false;
    QTableView::mouseReleaseEvent(event);
}
