#pragma once

#include "app/button_pictures.h"

#include <QToolButton>

// A flat speed button showing one of the program's pictures. The picture carries state that
// the handlers read (the Play button shows "play" or "pause"), so it is kept, not only drawn.
class TPictureButton : public QToolButton {
    Q_OBJECT
public:
    TPictureButton(const QString& name, TPicture picture, QWidget* parent);

    TPicture Picture() const { return fPicture; }
    void SetPicture(TPicture picture);
    void SetDarkSkin(bool dark);

private:
    TPicture fPicture;
    bool fDarkSkin = true;
};
