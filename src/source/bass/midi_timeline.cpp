/*
 * Reads a Standard MIDI File, bare or wrapped in RIFF, only far enough to learn its tempo changes
 * and last event tick, then converts between ticks and seconds with that map. Parse walks the
 * header and each MTrk chunk, ReadTrack steps over events collecting tempos, and SecondsAt and
 * TickAt sum constant-tempo spans between the sorted changes.
 */
#include "source/bass/midi_timeline.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// In microseconds per quarter note, until a tempo event says otherwise.
constexpr std::uint32_t kDefaultTempo = 500000; // 120 beats a minute

std::uint32_t BigEndian(const std::uint8_t* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

std::uint32_t LittleEndian(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// A variable-length quantity; false when it runs past the end.
bool ReadVarLen(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value)
{
    // Seven bits a byte, the high bit set while more follow: 0x81 0x00 is 128; a fifth byte is
    // refused.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        const std::uint8_t byte = *p++;
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

} // namespace

bool TMidiTimeline::LooksLikeMidi(const std::string& name)
{
    char head[12] = {};
    std::ifstream file(name, std::ios::binary);
    if (!file.read(head, sizeof head)) return false;
    // Files under 12 bytes fail the read and count as not MIDI.
    return std::equal(head, head + 4, "MThd") || (std::equal(head, head + 4, "RIFF") && std::equal(head + 8, head + 12, "RMID"));
}

bool TMidiTimeline::ParseFile(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    if (!file) return false;
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return Parse(data);
}

bool TMidiTimeline::Parse(const std::vector<std::uint8_t>& data)
{
    fTempos.clear();
    fEndTick = 0;
    std::size_t at = 0;
    // RIFF-wrapped MIDI (.rmi) holds the standard file in its "data" chunk.
    if (data.size() >= 20 && std::equal(data.begin(), data.begin() + 4, "RIFF") &&
        std::equal(data.begin() + 8, data.begin() + 12, "RMID")) {
        // Steps from chunk to chunk by the little-endian sizes; without a data chunk the position
        // lands past the end and the check below fails.
        for (at = 12; at + 8 <= data.size() && !std::equal(data.begin() + long(at), data.begin() + long(at) + 4, "data");)
            at += 8 + std::size_t(LittleEndian(&data[at + 4]));
        at += 8;
    }
    if (at + 14 > data.size() || !std::equal(data.begin() + long(at), data.begin() + long(at) + 4, "MThd")) return false;
    const std::uint32_t headerSize = BigEndian(&data[at + 4], 4);
    const std::uint32_t tracks = BigEndian(&data[at + 10], 2);
    const std::uint32_t division = BigEndian(&data[at + 12], 2);
    if (headerSize < 6 || division == 0) return false;
    if (division & 0x8000) {
        fSmpte = true;
        // SMPTE division: the high byte is minus the frames per second, the low byte ticks per
        // frame, so 0xE728 is 25 × 40 = 1000 ticks a second.
        fDivision = double(256 - (division >> 8)) * double(division & 0xFF);
    } else {
        fDivision = double(division);
    }
    if (fDivision <= 0) return false;
    at += 8 + std::size_t(headerSize);
    bool anyTrack = false;
    for (std::uint32_t t = 0; t < tracks && at + 8 <= data.size(); ++t) {
        const std::uint32_t size = BigEndian(&data[at + 4], 4);
        // A track cut short by the file's end is still read up to what is there.
        const std::size_t available = std::min<std::size_t>(size, data.size() - at - 8);
        if (std::equal(data.begin() + long(at), data.begin() + long(at) + 4, "MTrk")) {
            ReadTrack(&data[at + 8], available);
            anyTrack = true;
        }
        at += 8 + available;
    }
    if (!anyTrack) return false;
    // Stable, so changes at the same tick keep file order and the last one read sets the tempo.
    std::stable_sort(fTempos.begin(), fTempos.end(), [](const TTempo& a, const TTempo& b) { return a.tick < b.tick; });
    return true;
}

void TMidiTimeline::ReadTrack(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* p = data;
    const std::uint8_t* end = data + size;
    std::uint64_t tick = 0;
    std::uint8_t status = 0;
    while (p < end) {
        std::uint32_t delta = 0;
        if (!ReadVarLen(p, end, delta) || p >= end) break;
        tick += delta;
        std::uint8_t byte = *p;
        // A status byte is stored for running status; a data byte instead reuses the stored one.
        if (byte & 0x80) {
            status = byte;
            ++p;
        } else if (!status) {
            break; // running status without a status byte
        }
        if (status == 0xFF) {
            if (p >= end) break;
            const std::uint8_t type = *p++;
            std::uint32_t length = 0;
            if (!ReadVarLen(p, end, length) || length > std::size_t(end - p)) break;
            // Set Tempo: three bytes of microseconds per quarter, raised to at least 1 so TickAt
            // never divides by zero.
            if (type == 0x51 && length == 3) fTempos.push_back({tick, std::max<std::uint32_t>(BigEndian(p, 3), 1)});
            p += length;
            // Meta and system exclusive events cancel running status, so a data byte right after
            // them ends the track.
            status = 0;
            if (type == 0x2F) break;
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!ReadVarLen(p, end, length) || length > std::size_t(end - p)) break;
            p += length;
            status = 0;
        } else {
            // Program change and channel pressure carry one data byte, other channel messages two.
            const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (end - p < dataBytes) break;
            p += dataBytes;
        }
        fEndTick = std::max(fEndTick, tick);
    }
}

double TMidiTimeline::SecondsAt(std::uint64_t tick) const
{
    if (fDivision <= 0) return 0;
    // fDivision is ticks per second here, so tempo events play no part.
    if (fSmpte) return double(tick) / fDivision;
    double seconds = 0;
    std::uint64_t from = 0;
    std::uint32_t tempo = kDefaultTempo;
    for (const TTempo& change : fTempos) {
        if (change.tick >= tick) break;
        // At 480 ticks a quarter with 250000 set at tick 480, tick 960 is 0.5 s plus 0.25 s, 0.75
        // s.
        seconds += double(change.tick - from) * tempo / 1e6 / fDivision;
        from = change.tick;
        tempo = change.microsPerQuarter;
    }
    return seconds + double(tick - from) * tempo / 1e6 / fDivision;
}

std::uint64_t TMidiTimeline::TickAt(double seconds) const
{
    if (fDivision <= 0 || seconds <= 0) return 0;
    if (fSmpte) return std::uint64_t(seconds * fDivision);
    double elapsed = 0;
    std::uint64_t from = 0;
    std::uint32_t tempo = kDefaultTempo;
    for (const TTempo& change : fTempos) {
        const double span = double(change.tick - from) * tempo / 1e6 / fDivision;
        // With the same map, 0.6 s passes the 0.5 s span, then 0.1 s at 250000 adds 192 ticks,
        // giving 672.
        if (elapsed + span > seconds) break;
        elapsed += span;
        from = change.tick;
        tempo = change.microsPerQuarter;
    }
    return from + std::uint64_t((seconds - elapsed) * 1e6 * fDivision / tempo);
}
