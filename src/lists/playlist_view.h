#pragma once

#include <QTableView>

// The playlist's list: rows 16 pixels high, the name column taking the free width with an
// ellipsis, the duration column 68 pixels wide and centred; the selected row on a light
// lavender ground. Only the visible rows are ever laid out or drawn, so the row count does not
// matter.
//
// Dragging a selected row with the left button asks to move it one place towards each row the
// pointer enters (moveStepRequested); a press beside all rows clears the selection.
class TPlaylistView : public QTableView {
    Q_OBJECT
public:
    explicit TPlaylistView(QWidget* parent = nullptr);

    // -1 when no row is selected.
    int SelectedRow() const;
    void SelectRow(int row);

    void setModel(QAbstractItemModel* model) override;

signals:
    void moveStepRequested(bool up);
    // Any mouse button went down on the list, after the selection followed it.
    void mousePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Dragstarted = false;
    // The row the pointer was last over during a drag; -1 before it entered one.
    int SrcPos = -1;
};
