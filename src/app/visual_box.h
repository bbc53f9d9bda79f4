#pragma once

#include <QImage>
#include <QWidget>

// The visualisation paint box `pbVisual`. It shows the frame it was given; with none it shows
// the product's name, dim, in the middle of a bordered black frame.
class TVisualBox : public QWidget {
    Q_OBJECT
public:
    explicit TVisualBox(QWidget* parent);

    // A null image returns to the name.
    void SetFrame(const QImage& frame);
    const QImage& Frame() const { return fFrame; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage fFrame;
};
