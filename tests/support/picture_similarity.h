#pragma once

#include "support/spawned_tool.h"

#include <QRegularExpression>
#include <QSize>
#include <QString>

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

} // namespace picture_similarity
