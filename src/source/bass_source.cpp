/*
 * Implements the source filter. Load builds a decoder whose callbacks send tags to MetaDataChanged
 * and raw and decoded bytes to the recorder, opens the name, and hands the decoder to a new pin,
 * which is then attached to the GStreamer element and exposed as the output pad. The IQxBassSource
 * getters read the pin's decoder or the tags cached under FMetaLock, and fail with E_FAIL until
 * Load has made a pin. Buffer size, time-out and sound-font path reach a decoder only when Load
 * builds it, so they must be set beforehand.
 */
#include "source/bass_source.h"

#include "platform/graph/filter_class_ids.h"
#include "platform/graph/gst_runtime.h"
#include "source/bass_source_element.h"
#include "source/bass_source_stream.h"

#include <QFileInfo>

namespace {

// The GStreamer runtime must be initialised here because the element is made inside the base
// constructor's initialiser.
GstElement* NewElement()
{
    gst_runtime::Initialise();
    return MakeBassSourceElement();
}

} // namespace

TBassSource::TBassSource()
    : TGraphFilter(filter_class::kBassSource, TFilterRole::Source, NewElement()), FRecorder([this] { return RecordingInfo(); })
{
    ++sInstances;
}

TBassSource::~TBassSource()
{
    --sInstances;
    // Both recordings are stopped in the body, while the pin that RecordingInfo reads still
    // exists.
    FRecorder.StopWriting();
    FRecorder.StopDSPWriting();
    // The element may outlive the filter in a pipeline being torn down: it must not see the pin.
    if (Element()) {
        // Going to NULL stops the element's streaming before its pin pointer is cleared.
        gst_element_set_state(Element(), GST_STATE_NULL);
        SetBassSourcePin(Element(), nullptr);
    }
}

void* TBassSource::QueryInterface(const QUuid& iid) { return iid == IQxBassSource::kIID ? static_cast<IQxBassSource*>(this) : nullptr; }

HResult TBassSource::Load(const QString& pszFileName)
{
    // One Load per filter: a second call while a pin exists fails and leaves the pin as it is.
    if (FPin) return hr::VFW_E_ALREADY_CONNECTED;
    if (!Element()) return hr::E_FAIL;
    auto decoder = std::make_unique<TBassDecoder>(
        [this](const QString& a, const QString& b, const QString& c) { MetaDataChanged(a, b, c); },
        [this](const void* data, std::uint32_t bytes) { FRecorder.Downloaded(data, bytes); },
        [this](const void* data, std::uint32_t bytes) { FRecorder.Decoded(data, bytes); }, FBuffersizeMS, FPreBufferMS, FTimeOutMS, FSFPath);
    int error = 0;
    // The library's error number is added to E_FAIL, so error 2 yields E_FAIL + 2, and with no
    // number the result is plain E_FAIL; the decoder is freed on return.
    if (!decoder->Load(pszFileName, error)) return HResult(std::uint32_t(hr::E_FAIL) + std::uint32_t(error));
    // The pin takes ownership of the decoder; from here on it is reached only through
    // FPin->Decoder().
    FPin = std::make_unique<TBassSourceStream>(std::move(decoder), Element());
    TBassDecoder& opened = FPin->Decoder();
    FFileName = pszFileName;
    FExtension = opened.Extension();
    {
        std::lock_guard lock(FMetaLock);
        if (opened.IsShoutcast()) {
            FCurrentTag = opened.MetaData();
            FCurrentTagAG = opened.MetaDataAG();
            FCurrentTagDate = opened.MetaDataDate();
        } else {
            FCurrentTag = QFileInfo(pszFileName).fileName();
        }
    }
    // The element learns of the pin only once the tags are set, and the pad is registered as the
    // filter's output last.
    SetBassSourcePin(Element(), FPin.get());
    AddPin(TPinDirection::Output, gst_element_get_static_pad(Element(), "src"));
    return hr::S_OK;
}

HResult TBassSource::GetCurFile(QString* ppszFileName) const
{
    if (!ppszFileName) return hr::E_POINTER;
    *ppszFileName = FFileName;
    return hr::S_OK;
}

void TBassSource::MetaDataChanged(const QString& AText, const QString& BText, const QString& CText)
{
    bool changed = false;
    {
        std::lock_guard lock(FMetaLock);
        // Only a new title counts as a change; album line and date are stored either way.
        changed = FCurrentTag != AText;
        FCurrentTag = AText;
        FCurrentTagAG = BText;
        FCurrentTagDate = CText;
        // Calling the listener under the lock lets SetTitleListener, which takes the same lock,
        // wait out a call in progress.
        if (changed && FTitleListener) FTitleListener();
    }
    // Kept after the block so the recorder's work runs without FMetaLock; FSplitStream is read as
    // it stands at this moment.
    if (changed) FRecorder.TitleChanged(FSplitStream);
}

void TBassSource::SetTitleListener(std::function<void()> listener)
{
    std::lock_guard lock(FMetaLock);
    FTitleListener = std::move(listener);
}

TStreamRecordingInfo TBassSource::RecordingInfo()
{
    TStreamRecordingInfo info;
    // Station texts come from the decoder without the lock; only the fields shared with
    // MetaDataChanged are read under it. Without a pin the station fields stay empty.
    if (FPin) {
        const TBassDecoder& decoder = FPin->Decoder();
        info.address = decoder.UrlFileName();
        info.station = decoder.HttpTag();
        info.genre = decoder.HttpGenreTag();
        info.wmaTitle = decoder.WMATag();
    }
    std::lock_guard lock(FMetaLock);
    info.title = FCurrentTag;
    info.albumLine = FCurrentTagAG;
    info.date = FCurrentTagDate;
    return info;
}

bool TBassSource::Recordable() const { return FPin && FPin->IsLive(); }

// Hands out a pointer to the string itself, not a copy, so it is valid only while its owner lives;
// for the decoder's texts that is as long as the pin.
template <typename T>
HResult TBassSource::ViewOf(const QString** out, const T& text)
{
    if (!out) return hr::E_POINTER;
    if (!FPin) return hr::E_FAIL;
    *out = &text;
    return hr::S_OK;
}

HResult TBassSource::GetCurrentTag(QString* ATag)
{
    if (!ATag) return hr::E_POINTER;
    std::lock_guard lock(FMetaLock);
    *ATag = FCurrentTag;
    return hr::S_OK;
}

HResult TBassSource::GetCurrentTagAG(QString* ATag)
{
    if (!ATag) return hr::E_POINTER;
    std::lock_guard lock(FMetaLock);
    *ATag = FCurrentTagAG;
    return hr::S_OK;
}

HResult TBassSource::GetCurrentTagDate(QString* ATag)
{
    if (!ATag) return hr::E_POINTER;
    std::lock_guard lock(FMetaLock);
    *ATag = FCurrentTagDate;
    return hr::S_OK;
}

// Each of these checks the pin before calling Decoder(), yet keeps ViewOf's order of answers:
// E_POINTER for a null out pointer first, then E_FAIL without a pin.
HResult TBassSource::GetHttpTag(const QString** ATag) { return FPin ? ViewOf(ATag, FPin->Decoder().HttpTag()) : ATag ? hr::E_FAIL : hr::E_POINTER; }
HResult TBassSource::GetHttpGenreTag(const QString** ATag) { return FPin ? ViewOf(ATag, FPin->Decoder().HttpGenreTag()) : ATag ? hr::E_FAIL : hr::E_POINTER; }
HResult TBassSource::GetWMATag(const QString** ATag) { return FPin ? ViewOf(ATag, FPin->Decoder().WMATag()) : ATag ? hr::E_FAIL : hr::E_POINTER; }
HResult TBassSource::GetWMACodec(const QString** ACodec) { return FPin ? ViewOf(ACodec, FPin->Decoder().WMACodec()) : ACodec ? hr::E_FAIL : hr::E_POINTER; }
HResult TBassSource::GetMetaData(const QString** AMetaData) { return FPin ? ViewOf(AMetaData, FPin->Decoder().MetaData()) : AMetaData ? hr::E_FAIL : hr::E_POINTER; }
HResult TBassSource::GetUrlFileName(const QString** AUrlFileName) { return FPin ? ViewOf(AUrlFileName, FPin->Decoder().UrlFileName()) : AUrlFileName ? hr::E_FAIL : hr::E_POINTER; }
HResult TBassSource::GetFullTag(const QString** AFullTag) { return FPin ? ViewOf(AFullTag, FPin->Decoder().FullTag()) : AFullTag ? hr::E_FAIL : hr::E_POINTER; }

HResult TBassSource::GetExtension(const QString** AExtension)
{
    const HResult result = ViewOf(AExtension, FExtension);
    if (hr::Failed(result)) return result;
    // The pointer is already set when the extension is "zzz" and the call returns E_FAIL.
    return FExtension == u"zzz" ? hr::E_FAIL : hr::S_OK;
}

HResult TBassSource::GetIsShoutcast(TQxBool* AShoutcast)
{
    if (!AShoutcast) return hr::E_POINTER;
    if (!FPin) return hr::E_FAIL;
    *AShoutcast = QxBool(FPin->IsLive());
    return hr::S_OK;
}

HResult TBassSource::GetIsWriting(TQxBool* AWriting)
{
    if (!AWriting) return hr::E_POINTER;
    *AWriting = QxBool(FRecorder.IsWriting());
    return hr::S_OK;
}

HResult TBassSource::GetIsDSPWriting(TQxBool* AWriting)
{
    if (!AWriting) return hr::E_POINTER;
    *AWriting = QxBool(FRecorder.IsDSPWriting());
    return hr::S_OK;
}

HResult TBassSource::GetWritingFileName(QString* AFileName)
{
    if (!AFileName) return hr::E_POINTER;
    *AFileName = FRecorder.WritingFileName();
    return hr::S_OK;
}

HResult TBassSource::StartWriting(const QString& APath)
{
    // A null path is E_POINTER, but an empty non-null one is passed on; recording starts only on a
    // live stream, and the raw bytes are written under the stream's extension.
    if (APath.isNull()) return hr::E_POINTER;
    if (!Recordable()) return hr::E_FAIL;
    return FRecorder.StartWriting(APath, FExtension);
}

HResult TBassSource::StopWriting() { return FRecorder.StopWriting(); }

HResult TBassSource::StartDSPWriting(const QString& APath)
{
    if (APath.isNull()) return hr::E_POINTER;
    if (!Recordable()) return hr::E_FAIL;
    const TBassDecoder& decoder = FPin->Decoder();
    // The re-encoder gets the decoded format as rate, channels, bytes per sample and float flag,
    // in that order.
    return FRecorder.StartDSPWriting(APath, {decoder.SampleRate(), decoder.Channels(), decoder.BytesPerSample(), decoder.Float()});
}

HResult TBassSource::StopDSPWriting() { return FRecorder.StopDSPWriting(); }

HResult TBassSource::GetSplitStreamOnNewTag(TQxBool* ASplit)
{
    if (!ASplit) return hr::E_POINTER;
    *ASplit = QxBool(FSplitStream);
    return hr::S_OK;
}

HResult TBassSource::SetSplitStreamOnNewTag(TQxBool ASplit)
{
    // Any non-zero value turns splitting on; MetaDataChanged reads the flag on the library's
    // thread, hence the atomic.
    FSplitStream = ASplit != 0;
    return hr::S_OK;
}

HResult TBassSource::GetBuffersizeMs(int* ABufferMs)
{
    if (!ABufferMs) return hr::E_POINTER;
    *ABufferMs = FBuffersizeMS;
    return hr::S_OK;
}

HResult TBassSource::SetBuffersizeMs(int ABufferMs)
{
    FBuffersizeMS = ABufferMs;
    return hr::S_OK;
}

HResult TBassSource::GetSampleRate(int* ASampleRate)
{
    if (!ASampleRate) return hr::E_POINTER;
    if (!FPin) return hr::E_FAIL;
    *ASampleRate = FPin->Decoder().SampleRate();
    return hr::S_OK;
}

HResult TBassSource::GetChannels(int* AChannels)
{
    if (!AChannels) return hr::E_POINTER;
    if (!FPin) return hr::E_FAIL;
    *AChannels = FPin->Decoder().Channels();
    return hr::S_OK;
}

HResult TBassSource::GetTimeOut(int* ATimeOut)
{
    if (!ATimeOut) return hr::E_POINTER;
    *ATimeOut = FTimeOutMS;
    return hr::S_OK;
}

HResult TBassSource::SetTimeOut(int ATimeOut)
{
    FTimeOutMS = ATimeOut;
    return hr::S_OK;
}

HResult TBassSource::GetBitrate(int* ABitrate)
{
    if (!ABitrate) return hr::E_POINTER;
    if (!FPin) return hr::E_FAIL;
    *ABitrate = FPin->Decoder().Bitrate();
    return hr::S_OK;
}

HResult TBassSource::CloseBassStream()
{
    if (!FPin) return hr::E_FAIL;
    // Closes only the decoder; the pin stays, so later getters still find FPin set.
    FPin->CloseDecoder();
    return hr::S_OK;
}

HResult TBassSource::SetDSPWritingQuality(int AQuality)
{
    // Quality runs from 0 to 7; anything outside is refused before the recorder sees it.
    if (AQuality < 0 || AQuality > 7) return hr::E_INVALIDARG;
    FRecorder.SetQuality(AQuality);
    return hr::S_OK;
}

HResult TBassSource::SetSoundFontsPath(const QString& ASFPath)
{
    FSFPath = ASFPath;
    return hr::S_OK;
}

HResult TBassSource::GetFloat(TQxBool* AFloat)
{
    if (!AFloat) return hr::E_POINTER;
    if (!FPin) return hr::E_FAIL;
    *AFloat = QxBool(FPin->Decoder().Float());
    return hr::S_OK;
}

HResult TBassSource::GetBitsPerSample(int* ABitsPerSample)
{
    if (!ABitsPerSample) return hr::E_POINTER;
    if (!FPin) return hr::E_FAIL;
    *ABitsPerSample = FPin->Decoder().BytesPerSample() * 8;
    return hr::S_OK;
}

HResult TBassSource::TakeWritingFailure(TQxBool* ADiskFull)
{
    if (!ADiskFull) return hr::E_POINTER;
    const TWriteResult failure = FRecorder.TakeWriteFailure();
    *ADiskFull = QxBool(failure == TWriteResult::DiskFull);
    // S_FALSE means no failure was pending; S_OK reports one, with ADiskFull set only for a full
    // disk.
    return failure == TWriteResult::Ok ? hr::S_FALSE : hr::S_OK;
}
