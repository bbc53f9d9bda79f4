#pragma once

#include <QTableView>

// A list of whole rows, one selected at a time, whose selected row is moved by dragging it:
// dragging with the left button asks to move it one place towards each row the pointer enters
// (moveStepRequested); a press beside all rows clears the selection. Reached with the keyboard,
// a list without a selection selects the row it marks, so Enter acts on what the user sees.
class TRowDragView : public QTableView {
    Q_OBJECT
public:
    explicit TRowDragView(QWidget* parent = nullptr);

    // -1 when no row is selected.
    int SelectedRow() const;
    // -1 or a row outside the list clears the selection.
    void SelectRow(int row);

signals:
    void moveStepRequested(bool up);
    // Any mouse button went down on the list, after the selection followed it.
    void mousePressed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Dragstarted = false;
    // The row the pointer was last over during a drag; -1 before it entered one.
    int SrcPos = -1;
};
