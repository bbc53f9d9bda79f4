#pragma once

#include <QWidget>

// The visualisation paint box `pbVisual`. With no visualisation running it shows the
// product's name, dim, in the middle of a bordered black frame.
class TVisualBox : public QWidget {
    Q_OBJECT
public:
    explicit TVisualBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
