#pragma once

#include "support/media_fixtures.h"

#include <QByteArray>
#include <QFile>
#include <initializer_list>
#include <vector>

// Media the source tests make at run time: tones through ffmpeg (and the Musepack encoder), a
// ProTracker module and a MIDI file written byte by byte.
namespace test_media {

inline TMediaFixtures& Media() { return TMediaFixtures::Instance(); }

inline QString Write(const QString& name, const QByteArray& bytes)
{
    QFile file(Media().Path(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(bytes);
    return file.fileName();
}

// A 4-channel module: one pattern whose first row starts sample 1 (a 32-byte square wave, looped)
// at period 428; 64 rows at speed 6 and 125 BPM last 7.68 s. The tone is 7093789.2 / 856 / 32 Hz.
inline QByteArray SquareWaveModule()
{
    QByteArray mod(20, '\0');
    mod.replace(0, 6, "Square");
    for (int s = 0; s < 31; ++s) {
        QByteArray header(30, '\0');
        if (s == 0) {
            header[22] = 0; header[23] = 16; // length in words
            header[25] = 64;                 // volume
            header[26] = 0; header[27] = 0;  // loop start
            header[28] = 0; header[29] = 16; // loop length in words
        }
        mod += header;
    }
    mod += char(1);   // song length
    mod += char(127); // restart
    mod += QByteArray(128, '\0');
    mod += "M.K.";
    QByteArray pattern(64 * 4 * 4, '\0');
    const int period = 428;
    pattern[0] = char((1 & 0xF0) | (period >> 8));
    pattern[1] = char(period & 0xFF);
    pattern[2] = char((1 & 0x0F) << 4);
    mod += pattern;
    for (int i = 0; i < 32; ++i) mod += char(i < 16 ? 100 : -100);
    return mod;
}

// Format 0, 96 ticks a quarter at 120 BPM: A4 held for two quarters (one second).
inline QByteArray OneNoteMidi()
{
    const QByteArray track = QByteArray::fromHex("00C000"          // program 0
                                                 "009045" "64"     // note on A4
                                                 "8140" "804540"   // 192 ticks later: note off
                                                 "00FF2F00");
    QByteArray midi = QByteArray::fromHex("4D546864" "00000006" "0000" "0001" "0060");
    midi += "MTrk";
    const quint32 size = quint32(track.size());
    midi += char(size >> 24); midi += char(size >> 16); midi += char(size >> 8); midi += char(size);
    midi += track;
    return midi;
}

// A General MIDI voice: a channel, its program (ignored on the drum channel 9), the keys it
// strikes together on every beat and how hard.
struct TMidiVoice {
    int channel;
    int program;
    std::vector<int> keys;
    int velocity;
};

// Format 0, 96 ticks a quarter at 120 BPM: every voice strikes its keys on each of `beats`
// quarters and holds them to the next.
inline QByteArray ChordsMidi(const std::vector<TMidiVoice>& voices, int beats)
{
    QByteArray track;
    const auto event = [&](int delta, std::initializer_list<int> bytes) {
        track += char(delta); // every delta here is below 128: one byte
        for (int b : bytes) track += char(b);
    };
    for (const TMidiVoice& v : voices)
        if (v.channel != 9) event(0, {0xC0 | v.channel, v.program});
    for (int beat = 0; beat < beats; ++beat) {
        for (const TMidiVoice& v : voices)
            for (int key : v.keys) event(0, {0x90 | v.channel, key + (v.channel == 9 ? 0 : beat % 3 * 2), v.velocity});
        bool first = true;
        for (const TMidiVoice& v : voices)
            for (int key : v.keys) {
                event(first ? 96 : 0, {0x80 | v.channel, key + (v.channel == 9 ? 0 : beat % 3 * 2), 64});
                first = false;
            }
    }
    event(0, {0xFF, 0x2F, 0x00});
    QByteArray midi = QByteArray::fromHex("4D546864" "00000006" "0000" "0001" "0060");
    midi += "MTrk";
    const quint32 size = quint32(track.size());
    midi += char(size >> 24); midi += char(size >> 16); midi += char(size >> 8); midi += char(size);
    midi += track;
    return midi;
}

// A two-second 440-Hz stereo tone encoded by an outside encoder from a WAV (FFmpeg encodes
// neither Musepack nor Monkey's Audio); empty when the encoder fails.
inline QString EncodedTone(const QString& name, const QString& tool, const QStringList& options)
{
    const QString out = Media().Path(name);
    if (QFile::exists(out)) return out;
    const QString wav = Media().Tone(name + QStringLiteral(".wav"), 440, 2.0, {"-ac", "2"});
    // jmac reports success even when it wrote nothing.
    return TSpawnedTool::Run(tool, options + QStringList{wav, out}, 60000) && QFile::exists(out) ? out : QString();
}

inline QString MusepackTone() { return EncodedTone(QStringLiteral("tone440.mpc"), QStringLiteral("mpcenc"), {"--silent", "--overwrite"}); }

inline QString MonkeysAudioTone() { return EncodedTone(QStringLiteral("tone440.ape"), QStringLiteral("jmac"), {"c2"}); }

} // namespace test_media
