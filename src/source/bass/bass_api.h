#pragma once

#include <cstdint>

// The decoding library the source filter talks to: decode-only channels for local files, tracker
// modules, MIDI files and network addresses, pulled in bytes of 8-bit, 16-bit or float samples.
// Files and network streams decode with FFmpeg, modules with libopenmpt, MIDI with FluidSynth.
//
// Threads: every call may come from any thread. The error number is kept per thread, like errno.
// Sync procedures run on the channel's own threads (download or decode); download procedures on
// the download thread. Neither may free the channel they are called for.

using TBassHandle = std::uint32_t; // 0 = none

using TBassSyncProc = void (*)(TBassHandle sync, TBassHandle channel, std::uint32_t data, void* user);
// Each block of the stream as it was received, ICY metadata left out.
using TBassDownloadProc = void (*)(const void* buffer, std::uint32_t length, void* user);

namespace bass {

// Channel creation flags.
inline constexpr std::uint32_t kSample8Bits = 0x1;
inline constexpr std::uint32_t kSampleFloat = 0x100;
inline constexpr std::uint32_t kMusicRamping = 0x200;   // modules: soften note starts
inline constexpr std::uint32_t kMusicStopAtEnd = 0x8000; // modules: never loop back
inline constexpr std::uint32_t kMusicPrescan = 0x20000;  // modules: know the length
inline constexpr std::uint32_t kStreamBlock = 0x100000;  // addresses: download as the decoder consumes
inline constexpr std::uint32_t kStreamDecode = 0x200000;
inline constexpr std::uint32_t kUnicode = 0x80000000;    // names are UTF-8

// Channel types.
inline constexpr std::uint32_t kTypeMo3 = 0x100;
inline constexpr std::uint32_t kTypeOgg = 0x10002;
inline constexpr std::uint32_t kTypeMp1 = 0x10003;
inline constexpr std::uint32_t kTypeMp2 = 0x10004;
inline constexpr std::uint32_t kTypeMp3 = 0x10005;
inline constexpr std::uint32_t kTypeAiff = 0x10006;
inline constexpr std::uint32_t kTypeWma = 0x10300;
inline constexpr std::uint32_t kTypeOfr = 0x10600;
inline constexpr std::uint32_t kTypeAac = 0x10B00;
inline constexpr std::uint32_t kTypeMp4 = 0x10B01;
inline constexpr std::uint32_t kTypeMidi = 0x10D00;
inline constexpr std::uint32_t kTypeOpus = 0x11200;
inline constexpr std::uint32_t kTypeTak = 0x12000;
// Types of our own for formats the file-type names do not list.
inline constexpr std::uint32_t kTypeFlac = 0x13001;
inline constexpr std::uint32_t kTypeWavPack = 0x13002;
inline constexpr std::uint32_t kTypeApe = 0x13003;
inline constexpr std::uint32_t kTypeMpc = 0x13004;
inline constexpr std::uint32_t kTypeAlac = 0x13005;
inline constexpr std::uint32_t kTypeTta = 0x13006;
inline constexpr std::uint32_t kTypeOther = 0x13FFF;
inline constexpr std::uint32_t kTypeMod = 0x20000;
inline constexpr std::uint32_t kTypeMtm = 0x20001;
inline constexpr std::uint32_t kTypeS3m = 0x20002;
inline constexpr std::uint32_t kTypeXm = 0x20003;
inline constexpr std::uint32_t kTypeIt = 0x20004;
inline constexpr std::uint32_t kTypeWav = 0x40000;
inline constexpr std::uint32_t kTypeWavPcm = 0x50001;
inline constexpr std::uint32_t kTypeWavFloat = 0x50003;

// Tag kinds.
inline constexpr std::uint32_t kTagOgg = 2;
inline constexpr std::uint32_t kTagHttp = 3;
inline constexpr std::uint32_t kTagIcy = 4;
inline constexpr std::uint32_t kTagMeta = 5;
inline constexpr std::uint32_t kTagWma = 8;
inline constexpr std::uint32_t kTagWmaCodec = 12;

// Syncs.
inline constexpr std::uint32_t kSyncMeta = 4;
inline constexpr std::uint32_t kSyncOggChange = 12;

// Position modes.
inline constexpr std::uint32_t kPosByte = 0;
inline constexpr std::uint32_t kFilePosEnd = 2;
inline constexpr std::uint32_t kFilePosBuffer = 5;

// Configuration options.
inline constexpr std::uint32_t kConfigNetTimeout = 11;
inline constexpr std::uint32_t kConfigNetBuffer = 12;
inline constexpr std::uint32_t kConfigNetPrebuffer = 15;
inline constexpr std::uint32_t kConfigNetAgent = 16;
inline constexpr std::uint32_t kConfigNetProxy = 17;
inline constexpr std::uint32_t kConfigNetPlaylist = 21;
// Ours: 1 (the default) lets channels decode to float; 0 refuses the float flag, as a system
// without float output would.
inline constexpr std::uint32_t kConfigFloatOutput = 0x10001;

// Error numbers.
inline constexpr int kOk = 0;
inline constexpr int kErrorMemory = 1;
inline constexpr int kErrorFileOpen = 2;
inline constexpr int kErrorHandle = 5;
inline constexpr int kErrorSampleFormat = 6; // float output asked while it is off
inline constexpr int kErrorPosition = 7;
inline constexpr int kErrorInit = 8;
inline constexpr int kErrorIllegalParam = 20; // also: an address that is not valid
inline constexpr int kErrorNoNet = 32;        // cannot connect
inline constexpr int kErrorNotAvailable = 37;
inline constexpr int kErrorTimeout = 40;
inline constexpr int kErrorFileFormat = 41;   // not a format any decoder reads
inline constexpr int kErrorCodec = 44;        // no decoder for the codec inside
inline constexpr int kErrorEnded = 45;
inline constexpr int kErrorProtocol = 48;     // the server's answer is not HTTP or breaks it
inline constexpr int kErrorUnknown = -1;

} // namespace bass

struct TBassChannelInfo {
    std::uint32_t freq = 0;
    std::uint32_t chans = 0;
    std::uint32_t flags = 0; // kSampleFloat, kSample8Bits
    std::uint32_t ctype = 0;
};

struct TBassMidiFont {
    TBassHandle font = 0;
    int preset = -1;
    int bank = 0;
};

// Devices: there is no output here, every device initialises; channels are decode-only.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window, void* clsid);
bool BASS_Free();
bool BASS_SetConfig(std::uint32_t option, std::uint32_t value);
bool BASS_SetConfigPtr(std::uint32_t option, const char* value);
int BASS_ErrorGetCode();

// A channel of silence in the given format; only used to learn whether float output works.
TBassHandle BASS_StreamCreate(std::uint32_t freq, std::uint32_t chans, std::uint32_t flags, void* proc, void* user);
TBassHandle BASS_StreamCreateFile(const char* file, std::uint64_t offset, std::uint64_t length, std::uint32_t flags);
// Connects and reads the stream's format before it returns, within the network time-out.
TBassHandle BASS_StreamCreateURL(const char* url, std::uint32_t offset, std::uint32_t flags, TBassDownloadProc proc,
                                 void* user);
TBassHandle BASS_MusicLoad(const char* file, std::uint64_t offset, std::uint32_t length, std::uint32_t flags,
                           std::uint32_t freq);
bool BASS_StreamFree(TBassHandle handle);
bool BASS_MusicFree(TBassHandle handle);

bool BASS_ChannelGetInfo(TBassHandle handle, TBassChannelInfo* info);
// Bytes written, 0 when nothing is decoded yet (a network stream waiting for data), -1 at the
// end or on an error.
int BASS_ChannelGetData(TBassHandle handle, void* buffer, std::uint32_t length);
// Bytes of decoded output; -1 (all bits set) on an error.
std::uint64_t BASS_ChannelGetLength(TBassHandle handle, std::uint32_t mode);
std::uint64_t BASS_ChannelGetPosition(TBassHandle handle, std::uint32_t mode);
bool BASS_ChannelSetPosition(TBassHandle handle, std::uint64_t position, std::uint32_t mode);
double BASS_ChannelBytes2Seconds(TBassHandle handle, std::uint64_t position);
// kFilePosEnd: the file's size, or the network buffer's size for a live stream; -1 unknown.
// kFilePosBuffer: the bytes downloaded and not yet played (GetData has not taken their sound).
std::uint64_t BASS_StreamGetFilePosition(TBassHandle handle, std::uint32_t mode);
// Zero-terminated texts ended by an empty one (kTagMeta: one text); null when absent. The texts
// stay valid until the channel is freed or 64 later changes of the same kind have come.
const char* BASS_ChannelGetTags(TBassHandle handle, std::uint32_t tags);
TBassHandle BASS_ChannelSetSync(TBassHandle handle, std::uint32_t type, std::uint64_t param, TBassSyncProc proc,
                                void* user);
bool BASS_ChannelRemoveSync(TBassHandle handle, TBassHandle sync);

// Sound fonts for MIDI channels.
TBassHandle BASS_MIDI_FontInit(const char* file, std::uint32_t flags);
bool BASS_MIDI_FontFree(TBassHandle font);
bool BASS_MIDI_StreamSetFonts(TBassHandle handle, const TBassMidiFont* fonts, std::uint32_t count);
