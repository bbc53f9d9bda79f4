#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

// Places children at their designed positions in a parent of a designed size and keeps them
// there as the parent resizes, by the edges they are anchored to: anchored left and right a
// child stretches, anchored right only it keeps its distance to the right edge, anchored to
// neither it stays centred; the same vertically.
class TAnchorLayout : public QLayout {
public:
    enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

    TAnchorLayout(QWidget* parent, QSize designedSize);
    ~TAnchorLayout() override;

    void Add(QWidget* widget, QRect designed, int anchors = akLeft | akTop);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(fItems.size()); }
    QSize sizeHint() const override { return fDesignedSize; }
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override;

    // Where a child designed at `designed` goes in a parent of `size`.
    static QRect Place(QRect designed, int anchors, QSize designedSize, QSize size);

private:
    struct TItem {
        QLayoutItem* item;
        QRect designed;
        int anchors;
    };
    QSize fDesignedSize;
    QList<TItem> fItems;
};
