// The filters' property frames over the real player: the audio decoder's frame holds its mixer
// beside its properties, and a frame goes away when its filter leaves the graph.
#include "app/filter_pages.h"

#include "running_player.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "windows/audio_mixer_page.h"
#include "windows/filter_property_page.h"
#include "windows/property_frame.h"

#include <QElapsedTimer>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TPropertyFrame* OpenFrame()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<TPropertyFrame*>(w); frame && frame->isVisible()) return frame;
    return nullptr;
}

} // namespace

// Closing the medium while a frame is open closes the frame: the mixer page would otherwise
// reach a decoder that is gone.
TEST(FilterPages, EachFrameShowsItsPagesAndClosesWhenItsFilterLeavesTheGraph)
{
    TTempDataHome home;
    const QString movie = TMediaFixtures::Instance().Make(QStringLiteral("filter_pages_movie.mkv"),
                                                          {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=30", "-f", "lavfi", "-i",
                                                           "sine=f=440:d=30:sample_rate=44100", "-c:v", "mpeg4", "-c:a", "aac"});
    ASSERT_FALSE(movie.isEmpty());
    TRunningPlayer app;
    const struct {
        const char* filter;
        bool mixer;
    } cases[] = {{"LAV Audio Decoder", true}, {"LAV Video Decoder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        app.Open({movie}, 0);
        ASSERT_TRUE(app.Player().MediaLoaded());
        bool shown = false, mixer = false;
        QString caption;
        QTimer look, watchdog;
        look.setSingleShot(true);
        watchdog.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            TPropertyFrame* frame = OpenFrame();
            shown = frame != nullptr;
            if (!frame) return;
            caption = frame->windowTitle();
            mixer = frame->findChild<TAudioMixerPage*>() != nullptr;
            EXPECT_NE(frame->findChild<TFilterPropertyPage*>(), nullptr);
            EXPECT_EQ(frame->findChild<QTabWidget*>() != nullptr, c.mixer) << "tabs only for more than one page";
            app.ondarix.MainForm().Commands().Action(TCommandId::miaClose)->trigger();
        });
        // A frame left open is closed after a while, so the test ends either way.
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (TPropertyFrame* frame = OpenFrame()) frame->reject();
        });
        look.start(300);
        watchdog.start(8000);
        QElapsedTimer open;
        open.start();
        ShowFilterPropertyPage(&app.ondarix.MainForm(), app.Player().Graph(), QString::fromLatin1(c.filter));
        EXPECT_TRUE(shown);
        EXPECT_EQ(caption, QString::fromLatin1(c.filter));
        EXPECT_EQ(mixer, c.mixer);
        EXPECT_LT(open.elapsed(), 5000) << "the frame stayed open after its filter had gone";
        EXPECT_FALSE(app.Player().MediaLoaded());
    }
}
