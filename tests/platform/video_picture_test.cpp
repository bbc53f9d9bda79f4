// The picture as the video window paints it while playing, judged against ffmpeg: a test
// pattern and a zone plate shrunk, a PAL frame enlarged (SSIM against ffmpeg's Lanczos
// scaling of the same frame), and colour bars of both matrices level by level.
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"
#include "support/media_fixtures.h"
#include "support/picture_similarity.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Plays `video` in a window of `size` and grabs the window once frames keep arriving.
QImage GrabWhilePlaying(const QString& video, const QSize& size)
{
    TMediaGraph graph;
    TVideoWindow window(graph.VideoRenderer());
    window.resize(size);
    window.show();
    if (graph.RenderFile(video) != hr::S_OK || graph.Run() != hr::S_OK) return {};
    QElapsedTimer waited;
    waited.start();
    while (window.FramesDrawn() < 5 && waited.elapsed() < 20000) QTest::qWait(20);
    if (window.FramesDrawn() < 5) return {};
    return window.grab().toImage();
}

} // namespace

TEST(VideoPicture, ShrunkAndEnlargedPicturesMatchTheLanczosReference)
{
    const QString pattern = picture_similarity::StillPicture("pattern.png", "testsrc=size=1920x1080");
    // Rings whose frequency grows to the limit of the pixel grid at the corners.
    const QString zone = picture_similarity::StillPicture(
        "zone.png", "color=s=1920x1080,format=gray,geq=lum='128+112*sin(PI*((X-960)*(X-960)+(Y-540)*(Y-540))/2200)'");
    const QString pal = picture_similarity::StillPicture("pal.png", "testsrc=size=720x576");
    ASSERT_FALSE(pattern.isEmpty() || zone.isEmpty() || pal.isEmpty());
    auto& fixtures = TMediaFixtures::Instance();
    const QString patternVideo = fixtures.Make("pattern.mp4", picture_similarity::StillVideo(pattern, "bt709"));
    const QString zoneVideo = fixtures.Make("zone.mp4", picture_similarity::StillVideo(zone, "bt709"));
    const QString palVideo = fixtures.Make("pal.mp4", picture_similarity::StillVideo(pal, "bt601", {"setdar=16/9"}));
    ASSERT_FALSE(patternVideo.isEmpty() || zoneVideo.isEmpty() || palVideo.isEmpty());

    const struct {
        QString video;
        const char* matrix;
        QSize window;
        double floor;
    } cases[] = {
        {patternVideo, "bt709", {960, 540}, 0.98},
        {patternVideo, "bt709", {1280, 720}, 0.98},
        {zoneVideo, "bt709", {960, 540}, 0.95},
        {zoneVideo, "bt709", {1280, 720}, 0.95},
        // 720 x 576 at 16:9, enlarged: smooth diagonals and edges.
        {palVideo, "bt601", {1024, 576}, 0.97},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString name = QFileInfo(c.video).baseName() + QStringLiteral("_%1").arg(c.window.width());
        SCOPED_TRACE(name.toStdString());
        const QImage grabbed = GrabWhilePlaying(c.video, c.window);
        ASSERT_EQ(grabbed.size(), c.window);
        const QString shown = dir.filePath(name + QStringLiteral("_shown.png"));
        const QString reference = dir.filePath(name + QStringLiteral("_reference.png"));
        ASSERT_TRUE(grabbed.convertToFormat(QImage::Format_RGB888).save(shown));
        ASSERT_TRUE(picture_similarity::LanczosReference(c.video, c.window, c.matrix, reference));
        const double ssim = picture_similarity::Ssim(shown, reference);
        std::printf("%s: SSIM %.4f\n", qPrintable(name), ssim);
        EXPECT_GE(ssim, c.floor);
    }
}

// SMPTE bars encoded in limited range with the matrix of their size come out within 3 levels of
// the bars' RGB on every bar of the top row.
TEST(VideoPicture, ColourBarsKeepTheirLevelsInBothMatrices)
{
    const struct {
        const char* source;
        QSize size;
        const char* matrix;
    } cases[] = {
        {"smptehdbars", {1920, 1080}, "bt709"},
        {"smptebars", {720, 576}, "bt601"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const QString png = picture_similarity::StillPicture(QStringLiteral("%1.png").arg(QString::fromLatin1(c.source)),
                                         QStringLiteral("%1=size=%2x%3").arg(QString::fromLatin1(c.source)).arg(c.size.width()).arg(c.size.height()));
        ASSERT_FALSE(png.isEmpty());
        const QString video = TMediaFixtures::Instance().Make(QStringLiteral("%1.mp4").arg(QString::fromLatin1(c.source)), picture_similarity::StillVideo(png, c.matrix));
        ASSERT_FALSE(video.isEmpty());
        const QImage bars = QImage(png).convertToFormat(QImage::Format_RGB32);
        const QImage shown = GrabWhilePlaying(video, c.size);
        ASSERT_EQ(shown.size(), c.size);
        EXPECT_GE(picture_similarity::ExpectBarsWithinThreeLevels(bars, shown, 1.0), 7) << "the seven bars";
    }
}
