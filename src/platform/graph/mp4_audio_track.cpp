/*
 * Parses an MP4 file's single sound track into a table of AAC frames on a sample time line. OfFile
 * walks the top-level boxes through a reader callback until it finds the movie box, then loads
 * that box whole. OfMovie requires one sound track with one plain-AAC entry whose media time scale
 * equals the sample rate. The sample tables give each frame's start, size and offset. An edit
 * list, or failing that an iTunSMPB item, sets contentStart and contentEnd. Box sizes, table
 * counts and frame offsets are checked against their parent, the file size or the limits below.
 */
#include "platform/graph/mp4_audio_track.h"

#include "platform/store/local_name.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A movie box of an audio file is a few kilobytes a minute; this allows days of sound.
constexpr std::uint64_t kMaxMovieBytes = 64u << 20;
// At 1024 samples a frame and 48000 Hz, 4194304 frames last about 89000 seconds.
constexpr std::size_t kMaxFrames = std::size_t(1) << 22;
// An AAC frame holds at most 6144 bits a channel.
constexpr std::uint32_t kMaxFrameBytes = 1u << 16;
// How many top-level boxes OfFile steps past before giving up on finding the movie box.
constexpr int kMaxTopLevelBoxes = 1024;

// Big-endian reads inside a byte range; a read past its end yields zeros and clears `ok`.
struct TCursor {
    // Not owned: it points into a buffer that must outlive the cursor.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    bool ok = true;

    std::size_t Left() const { return size - at; }
    // Once cleared, ok never returns to true, so a run of reads can be checked once at the end. A
    // failed read leaves `at` where it was.
    bool Need(std::uint64_t n)
    {
        if (!ok || n > Left()) ok = false;
        return ok;
    }
    std::uint64_t Bytes(int n)
    {
        if (!Need(std::uint64_t(n))) return 0;
        std::uint64_t value = 0;
        // For example, bytes 0x01 0x02 read as 0x0102, which is 258.
        for (int i = 0; i < n; ++i) value = value << 8 | data[at + std::size_t(i)];
        at += std::size_t(n);
        return value;
    }
    std::uint32_t U8() { return std::uint32_t(Bytes(1)); }
    std::uint32_t U16() { return std::uint32_t(Bytes(2)); }
    std::uint32_t U32() { return std::uint32_t(Bytes(4)); }
    std::uint64_t U64() { return Bytes(8); }
    void Skip(std::uint64_t n)
    {
        if (Need(n)) at += std::size_t(n);
    }
    // The type is a view into the data and stays valid only as long as the data does.
    std::string_view Type()
    {
        if (!Need(4)) return {};
        const std::string_view type(reinterpret_cast<const char*>(data + at), 4);
        at += 4;
        return type;
    }
    // The remainder starts with ok set, so callers check ok before taking it.
    TCursor Rest() const { return {data + at, Left()}; }
};

// A box's children; nullopt when a header is cut or claims more than its parent holds.
struct TBox {
    std::string_view type;
    TCursor body;
};
std::optional<std::vector<TBox>> Children(TCursor parent)
{
    std::vector<TBox> boxes;
    while (parent.Left() > 0) {
        const std::size_t begin = parent.at;
        // With fewer than 8 bytes left this read fails, so trailing bytes too short for a header
        // refuse the whole parent.
        std::uint64_t size = parent.U32();
        const std::string_view type = parent.Type();
        std::uint64_t header = 8;
        // Size 1 means a 64-bit size follows the type. Size 0 means the box runs to the parent's
        // end.
        if (size == 1) {
            size = parent.U64();
            header = 16;
        } else if (size == 0) {
            size = parent.size - begin;
        }
        // A box must be at least its header and must end within its parent.
        if (!parent.ok || size < header || size > parent.size - begin) return std::nullopt;
        boxes.push_back({type, TCursor{parent.data + begin + header, std::size_t(size - header)}});
        parent.at = begin + std::size_t(size);
    }
    return boxes;
}

// Returns nullopt both when the type is absent and when it appears twice.
std::optional<TCursor> Only(const std::vector<TBox>& boxes, std::string_view type)
{
    std::optional<TCursor> found;
    for (const TBox& box : boxes)
        if (box.type == type) {
            if (found) return std::nullopt;
            found = box.body;
        }
    return found;
}

// Descends a path of boxes that must each be there once.
std::optional<TCursor> Path(TCursor from, std::initializer_list<std::string_view> types)
{
    // Each step splits the current box again, so every box on the path must be unique among its
    // siblings.
    for (const std::string_view type : types) {
        const auto children = Children(from);
        if (!children) return std::nullopt;
        const auto child = Only(*children, type);
        if (!child) return std::nullopt;
        from = *child;
    }
    return from;
}

// Reads bits most significant first over a byte cursor.
struct TBits {
    TCursor bytes;
    std::uint64_t bit = 0;
    std::uint32_t Read(int n)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t byte = bit / 8;
            // Past the end, ok is cleared and the read returns 0, discarding any partial value.
            if (byte >= bytes.size) {
                bytes.ok = false;
                return 0;
            }
            value = value << 1 | ((bytes.data[byte] >> (7 - bit % 8)) & 1u);
            ++bit;
        }
        return value;
    }
    // Clamped so a bit position past the end gives 0 rather than wrapping around.
    std::uint64_t Left() const { return bytes.size * 8 - std::min<std::uint64_t>(bit, bytes.size * 8); }
};

// The AudioSpecificConfig of plain AAC (main, LC, LTP), whose frames decode to 1024 or 960
// samples at the stated rate. SBR and PS double the rate behind the decoder's back: not ours.
bool ReadAudioSpecificConfig(TCursor config, TMp4AudioTrack& track)
{
    // Indexes 13 and 14 are not in the table and give rate 0. Index 15 means an explicit 24-bit
    // rate follows.
    static constexpr std::array<std::uint32_t, 13> kRates{96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
    TBits bits{config};
    std::uint32_t objectType = bits.Read(5);
    // Object type 31 escapes to 32 plus six more bits.
    if (objectType == 31) objectType = 32 + bits.Read(6);
    const std::uint32_t rateIndex = bits.Read(4);
    const std::uint32_t rate = rateIndex == 15 ? bits.Read(24) : rateIndex < kRates.size() ? kRates[rateIndex] : 0;
    const std::uint32_t channelConfig = bits.Read(4);
    if (objectType != 1 && objectType != 2 && objectType != 4) return false;
    // Configuration 0 describes the channels in a program element: rare, and not worth reading.
    if (rate == 0 || channelConfig == 0 || channelConfig > 7) return false;
    // The frame-length flag selects 960-sample frames.
    const bool shortFrames = bits.Read(1);
    if (bits.Read(1)) bits.Read(14); // depends on a core coder
    bits.Read(1);                    // extension flag, which plain AAC leaves clear
    // A backward-compatible SBR announcement follows the GA config.
    if (bits.Left() >= 16 && bits.Read(11) == 0x2b7 && bits.Read(5) == 5 && bits.Read(1)) return false;
    if (!bits.bytes.ok) return false;
    track.rate = rate;
    // Configurations 1 to 6 have as many channels as their number; 7 has eight.
    track.channels = channelConfig == 7 ? 8 : int(channelConfig);
    track.samplesPerFrame = shortFrames ? 960 : 1024;
    // The whole config, including any bits after those read, becomes the caps' codec_data.
    track.codecData.assign(config.data, config.data + config.size);
    return true;
}

bool Descriptor(TCursor& from, std::uint32_t& tag, TCursor& body)
{
    // A tag byte, then a length of up to four bytes of seven bits each, where the high bit marks
    // another byte. For example, 0x80 0x80 0x80 0x22 gives 34.
    tag = from.U8();
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t byte = from.U8();
        length = length << 7 | (byte & 0x7f);
        if (!(byte & 0x80)) break;
    }
    // A failed read in the length loop has already cleared ok, so Need fails here too.
    if (!from.Need(length)) return false;
    body = TCursor{from.data + from.at, length};
    from.at += length;
    return true;
}

// The decoder configuration in the elementary stream descriptor.
bool ReadEsds(TCursor esds, TMp4AudioTrack& track)
{
    esds.Skip(4); // version and flags
    std::uint32_t tag = 0;
    TCursor es;
    if (!Descriptor(esds, tag, es) || tag != 3) return false;
    // ES_ID is skipped. The flags then announce a 2-byte dependency id, a length-prefixed URL and
    // a 2-byte OCR id, each skipped when present.
    es.Skip(2);
    const std::uint32_t flags = es.U8();
    if (flags & 0x80) es.Skip(2);
    if (flags & 0x40) es.Skip(es.U8());
    if (flags & 0x20) es.Skip(2);
    TCursor decoderConfig;
    if (!Descriptor(es, tag, decoderConfig) || tag != 4) return false;
    const std::uint32_t objectType = decoderConfig.U8();
    // MPEG-4 audio, or MPEG-2 AAC main and LC.
    if (objectType != 0x40 && objectType != 0x66 && objectType != 0x67) return false;
    // Skips stream type, buffer size and the two bit rates: 1 + 3 + 4 + 4 bytes.
    decoderConfig.Skip(12);
    TCursor specific;
    if (!decoderConfig.ok || !Descriptor(decoderConfig, tag, specific) || tag != 5) return false;
    return ReadAudioSpecificConfig(specific, track);
}

bool ReadSampleDescription(TCursor stsd, TMp4AudioTrack& track)
{
    stsd.Skip(4);
    // After version and flags, the entry count must be exactly 1.
    if (stsd.U32() != 1 || !stsd.ok) return false;
    const auto entries = Children(stsd.Rest());
    if (!entries || entries->size() != 1 || entries->front().type != "mp4a") return false;
    TCursor entry = entries->front().body;
    entry.Skip(8); // reserved, data reference
    const std::uint32_t version = entry.U16();
    entry.Skip(14); // revision, vendor, channels, sample size, compression, packet size
    entry.Skip(4);  // rate, which the decoder configuration states exactly
    // Version 1 and version 2 sound descriptions add 16 and 36 bytes of fields; other versions are
    // refused.
    if (version == 1) entry.Skip(16);
    else if (version == 2) entry.Skip(36);
    else if (version != 0) return false;
    if (!entry.ok) return false;
    // The esds box must appear exactly once among the entry's child boxes.
    const auto children = Children(entry.Rest());
    if (!children) return false;
    const auto esds = Only(*children, "esds");
    return esds && ReadEsds(*esds, track);
}

// Media time scale and language.
bool ReadMediaHeader(TCursor mdhd, std::uint32_t& timescale, std::string& language)
{
    const std::uint32_t version = mdhd.U8();
    mdhd.Skip(3);
    // Version 1 stores the creation and modification times in 64 bits each.
    mdhd.Skip(version == 1 ? 16 : 8);
    timescale = mdhd.U32();
    mdhd.Skip(version == 1 ? 8 : 4);
    const std::uint32_t packed = mdhd.U16();
    if (!mdhd.ok || timescale == 0) return false;
    language.clear();
    // Three 5-bit letters, each offset by 0x60. For example, 0x15C7 gives "eng".
    for (int shift = 10; shift >= 0; shift -= 5) language += char(0x60 + ((packed >> shift) & 0x1f));
    // "und", or any letter outside a–z, leaves the language empty.
    if (language == "und" || !std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; })) language.clear();
    return true;
}

std::uint32_t MovieTimescale(TCursor mvhd)
{
    const std::uint32_t version = mvhd.U8();
    mvhd.Skip(3);
    mvhd.Skip(version == 1 ? 16 : 8);
    // A box that is cut short reads as 0, which ReadEditList treats as no usable movie time scale.
    return mvhd.U32();
}

// Frame times, sizes and places from the sample table.
bool ReadSampleTable(TCursor stbl, TMp4AudioTrack& track, std::uint64_t fileSize)
{
    const auto boxes = Children(stbl);
    if (!boxes) return false;
    const auto stts = Only(*boxes, "stts");
    const auto stsz = Only(*boxes, "stsz");
    const auto stsc = Only(*boxes, "stsc");
    const auto stco = Only(*boxes, "stco");
    const auto co64 = Only(*boxes, "co64");
    // Exactly one of the 32-bit and 64-bit chunk offset tables must be present.
    if (!stts || !stsz || !stsc || bool(stco) == bool(co64)) return false;

    TCursor sizes = *stsz;
    sizes.Skip(4);
    // A nonzero fixed size means every frame has that size and no per-frame table follows.
    const std::uint32_t fixedSize = sizes.U32();
    const std::uint32_t count = sizes.U32();
    // A count without a table is only as believable as the file is long.
    if (!sizes.ok || count == 0 || count > kMaxFrames || (fixedSize == 0 && !sizes.Need(std::uint64_t(count) * 4)) ||
        std::uint64_t(count) * fixedSize > fileSize)
        return false;
    std::vector<TMp4AudioTrack::TFrame> frames(count);
    for (auto& frame : frames) {
        frame.size = fixedSize ? fixedSize : sizes.U32();
        if (frame.size == 0 || frame.size > kMaxFrameBytes) return false;
    }

    // Every frame but the last lasts one frame of decoded sound; the last may be cut short.
    TCursor times = *stts;
    times.Skip(4);
    const std::uint32_t timeEntries = times.U32();
    if (!times.Need(std::uint64_t(timeEntries) * 8)) return false;
    std::size_t filled = 0;
    std::int64_t start = 0;
    // For example, three frames of 1024 with a last delta of 400 start at 0, 1024 and 2048, and
    // contentEnd becomes 2448. Entries beyond the frame count are ignored.
    for (std::uint32_t e = 0; e < timeEntries && filled < count; ++e) {
        const std::uint32_t repeat = times.U32();
        const std::uint32_t delta = times.U32();
        for (std::uint32_t i = 0; i < repeat && filled < count; ++i) {
            const bool last = filled + 1 == count;
            if (delta == 0 || delta > std::uint32_t(track.samplesPerFrame) || (!last && delta != std::uint32_t(track.samplesPerFrame))) return false;
            frames[filled++].start = start;
            start += delta;
        }
    }
    // Time entries that cover fewer frames than stsz counts are refused.
    if (filled != count) return false;
    track.contentEnd = start; // the table's end, before any edit

    const bool wide = bool(co64);
    TCursor offsets = wide ? *co64 : *stco;
    offsets.Skip(4);
    const std::uint32_t chunks = offsets.U32();
    if (!offsets.Need(std::uint64_t(chunks) * (wide ? 8 : 4))) return false;
    TCursor runs = *stsc;
    runs.Skip(4);
    const std::uint32_t runCount = runs.U32();
    if (!runs.Need(std::uint64_t(runCount) * 12)) return false;
    std::size_t placed = 0;
    std::uint32_t chunk = 1; // counted from 1, as the table counts them
    for (std::uint32_t r = 0; r < runCount; ++r) {
        const std::uint32_t first = runs.U32();
        const std::uint32_t perChunk = runs.U32();
        runs.Skip(4);
        TCursor peek = runs;
        // The next run's first chunk is peeked without moving `runs`. The last run reaches past
        // the final chunk.
        const std::uint64_t next = r + 1 < runCount ? peek.U32() : std::uint64_t(chunks) + 1;
        // Runs must start at chunk 1, follow on without gaps, and each cover at least one chunk.
        if (first != chunk || next <= first) return false;
        for (; chunk < next && chunk <= chunks; ++chunk) {
            // A chunk's frames lie back to back from its offset, in table order.
            std::uint64_t at = wide ? offsets.U64() : offsets.U32();
            for (std::uint32_t i = 0; i < perChunk && placed < count; ++i) {
                TMp4AudioTrack::TFrame& frame = frames[placed++];
                // Each frame must lie wholly inside the file. Comparing against fileSize - at
                // avoids overflowing at + size.
                if (at > fileSize || frame.size > fileSize - at) return false;
                frame.offset = at;
                at += frame.size;
            }
        }
        if (chunk <= chunks && chunk != next) return false;
    }
    // Every frame must have been placed, and no table read may have run past its box.
    if (placed != count || !offsets.ok || !runs.ok) return false;
    track.frames = std::move(frames);
    return true;
}

// The priming and end padding an edit list declares: one edit of the media at normal rate,
// possibly after empty ones. False when it declares something else.
bool ReadEditList(TCursor elst, std::uint32_t movieTimescale, std::uint32_t timescale, std::int64_t total, TMp4AudioTrack& track)
{
    const std::uint32_t version = elst.U8();
    elst.Skip(3);
    const std::uint32_t entries = elst.U32();
    // Entries are 12 bytes in version 0 and 20 bytes in version 1.
    if (!elst.Need(std::uint64_t(entries) * (version == 1 ? 20 : 12))) return false;
    int edits = 0;
    for (std::uint32_t e = 0; e < entries; ++e) {
        const std::uint64_t duration = version == 1 ? elst.U64() : elst.U32();
        const std::int64_t mediaTime = version == 1 ? std::int64_t(elst.U64()) : std::int64_t(std::int32_t(elst.U32()));
        const std::uint32_t rate = elst.U32();
        // Empty edits, with media time −1, are skipped.
        if (mediaTime == -1) continue;
        // Allows only one media edit, at rate 1.0 in 16.16 fixed point, starting inside the table.
        if (++edits > 1 || rate != 0x10000 || mediaTime < 0 || mediaTime >= total) return false;
        track.contentStart = mediaTime;
        track.contentEnd = total;
        if (duration > 0 && movieTimescale > 0) {
            // The movie's time scale is often coarser than the track's (milliseconds): an end
            // within one of its ticks of the table's end is the table's end.
            const std::uint64_t whole = duration / movieTimescale;
            const std::uint64_t part = duration % movieTimescale;
            // The number of track units in one movie tick, rounded up.
            const std::int64_t tick = (std::int64_t(timescale) + movieTimescale - 1) / movieTimescale;
            const std::int64_t shorter = total - mediaTime - tick; // ends before this are the edit's own
            if (shorter > 0 && whole < std::uint64_t(shorter)) {
                // Example: movie scale 1000, track scale 44100, media time 2112, table end 444416
                // and duration 10000. Then tick is 45, shorter is 442259 and length is 441000, so
                // contentEnd becomes 443112. A duration reaching within a tick of the table's end
                // leaves contentEnd there.
                const std::uint64_t length = whole * timescale + (part * timescale + movieTimescale / 2) / movieTimescale;
                if (length < std::uint64_t(shorter)) track.contentEnd = mediaTime + std::int64_t(length);
            }
        }
    }
    // An edit list with no media edit at all is refused.
    return edits == 1;
}

// iTunes' gapless fields: " 00000000 PRIMING PADDING LENGTH ..." in hexadecimal.
bool ReadITunSMPB(TCursor moov, std::int64_t total, TMp4AudioTrack& track)
{
    auto meta = Path(moov, {"udta", "meta"});
    if (!meta) return false;
    // MP4's meta box is a full box; QuickTime's is not.
    if (meta->Left() >= 4 && meta->data[0] == 0 && meta->data[1] == 0 && meta->data[2] == 0 && meta->data[3] == 0) meta->Skip(4);
    const auto ilst = Path(*meta, {"ilst"});
    const auto items = ilst ? Children(*ilst) : std::nullopt;
    if (!items) return false;
    for (const TBox& item : *items) {
        // Only freeform '----' items are read. The name text follows 4 bytes of version and flags,
        // and the data text follows 8 bytes of type and locale.
        if (item.type != "----") continue;
        const auto parts = Children(item.body);
        if (!parts) continue;
        const auto name = Only(*parts, "name");
        const auto data = Only(*parts, "data");
        if (!name || !data || name->size < 4 || std::string_view(reinterpret_cast<const char*>(name->data + 4), name->size - 4) != "iTunSMPB" || data->size < 8)
            continue;
        const std::string_view text(reinterpret_cast<const char*>(data->data + 8), data->size - 8);
        std::vector<std::uint64_t> fields;
        std::size_t at = 0;
        // Reads up to four space-separated hex fields of at most 16 digits each; any other
        // character refuses the item. For example, " 00000000 00000840 000001C0 0000000000069000"
        // gives priming 2112, padding 448 and length 430080.
        while (fields.size() < 4) {
            at = text.find_first_not_of(' ', at);
            if (at == std::string_view::npos) break;
            const std::size_t end = std::min(text.find(' ', at), text.size());
            if (end - at > 16) return false;
            std::uint64_t value = 0;
            for (const char c : text.substr(at, end - at)) {
                const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (digit < 0) return false;
                value = value << 4 | std::uint64_t(digit);
            }
            fields.push_back(value);
            at = end;
        }
        if (fields.size() < 4 || fields[1] >= std::uint64_t(total)) return false;
        track.contentStart = std::int64_t(fields[1]);
        const std::uint64_t padding = fields[2];
        const std::uint64_t length = fields[3];
        // A length that fits after the priming sets contentEnd to priming + length (432192 in the
        // example); a longer length stops at the table's end.
        if (length > 0) track.contentEnd = length < std::uint64_t(total) - fields[1] ? track.contentStart + std::int64_t(length) : total;
        else track.contentEnd = padding < std::uint64_t(total) ? total - std::int64_t(padding) : 0;
        return true;
    }
    // With no iTunSMPB item, the content stays the whole table.
    return false;
}

std::optional<TMp4AudioTrack> OfMovie(TCursor moov, std::uint64_t fileSize)
{
    const auto boxes = Children(moov);
    if (!boxes) return std::nullopt;
    int tracks = 0;
    for (const TBox& box : *boxes) {
        if (box.type == "trak") ++tracks;
        if (box.type == "mvex") return std::nullopt; // fragments carry the frames elsewhere
    }
    const auto mvhd = Only(*boxes, "mvhd");
    const auto trak = Only(*boxes, "trak");
    // Requires exactly one track, with the movie header present once.
    if (tracks != 1 || !mvhd || !trak) return std::nullopt;
    const auto handler = Path(*trak, {"mdia", "hdlr"});
    // The handler type sits 8 bytes into hdlr, after the version, flags and predefined field.
    if (!handler || handler->size < 12 || std::string_view(reinterpret_cast<const char*>(handler->data + 8), 4) != "soun") return std::nullopt;

    TMp4AudioTrack track;
    std::uint32_t timescale = 0;
    const auto mdhd = Path(*trak, {"mdia", "mdhd"});
    const auto stsd = Path(*trak, {"mdia", "minf", "stbl", "stsd"});
    const auto stbl = Path(*trak, {"mdia", "minf", "stbl"});
    if (!mdhd || !stsd || !stbl || !ReadMediaHeader(*mdhd, timescale, track.language) || !ReadSampleDescription(*stsd, track)) return std::nullopt;
    // The time line must count decoded samples, so clipping is exact.
    if (timescale != track.rate || !ReadSampleTable(*stbl, track, fileSize)) return std::nullopt;

    // The table's end: the last frame's time may be cut short to the content's end.
    const std::int64_t timed = track.contentEnd;
    // For example, a last delta of 400 on 1024-sample frames gives timed 2448 but total 3072, the
    // frames' full decoded length.
    const std::int64_t total = track.frames.back().start + track.samplesPerFrame;
    // Without edits or gapless info, the content starts at the first sample.
    track.contentStart = 0;
    const auto trakBoxes = Children(*trak);
    const auto edts = trakBoxes ? Only(*trakBoxes, "edts") : std::nullopt;
    if (edts) {
        const auto elst = Path(*edts, {"elst"});
        // A malformed edit list refuses the file. A missing or unreadable iTunSMPB only leaves the
        // defaults.
        if (!elst || !ReadEditList(*elst, MovieTimescale(*mvhd), timescale, timed, track)) return std::nullopt;
    } else {
        ReadITunSMPB(moov, timed, track);
    }
    // Whatever set them, the content must be non-empty and lie within the decoded frames.
    if (track.contentStart < 0 || track.contentEnd <= track.contentStart || track.contentEnd > total) return std::nullopt;
    return track;
}

} // namespace

std::size_t TMp4AudioTrack::FrameAt(std::int64_t sample) const
{
    // Returns the last frame starting at or before `sample`, or 0 for a sample before the first
    // frame. With starts 0, 1024 and 2048, sample 1500 gives frame 1.
    const auto after = std::upper_bound(frames.begin(), frames.end(), sample, [](std::int64_t s, const TFrame& f) { return s < f.start; });
    return after == frames.begin() ? 0 : std::size_t(after - frames.begin()) - 1;
}

std::size_t TMp4AudioTrack::EndFrame() const
{
    // Counts the frames starting before contentEnd. With contentEnd 2448 and starts 0, 1024 and
    // 2048, that is 3.
    const auto end = std::lower_bound(frames.begin(), frames.end(), contentEnd, [](const TFrame& f, std::int64_t s) { return f.start < s; });
    return std::size_t(end - frames.begin());
}

std::int64_t TMp4AudioTrack::ClipStart(std::size_t frame, std::int64_t from) const
{
    // The frame's samples before the later of `from` and contentStart, from 0 up to a whole frame.
    return std::clamp<std::int64_t>(std::max(from, contentStart) - frames[frame].start, 0, samplesPerFrame);
}

std::int64_t TMp4AudioTrack::ClipEnd(std::size_t frame, std::int64_t from) const
{
    // The frame's samples past contentEnd, capped so that clipStart + clipEnd never exceeds a
    // frame.
    return std::clamp<std::int64_t>(frames[frame].start + samplesPerFrame - contentEnd, 0, samplesPerFrame - ClipStart(frame, from));
}

std::optional<TMp4AudioTrack> TMp4AudioTrack::OfFile(const TReader& read, std::uint64_t fileSize)
{
    std::uint64_t at = 0;
    // Stops when fewer than 8 bytes remain, after kMaxTopLevelBoxes boxes, or at the first box
    // that decides the answer.
    for (int box = 0; box < kMaxTopLevelBoxes && fileSize - at >= 8; ++box) {
        std::array<std::uint8_t, 16> head{};
        // Reads 16 header bytes when available, to cover a 64-bit size. Near the file's end it
        // reads fewer, and the cursor fails if a 64-bit size does not fit.
        const std::size_t headBytes = std::size_t(std::min<std::uint64_t>(16, fileSize - at));
        if (!read(at, headBytes, head.data())) return std::nullopt;
        TCursor header{head.data(), headBytes};
        std::uint64_t size = header.U32();
        const std::string_view type = header.Type();
        std::uint64_t headerSize = 8;
        if (size == 1) {
            size = header.U64();
            headerSize = 16;
        } else if (size == 0) {
            size = fileSize - at;
        }
        if (!header.ok || size < headerSize || size > fileSize - at) return std::nullopt;
        // Only files that say they are MP4 (or QuickTime) from their first box.
        if (box == 0 && type != "ftyp") return std::nullopt;
        // A fragmented file is refused as soon as a fragment appears.
        if (type == "moof") return std::nullopt;
        if (type == "moov") {
            const std::uint64_t bodySize = size - headerSize;
            // The movie box is loaded whole, up to kMaxMovieBytes, and parsed from memory.
            if (bodySize > kMaxMovieBytes) return std::nullopt;
            std::vector<std::uint8_t> body(bodySize);
            if (!read(at + headerSize, body.size(), body.data())) return std::nullopt;
            return OfMovie(TCursor{body.data(), body.size()}, fileSize);
        }
        at += size;
    }
    return std::nullopt;
}

std::optional<TMp4AudioTrack> TMp4AudioTrack::Read(const QString& fileName)
{
    const int fd = ::open(LocalNameBytes(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<TMp4AudioTrack> track;
    // Only regular files are parsed, and their fstat size bounds every read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        track = OfFile(
            [fd](std::uint64_t offset, std::size_t size, std::uint8_t* out) { return ReadFileAt(fd, offset, out, size); },
            std::uint64_t(info.st_size));
    }
    ::close(fd);
    return track;
}

bool ReadFileAt(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t size)
{
    // pread may return fewer bytes than asked, so the loop continues until all are read. End of
    // file or an error returns false, with `out` partly filled.
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, off_t(offset));
        if (got <= 0) return false;
        out += got;
        offset += std::uint64_t(got);
        size -= std::size_t(got);
    }
    return true;
}
