/*
 * Shows the title, cover and cue tracks of the file that started playing, reading its tags away
 * from the UI thread. Show first clears what the previous file left. For audio it then hands a
 * promise to the global thread pool, where ReadResult reads the tags, scales the cover twice and
 * picks the tracks. A watcher owned by this object delivers that result to Apply on the UI thread.
 * Clear drops the watcher, so a result from an earlier Show is never applied. The sheet stored by
 * RememberCueSheet decides whether the tracks come from a cue file or from the tags.
 */
#include "app/now_playing.h"

#include "app/cue_track_entries.h"
#include "app/logo_picture.h"
#include "app/marquee.h"
#include "engine/player.h"
#include "platform/store/options.h"
#include "platform/tags/now_playing_tags.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>
#include <QWidget>

namespace {

// The logo area shows a cover at most this high.
constexpr int kLogoCoverSide = 256;

// Runs on a worker thread, so it touches no widget; coverSize was read on the UI thread. The cover
// copy is stretched to fill the label exactly, while the logo copy keeps its proportions inside
// 256 by 256, so a 1000×500 cover becomes 256×128. A sheet the user opened wins over a cue sheet
// embedded in the tags.
TNowPlaying::TResult ReadResult(const QString& fileName, const QString& rowName, const QString& sheet, QSize coverSize)
{
    TNowPlaying::TResult result;
    const TNowPlayingTags tags = ReadNowPlayingTags(fileName, rowName);
    result.title = tags.title;
    if (!tags.cover.isNull()) {
        result.cover = tags.cover.scaled(coverSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        result.logo = tags.cover.scaled(QSize(kLogoCoverSide, kLogoCoverSide), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    result.tracks = !sheet.isEmpty() ? CueFileTracks(sheet) : EmbeddedCueTracks(tags.cueSheet);
    return result;
}

} // namespace

TNowPlaying::TNowPlaying(QWidget& window, TMarquee& marquee, QLabel& cover, TLogoPicture& logo, TPlayer& player, QObject* parent)
    : QObject(parent), fWindow(window), fMarquee(marquee), fCover(cover), fLogo(logo), fPlayer(player)
{
}

TNowPlaying::~TNowPlaying()
{
    // The worker's result has nowhere to go; it still ends on its own.
    if (fWatcher) fWatcher->disconnect(this);
}

QImage TNowPlaying::DefaultCover(QSize size)
{
    // expandedTo keeps a label of zero width or height from giving a null image to paint on.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(16, 28, 44));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc is centred and takes 60% of the shorter side: a 200×100 label gets a 60-pixel disc
    // at (70, 20). The gradient's focal point sits up and left of the centre.
    const qreal side = std::min(image.width(), image.height()) * 0.6;
    const QRectF disc((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    QRadialGradient glow(disc.center(), side / 2, disc.topLeft() + QPointF(side / 4, side / 5));
    glow.setColorAt(0, QColor(120, 220, 245));
    glow.setColorAt(1, QColor(12, 60, 120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(disc);
    return image;
}

// A later sheet for the same audio file replaces the earlier one, and nothing here removes
// entries.
void TNowPlaying::RememberCueSheet(const QString& audioFile, const QString& sheetPath) { fCueSheets.insert(audioFile, sheetPath); }

void TNowPlaying::Clear()
{
    // Disconnecting before the reset means a finished signal that is already on its way cannot
    // reach Apply for the dropped file.
    if (fWatcher) fWatcher->disconnect(this);
    fWatcher.reset();
    fCover.clear();
    fLogo.SetCover({});
}

void TNowPlaying::Show(const QString& fileName, bool video)
{
    // Clear runs first, so a result still coming for the previous file is dropped before anything
    // of this one is shown.
    Clear();
    const QString rowName = QFileInfo(fileName).fileName();
    // A video reads no tags: the caption shows the file name, the marquee stops with empty text,
    // and shown is emitted at once.
    if (video) {
        fWindow.setWindowTitle(rowName);
        fMarquee.SetActive(false);
        fMarquee.SetScrollText(QString());
        emit shown();
        return;
    }
    const QString sheet = fCueSheets.value(fileName);
    // The worker gets copies of everything it needs and never touches this object, which may be
    // gone when the worker ends.
    const QSize coverSize = fCover.size();
    // The promise is shared, so the worker keeps it alive even after the watcher was dropped.
    auto promise = std::make_shared<QPromise<TResult>>();
    fWatcher = std::make_unique<QFutureWatcher<TResult>>();
    connect(fWatcher.get(), &QFutureWatcher<TResult>::finished, this, [this] {
        // resultCount guards against a future that finished without a result.
        if (fWatcher && fWatcher->future().resultCount() > 0) Apply(fWatcher->result());
    });
    fWatcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, fileName, rowName, sheet, coverSize] {
        // On failure the file name becomes the title, with no cover and no tracks, so Apply shows
        // the default cover.
        try {
            promise->addResult(ReadResult(fileName, rowName, sheet, coverSize));
        } catch (...) {
            // A tag library failure is a file without tags.
            promise->addResult(TResult{rowName, {}, {}, {}});
        }
        promise->finish();
    });
}

void TNowPlaying::Apply(const TResult& result)
{
    fMarquee.SetScrollText(result.title);
    if (result.cover.isNull()) {
        fCover.setPixmap(QPixmap::fromImage(DefaultCover(fCover.size())));
        fLogo.SetCover({});
    } else {
        fCover.setPixmap(QPixmap::fromImage(result.cover));
        fLogo.SetCover(result.logo);
    }
    // The first track's title replaces the file's in the marquee.
    fPlayer.SetTracks(result.tracks);
    // Only "1" disables the marquee; any other stored value keeps it running.
    fMarquee.SetActive(ReadOption(option::Marquee) != u"1");
    emit shown();
}
