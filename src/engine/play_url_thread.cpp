/*
 * Opens one network stream on a worker thread and talks to the UI thread only through
 * IPlayUrlHost, passing the serial of its opening with every call. run() loads a Bass source with
 * the time-out and split setting, asks the host to show "Connecting", sends the stream's title and
 * format line, then offers the source to StartStreamPlayback. Once the host has taken the source,
 * the worker sleeps on fWake and resends the title whenever the source's listener reports a
 * change, until Release asks it to stop. Each UI step except the title updates is a blocking
 * queued call, so the worker waits for its answer; the object deletes itself once the thread has
 * finished.
 */
#include "engine/play_url_thread.h"

#include "source/bass_source.h"

#include <QLoggingCategory>
#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcUrl, "ondarix.url")

QString ChannelText(int channels)
{
    if (channels == 2) return QStringLiteral("stereo");
    if (channels == 1) return QStringLiteral("mono");
    // Any other count is written as a number, for example 6 gives "6 Channels".
    return QString::number(channels) + QStringLiteral(" Channels");
}

// A text the source keeps, or empty.
QString View(HResult (IQxBassSource::*get)(const QString**), IQxBassSource& source)
{
    const QString* text = nullptr;
    // Empty unless the getter returns exactly S_OK and a non-null text.
    return (source.*get)(&text) == hr::S_OK && text ? *text : QString();
}

} // namespace

TPlayUrlThread::TPlayUrlThread(IPlayUrlHost& host, int serial, const QString& fileName, int timeOutMs, bool split)
    : fHost(&host), fSerial(serial), fFileName(fileName), fTimeOutMs(timeOutMs), fSplit(split)
{
}

void TPlayUrlThread::Release()
{
    // Cleared first, so a step still queued for the UI thread finds no host and does nothing.
    fHost = nullptr;
    if (fPlaying) {
        {
            // The request is made under fWakeLock, so WaitForWake cannot check its condition
            // between the request and the notify and then sleep on.
            std::lock_guard lock(fWakeLock);
            requestInterruption();
        }
        fWake.notify_all();
        wait();
    }
    // Twice is harmless when the worker finishes in between.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (isFinished()) deleteLater();
}

template <class TStep>
void TPlayUrlThread::OnUiThread(TStep step)
{
    // The call blocks until the UI thread has run the step, so capturing step by reference is
    // sound here.
    QMetaObject::invokeMethod(
        this,
        [this, &step] {
            if (fHost) step(*fHost);
        },
        Qt::BlockingQueuedConnection);
}

QString TPlayUrlThread::FormatLine(IQxBassSource& source, const QString& type) const
{
    int rate = 0, bitrate = 0, channels = 0;
    source.GetSampleRate(&rate);
    source.GetBitrate(&bitrate);
    source.GetChannels(&channels);
    return type + QStringLiteral(", ") + QString::number(rate) + QStringLiteral(" Hz, ") + ChannelText(channels) + QStringLiteral(", ") +
           QString::number(bitrate) + QStringLiteral(" kb/s");
}

void TPlayUrlThread::run()
{
    try {
        auto source = std::make_unique<TBassSource>();
        auto* control = static_cast<IQxBassSource*>(source->QueryInterface(IQxBassSource::kIID));
        // Without a source element or its interface, the failure goes to the host and the thread
        // ends.
        if (!source->Element() || !control) return OnUiThread([this](IPlayUrlHost& host) { host.ReportFailure(fSerial, hr::E_FAIL); });
        control->SetTimeOut(fTimeOutMs);
        control->SetSplitStreamOnNewTag(QxBool(fSplit));
        bool current = false;
        OnUiThread([&](IPlayUrlHost& host) { current = host.ShowConnecting(fSerial); });
        // A stale opening stops here, before the network is touched.
        if (!current) return;

        HResult result = source->Load(fFileName);
        QString type;
        if (hr::Succeeded(result)) {
            const QString* extension = nullptr;
            result = control->GetExtension(&extension);
            if (extension) type = *extension;
        }
        // Anything but S_OK counts as a failed load, a success code other than S_OK included.
        if (result != hr::S_OK) return OnUiThread([&](IPlayUrlHost& host) { host.LoadFailed(fSerial, result); });

        // WMA streams show the WMA tag (or else the address's file name) and the codec; other
        // streams show the extension with rate, channels and bitrate.
        const bool wma = type == u"wma";
        if (!wma) {
            const QString line = FormatLine(*control, type);
            OnUiThread([&](IPlayUrlHost& host) { host.StreamInfo(fSerial, 2, line); });
        } else {
            const QString tag = View(&IQxBassSource::GetWMATag, *control);
            const QString title = tag.isEmpty() ? View(&IQxBassSource::GetUrlFileName, *control) : tag;
            const QString codec = View(&IQxBassSource::GetWMACodec, *control);
            OnUiThread([&](IPlayUrlHost& host) {
                host.StreamInfo(fSerial, 1, title);
                if (!codec.isEmpty()) host.StreamInfo(fSerial, 2, codec);
            });
        }
        // Taken before the host may move the source out of the pointer.
        TBassSource* bass = source.get();
        bool started = false;
        OnUiThread([&](IPlayUrlHost& host) { started = host.StartStreamPlayback(fSerial, source); });
        // A source not taken (a stale opening) goes with this thread; a taken one is the graph's,
        // which waits for this loop to end before it lets it go.
        if (started && !wma) WatchTitles(*bass);
        else if (started) {
            while (!isInterruptionRequested()) WaitForWake();
        }
    } catch (const std::exception& e) {
        qCWarning(lcUrl) << "opening" << fFileName << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcUrl) << "opening" << fFileName << "failed";
    }
}

void TPlayUrlThread::WaitForWake()
{
    std::unique_lock lock(fWakeLock);
    // The flag is cleared after waking, so a change reported while the title was being read wakes
    // the next wait at once.
    fWake.wait(lock, [this] { return fTitleChanged || isInterruptionRequested(); });
    fTitleChanged = false;
}

void TPlayUrlThread::WatchTitles(TBassSource& source)
{
    IQxBassSource& control = source;
    // The worker sleeps until the title changes: looking every few milliseconds would wake the
    // player a hundred times a second for a title that changes every few minutes. Only a change
    // is sent; the window shows the same text either way.
    source.SetTitleListener([this] {
        {
            std::lock_guard lock(fWakeLock);
            fTitleChanged = true;
        }
        fWake.notify_all();
    });
    QString shown;
    bool first = true;
    while (!isInterruptionRequested()) {
        QString title;
        // The title comes from the current tag, then the HTTP tag, then the address's file name.
        control.GetCurrentTag(&title);
        if (title.isEmpty()) title = View(&IQxBassSource::GetHttpTag, control);
        if (title.isEmpty()) title = View(&IQxBassSource::GetUrlFileName, control);
        if (first || title != shown) {
            first = false;
            shown = title;
            // Posted, not blocking: while playing, the worker must not wait on the UI thread,
            // because Release waits for the worker from there.
            QMetaObject::invokeMethod(
                this,
                [this, title] {
                    if (fHost) fHost->StreamInfo(fSerial, 1, title);
                },
                Qt::QueuedConnection);
        }
        WaitForWake();
    }
    // The listener captures this, so it is removed before run returns.
    source.SetTitleListener({});
}
