#pragma once

#include <QImage>
#include <QWidget>

// The logo `ImageLogo` shown in the video area while no video plays: the program's mark and
// name, centred, drawn at its own size and only made smaller when the area is too small.
class TLogoPicture : public QWidget {
    Q_OBJECT
public:
    explicit TLogoPicture(QWidget* parent);

    static constexpr QSize kNaturalSize{236, 76};
    // The playing file's cover, shown instead of the mark; null gives the mark back.
    void SetCover(const QImage& cover);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage fCover;
};
