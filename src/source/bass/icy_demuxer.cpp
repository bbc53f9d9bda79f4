/*
 * Feeds a body through a small state machine kept across calls, so audio runs and metadata blocks
 * may be split anywhere between Feed calls.
 */
#include "source/bass/icy_demuxer.h"

#include <algorithm>

TIcyDemuxer::TIcyDemuxer(std::uint64_t metaInt, TAudio audio, TMeta meta)
    : fMetaInt(metaInt), fAudio(std::move(audio)), fMeta(std::move(meta)), fAudioLeft(metaInt)
{
}

void TIcyDemuxer::Feed(const char* data, std::size_t length)
{
    while (length > 0) {
        if (fMetaInt == 0) {
            fAudio(data, length);
            return;
        }
        if (!fInMeta) {
            // Audio up to the next block, capped to what this call holds.
            const std::size_t n = std::size_t(std::min<std::uint64_t>(fAudioLeft, length));
            if (n > 0) fAudio(data, n);
            data += n;
            length -= n;
            fAudioLeft -= n;
            if (fAudioLeft == 0) {
                fInMeta = true;
                fMetaLeft = -1;
            }
            continue;
        }
        if (fMetaLeft < 0) {
            // A length byte of 2 means 32 text bytes; 0 ends the block at once and reports
            // nothing.
            fMetaLeft = static_cast<unsigned char>(*data) * 16;
            ++data;
            --length;
            fBlock.clear();
        }
        const std::size_t n = std::min<std::size_t>(std::size_t(fMetaLeft), length);
        fBlock.append(data, n);
        data += n;
        length -= n;
        fMetaLeft -= int(n);
        if (fMetaLeft == 0) {
            fInMeta = false;
            fAudioLeft = fMetaInt;
            const std::string text = fBlock.substr(0, fBlock.find('\0'));
            if (!text.empty()) fMeta(text);
        }
    }
}
