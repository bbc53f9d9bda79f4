#include "platform/audio/device_record_thread.h"

#include "platform/audio/start_gate.h"
#include "platform/encoder/mp3_file_writer.h"
#include "platform/encoder/wav_file_writer.h"

#include <QLoggingCategory>
#include <array>
#include <functional>
#include <vector>

namespace {
Q_LOGGING_CATEGORY(lcRecord, "ondarix.recording")

using namespace std::chrono_literals;
// How often the thread empties the ring: well within the ring's eight seconds.
constexpr auto kDrainInterval = 40ms;
// A partner capture that has not opened its device by then is not waited for.
constexpr auto kGateTimeout = 3s;
// WAV keeps every channel the device has; MP3 carries one or two.
constexpr unsigned kWavMaxChannels = 32;
constexpr unsigned kMp3MaxChannels = 2;

enum class TEnd { Terminated, DeviceLost, DiskFull, Failed };

// Writes everything the capture holds; the first failed write ends it.
TWriteResult Drain(TCaptureStream& capture, IRecordingFile& file, std::vector<char>& chunk)
{
    while (const std::size_t bytes = capture.Read(chunk.data(), chunk.size()))
        if (const TWriteResult written = file.Write(chunk.data(), bytes); written != TWriteResult::Ok) return written;
    return TWriteResult::Ok;
}

std::unique_ptr<IRecordingFile> OpenFile(const QString& name, TPcmFormat format, int bitRate)
{
    if (bitRate > 0) {
        auto mp3 = std::make_unique<TMp3FileWriter>(name, format, bitRate);
        if (mp3->Open()) return mp3;
    } else {
        auto wav = std::make_unique<TWavFileWriter>(name, format);
        if (wav->Open()) return wav;
    }
    return nullptr;
}
} // namespace

TDeviceRecordThread::TDeviceRecordThread(TCaptureEndpoint endpoint, const QString& fileName, int formatIndex,
                                         std::shared_ptr<TStartGate> gate, QObject* parent)
    : QThread(parent), fEndpoint(endpoint), fFileName(fileName), fFormatIndex(formatIndex), fGate(std::move(gate))
{
}

TDeviceRecordThread::~TDeviceRecordThread()
{
    Terminate();
    wait();
}

int TDeviceRecordThread::BitRateOfFormat(int formatIndex)
{
    constexpr std::array rates{32, 64, 96, 128, 160, 192, 256, 320};
    return formatIndex >= 1 && formatIndex <= int(rates.size()) ? rates[std::size_t(formatIndex - 1)] : 0;
}

void TDeviceRecordThread::Terminate()
{
    {
        std::lock_guard lock(fMutex);
        fTerminated = true;
    }
    fWake.notify_all();
}

bool TDeviceRecordThread::WaitForTerminate(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(fMutex);
    return fWake.wait_for(lock, timeout, [this] { return fTerminated; });
}

void TDeviceRecordThread::run()
{
    const int bitRate = BitRateOfFormat(fFormatIndex);
    TCaptureStream capture(fEndpoint, bitRate > 0 ? kMp3MaxChannels : kWavMaxChannels);
    std::unique_ptr<IRecordingFile> file;
    if (!capture.Opened()) qCWarning(lcRecord).noquote() << "cannot record the sound device:" << capture.Error();
    else file = OpenFile(fFileName, capture.Format(), bitRate); // which logs why it cannot
    bool requested = false;
    const std::function<void()> start = [&] { requested = file && capture.RequestStart(); };
    // A capture that failed arrives all the same, so its partner need not wait for it.
    if (fGate) fGate->ArriveAndWait(kGateTimeout, start);
    else start();
    if (!requested || !capture.AwaitStart()) {
        if (file) file->Finish();
        emit failed();
        return;
    }
    fStartedAt = std::chrono::steady_clock::now();
    emit capturing();

    const TPcmFormat format = capture.Format();
    // A quarter of a second per write.
    std::vector<char> chunk(std::max<std::size_t>(format.BytesPerSecond() / 4 / format.BlockAlign(), 1) * format.BlockAlign());
    TEnd end = TEnd::Terminated;
    for (;;) {
        const bool terminated = WaitForTerminate(kDrainInterval);
        // What the device lost or ended with is still in the ring: it goes to the file first.
        if (terminated || capture.Broken()) capture.Close();
        const TWriteResult written = Drain(capture, *file, chunk);
        if (written != TWriteResult::Ok) {
            end = written == TWriteResult::DiskFull ? TEnd::DiskFull : TEnd::Failed;
            break;
        }
        if (terminated) break;
        if (capture.Broken()) {
            end = TEnd::DeviceLost;
            qCWarning(lcRecord).noquote() << "the sound device went away while recording" << fFileName;
            break;
        }
    }
    capture.Close();
    const TWriteResult finished = file->Finish();
    if (capture.Lost() > 0) qCWarning(lcRecord).noquote() << fFileName << "lost" << capture.Lost() << "bytes of sound";
    if (finished != TWriteResult::Ok && end == TEnd::Terminated) {
        end = finished == TWriteResult::DiskFull ? TEnd::DiskFull : TEnd::Failed;
        qCWarning(lcRecord).noquote() << "finishing" << fFileName << "failed";
    }
    switch (end) {
    case TEnd::Terminated: qCInfo(lcRecord).noquote() << "recorded" << fFileName; break;
    case TEnd::DiskFull: emit diskFull(); break;
    case TEnd::DeviceLost:
    case TEnd::Failed: emit failed(); break;
    }
}
