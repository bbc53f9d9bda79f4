#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct lame_global_struct;

// MP3 at a constant bit rate from interleaved 16-bit PCM (one or two channels), on libmp3lame:
// the sample rate is kept, no bit reservoir (every frame stands alone, so a file cut anywhere
// still plays up to the cut), the "original" bit set, no VBR/Xing header. One encoder serves
// one stream from one thread.
class TMp3Encoder {
public:
    TMp3Encoder(int sampleRate, int channels, int bitRateKbps);
    ~TMp3Encoder();
    TMp3Encoder(const TMp3Encoder&) = delete;
    TMp3Encoder& operator=(const TMp3Encoder&) = delete;

    // False when libmp3lame refused the settings (an unsupported rate or bit rate).
    bool Valid() const { return fLame != nullptr; }
    int Channels() const { return fChannels; }

    // Encodes `frames` frames and appends the bytes produced to `out`; false on an encoder error.
    bool Encode(const std::int16_t* samples, std::size_t frames, std::vector<unsigned char>& out);
    // Ends the stream: appends the last frames to `out`.
    bool Flush(std::vector<unsigned char>& out);

private:
    lame_global_struct* fLame = nullptr;
    int fChannels;
};
