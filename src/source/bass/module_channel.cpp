/*
 * Opens a tracker module from a file with libopenmpt and renders it on request as 44100 Hz stereo
 * in 16-bit, 8-bit or float samples. Open sets volume ramping and looping from the flags and
 * records the format, the file size and, when the end is known, a length in bytes. GetData renders
 * whole frames into the caller's buffer and advances a byte position, which never passes that
 * length. SetPositionBytes moves the position by seeking the module in seconds.
 */
#include "source/bass/module_channel.h"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

// The container is checked first, so an MO3 file reports as MO3 whatever module type it holds
// inside; types not listed here fall to kTypeOther.
std::uint32_t TypeOf(const openmpt::module& module)
{
    if (module.get_metadata("container") == "mo3") return bass::kTypeMo3;
    const std::string type = module.get_metadata("type");
    if (type == "mod") return bass::kTypeMod;
    if (type == "mtm") return bass::kTypeMtm;
    if (type == "s3m") return bass::kTypeS3m;
    if (type == "xm") return bass::kTypeXm;
    if (type == "it") return bass::kTypeIt;
    return bass::kTypeOther;
}

} // namespace

TModuleChannel::~TModuleChannel() = default;

std::unique_ptr<TModuleChannel> TModuleChannel::Open(const std::string& name, std::uint32_t flags, int& error)
{
    std::ifstream file(name, std::ios::binary);
    // A file that cannot be opened gives kErrorFileOpen; a file libopenmpt refuses gives
    // kErrorFileFormat.
    if (!file) {
        error = bass::kErrorFileOpen;
        return nullptr;
    }
    std::unique_ptr<TModuleChannel> channel(new TModuleChannel);
    // The module constructor throws on data it cannot load, and any std::exception is taken to
    // mean a wrong format.
    try {
        channel->fModule = std::make_unique<openmpt::module>(file);
    } catch (const std::exception&) {
        error = bass::kErrorFileFormat;
        return nullptr;
    }
    openmpt::module& module = *channel->fModule;
    // Ramping softens clicks at note starts; without it notes start hard, as old trackers did.
    module.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, flags & bass::kMusicRamping ? -1 : 0);
    // A repeat count of 0 plays the song once; -1 loops it forever, so without kMusicStopAtEnd the
    // song never ends.
    module.set_repeat_count(flags & bass::kMusicStopAtEnd ? 0 : -1);
    // Of the caller's flags only the float and 8-bit bits are kept, because they decide the sample
    // format GetData writes.
    channel->fInfo = {kRate, 2, flags & (bass::kSampleFloat | bass::kSample8Bits), TypeOf(module)};
    // Loading the module has read the stream, which may have set its error flags; they are cleared
    // so the seek to the end can work.
    file.clear();
    file.seekg(0, std::ios::end);
    // tellg gives -1 when it fails, and that is clamped to a size of 0.
    channel->fFileSize = std::uint64_t(std::max<std::streamoff>(file.tellg(), 0));
    const bool knownEnd = (flags & bass::kMusicPrescan) && (flags & bass::kMusicStopAtEnd);
    // The length is known only when prescanned and played once; for example, 180.5 s truncates to
    // 7960050 frames, which is then multiplied by the frame size.
    if (knownEnd) channel->fLengthBytes = std::uint64_t(module.get_duration_seconds() * kRate) * channel->FrameBytes();
    error = bass::kOk;
    return channel;
}

int TModuleChannel::GetData(void* buffer, std::uint32_t length)
{
    const std::uint32_t frameBytes = FrameBytes();
    // A known length is where the song ends; the mixer would otherwise let the last notes ring.
    if (fLengthBytes && fPositionBytes >= fLengthBytes) return -1;
    // When a length is set, the request is cut to the bytes left; dividing by the frame size drops
    // any partial frame, so a request smaller than one frame returns -1.
    const std::uint64_t allowed = fLengthBytes ? std::min<std::uint64_t>(length, fLengthBytes - fPositionBytes) : length;
    const std::size_t frames = std::size_t(allowed / frameBytes);
    if (frames == 0) return -1;
    std::size_t rendered = 0;
    if (fInfo.flags & bass::kSampleFloat) {
        rendered = fModule->read_interleaved_stereo(kRate, frames, static_cast<float*>(buffer));
    } else if (fInfo.flags & bass::kSample8Bits) {
        // libopenmpt renders no 8-bit output, so 16-bit is rendered and its high byte is shifted
        // to unsigned: -32768 gives 0, 0 gives 128, 32767 gives 255.
        std::vector<std::int16_t> wide(frames * 2);
        rendered = fModule->read_interleaved_stereo(kRate, frames, wide.data());
        auto* out = static_cast<std::uint8_t*>(buffer);
        for (std::size_t i = 0; i < rendered * 2; ++i) out[i] = std::uint8_t((wide[i] >> 8) + 128);
    } else {
        rendered = fModule->read_interleaved_stereo(kRate, frames, static_cast<std::int16_t*>(buffer));
    }
    // Rendering no frames means the song has ended.
    if (rendered == 0) return -1;
    fPositionBytes += rendered * frameBytes;
    return int(rendered * frameBytes);
}

int TModuleChannel::SetPositionBytes(std::uint64_t position)
{
    // The position is rounded down to a whole frame before it is turned into seconds; for example,
    // byte 10 with 4-byte frames goes to frame 2.
    const std::uint64_t frame = position / FrameBytes();
    fModule->set_position_seconds(double(frame) / kRate);
    fPositionBytes = frame * FrameBytes();
    return bass::kOk;
}

std::uint64_t TModuleChannel::FilePosition(std::uint32_t mode) const
{
    // Only the file's end is known; every other mode answers -1.
    return mode == bass::kFilePosEnd ? fFileSize : std::uint64_t(-1);
}
