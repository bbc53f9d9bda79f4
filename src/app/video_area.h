#pragma once

#include <QWidget>

class TLogoPicture;
class TPictureButton;

// The area above the control panel, `VideoRenderer`: black, with the logo while no video plays
// and the main-menu button in its top right corner (the menu a title-bar button opens).
class TVideoArea : public QWidget {
    Q_OBJECT
public:
    explicit TVideoArea(QWidget* parent);

    TLogoPicture* ImageLogo;
    TPictureButton* sbMainMenu;

    void Retranslate();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
