#pragma once

#include "engine/player.h"
#include "engine/player_fakes.h"
#include "support/temp_env.h"
#include "support/wait_until.h"

#include <QTest>

// A player with its view and playlist, in a private data folder.
struct TPlayerRig {
    TTempDataHome data;
    TRecordingPlayerView view;
    TFakePlaylist playlist;
    TPlayer player{view};

    TPlayerRig()
    {
        playlist.player = &player;
        player.SetPlaylist(playlist);
    }
    TMediaGraph& Graph() { return player.Graph(); }
};
