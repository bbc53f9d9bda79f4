/*
 * Reads an MP4 audio track from fuzzed bytes through a bounded read callback. It aborts if any
 * frame lies outside the file, if a frame's clipped sample count leaves its range, or if a frame
 * lookup points past the frame table.
 */
#include "platform/graph/mp4_audio_track.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A file in memory: the movie box and the frame table it describes must stay inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto track = TMp4AudioTrack::OfFile(
        [&](std::uint64_t offset, std::size_t length, std::uint8_t* out) {
            // The check is written as length > size - offset, so a huge offset or length cannot
            // wrap around; a read past the end fails instead.
            if (offset > size || length > size - offset) return false;
            std::memcpy(out, data + offset, length);
            return true;
        },
        size);
    if (!track) return 0;
    if (track->frames.empty() || track->contentStart < 0 || track->contentEnd <= track->contentStart) std::abort();
    for (std::size_t i = 0; i < track->frames.size(); ++i) {
        const auto& frame = track->frames[i];
        if (frame.offset > size || frame.size > size - frame.offset) std::abort();
        // ClipStart and ClipEnd, both given contentStart, must together cut between 0 and
        // samplesPerFrame samples from the frame.
        const std::int64_t clipped = track->ClipStart(i, track->contentStart) + track->ClipEnd(i, track->contentStart);
        if (clipped < 0 || clipped > track->samplesPerFrame) std::abort();
    }
    // EndFrame may equal the frame count, meaning one past the last frame; FrameAt of the content
    // end must name an existing frame.
    if (track->EndFrame() > track->frames.size() || track->FrameAt(track->contentEnd) >= track->frames.size()) std::abort();
    return 0;
}
