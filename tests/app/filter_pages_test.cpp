// The filters' property frames over the real player: the audio decoder's frame holds its mixer
// beside its properties, and a frame goes away when its filter leaves the graph.
#include "app/filter_pages.h"

#include "platform/graph/media_graph.h"
#include "running_player.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "windows/audio_mixer_page.h"
#include "windows/filter_property_page.h"
#include "windows/property_frame.h"

#include <QElapsedTimer>
#include <glib.h>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString Movie()
{
    return TMediaFixtures::Instance().Make(QStringLiteral("filter_pages_movie.mkv"),
                                           {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=30", "-f", "lavfi", "-i",
                                            "sine=f=440:d=30:sample_rate=44100", "-c:v", "mpeg4", "-c:a", "aac"});
}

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
    const QString movie = Movie();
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

// Every filter of a playing movie shows its page without a complaint from GStreamer: values it
// cannot write out as text (a renderer's last sample before its first) are shown empty.
TEST(FilterPages, EveryFilterOfAPlayingMovieShowsItsPageWithoutACritical)
{
    TTempDataHome home;
    const QString movie = Movie();
    ASSERT_FALSE(movie.isEmpty());
    TRunningPlayer app;
    app.Open({movie}, 0);
    ASSERT_TRUE(app.Player().MediaLoaded());
    static int criticals = 0;
    criticals = 0;
    const guint handler = g_log_set_handler("GStreamer", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                                            [](const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
                                                ++criticals;
                                                qWarning("%s", message);
                                            },
                                            nullptr);
    int shown = 0;
    for (const auto& entry : app.Player().Graph().Filters()) {
        SCOPED_TRACE(entry.name.toStdString());
        QTimer close;
        close.setSingleShot(true);
        QObject::connect(&close, &QTimer::timeout, [&] {
            if (TPropertyFrame* frame = OpenFrame()) {
                ++shown;
                frame->reject();
            }
        });
        close.start(200);
        ShowFilterPropertyPage(&app.ondarix.MainForm(), app.Player().Graph(), entry.name);
    }
    g_log_remove_handler("GStreamer", handler);
    EXPECT_GE(shown, 4) << "the renderers, the decoders and the splitter";
    EXPECT_EQ(criticals, 0);
}
