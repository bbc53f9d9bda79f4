#pragma once

#include <QColor>
#include <QWidget>

// A horizontal block bar from 0 to 100: blocks 2 pixels wide with 1-pixel gaps, the lit ones in
// the meter colour on the skin's meter background.
class TPeakMeterBar : public QWidget {
    Q_OBJECT
public:
    explicit TPeakMeterBar(QWidget* parent = nullptr);

    int Position() const { return fPosition; }
    void SetPosition(int position);
    void SetBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fPosition = 0;
    QColor fBackground = Qt::black;
};
