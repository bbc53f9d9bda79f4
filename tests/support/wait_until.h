#pragma once

#include <QElapsedTimer>
#include <QTest>

// Runs the event loop until `done` holds or `ms` have passed, asking every `stepMs` (a condition
// that starts a tool wants a longer step); whether it holds in the end.
template <class TDone>
bool WaitUntil(TDone done, int ms = 10000, int stepMs = 10)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QTest::qWait(stepMs);
    return done();
}
