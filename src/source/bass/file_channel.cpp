#include "source/bass/file_channel.h"

#include <algorithm>
#include <climits>

std::unique_ptr<TFileChannel> TFileChannel::Open(const std::string& name, std::uint32_t flags, int& error)
{
    std::unique_ptr<TFileChannel> channel(new TFileChannel);
    error = channel->fDecoder.OpenFile(name, flags);
    if (error != bass::kOk) return nullptr;
    if (const auto comments = channel->fDecoder.Comments(); !comments.empty()) channel->SetTags(bass::kTagOgg, comments);
    return channel;
}

int TFileChannel::GetData(void* buffer, std::uint32_t length)
{
    // Whole frames only, so a caller never sees a sample split across two calls.
    const std::uint32_t frame = fDecoder.FrameBytes();
    const int n = fDecoder.Read(static_cast<std::uint8_t*>(buffer), int(std::min<std::uint32_t>(length, INT_MAX) / frame * frame));
    return n > 0 ? n : -1;
}

std::uint64_t TFileChannel::FilePosition(std::uint32_t mode) const
{
    if (mode != bass::kFilePosEnd) return std::uint64_t(-1);
    return std::uint64_t(fDecoder.FileSize());
}
