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
    // The video window fills the area; while it shows, the logo does not.
    void SetVideoWindow(QWidget* video);
    void ShowVideo(bool video);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* fVideo = nullptr;
};
