#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one AAC track of an audio-only MP4 file (M4A), read from its movie box: where each frame
// lies, when it starts, and which stretch of the decoded sound is the content. The encoder's
// priming and end padding come from the edit list, or from iTunes' iTunSMPB when there is none.
//
// GStreamer 1.22's MP4 demuxer loses the last frame of a file with an edit list and keeps one
// priming sample; the splitter plays such files from this table instead (TMp4AudioSource).
// Anything this does not describe exactly (video, several tracks, fragments, other codecs, HE-AAC,
// several edits, a table pointing past the end) gives nullopt and the file goes the usual way.
struct TMp4AudioTrack {
    struct TFrame {
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
        std::int64_t start = 0; // in the track's time scale, which counts decoded samples
    };
    std::vector<TFrame> frames;
    std::uint32_t rate = 0; // samples a second, also the track's time scale
    int channels = 0;
    int samplesPerFrame = 1024; // decoded samples of one frame
    std::vector<std::uint8_t> codecData; // the AudioSpecificConfig
    std::string language;                // ISO 639-2, empty when undetermined
    // The content, in samples on the frames' time line: [contentStart, contentEnd).
    std::int64_t contentStart = 0;
    std::int64_t contentEnd = 0;

    std::int64_t ContentSamples() const { return contentEnd - contentStart; }
    // The frame whose decoded samples hold `sample` (a time on the frames' time line).
    std::size_t FrameAt(std::int64_t sample) const;
    // One past the last frame that holds content.
    std::size_t EndFrame() const;
    // Decoded samples of `frame` to drop at its start and at its end, when the sound is heard from
    // `from` (contentStart from the top, later after a seek).
    std::int64_t ClipStart(std::size_t frame, std::int64_t from) const;
    std::int64_t ClipEnd(std::size_t frame, std::int64_t from) const;

    // `read` fills `size` bytes from `offset` and says whether it could.
    using TReader = std::function<bool(std::uint64_t offset, std::size_t size, std::uint8_t* out)>;
    static std::optional<TMp4AudioTrack> OfFile(const TReader& read, std::uint64_t fileSize);
    static std::optional<TMp4AudioTrack> Read(const QString& fileName);
};

// Reads `size` bytes at `offset` of an open file through short reads; false at its end or on an
// error.
bool ReadFileAt(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t size);
