// What a closed medium leaves behind: nothing of its graph, and no memory that grows file by file.
#include "engine/player_rig.h"
#include "platform/graph/graph_filter.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "source/test_media.h"
#include "support/media_fixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

TMediaFixtures& Media() { return TMediaFixtures::Instance(); }

QString ShortMp3() { return Media().Tone("memory.mp3", 440, 1.0, {"-c:a", "libmp3lame"}); }

QString ShortH264()
{
    return Media().Make("memory.mp4", {"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:d=1", "-f", "lavfi", "-i", "sine=f=330:d=1",
                                       "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

long ResidentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Counts the elements still alive among those it was shown: every element of a medium's
// filters, the elements inside their bins included.
class TElementWatch {
public:
    void WatchMedium(TMediaGraph& graph)
    {
        for (const auto& entry : graph.Filters()) {
            if (entry.filter == &graph.VideoRenderer()) continue;
            GstElement* element = entry.filter->Element();
            Watch(G_OBJECT(element), entry.name);
            if (!GST_IS_BIN(element)) continue;
            GstIterator* children = gst_bin_iterate_recurse(GST_BIN(element));
            GValue item = G_VALUE_INIT;
            while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
                auto* child = GST_ELEMENT(g_value_get_object(&item));
                Watch(G_OBJECT(child), entry.name + u'/' + QString::fromUtf8(GST_OBJECT_NAME(child)));
                g_value_reset(&item);
            }
            g_value_unset(&item);
            gst_iterator_free(children);
        }
    }
    int Alive() const { return fState->alive; }
    QStringList AliveNames() const { return fState->names; }

private:
    struct TState {
        int alive = 0;
        QStringList names;
    };
    struct TWatched {
        std::shared_ptr<TState> state;
        QString name;
    };
    void Watch(GObject* object, const QString& name)
    {
        ++fState->alive;
        fState->names << name;
        // The state outlives this watch: an element released later still finds it.
        g_object_weak_ref(object, [](gpointer data, GObject*) {
            std::unique_ptr<TWatched> watched(static_cast<TWatched*>(data));
            --watched->state->alive;
            watched->state->names.removeOne(watched->name);
        }, new TWatched{fState, name});
    }
    std::shared_ptr<TState> fState = std::make_shared<TState>();
};

} // namespace

TEST(PlayerMemory, EveryElementOfAClosedMediumIsReleased)
{
    TPlayerRig rig;
    const QString next = ShortMp3();
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"MP3 through the splitter and a decoder", ShortMp3()},
        {"H.264 and AAC with the video renderer", ShortH264()},
        {"a module through our own decoder", test_media::Write(QStringLiteral("memory.xm"), test_media::SquareWaveModule())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig.playlist.SetRows({c.file, next});
        rig.playlist.PlayRow(0);
        ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
        QTest::qWait(300);
        TElementWatch watch;
        watch.WatchMedium(rig.Graph());
        ASSERT_GT(watch.Alive(), 2);
        // Opening the next file closes this one first; Close File closes the next.
        rig.playlist.PlayRow(1);
        ASSERT_TRUE(rig.player.MediaLoaded());
        EXPECT_TRUE(WaitUntil([&] { return watch.Alive() == 0; }, 3000)) << watch.AliveNames().join(u", ").toStdString();
        TElementWatch second;
        second.WatchMedium(rig.Graph());
        rig.player.CloseClearNotCenter();
        EXPECT_TRUE(WaitUntil([&] { return second.Alive() == 0; }, 3000)) << second.AliveNames().join(u", ").toStdString();
    }
}

TEST(PlayerMemory, ResidentMemoryStaysBoundedWhileShortFilesFollowEachOther)
{
    TPlayerRig rig;
    rig.playlist.SetRows({ShortMp3(), ShortH264()});
    const auto playSome = [&](int count) {
        for (int i = 0; i < count; ++i) {
            rig.playlist.PlayRow(i % 2);
            ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
            QTest::qWait(250);
        }
    };
    // The first files fill the caches that stay (plug-ins, decoders' tables, the sound server's stream).
    playSome(10);
    const long warm = ResidentKb();
    playSome(30);
    const long after = ResidentKb();
    ASSERT_GT(warm, 0);
    // A leaked graph costs megabytes a file; 30 files may not cost 12 MB between them.
    EXPECT_LT(after - warm, 12 * 1024) << "from " << warm << " kB to " << after << " kB";
}
