#pragma once

#include "engine/player.h"
#include "engine/player_fakes.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <QTest>

// Runs the event loop until `done` holds or the time is up.
template <class TDone>
bool WaitUntil(TDone done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QTest::qWait(10);
    return done();
}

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
