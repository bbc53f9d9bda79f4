#pragma once

#include "source/bass/bass_api.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct TFfmpegApi;

// FFmpeg demuxing and decoding of the first audio stream into interleaved samples of one fixed
// format: the stream's rate and channel count, float, unsigned 8-bit or signed 16-bit.
// Not thread-safe: one thread reads at a time.
class TAvDecoder {
public:
    // Reads up to `length` bytes of the stream; returns the count, 0 at its end, -1 on an error.
    using TReadFunction = std::function<int(std::uint8_t* buffer, int length)>;
    // True when a blocking call should give up.
    using TInterrupt = std::function<bool()>;

    TAvDecoder();
    ~TAvDecoder();
    TAvDecoder(const TAvDecoder&) = delete;
    TAvDecoder& operator=(const TAvDecoder&) = delete;

    // An error number of the library, or bass::kOk. `flags` pick the sample format; `options` go
    // to FFmpeg's protocol and demuxer.
    int OpenFile(const std::string& name, std::uint32_t flags, TInterrupt interrupt = {},
                 const std::map<std::string, std::string>& options = {});
    // A stream read front to back (no seeking), such as a network download.
    int OpenStream(TReadFunction read, std::uint32_t flags, TInterrupt interrupt = {});

    TBassChannelInfo Info() const { return fInfo; }
    std::uint32_t FrameBytes() const { return fFrameBytes; }
    // Decoded bytes, 0 only at the end (or after an error).
    int Read(std::uint8_t* out, int length);
    // 0 when the container gives no duration.
    std::uint64_t LengthBytes() const { return fLengthBytes; }
    std::uint64_t PositionBytes() const { return fPositionBytes; }
    // bass::kErrorNotAvailable when the input cannot seek (a stream, a server without ranges).
    int SeekBytes(std::uint64_t position);
    // Bits a second the stream declares; 0 when unknown.
    std::int64_t BitRate() const;
    // Bytes of the file; -1 when unknown.
    std::int64_t FileSize() const;
    // "KEY=value" texts of the container and the stream.
    std::vector<std::string> Comments() const;
    // True once after the metadata changed while reading (a new chained Ogg stream).
    bool TakeMetadataChange();

private:
    int Open(std::uint32_t flags);
    int SetUpConverter(const AVFrame* frame);
    // Decodes the next frame into fPending; false at the end.
    bool DecodeMore();
    std::uint32_t TypeOfStream() const;

    // Null when FFmpeg cannot be loaded: nothing opens.
    const TFfmpegApi* fAv;
    TInterrupt fInterrupt;
    TReadFunction fRead;
    std::string fFileName; // what OpenFile opened; empty for a stream
    AVIOContext* fIo = nullptr;
    AVFormatContext* fFormat = nullptr;
    AVCodecContext* fCodec = nullptr;
    SwrContext* fConvert = nullptr;
    AVFrame* fFrame = nullptr;
    AVPacket* fPacket = nullptr;
    int fStream = -1;
    int fOutFormat = 0; // AVSampleFormat
    // What the converter was set up for.
    int fConvertFormat = -1;
    int fConvertRate = 0;
    std::uint64_t fConvertLayout = 0;

    TBassChannelInfo fInfo;
    std::uint32_t fFrameBytes = 0;
    std::uint64_t fLengthBytes = 0;
    std::uint64_t fPositionBytes = 0;
    // The frame a seek asked for, until decoding has reached it; -1 otherwise.
    std::int64_t fSeekTarget = -1;
    std::vector<std::uint8_t> fPending;
    std::size_t fPendingOffset = 0;
    bool fEnded = false;
    bool fDraining = false;
    bool fMetadataChanged = false;
};
