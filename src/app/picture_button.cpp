#include "app/picture_button.h"

TPictureButton::TPictureButton(const QString& name, TPicture picture, QWidget* parent) : QToolButton(parent), fPicture(picture)
{
    setObjectName(name);
    // Speed buttons never take the focus, so the keys stay with the window.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setIcon(PictureIcon(fPicture, fDarkSkin));
}

void TPictureButton::SetPicture(TPicture picture)
{
    if (picture == fPicture) return;
    fPicture = picture;
    setIcon(PictureIcon(fPicture, fDarkSkin));
}

void TPictureButton::SetDarkSkin(bool dark)
{
    if (dark == fDarkSkin) return;
    fDarkSkin = dark;
    setIcon(PictureIcon(fPicture, fDarkSkin));
}
