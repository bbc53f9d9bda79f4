#include "lists/playlist_form.h"

TPlaylistForm::TPlaylistForm(QWidget* parent) : TOndarixForm(QStringLiteral("PlaylistForm"), parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TPlaylistForm"));
    resize(320, 400);
    FinishCreate();
}

void TPlaylistForm::RetranslateUi() { setWindowTitle(tr("Playlist")); }
