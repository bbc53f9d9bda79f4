#pragma once

#include "source/bass_source.h"
#include "source/bass_source_stream.h"
#include "test_media.h"

#include <QFile>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// What the network tests play: a station's body and a source filter with short buffers.
namespace station_fixtures {

// A minute of a 440-Hz tone as 128-kbit/s stereo MP3.
inline QByteArray Mp3Body()
{
    const QString file = test_media::Media().Make("radio.mp3", {"-f", "lavfi", "-i", "sine=f=440:d=60:sample_rate=44100", "-ac", "2",
                                                                "-c:a", "libmp3lame", "-b:a", "128k"});
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline std::unique_ptr<TBassSource> ShortBufferSource()
{
    auto source = std::make_unique<TBassSource>();
    source->SetBuffersizeMs(1000);
    source->SetTimeOut(2000);
    return source;
}

// Pulls the source's pin as a pipeline would, on a thread of its own, until the stream ends
// or it is stopped (at the latest when it goes).
class TPinPuller {
public:
    explicit TPinPuller(TBassSource& source) : fThread([this, &source] { Pull(source); }) {}
    ~TPinPuller() { Stop(); }
    void Stop()
    {
        fStop = true;
        if (fThread.joinable()) fThread.join();
    }
    bool Ended() const { return fEnded; }

private:
    void Pull(TBassSource& source)
    {
        std::vector<std::uint8_t> buffer(TBassSourceStream::kBufferBytes);
        TBassSourceStream::TSample sample;
        while (!fStop) {
            if (source.Pin()->FillBuffer(buffer.data(), &sample) != hr::S_OK) {
                fEnded = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::atomic<bool> fStop{false};
    std::atomic<bool> fEnded{false};
    std::thread fThread;
};

} // namespace station_fixtures
