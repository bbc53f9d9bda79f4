// The picture of the real player on both video outputs, OpenGL forced on the software renderer
// (llvmpipe) under the virtual display: shrunk and enlarged pictures judged by SSIM against
// ffmpeg's Lanczos scaling, colour bars of both matrices level by level, the overlay in the
// picture and the snapshot, which comes from the decoded frame, the same on both.
#include "player_process.h"
#include "platform/store/settings_store.h"
#include "support/media_fixtures.h"
#include "support/picture_similarity.h"
#include "support/temp_env.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>

namespace {

constexpr const char* kOutputs[] = {"cpu", "gl"};

// The compact control panel under the video area.
constexpr int kPanelRows = 54;

// Where a picture of `size` lies in the window: centred in the video area above the panel.
QRect PictureIn(const QRect& window, const QSize& size)
{
    const QRect area(window.topLeft(), QSize(window.width(), window.height() - kPanelRows));
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

class VideoOutputProcess : public PlayerProcess {
protected:
    explicit VideoOutputProcess(const QString& screen = QStringLiteral("1280x800")) : PlayerProcess(screen), fSoftware("LIBGL_ALWAYS_SOFTWARE", "1") {}

    void SetUp() override
    {
        PlayerProcess::SetUp();
        // A click into the picture must not pause it.
        WriteSetting("Global", "MouseLeft", "0");
    }

    // Starts the player on `video` drawing with `output`; the window once the picture of `size`
    // is drawn in it, or an empty geometry.
    TGeometry Play(const char* output, const QString& video, const QSize& size)
    {
        WriteSetting("Global", "VideoOutput", QString::fromLatin1(output));
        StartPlayer({video}, QProcess::SeparateChannels);
        // The window keeps the size a previous run left until the video resizes it to the picture,
        // which then fills its video area in one direction.
        const auto fitted = [&](const QRect& r) {
            const QSize area(r.width(), r.height() - kPanelRows);
            return area.width() >= size.width() && area.height() >= size.height() &&
                   (area.width() == size.width() || area.height() == size.height());
        };
        const TGeometry window = SettledWindow(WindowWhen(fitted, 20000));
        const QRect picture = PictureIn(window.rect, size);
        // Drawn once the middle of the picture is no longer black.
        if (!WaitUntil([&] { return qGray(Screen().pixel(picture.center())) > 20; }, 20000, 200)) return {};
        QTest::qWait(500);
        return window;
    }

    // Stops the player; true when it said it drew with `output`.
    bool StoppedAfterDrawingWith(const char* output)
    {
        QByteArray log;
        StopPlayer(&log);
        const QByteArray said = QByteArray(output) == "gl" ? "video output: OpenGL (" : "video output: the processor";
        if (!log.contains(said)) std::printf("%s", log.constData());
        return log.contains(said);
    }

    // Plays each still of `cases` on both outputs and judges the picture grabbed from the screen.
    struct TCase {
        const char* still;  // the picture, made by an ffmpeg source
        const char* source;
        const char* matrix;
        QStringList filters;
        QSize picture;
        double floor;
    };
    void ExpectLanczosLikeness(std::initializer_list<TCase> cases)
    {
        QTemporaryDir dir;
        for (const TCase& c : cases) {
            const QString png = picture_similarity::StillPicture(QString::fromLatin1(c.still) + QStringLiteral(".png"), QString::fromLatin1(c.source));
            ASSERT_FALSE(png.isEmpty());
            const QString video = TMediaFixtures::Instance().Make(QStringLiteral("process_%1.mp4").arg(QString::fromLatin1(c.still)),
                                                                  picture_similarity::StillVideo(png, c.matrix, c.filters, 60));
            ASSERT_FALSE(video.isEmpty());
            const QString name = QStringLiteral("%1_%2").arg(QString::fromLatin1(c.still)).arg(c.picture.width());
            const QString reference = dir.filePath(name + QStringLiteral("_reference.png"));
            ASSERT_TRUE(picture_similarity::LanczosReference(video, c.picture, c.matrix, reference));
            for (const char* output : kOutputs) {
                SCOPED_TRACE(name.toStdString() + " " + output);
                const TGeometry window = Play(output, video, c.picture);
                ASSERT_FALSE(window.window.isEmpty()) << "no picture drawn";
                const QString shown = dir.filePath(name + QStringLiteral("_%1.png").arg(QString::fromLatin1(output)));
                ASSERT_TRUE(Screen().copy(PictureIn(window.rect, c.picture)).convertToFormat(QImage::Format_RGB888).save(shown));
                EXPECT_TRUE(StoppedAfterDrawingWith(output));
                const double ssim = picture_similarity::Ssim(shown, reference);
                std::printf("%s %s: SSIM %.4f\n", qPrintable(name), output, ssim);
                EXPECT_GE(ssim, c.floor);
            }
        }
    }

    TScopedEnv fSoftware;
};

// A screen on which a 1080p picture opens at 960x540 (the window fits it with its panel).
class VideoOutputSmallScreen : public VideoOutputProcess {
protected:
    VideoOutputSmallScreen() : VideoOutputProcess(QStringLiteral("1024x594")) {}
};

// Rings whose frequency grows to the limit of the pixel grid at the corners.
const char* const kZonePlate = "color=s=1920x1080,format=gray,geq=lum='128+112*sin(PI*((X-960)*(X-960)+(Y-540)*(Y-540))/2200)'";

} // namespace

// A 1920x1080 test pattern and zone plate shrunk to 960x540 and 1280x720 and a 16:9 PAL frame
// enlarged to 1024x576, grabbed from the screen while playing, against ffmpeg's Lanczos
// scaling of the same frame: the floors of the processor's scaling, on both outputs.
TEST_F(VideoOutputSmallScreen, PicturesShrunkByHalfMatchTheLanczosReferenceOnBothOutputs)
{
    ExpectLanczosLikeness({
        {"pattern", "testsrc=size=1920x1080", "bt709", {}, {960, 540}, 0.98},
        {"zone", kZonePlate, "bt709", {}, {960, 540}, 0.95},
    });
}

// On the 1280x800 screen a 1080p picture opens at the screen's width, a 16:9 PAL one at its size.
TEST_F(VideoOutputProcess, PicturesShrunkAndEnlargedMatchTheLanczosReferenceOnBothOutputs)
{
    ExpectLanczosLikeness({
        {"pattern", "testsrc=size=1920x1080", "bt709", {}, {1280, 720}, 0.98},
        {"zone", kZonePlate, "bt709", {}, {1280, 720}, 0.95},
        {"pal", "testsrc=size=720x576", "bt601", {"setdar=16/9"}, {1024, 576}, 0.97},
    });
}


// SMPTE bars encoded in limited range as BT.709 (1080p, shown at 1280x720) and as BT.601 (576p,
// shown at its size) come out within 3 levels of the bars' RGB on every bar of the top row.
TEST_F(VideoOutputProcess, ColourBarsKeepTheirLevelsOnBothOutputs)
{
    const struct {
        const char* source;
        QSize size;
        const char* matrix;
        QSize picture;
    } cases[] = {
        {"smptehdbars", {1920, 1080}, "bt709", {1280, 720}},
        {"smptebars", {720, 576}, "bt601", {720, 576}},
    };
    for (const auto& c : cases) {
        const QString png = picture_similarity::StillPicture(QStringLiteral("%1.png").arg(QString::fromLatin1(c.source)),
                                                             QStringLiteral("%1=size=%2x%3").arg(QString::fromLatin1(c.source)).arg(c.size.width()).arg(c.size.height()));
        ASSERT_FALSE(png.isEmpty());
        const QString video = TMediaFixtures::Instance().Make(QStringLiteral("process_%1.mp4").arg(QString::fromLatin1(c.source)),
                                                              picture_similarity::StillVideo(png, c.matrix, {}, 60));
        ASSERT_FALSE(video.isEmpty());
        const QImage bars = QImage(png).convertToFormat(QImage::Format_RGB32);
        for (const char* output : kOutputs) {
            SCOPED_TRACE(std::string(c.source) + " " + output);
            const TGeometry window = Play(output, video, c.picture);
            ASSERT_FALSE(window.window.isEmpty()) << "no picture drawn";
            const QImage shown = Screen().copy(PictureIn(window.rect, c.picture));
            EXPECT_TRUE(StoppedAfterDrawingWith(output));
            const double scale = double(c.picture.width()) / c.size.width();
            EXPECT_GE(picture_similarity::ExpectBarsWithinThreeLevels(bars, shown, scale), 7) << "the seven bars";
        }
    }
}

// The on-screen time is drawn over the picture on both outputs, and the snapshot is the decoded
// frame at its own size, the same whichever output draws.
TEST_F(VideoOutputProcess, TheOverlayIsDrawnOverThePictureAndTheSnapshotIsTheSameOnBothOutputs)
{
    // Lossless, so that every frame decodes to the same picture and any two snapshots compare.
    const QString png = picture_similarity::StillPicture(QStringLiteral("pattern.png"), QStringLiteral("testsrc=size=1920x1080"));
    ASSERT_FALSE(png.isEmpty());
    QStringList lossless = picture_similarity::StillVideo(png, "bt709", {}, 60);
    lossless.replace(lossless.indexOf(QStringLiteral("-crf")) + 1, QStringLiteral("0"));
    const QString video = TMediaFixtures::Instance().Make(QStringLiteral("process_pattern_lossless.mp4"), lossless);
    ASSERT_FALSE(video.isEmpty());
    WriteSetting("Global", "ImageFileType", "2");
    const QSize size(1280, 720);
    QImage snapshots[std::size(kOutputs)];
    for (std::size_t i = 0; i < std::size(kOutputs); ++i) {
        const char* output = kOutputs[i];
        SCOPED_TRACE(output);
        QTemporaryDir folder;
        WriteSetting("Global", "SaveImagePath", folder.path() + "/");
        const TGeometry window = Play(output, video, size);
        ASSERT_FALSE(window.window.isEmpty()) << "no picture drawn";
        const QRect picture = PictureIn(window.rect, size);
        const QImage clean = Screen().copy(picture);
        Key(window, "Tab");
        // The pixels the overlay's letters changed.
        int changed = 0;
        WaitUntil([&] {
            const QImage shown = Screen().copy(picture);
            changed = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) changed += std::abs(qGray(shown.pixel(x, y)) - qGray(clean.pixel(x, y))) > 64;
            return changed >= 200;
        }, 5000, 200);
        EXPECT_GE(changed, 200) << "the on-screen time over the picture";
        Key(window, "F5");
        QStringList names;
        WaitUntil([&] { return !(names = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files)).isEmpty(); }, 5000, 100);
        ASSERT_EQ(names.size(), 1);
        snapshots[i] = QImage(QDir(folder.path()).filePath(names[0])).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(StoppedAfterDrawingWith(output));
    }
    EXPECT_EQ(snapshots[0].size(), QSize(1920, 1080)) << "the frame as decoded";
    EXPECT_TRUE(snapshots[0] == snapshots[1]) << "the snapshot does not depend on the output";
}

// The path is chosen once and said once: "auto" leaves the processor to draw where the X server
// offers no direct rendering, without loading an OpenGL driver to learn it, and OpenGL asked for
// where no context can be made falls back to the processor; either way the picture is drawn.
TEST_F(VideoOutputProcess, TheProcessorDrawsWhereOpenGLIsSoftwareUnlessAskedForOrCannotBeMade)
{
    const QString png = picture_similarity::StillPicture(QStringLiteral("pattern.png"), QStringLiteral("testsrc=size=1920x1080"));
    ASSERT_FALSE(png.isEmpty());
    const QString video = TMediaFixtures::Instance().Make(QStringLiteral("process_pattern.mp4"), picture_similarity::StillVideo(png, "bt709", {}, 60));
    ASSERT_FALSE(video.isEmpty());
    const struct {
        const char* setting;
        const char* glIntegration; // Qt's OpenGL on X ("none": no context can be made), or unset
        const char* said;
    } cases[] = {
        {"auto", nullptr, "video output: the processor, as the X server offers no direct rendering"},
        {"gl", "none", "video output: the processor, as no OpenGL context can be made"},
        {"cpu", nullptr, "video output: the processor (VideoOutput=cpu)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        std::optional<TScopedEnv> integration;
        if (c.glIntegration) integration.emplace("QT_XCB_GL_INTEGRATION", c.glIntegration);
        const TGeometry window = Play(c.setting, video, {1280, 720});
        EXPECT_FALSE(window.window.isEmpty()) << "no picture drawn";
        EXPECT_EQ(MappedGlDrivers().join(' ').toStdString(), "");
        QByteArray log;
        StopPlayer(&log);
        EXPECT_EQ(log.count(c.said), 1) << log.constData();
        EXPECT_EQ(log.count("video output:"), 1) << "said once";
    }
}
