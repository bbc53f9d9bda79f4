#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Splits a Shoutcast body into audio bytes and the metadata blocks sent every `metaInt` audio
// bytes (a length byte times 16, then the text). A metaInt of 0 means no metadata.
class TIcyDemuxer {
public:
    using TAudio = std::function<void(const char* data, std::size_t length)>;
    // The block's text up to its first zero byte; empty blocks ("no change") are not reported.
    using TMeta = std::function<void(const std::string& text)>;

    TIcyDemuxer(std::uint64_t metaInt, TAudio audio, TMeta meta);
    void Feed(const char* data, std::size_t length);

private:
    std::uint64_t fMetaInt;
    TAudio fAudio;
    TMeta fMeta;
    std::uint64_t fAudioLeft;
    int fMetaLeft = -1; // -1: the length byte comes next
    std::string fBlock;
    bool fInMeta = false;
};
