#pragma once

#include <QColor>
#include <QWidget>

// A time display in lit segments on black. The value is hours, minutes and seconds written as
// two digits each and read as one integer (12345 shows as 01:23:45).
class TLedLabel : public QWidget {
    Q_OBJECT
public:
    explicit TLedLabel(QWidget* parent = nullptr);

    int Value() const { return fValue; }
    void SetValue(int value);
    // The value as displayed, "00:00:00".
    QString DisplayText() const;

    // The same integer for a time in milliseconds.
    static int ValueOfMilliseconds(quint32 milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fValue = 0;
};
