#pragma once

#include <QColor>
#include <QWidget>

// A thin horizontal gauge: the seek bar and the volume gauge. It only shows a position; the
// handlers that read the mouse belong to the transport.
class TGaugeBar : public QWidget {
    Q_OBJECT
public:
    explicit TGaugeBar(QWidget* parent = nullptr);

    int Maximum() const { return fMaximum; }
    int Position() const { return fPosition; }
    void SetMaximum(int maximum);
    void SetPosition(int position);
    void SetColors(const QColor& groove, const QColor& fill);

signals:
    // The position or the maximum changed.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int fMaximum = 100;
    int fPosition = 0;
    QColor fGroove = Qt::darkGray;
    QColor fFill = Qt::blue;
};
