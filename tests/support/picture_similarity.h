#pragma once

#include "support/media_fixtures.h"
#include "support/spawned_tool.h"

#include <QImage>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>

// Pictures compared the way a viewer would judge them, by ffmpeg: the structural similarity of
// two images (RGB), and a frame of a video scaled by ffmpeg's Lanczos filter as the reference.
namespace picture_similarity {

// The SSIM of the two images over R, G and B ("All"), or -1 when ffmpeg failed.
inline double Ssim(const QString& image, const QString& reference)
{
    QByteArray log;
    TSpawnedTool::Run(QStringLiteral("ffmpeg"), {"-nostdin", "-i", image, "-i", reference, "-lavfi", "ssim", "-f", "null", "-"}, 60000, &log);
    const auto match = QRegularExpression(QStringLiteral("All:([0-9.]+)")).match(QString::fromLatin1(log));
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

// The first frame of `video` scaled to `size` by Lanczos into an RGB picture at `png`, read with
// the matrix the video was made with ("bt709", "bt601") from limited range, its chroma sited
// left. True when written.
inline bool LanczosReference(const QString& video, const QSize& size, const char* matrix, const QString& png)
{
    const QString filter = QStringLiteral("scale=%1:%2:flags=lanczos+accurate_rnd+full_chroma_int:in_color_matrix=%3:in_range=tv:out_range=pc:in_h_chr_pos=0:in_v_chr_pos=128,format=rgb24")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(QString::fromLatin1(matrix));
    return TSpawnedTool::Run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-i", video, "-frames:v", "1", "-vf", filter, "-update", "1", png}, 60000);
}

// Encoder arguments for a still picture held for `seconds`, in limited range with the matrix
// named ("bt709" or "bt601") and the chroma sited left (as MPEG-2 and H.264 have it), the stream
// tagged with both.
inline QStringList StillVideo(const QString& png, const char* matrix, const QStringList& extraFilters = {}, int seconds = 4)
{
    const bool hd = QByteArray(matrix) == "bt709";
    const QString space = hd ? QStringLiteral("bt709") : QStringLiteral("bt470bg");
    QString filters = QStringLiteral("scale=out_color_matrix=%1:out_range=tv:out_h_chr_pos=0:out_v_chr_pos=128,format=yuv420p").arg(QString::fromLatin1(matrix));
    for (const QString& f : extraFilters) filters += u',' + f;
    return {"-loop", "1", "-framerate", "25", "-i", png, "-t", QString::number(seconds), "-vf", filters, "-c:v", "libx264", "-preset", "ultrafast", "-crf", "8",
            "-colorspace", space, "-color_primaries", space, "-color_trc", hd ? QStringLiteral("bt709") : QStringLiteral("gamma28"),
            "-color_range", "tv", "-chroma_sample_location", "left"};
}

// A still made by an ffmpeg source filter, as a PNG.
inline QString StillPicture(const QString& name, const QString& source)
{
    return TMediaFixtures::Instance().Make(name, {"-f", "lavfi", "-i", source, "-frames:v", "1", "-update", "1"});
}

// Compares the middle of every run of one colour at least 24 pixels wide, along the row a quarter
// down `bars`, with where it lands in `shown` (the bars scaled by `scale`): each channel within 3
// levels. Returns how many bars were compared.
inline int ExpectBarsWithinThreeLevels(const QImage& bars, const QImage& shown, double scale)
{
    const int y = bars.height() / 4;
    int compared = 0;
    for (int start = 0, x = 1; x <= bars.width(); ++x) {
        if (x < bars.width() && bars.pixel(x, y) == bars.pixel(start, y)) continue;
        if (x - start >= 24) {
            const int middle = (start + x) / 2;
            const QRgb want = bars.pixel(middle, y);
            const QRgb got = shown.pixel(int(middle * scale), int(y * scale));
            SCOPED_TRACE(testing::Message() << "bar at " << middle);
            EXPECT_LE(std::abs(qRed(got) - qRed(want)), 3);
            EXPECT_LE(std::abs(qGreen(got) - qGreen(want)), 3);
            EXPECT_LE(std::abs(qBlue(got) - qBlue(want)), 3);
            ++compared;
        }
        start = x;
    }
    return compared;
}

} // namespace picture_similarity
