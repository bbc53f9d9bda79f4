/*
 * Wraps a TAvDecoder as a channel: the two factories open the decoder and hand back the channel
 * only on success, and the overrides pass reads, seeks and sizes on to the decoder. A remote open
 * is bounded by its deadline through an interrupt check that stops applying once opening has
 * succeeded.
 */
#include "source/bass/file_channel.h"

#include <algorithm>
#include <climits>

std::unique_ptr<TFileChannel> TFileChannel::Open(const std::string& name, std::uint32_t flags, int& error)
{
    std::unique_ptr<TFileChannel> channel(new TFileChannel);
    error = channel->fDecoder.OpenFile(name, flags);
    if (error != bass::kOk) return nullptr;
    // Metadata comments found by the decoder become the channel's tags, of the Ogg kind; a file
    // with none gets no tags set.
    if (const auto comments = channel->fDecoder.Comments(); !comments.empty()) channel->SetTags(bass::kTagOgg, comments);
    return channel;
}

std::unique_ptr<TFileChannel> TFileChannel::OpenRemote(const std::string& url, std::uint32_t flags, const std::string& agent,
                                                       std::uint32_t timeoutMs, std::chrono::steady_clock::time_point deadline,
                                                       int& error)
{
    std::unique_ptr<TFileChannel> channel(new TFileChannel);
    TFileChannel* self = channel.get();
    // Checked only while fOpening holds, so after a successful open the deadline no longer cuts
    // later reads short.
    const auto interrupt = [self, deadline] { return self->fOpening && std::chrono::steady_clock::now() > deadline; };
    // Only plain HTTP: a redirect elsewhere must not reach other protocols. No ICY request, as
    // the address was found to be a file without metadata.
    const std::map<std::string, std::string> options{
        {"protocol_whitelist", "http,tcp"},
        {"user_agent", agent},
        {"icy", "0"},
        {"rw_timeout", std::to_string(std::uint64_t(timeoutMs) * 1000)},
    };
    error = channel->fDecoder.OpenFile(url, flags, interrupt, options);
    if (error != bass::kOk) {
        // Any failure after the deadline counts as a time-out, and a file that would not open
        // counts as no connection.
        if (std::chrono::steady_clock::now() >= deadline) error = bass::kErrorTimeout;
        else if (error == bass::kErrorFileOpen) error = bass::kErrorNoNet;
        return nullptr;
    }
    channel->fOpening = false;
    return channel;
}

int TFileChannel::GetData(void* buffer, std::uint32_t length)
{
    // Whole frames only, so a caller never sees a sample split across two calls.
    const std::uint32_t frame = fDecoder.FrameBytes();
    // Capped to int, then rounded down to whole frames: with 4-byte frames, a request of 4099
    // bytes asks for 4096.
    const int n = fDecoder.Read(static_cast<std::uint8_t*>(buffer), int(std::min<std::uint32_t>(length, INT_MAX) / frame * frame));
    return n > 0 ? n : -1;
}

std::uint64_t TFileChannel::FilePosition(std::uint32_t mode) const
{
    if (mode != bass::kFilePosEnd) return std::uint64_t(-1);
    return std::uint64_t(fDecoder.FileSize());
}
