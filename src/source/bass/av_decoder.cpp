/*
 * Opens a file, or a read callback, with FFmpeg's demuxer and picks the best audio stream. It
 * decodes that stream and converts every frame with libswresample to the rate, channel count and
 * sample format fixed at opening. OpenFile and OpenStream set up the input, and both finish in
 * Open, which fills fInfo, fFrameBytes and fLengthBytes. Read copies bytes out of fPending and
 * calls DecodeMore to refill it. DecodeMore pulls packets, feeds the decoder, converts frames and
 * drops the lead-in that SeekBytes leaves through fSeekTarget. Every FFmpeg call goes through the
 * TFfmpegApi table; when it is null, opening fails with bass::kErrorCodec.
 */
#include "source/bass/av_decoder.h"

#include "source/bass/ffmpeg_api.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int kIoBufferSize = 32768;

// Adapts TReadFunction to AVIO's read callback: a count of 0 becomes AVERROR_EOF, and any negative
// count becomes AVERROR(EIO).
int ReadPacket(void* opaque, std::uint8_t* buffer, int size)
{
    const int n = (*static_cast<TAvDecoder::TReadFunction*>(opaque))(buffer, size);
    if (n == 0) return AVERROR_EOF;
    return n < 0 ? AVERROR(EIO) : n;
}

// FFmpeg polls this during blocking I/O. A return of 1 makes the pending call fail with
// AVERROR_EXIT, which OpenFile maps to kErrorTimeout. An empty TInterrupt never interrupts.
int Interrupted(void* opaque)
{
    const auto& interrupt = *static_cast<TAvDecoder::TInterrupt*>(opaque);
    return interrupt && interrupt() ? 1 : 0;
}

// The sample count in a Musepack SV8 file's stream header, or 0 when there is none. FFmpeg's
// demuxer reads the count but estimates the duration from the packets it sees and comes out
// short. The file is "MPCK" and packets of a two-letter key, a size (7 bits a byte, high bit set
// on all but the last, counting key and size bytes) and a payload; the stream header "SH" holds a
// CRC, the version (8) and the sample count, and comes before the first audio packet.
std::int64_t Sv8SampleCount(const std::string& name)
{
    // Only the first 4096 bytes are examined; a stream header beyond them yields 0.
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return 0;
    std::uint8_t head[4096];
    const std::size_t size = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (size < 4 || std::memcmp(head, "MPCK", 4) != 0) return 0;
    // Reads a size-style number: each byte adds its low 7 bits, and a clear high bit ends it.
    // Bytes 0x81 0x05 give (1<<7)|5 = 133. More than 9 bytes, or running off the buffer, fails.
    const auto number = [&](std::size_t& at, std::uint64_t& value) {
        value = 0;
        for (int i = 0; i < 9 && at < size; ++i) {
            const std::uint8_t byte = head[at++];
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80)) return true;
        }
        return false;
    };
    std::size_t at = 4;
    // Each pass needs room for the two key bytes and at least one size byte.
    while (at + 3 <= size) {
        const std::size_t packet = at;
        const char key[2] = {char(head[at]), char(head[at + 1])};
        at += 2;
        std::uint64_t length = 0;
        // The size includes the key and size bytes, so a value smaller than them (at - packet)
        // cannot be valid.
        if (!number(at, length) || length < at - packet) return 0;
        if (key[0] == 'S' && key[1] == 'H') {
            // Skips the 4 CRC bytes without checking them.
            at += 4; // CRC
            std::uint64_t samples = 0;
            // Only version 8 is accepted; anything else, or a truncated count, gives 0.
            if (at >= size || head[at++] != 8 || !number(at, samples)) return 0;
            // Counts of 2^40 or more are treated as no count.
            return samples < (std::uint64_t(1) << 40) ? std::int64_t(samples) : 0;
        }
        // An audio packet or a stream end met before any SH means the header is absent, so the
        // search stops.
        if ((key[0] == 'A' && key[1] == 'P') || (key[0] == 'S' && key[1] == 'E')) return 0;
        // A packet running past the bytes read also ends the search; otherwise `at` jumps to the
        // next packet.
        if (length > size - packet) return 0;
        at = packet + std::size_t(length);
    }
    return 0;
}

// With an empty key and AV_DICT_IGNORE_SUFFIX every entry matches, so passing the previous entry
// back in walks the whole dictionary in order.
void AddComments(const TFfmpegApi& av, const AVDictionary* dict, std::vector<std::string>& out)
{
    const AVDictionaryEntry* e = nullptr;
    while ((e = av.av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX)))
        out.push_back(std::string(e->key) + '=' + e->value);
}

} // namespace

TAvDecoder::TAvDecoder() : fAv(FfmpegApi()) {}

TAvDecoder::~TAvDecoder()
{
    // Without the API table nothing was allocated. The FFmpeg free functions accept null members
    // and null them out, so the order only has to free the converter, frame, packet and codec
    // before the format.
    if (!fAv) return;
    fAv->swr_free(&fConvert);
    fAv->av_frame_free(&fFrame);
    fAv->av_packet_free(&fPacket);
    fAv->avcodec_free_context(&fCodec);
    fAv->avformat_close_input(&fFormat);
    // With AVFMT_FLAG_CUSTOM_IO, avformat_close_input leaves the AVIOContext alone, so its buffer
    // and the context are freed here. The buffer is taken from fIo->buffer rather than the pointer
    // first allocated.
    if (fIo) {
        fAv->av_freep(&fIo->buffer);
        fAv->avio_context_free(&fIo);
    }
}

int TAvDecoder::OpenFile(const std::string& name, std::uint32_t flags, TInterrupt interrupt,
                         const std::map<std::string, std::string>& options)
{
    if (!fAv) return bass::kErrorCodec;
    fFileName = name;
    fInterrupt = std::move(interrupt);
    fFormat = fAv->avformat_alloc_context();
    if (!fFormat) return bass::kErrorMemory;
    // Installed before opening so connecting and probing can already be interrupted. It points at
    // the member fInterrupt, which stays put because the class cannot be copied.
    fFormat->interrupt_callback = {Interrupted, &fInterrupt};
    AVDictionary* dict = nullptr;
    for (const auto& [key, value] : options) fAv->av_dict_set(&dict, key.c_str(), value.c_str(), 0);
    // On failure avformat_open_input frees the context and nulls fFormat, so the destructor has no
    // format to close. Options it does not recognise stay in dict and are freed next.
    const int opened = fAv->avformat_open_input(&fFormat, name.c_str(), nullptr, &dict);
    fAv->av_dict_free(&dict);
    if (opened < 0) {
        if (opened == AVERROR(ENOENT) || opened == AVERROR(EACCES) || opened == AVERROR(EISDIR)) return bass::kErrorFileOpen;
        if (opened == AVERROR_EXIT) return bass::kErrorTimeout;
        if (opened == AVERROR(ECONNREFUSED) || opened == AVERROR(EHOSTUNREACH) || opened == AVERROR(ENETUNREACH))
            return bass::kErrorNoNet;
        return bass::kErrorFileFormat;
    }
    return Open(flags);
}

int TAvDecoder::OpenStream(TReadFunction read, std::uint32_t flags, TInterrupt interrupt)
{
    if (!fAv) return bass::kErrorCodec;
    fInterrupt = std::move(interrupt);
    fRead = std::move(read);
    auto* buffer = static_cast<std::uint8_t*>(fAv->av_malloc(kIoBufferSize));
    // The opaque pointer is &fRead, so ReadPacket calls the stored function. Write flag 0 and no
    // seek callback give a read-only input.
    fIo = buffer ? fAv->avio_alloc_context(buffer, kIoBufferSize, 0, &fRead, ReadPacket, nullptr, nullptr) : nullptr;
    fFormat = fIo ? fAv->avformat_alloc_context() : nullptr;
    if (!fFormat) {
        // If avio_alloc_context failed the buffer is still owned here; once fIo exists, the
        // destructor frees both through it.
        if (!fIo) fAv->av_free(buffer);
        return bass::kErrorMemory;
    }
    // A pb that is not seekable makes SeekBytes answer kErrorNotAvailable.
    fIo->seekable = 0;
    fFormat->pb = fIo;
    fFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    fFormat->interrupt_callback = {Interrupted, &fInterrupt};
    if (fAv->avformat_open_input(&fFormat, nullptr, nullptr, nullptr) < 0) {
        // A failure while the interrupt reports true is taken as a timeout; any other failure is
        // taken as a format the demuxer cannot read.
        return fInterrupt && fInterrupt() ? bass::kErrorTimeout : bass::kErrorFileFormat;
    }
    return Open(flags);
}

int TAvDecoder::Open(std::uint32_t flags)
{
    if (fAv->avformat_find_stream_info(fFormat, nullptr) < 0) return fInterrupt && fInterrupt() ? bass::kErrorTimeout : bass::kErrorFileFormat;
    const AVCodec* codec = nullptr;
    fStream = fAv->av_find_best_stream(fFormat, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (fStream == AVERROR_DECODER_NOT_FOUND) return bass::kErrorCodec;
    if (fStream < 0) return bass::kErrorFileFormat;
    // The other streams are marked discarded so the demuxer can drop their packets; DecodeMore
    // still filters by stream_index.
    for (unsigned i = 0; i < fFormat->nb_streams; ++i)
        if (int(i) != fStream) fFormat->streams[i]->discard = AVDISCARD_ALL;
    AVStream* stream = fFormat->streams[fStream];
    fCodec = fAv->avcodec_alloc_context3(codec);
    if (!fCodec || fAv->avcodec_parameters_to_context(fCodec, stream->codecpar) < 0) return bass::kErrorMemory;
    if (fAv->avcodec_open2(fCodec, codec, nullptr) < 0) return bass::kErrorCodec;
    fFrame = fAv->av_frame_alloc();
    fPacket = fAv->av_packet_alloc();
    if (!fFrame || !fPacket) return bass::kErrorMemory;

    const int channels = fCodec->ch_layout.nb_channels;
    if (fCodec->sample_rate <= 0 || channels <= 0) return bass::kErrorFileFormat;
    // Float wins when both flags are set; with neither, output is signed 16-bit. fInfo.flags keeps
    // the same two bits.
    fOutFormat = flags & bass::kSampleFloat ? AV_SAMPLE_FMT_FLT : flags & bass::kSample8Bits ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    fInfo.freq = std::uint32_t(fCodec->sample_rate);
    fInfo.chans = std::uint32_t(channels);
    fInfo.flags = flags & (bass::kSampleFloat | bass::kSample8Bits);
    fInfo.ctype = TypeOfStream();
    // Bytes of one interleaved output frame: 2 channels of 16-bit samples give 2 × 2 = 4.
    fFrameBytes = fInfo.chans * std::uint32_t(fAv->av_get_bytes_per_sample(AVSampleFormat(fOutFormat)));

    // Length in frames at the codec rate. It comes from the stream duration in its time base, else
    // from the container duration in AV_TIME_BASE units. For example, 180 s at 44100 Hz gives
    // 7938000 frames.
    std::int64_t frames = 0;
    if (stream->duration > 0) {
        frames = fAv->av_rescale_q(stream->duration, stream->time_base, AVRational{1, fCodec->sample_rate});
    } else if (fFormat->duration > 0) {
        frames = fAv->av_rescale(fFormat->duration, fCodec->sample_rate, AV_TIME_BASE);
    }
    // Only for a named file, since Sv8SampleCount reopens it by name; a count found there replaces
    // the estimate.
    if (fCodec->codec_id == AV_CODEC_ID_MUSEPACK8 && !fFileName.empty()) {
        if (const std::int64_t samples = Sv8SampleCount(fFileName); samples > 0) frames = samples;
    }
    // A missing or negative duration gives 0, which LengthBytes reports as unknown.
    fLengthBytes = std::uint64_t(std::max<std::int64_t>(frames, 0)) * fFrameBytes;
    // Event flags raised while opening are cleared, so DecodeMore reports only changes met during
    // reading.
    fFormat->event_flags = 0;
    stream->event_flags = 0;
    return bass::kOk;
}

// Chooses by codec first. AAC is split by container: a raw "aac" input is reported as AAC, any
// other as MP4. Codecs not listed fall back to the container: AIFF; WAV as float for 32- or 64-bit
// float PCM, else as PCM; anything else as other.
std::uint32_t TAvDecoder::TypeOfStream() const
{
    const std::string container = fFormat->iformat->name;
    switch (fCodec->codec_id) {
    case AV_CODEC_ID_MP1: return bass::kTypeMp1;
    case AV_CODEC_ID_MP2: return bass::kTypeMp2;
    case AV_CODEC_ID_MP3: return bass::kTypeMp3;
    case AV_CODEC_ID_VORBIS: return bass::kTypeOgg;
    case AV_CODEC_ID_OPUS: return bass::kTypeOpus;
    case AV_CODEC_ID_AAC: return container == "aac" ? bass::kTypeAac : bass::kTypeMp4;
    case AV_CODEC_ID_FLAC: return bass::kTypeFlac;
    case AV_CODEC_ID_WAVPACK: return bass::kTypeWavPack;
    case AV_CODEC_ID_APE: return bass::kTypeApe;
    case AV_CODEC_ID_MUSEPACK7:
    case AV_CODEC_ID_MUSEPACK8: return bass::kTypeMpc;
    case AV_CODEC_ID_ALAC: return bass::kTypeAlac;
    case AV_CODEC_ID_TTA: return bass::kTypeTta;
    case AV_CODEC_ID_TAK: return bass::kTypeTak;
    case AV_CODEC_ID_WMAV1:
    case AV_CODEC_ID_WMAV2:
    case AV_CODEC_ID_WMAPRO:
    case AV_CODEC_ID_WMALOSSLESS: return bass::kTypeWma;
    default: break;
    }
    if (container == "aiff") return bass::kTypeAiff;
    if (container == "wav") {
        const bool isFloat = fCodec->codec_id == AV_CODEC_ID_PCM_F32LE || fCodec->codec_id == AV_CODEC_ID_PCM_F64LE;
        return isFloat ? bass::kTypeWavFloat : bass::kTypeWavPcm;
    }
    return bass::kTypeOther;
}

// Builds a resampler from this frame's format, rate and layout to the output fixed at opening, and
// records what it was built for. A frame with unspecified order or no channel count gets the
// default layout for its count, or for fInfo.chans when the count is 0.
int TAvDecoder::SetUpConverter(const AVFrame* frame)
{
    AVChannelLayout in{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels == 0) {
        fAv->av_channel_layout_default(&in, frame->ch_layout.nb_channels ? frame->ch_layout.nb_channels : int(fInfo.chans));
    } else {
        fAv->av_channel_layout_copy(&in, &frame->ch_layout);
    }
    // The output keeps the format reported at opening, even when a chained stream changes it.
    AVChannelLayout out{};
    fAv->av_channel_layout_default(&out, int(fInfo.chans));
    fAv->swr_free(&fConvert);
    int result = fAv->swr_alloc_set_opts2(&fConvert, &out, AVSampleFormat(fOutFormat), int(fInfo.freq), &in,
                                     AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    // A change of channel count keeps the channels that exist, without mixing.
    if (result >= 0 && in.nb_channels != out.nb_channels) fAv->av_opt_set_int(fConvert, "rematrix_maxval", 1, 0);
    if (result >= 0) result = fAv->swr_init(fConvert);
    fConvertFormat = frame->format;
    fConvertRate = frame->sample_rate;
    // The key packs the channel count into the high 32 bits and the native-order mask into the low
    // ones, so stereo FL|FR gives (2<<32)|3. A non-native order contributes only the count.
    fConvertLayout = std::uint64_t(in.nb_channels) << 32 | std::uint64_t(in.order == AV_CHANNEL_ORDER_NATIVE ? in.u.mask : 0);
    fAv->av_channel_layout_uninit(&in);
    fAv->av_channel_layout_uninit(&out);
    return result;
}

// Runs FFmpeg's receive/send loop. It asks for a frame first, and feeds one packet whenever the
// decoder answers EAGAIN. It returns true as soon as a converted frame is waiting in fPending.
// fEnded makes every later call return false until SeekBytes resets it.
bool TAvDecoder::DecodeMore()
{
    while (!fEnded) {
        const int received = fAv->avcodec_receive_frame(fCodec, fFrame);
        if (received == AVERROR_EOF) {
            fEnded = true;
            return false;
        }
        // EAGAIN means the decoder needs input. After draining has begun, that cannot come, so
        // decoding ends.
        if (received == AVERROR(EAGAIN)) {
            if (fDraining) {
                fEnded = true;
                return false;
            }
            const int read = fAv->av_read_frame(fFormat, fPacket);
            // A read error or the end of input starts draining: the null packet makes the decoder
            // give out the frames it still holds, and AVERROR_EOF then ends decoding.
            if (read < 0) {
                fDraining = true;
                fAv->avcodec_send_packet(fCodec, nullptr);
                continue;
            }
            // Packets of other streams are only unreferenced.
            if (fPacket->stream_index == fStream) {
                std::size_t size = 0;
                const std::uint8_t* update = fAv->av_packet_get_side_data(fPacket, AV_PKT_DATA_METADATA_UPDATE, &size);
                AVStream* stream = fFormat->streams[fStream];
                // Any of the three signs of new metadata sets fMetadataChanged. Side data is
                // merged into the stream's metadata first. Both event flag sets are cleared so
                // each change is reported once.
                if (update || (fFormat->event_flags & AVFMT_EVENT_FLAG_METADATA_UPDATED) ||
                    (stream->event_flags & AVSTREAM_EVENT_FLAG_METADATA_UPDATED)) {
                    if (update) {
                        AVDictionary* dict = nullptr;
                        if (fAv->av_packet_unpack_dictionary(update, size, &dict) >= 0) fAv->av_dict_copy(&stream->metadata, dict, 0);
                        fAv->av_dict_free(&dict);
                    }
                    fFormat->event_flags = 0;
                    stream->event_flags = 0;
                    fMetadataChanged = true;
                }
                // Damaged packets are skipped, as a player would.
                fAv->avcodec_send_packet(fCodec, fPacket);
            }
            fAv->av_packet_unref(fPacket);
            continue;
        }
        if (received < 0) {
            fEnded = true;
            return false;
        }
        std::uint64_t layout = std::uint64_t(fFrame->ch_layout.nb_channels) << 32 |
                               std::uint64_t(fFrame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? fFrame->ch_layout.u.mask : 0);
        if (!fConvert || fFrame->format != fConvertFormat || fFrame->sample_rate != fConvertRate || layout != fConvertLayout) {
            // A frame the converter cannot be built for is dropped, and decoding goes on.
            if (SetUpConverter(fFrame) < 0) {
                fAv->av_frame_unref(fFrame);
                continue;
            }
        }
        // An upper bound of output frames for this input, including samples the resampler holds
        // back; fPending is sized for it before converting.
        const int capacity = fAv->swr_get_out_samples(fConvert, fFrame->nb_samples);
        fPending.resize(std::size_t(std::max(capacity, 0)) * fFrameBytes);
        std::uint8_t* out = fPending.data();
        const int frames = fAv->swr_convert(fConvert, &out, capacity, const_cast<const std::uint8_t**>(fFrame->extended_data),
                                       fFrame->nb_samples);
        std::int64_t skip = 0;
        if (fSeekTarget >= 0 && fFrame->best_effort_timestamp != AV_NOPTS_VALUE) {
            // The demuxer lands on a packet at or before the target: drop what comes before it.
            const AVStream* stream = fFormat->streams[fStream];
            std::int64_t start = fFrame->best_effort_timestamp;
            if (stream->start_time != AV_NOPTS_VALUE) start -= stream->start_time;
            // The frame's timestamp is made relative to the stream start and rescaled to output
            // frames. Take target 44100 and a frame of 1152 frames starting at 39690: the gap is
            // 4410, clamped to 1152. The whole frame is dropped, and fSeekTarget stays set.
            const std::int64_t first = fAv->av_rescale_q(start, stream->time_base, AVRational{1, int(fInfo.freq)});
            skip = std::clamp<std::int64_t>(fSeekTarget - first, 0, std::max(frames, 0));
            // This frame reaches past the target, so later frames are kept whole.
            if (first + frames > fSeekTarget) fSeekTarget = -1;
        }
        fAv->av_frame_unref(fFrame);
        // A frame lying entirely before the target, or a conversion that produced nothing, yields
        // no data and the loop goes on.
        if (frames <= skip) continue;
        fPending.resize(std::size_t(frames) * fFrameBytes);
        // Reading starts after the skipped frames, so the first byte out is the requested frame.
        fPendingOffset = std::size_t(skip) * fFrameBytes;
        return true;
    }
    return false;
}

// Fills `out` until `length` bytes or the end. It copies from fPending and refills it through
// DecodeMore whenever it is used up. A short count means decoding ended.
int TAvDecoder::Read(std::uint8_t* out, int length)
{
    int written = 0;
    while (written < length) {
        if (fPendingOffset >= fPending.size()) {
            fPending.clear();
            fPendingOffset = 0;
            if (!DecodeMore()) break;
        }
        const std::size_t n = std::min(fPending.size() - fPendingOffset, std::size_t(length - written));
        std::memcpy(out + written, fPending.data() + fPendingOffset, n);
        fPendingOffset += n;
        written += int(n);
    }
    // Counts bytes handed out. After a seek it continues from the requested frame, not from where
    // the demuxer landed.
    fPositionBytes += std::uint64_t(written);
    return written;
}

int TAvDecoder::SeekBytes(std::uint64_t position)
{
    // A pb that cannot seek normally, such as the stream input, is refused. A format without a pb
    // is let through to av_seek_frame.
    if (!fFormat || (fFormat->pb && !(fFormat->pb->seekable & AVIO_SEEKABLE_NORMAL))) return bass::kErrorNotAvailable;
    // A position past a known length is refused; with an unknown length (0), any position is
    // tried.
    if (fLengthBytes && position > fLengthBytes) return bass::kErrorPosition;
    // Rounded down to a whole frame: byte 10 with 4-byte frames is frame 2.
    const std::int64_t frame = std::int64_t(position / fFrameBytes);
    AVStream* stream = fFormat->streams[fStream];
    // Decoders need what comes before the target (MP3's bit reservoir, overlapping transforms,
    // Opus's pre-roll): land a tenth of a second early and let the decoding drop the lead-in.
    const std::int64_t landing = std::max<std::int64_t>(frame - std::int64_t(fInfo.freq) / 10, 0);
    // At 44100 Hz, frame 441000 lands at 436590, which is rescaled to the stream time base and
    // offset by its start time.
    std::int64_t target = fAv->av_rescale_q(landing, AVRational{1, int(fInfo.freq)}, stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE) target += stream->start_time;
    // AVSEEK_FLAG_BACKWARD asks for a seek point at or before the target.
    if (fAv->av_seek_frame(fFormat, fStream, target, AVSEEK_FLAG_BACKWARD) < 0) return bass::kErrorPosition;
    // Flushing drops frames decoded before the seek. The pending bytes and the end and draining
    // states are reset so DecodeMore starts fresh.
    fAv->avcodec_flush_buffers(fCodec);
    fPending.clear();
    fPendingOffset = 0;
    fEnded = false;
    fDraining = false;
    fSeekTarget = frame;
    // The reported position is the requested frame, matching the lead-in that DecodeMore drops.
    fPositionBytes = std::uint64_t(frame) * fFrameBytes;
    return bass::kOk;
}

std::int64_t TAvDecoder::BitRate() const
{
    // The stream's declared rate wins; otherwise the container's, with a negative value reported
    // as 0.
    if (!fFormat || fStream < 0) return 0;
    const std::int64_t rate = fFormat->streams[fStream]->codecpar->bit_rate;
    return rate > 0 ? rate : std::max<std::int64_t>(fFormat->bit_rate, 0);
}

std::int64_t TAvDecoder::FileSize() const
{
    // Known only for an input FFmpeg opened itself; with the custom stream I/O (fIo) the answer is
    // always -1.
    if (!fFormat || !fFormat->pb || fIo) return -1;
    const std::int64_t size = fAv->avio_size(fFormat->pb);
    return size < 0 ? -1 : size;
}

std::vector<std::string> TAvDecoder::Comments() const
{
    std::vector<std::string> out;
    if (!fFormat) return out;
    // Container entries come first, then the stream's; keys present in both appear twice.
    AddComments(*fAv, fFormat->metadata, out);
    if (fStream >= 0) AddComments(*fAv, fFormat->streams[fStream]->metadata, out);
    return out;
}

// Returns the flag and clears it in one step, so each change is seen by one caller.
bool TAvDecoder::TakeMetadataChange() { return std::exchange(fMetadataChanged, false); }
