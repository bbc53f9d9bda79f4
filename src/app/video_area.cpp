/*
 * A black widget that stacks three children: the logo picture, an optional video window, and the
 * main-menu button in the top-right corner. ShowVideo switches between logo and video. resizeEvent
 * makes the logo and video fill the area and keeps the button on top.
 */
#include "app/video_area.h"

#include "app/logo_picture.h"
#include "app/picture_button.h"

#include <QPainter>

namespace {
constexpr int kMenuButton = 20;
constexpr int kMenuMargin = 4;
} // namespace

TVideoArea::TVideoArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VideoRenderer"));
    // Black in every skin, as video is.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ImageLogo = new TLogoPicture(this);
    sbMainMenu = new TPictureButton(QStringLiteral("sbMainMenu"), TPicture::MainMenu, this);
    sbMainMenu->setIconSize({14, 14});
}

void TVideoArea::Retranslate() { sbMainMenu->setToolTip(tr("Main Menu")); }

// The video window is reparented and sized to the area, but it stays hidden until ShowVideo(true).
void TVideoArea::SetVideoWindow(QWidget* video)
{
    fVideo = video;
    fVideo->setParent(this);
    fVideo->setGeometry(rect());
    fVideo->hide();
}

void TVideoArea::ShowVideo(bool video)
{
    if (fVideo) fVideo->setVisible(video);
    ImageLogo->setVisible(!video);
    // Raised again because a video window shown afterwards would otherwise cover the button.
    sbMainMenu->raise();
}

void TVideoArea::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

void TVideoArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ImageLogo->setGeometry(rect());
    if (fVideo) fVideo->setGeometry(rect());
    // With a width of 640 the button sits at x 616, y 4, 20 by 20 pixels.
    sbMainMenu->setGeometry(width() - kMenuButton - kMenuMargin, kMenuMargin, kMenuButton, kMenuButton);
    sbMainMenu->raise();
}
