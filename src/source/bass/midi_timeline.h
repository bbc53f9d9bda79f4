#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The time line of a standard MIDI file: where its last event lies and how ticks map to seconds
// through the tempo changes. Files are read defensively: a damaged track ends where it breaks.
class TMidiTimeline {
public:
    // Whether the file begins as a standard MIDI file or a RIFF-wrapped one.
    static bool LooksLikeMidi(const std::string& name);
    // False when the data is no standard MIDI file.
    bool Parse(const std::vector<std::uint8_t>& data);
    bool ParseFile(const std::string& name);

    double DurationSeconds() const { return SecondsAt(fEndTick); }
    double SecondsAt(std::uint64_t tick) const;
    std::uint64_t TickAt(double seconds) const;

private:
    struct TTempo {
        std::uint64_t tick;
        std::uint32_t microsPerQuarter;
    };
    void ReadTrack(const std::uint8_t* data, std::size_t size);

    // Ticks per quarter note; for SMPTE time, ticks per second with fSmpte set.
    double fDivision = 0;
    bool fSmpte = false;
    std::vector<TTempo> fTempos;
    std::uint64_t fEndTick = 0;
};
