#pragma once

#include "platform/ui/row_drag_view.h"

// The playlist's list: rows 16 pixels high, the name column taking the free width with an
// ellipsis, the duration column 68 pixels wide and centred; the selected row on a light
// lavender ground. Only the visible rows are ever laid out or drawn, so the row count does not
// matter. The selected row is dragged as TRowDragView moves rows.
class TPlaylistView : public TRowDragView {
    Q_OBJECT
public:
    explicit TPlaylistView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
};
