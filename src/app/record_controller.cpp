/*
 * Runs the record button. sbRecClick records the station when the stream-source callback returns a
 * source, and device captures otherwise. Device captures are TDeviceRecordThread objects held in
 * fThreads by slot. Each thread's signals carry the fSerial value from its start, and Capturing
 * and Failed ignore any number that is no longer current. Starting, stopping and failing each
 * advance fSerial. The blink timer updates the display and also polls the station source for write
 * failures, so a station failure shows within one tick.
 */
#include "app/record_controller.h"

#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/led_label.h"
#include "app/picture_button.h"
#include "app/record_file_names.h"
#include "platform/audio/device_record_thread.h"
#include "platform/audio/start_gate.h"
#include "platform/graph/error_description.h"
#include "platform/graph/result_codes.h"
#include "platform/store/safe_file_name.h"
#include "platform/store/options.h"
#include "platform/texts/named_texts.h"
#include "platform/texts/text_helpers.h"
#include "platform/ui/task_dialog.h"
#include "source/iqx_bass_source.h"

#include <QDir>
#include <QStandardPaths>

#include <QLabel>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcRecordUi, "ondarix.recording")

constexpr int kBlinkMs = 500;
// Highest accepted format index. RecordFormat maps anything above it to 0.
constexpr int kLastFormat = 8;

// The folder stream recordings go under: the stored one while it exists, otherwise the user's
// music folder (made if missing), with a trailing delimiter.
QString StreamRecordingFolder()
{
    QString folder = ReadOption(option::RecInetPath);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        QDir().mkpath(folder);
    }
    // Callers append a folder name straight to this, so the delimiter must be there.
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// Stored re-encoding quality. A value that is not numeric or is outside 0 to 7 becomes 3, so "12"
// gives 3.
int StreamQuality()
{
    bool ok = false;
    const int quality = ReadOption(option::RecInetFileType).toInt(&ok);
    return ok && quality >= 0 && quality <= 7 ? quality : 3;
}

// A tag pointer left null becomes an empty string, so the name fallbacks below treat it as
// missing.
QString TextOf(const QString* text) { return text ? *text : QString(); }

// Index 0 is WAV and 1 to 8 are MP3 (see MakeRecordFileNames). A value that is out of range or not
// numeric falls back to 0.
int RecordFormat()
{
    bool ok = false;
    const int format = ReadOption(option::RecFileType).toInt(&ok);
    return ok && format >= 0 && format <= kLastFormat ? format : 0;
}
} // namespace

// The timer is created stopped. It starts only when a capture reports sound or a station recording
// begins.
TRecordController::TRecordController(QWidget& window, TControlPanel& panel) : QObject(&window), fWindow(window), fPanel(panel)
{
    TimerRecFlash.setInterval(kBlinkMs);
    connect(&TimerRecFlash, &QTimer::timeout, this, &TRecordController::TimerRecFlashTimer);
    connect(fPanel.sbRec, &QToolButton::clicked, this, &TRecordController::sbRecClick);
}

// Ends and releases any capture threads still held.
TRecordController::~TRecordController() { EndThreads(); }

bool TRecordController::Recording() const
{
    // A device recording counts as running while any slot holds a thread, even one that has not
    // yet reported capturing.
    return fStreamRecording || std::any_of(fThreads.begin(), fThreads.end(), [](const auto& thread) { return thread != nullptr; });
}

void TRecordController::sbRecClick()
{
    // The button's checked state has already flipped when this runs. A playing station takes
    // precedence over device capture.
    IQxBassSource* stream = fStreamSource ? fStreamSource() : nullptr;
    if (fPanel.sbRec->isChecked()) {
        if (stream) StartStreamRecording(*stream);
        else StartRecording();
    } else {
        StopRecording();
    }
}

void TRecordController::StartStreamRecording(IQxBassSource& source)
{
    const QString* type = nullptr;
    // Without an extension there is no way to choose between raw and re-encoded writing, so the
    // failure code is reported.
    if (const HResult result = source.GetExtension(&type); hr::Failed(result) || !type) return StreamRecordingFailed(std::uint32_t(result));
    const QString* station = nullptr;
    const QString* address = nullptr;
    const QString* wmaTitle = nullptr;
    // Tag reads are not checked. Any pointer left null yields an empty name through TextOf.
    source.GetHttpTag(&station);
    source.GetUrlFileName(&address);
    source.GetWMATag(&wmaTitle);
    // mp3 and aac are written as received. Only for other types is the quality applied and the WMA
    // title used as a fallback name.
    const bool raw = *type == u"mp3" || *type == u"aac";
    QString name = TextOf(station);
    if (!raw) {
        source.SetDSPWritingQuality(StreamQuality());
        if (name.isEmpty()) name = TextOf(wmaTitle);
    }
    // A failure of an earlier recording was reported when it happened, or was ended by the user.
    TQxBool diskFull = 0;
    // Clearing a pending failure here stops the first timer poll from ending the new recording on
    // a stale report.
    source.TakeWritingFailure(&diskFull);
    const QString parent = StreamRecordingFolder();
    // The folder name is limited to the bytes MaxNameBytes leaves for a name under the parent.
    const int room = MaxNameBytes(parent);
    QString folderName = SafeFileName(name, room);
    // A station whose name leaves nothing safe is named by its address, as one without a name.
    if (folderName.isEmpty()) folderName = SafeFileName(TextOf(address), room);
    const QString folder = parent + folderName;
    // The folder must exist at the end whether it was made here or earlier. An empty name, a
    // failed mkdir and a missing folder all report not-found.
    if (folderName.isEmpty() || (!QDir(folder).exists() && !QDir(parent).mkdir(folderName)) || !QDir(folder).exists())
        return StreamRecordingFailed(std::uint32_t(hr::VFW_E_NOT_FOUND));
    if (hr::Failed(raw ? source.StartWriting(folder) : source.StartDSPWriting(folder)))
        return StreamRecordingFailed(std::uint32_t(hr::VFW_E_NOT_FOUND));
    // A new number, so late reports from an earlier device capture are ignored.
    ++fSerial;
    fStreamRecording = true;
    fPanel.sbRec->setToolTip(NamedText("SStopRecord"));
    fRecordingMs = 0;
    TimerRecFlash.start();
    // Updates the display at once instead of after 500 ms. This call already leaves fRecordingMs
    // at 500.
    TimerRecFlashTimer();
    fPanel.sPanel4->lbRec->show();
}

void TRecordController::StopStreamRecording()
{
    // Cleared first, so the timer's poll no longer treats the source as recording.
    fStreamRecording = false;
    if (IQxBassSource* source = fStreamSource ? fStreamSource() : nullptr) {
        TQxBool writing = 0;
        // Stops whichever writer is active, checking raw writing before re-encoded writing.
        if (source->GetIsWriting(&writing) == hr::S_OK && writing) source->StopWriting();
        else if (source->GetIsDSPWriting(&writing) == hr::S_OK && writing) source->StopDSPWriting();
    }
}

void TRecordController::StreamRecordingFailed(std::uint32_t code)
{
    qCWarning(lcRecordUi) << "the station cannot be recorded:" << Qt::hex << code;
    // Setting the state from code does not emit clicked, so sbRecClick is not re-entered.
    fPanel.sbRec->setChecked(false);
    ResetDisplay();
    ShowOndarixTaskDialog(&fWindow, QMessageBox::Ok, ErrorDescription(HResult(code)), NamedText("SRecordNotPossible"),
                          TTaskDialogIcon::Information);
}

void TRecordController::CheckStreamRecording()
{
    IQxBassSource* source = fStreamSource ? fStreamSource() : nullptr;
    TQxBool diskFull = 0;
    // Only an S_OK answer from TakeWritingFailure counts as a pending failure.
    if (!fStreamRecording || !source || source->TakeWritingFailure(&diskFull) != hr::S_OK) return;
    StopStreamRecording();
    // Passing the current serial makes Failed accept the report and choose the disk-full or device
    // text.
    Failed(fSerial, diskFull != 0);
}

void TRecordController::StartRecording()
{
    // Captures a failure ended are gone already; this is for a button pressed twice quickly.
    EndThreads();
    ++fSerial;
    fCapturing = 0;
    // The format is read once, so both captures of a dub recording use the same format and
    // extension.
    const int format = RecordFormat();
    const TRecordFileNames names = MakeRecordFileNames(DeviceRecordingFolder(), QDateTime::currentDateTime(), format);
    // Format 0 picks the WAV slot pair and any other accepted index picks the MP3 pair.
    const bool mp3 = format > 0;
    const TSlot heard = mp3 ? FMP3RecordThread : FWavRecordThread;
    const TSlot device = mp3 ? FMP3DubRecordThread : FWavDubRecordThread;
    // Options are compared with the text "True". Dub takes precedence over RecOnly, and with
    // neither set only what is heard is recorded.
    if (ReadOption(option::Dub) == u"True") {
        // Both captures open their device and file, then let the sound flow at one moment.
        auto gate = std::make_shared<TStartGate>(2);
        StartThread(heard, names.out, format, gate);
        StartThread(device, names.in, format, gate);
    } else if (ReadOption(option::RecOnly) == u"True") {
        StartThread(device, names.in, format, nullptr);
    } else {
        StartThread(heard, names.out, format, nullptr);
    }
}

TDeviceRecordThread* TRecordController::StartThread(TSlot slot, const QString& fileName, int format, std::shared_ptr<TStartGate> gate)
{
    // The slot decides the endpoint: the two non-dub slots capture what is heard.
    const TCaptureEndpoint endpoint =
        slot == FWavRecordThread || slot == FMP3RecordThread ? TCaptureEndpoint::WhatIsHeard : TCaptureEndpoint::Device;
    auto thread = std::make_unique<TDeviceRecordThread>(endpoint, fileName, format, std::move(gate));
    // The serial is copied into each lambda, so every report carries the number of the start that
    // made the thread.
    const int serial = fSerial;
    connect(thread.get(), &TDeviceRecordThread::capturing, this, [this, serial] { Capturing(serial); });
    connect(thread.get(), &TDeviceRecordThread::failed, this, [this, serial] { Failed(serial, false); });
    connect(thread.get(), &TDeviceRecordThread::diskFull, this, [this, serial] { Failed(serial, true); });
    thread->start();
    // Assigning here replaces whatever the slot held. StartRecording has already emptied all slots
    // through EndThreads.
    fThreads[slot] = std::move(thread);
    return fThreads[slot].get();
}

void TRecordController::Capturing(int serial)
{
    // A capture that begins after the button was released, or that belongs to an older start,
    // changes nothing.
    if (serial != fSerial || !fPanel.sbRec->isChecked()) return;
    fPanel.sbRec->setToolTip(NamedText("SStopRecord"));
    fRecordingMs = 0;
    TimerRecFlash.start();
    TimerRecFlashTimer();
    // When the second capture of a dub recording reports, the gap between the two start times is
    // logged.
    if (++fCapturing == 2) {
        // Only one slot of each WAV/MP3 pair is filled per start, so the non-null one is taken.
        const auto heard = fThreads[FWavRecordThread] ? fThreads[FWavRecordThread].get() : fThreads[FMP3RecordThread].get();
        const auto device = fThreads[FWavDubRecordThread] ? fThreads[FWavDubRecordThread].get() : fThreads[FMP3DubRecordThread].get();
        if (heard && device)
            qCInfo(lcRecordUi).noquote() << QStringLiteral("both captures began %1 ms apart")
                                                .arg(std::abs(std::chrono::duration<double, std::milli>(heard->StartedAt() - device->StartedAt()).count()), 0, 'f', 2);
    }
}

void TRecordController::Failed(int serial, bool diskFull)
{
    if (serial != fSerial) return;
    // One report per recording: the other capture of a synchronous recording ends with it.
    ++fSerial;
    fPanel.sbRec->setChecked(false);
    ResetDisplay();
    // Every slot is emptied, so Recording() is false by the time the message appears.
    EndThreads();
    ShowOndarixTaskDialog(&fWindow, QMessageBox::Ok, diskFull ? NamedText("SRecordDiskFull") : NamedText("SCheckSoundDevice"),
                          NamedText("SRecordNotPossible"), TTaskDialogIcon::Information);
}

void TRecordController::StopRecording()
{
    // Returns when the button is up and nothing records, so repeated calls do nothing.
    if (!fPanel.sbRec->isChecked() && !Recording()) return;
    // Advanced so reports still queued from the ended threads are dropped.
    ++fSerial;
    fPanel.sbRec->setChecked(false);
    ResetDisplay();
    StopStreamRecording();
    EndThreads();
}

void TRecordController::EndThreads()
{
    // All are asked first, so the files of a synchronous recording end together.
    for (const auto& thread : fThreads)
        if (thread) thread->Terminate();
    // Thread objects are destroyed only after every thread has been asked to stop.
    for (auto& thread : fThreads) thread.reset();
}

void TRecordController::ResetDisplay()
{
    fPanel.sbRec->setToolTip(NamedText("SStartRecord"));
    // Stopping the timer also stops the station failure poll, which runs only from the timer.
    TimerRecFlash.stop();
    fRecordingMs = 0;
    fPanel.lbTime->setText(QStringLiteral("00:00:00"));
    fPanel.lbTimeStop->setText(QStringLiteral("00:00:00"));
    fPanel.sPanel4->lbTimeCurrLed->SetValue(0);
    fPanel.sPanel4->lbTimeStopLed->SetValue(0);
    fPanel.sbRec->SetPicture(TPicture::Record);
    fPanel.sPanel4->lbRec->hide();
}

void TRecordController::TimerRecFlashTimer()
{
    // Polled first. A station failure reaches ResetDisplay through Failed and stops the timer, so
    // the check below skips the rest of the tick.
    CheckStreamRecording();
    if (!TimerRecFlash.isActive()) return;
    // The picture toggles every tick, so one full blink takes 1000 ms.
    fPanel.sbRec->SetPicture(fPanel.sbRec->Picture() == TPicture::Record ? TPicture::RecordLit : TPicture::Record);
    fRecordingMs += kBlinkMs;
    fPanel.lbTime->clear();
    // The elapsed time shows on the stop-time label in whole seconds. For example, 61500 ms passes
    // 61 to FormatSeconds.
    fPanel.lbTimeStop->setText(FormatSeconds(fRecordingMs / 1000));
    fPanel.sPanel4->lbTimeStopLed->SetValue(TLedLabel::ValueOfMilliseconds(fRecordingMs));
}
