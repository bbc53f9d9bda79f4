/*
 * Implements a BASS-style C API over the program's own channel classes. Creation calls check that
 * BASS_Init has run and that the sample format is allowed. They open a file, MIDI, module, network
 * or silent channel and register it under a new handle; the other calls find the channel by handle
 * and forward to it. Each call records its outcome in a thread-local code that BASS_ErrorGetCode
 * returns. Init and free are counted, so only the last BASS_Free drops the channels and fonts.
 * Settings from BASS_SetConfig and BASS_SetConfigPtr reach only channels created after them.
 */
#include "source/bass/bass_api.h"

#include "source/bass/bass_channel.h"
#include "source/bass/file_channel.h"
#include "source/bass/midi_channel.h"
#include "source/bass/module_channel.h"
#include "source/bass/net_channel.h"
#include "source/bass/silent_channel.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

// Handles name channels and fonts in one table. A call takes a shared reference to its channel,
// so a free on another thread only drops the table's reference: the channel goes when its last
// call returns.

namespace {

// Per thread, so the code read by BASS_ErrorGetCode is that of the calling thread's last call.
thread_local int tError = bass::kOk;

// Channels and fonts draw handles from the same counter `next`, so a value is never both. The
// counter starts at 1, so 0 is free to mean failure.
struct TLibrary {
    std::mutex mutex;
    std::map<TBassHandle, std::shared_ptr<TBassChannel>> channels; // guarded by mutex, like the rest
    std::map<TBassHandle, std::string> fonts;
    TBassHandle next = 1;
    // BASS_Init calls minus successful BASS_Free calls; creation is refused while it is 0.
    int initCount = 0;
    bool floatOutput = true;
    TNetChannel::TSettings net;
};

TLibrary& Library()
{
    // A function-local static, built on first use with thread-safe initialisation.
    static TLibrary library;
    return library;
}

// Fail and Succeed set tError and pass the result through, so one return statement does both.
template <typename T>
T Fail(int error, T result)
{
    tError = error;
    return result;
}

template <typename T>
T Succeed(T result)
{
    tError = bass::kOk;
    return result;
}

// An error number when a channel cannot be made with these flags, or bass::kOk.
int CheckCreate(std::uint32_t flags)
{
    TLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    if (library.initCount == 0) return bass::kErrorInit;
    // Float samples are refused once float output was switched off through kConfigFloatOutput.
    if ((flags & bass::kSampleFloat) && !library.floatOutput) return bass::kErrorSampleFormat;
    return bass::kOk;
}

TBassHandle Register(std::shared_ptr<TBassChannel> channel)
{
    TLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    const TBassHandle handle = library.next++;
    // The handle is set before insertion, so no thread can find the channel without it.
    channel->SetHandle(handle);
    library.channels.emplace(handle, std::move(channel));
    return handle;
}

std::shared_ptr<TBassChannel> Find(TBassHandle handle)
{
    TLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    const auto it = library.channels.find(handle);
    // Returns a shared copy, so the channel survives a concurrent free until the caller drops it.
    return it == library.channels.end() ? nullptr : it->second;
}

template <typename Channel>
TBassHandle Created(std::unique_ptr<Channel> channel, int error)
{
    // A null channel means its Open failed and left the reason in `error`.
    if (!channel) return Fail(error, TBassHandle(0));
    return Succeed(Register(std::shared_ptr<TBassChannel>(std::move(channel))));
}

bool Release(TBassHandle handle)
{
    std::shared_ptr<TBassChannel> channel;
    {
        TLibrary& library = Library();
        std::lock_guard lock(library.mutex);
        const auto it = library.channels.find(handle);
        if (it == library.channels.end()) return Fail(bass::kErrorHandle, false);
        // Moved out so that, if this was the last reference, the channel is destroyed when
        // `channel` goes out of scope at the return, after the lock is released.
        channel = std::move(it->second);
        library.channels.erase(it);
    }
    return Succeed(true);
}

} // namespace

bool BASS_Init(int device, std::uint32_t freq, std::uint32_t, void*, void*)
{
    // Any device from -1 up and any non-zero rate are accepted; the remaining arguments are
    // ignored, and a repeated call only raises the count.
    if (device < -1 || freq == 0) return Fail(bass::kErrorIllegalParam, false);
    TLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    ++library.initCount;
    return Succeed(true);
}

bool BASS_Free()
{
    TLibrary& library = Library();
    std::unique_lock lock(library.mutex);
    if (library.initCount == 0) return Fail(bass::kErrorInit, false);
    // Only the call that brings the count to 0 drops the channels and fonts; earlier ones just
    // count down.
    if (--library.initCount == 0) {
        // Channels end outside the lock: their threads may be calling in.
        std::map<TBassHandle, std::shared_ptr<TBassChannel>> channels;
        channels.swap(library.channels);
        library.fonts.clear();
        lock.unlock();
        // Channels are released here, outside the lock; one still in use by a call keeps living
        // through that call's reference.
        channels.clear();
    }
    return Succeed(true);
}

bool BASS_SetConfig(std::uint32_t option, std::uint32_t value)
{
    TLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    switch (option) {
    // Net settings are copied when a URL stream opens, so changes reach only later streams.
    case bass::kConfigNetTimeout: library.net.timeoutMs = value; break;
    case bass::kConfigNetBuffer: library.net.bufferMs = value; break;
    case bass::kConfigFloatOutput: library.floatOutput = value != 0; break;
    case bass::kConfigNetPrebuffer:
    case bass::kConfigNetPlaylist: break; // pre-buffering is the caller's; playlists are not followed
    default: return Fail(bass::kErrorIllegalParam, false);
    }
    return Succeed(true);
}

bool BASS_SetConfigPtr(std::uint32_t option, const char* value)
{
    TLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    switch (option) {
    // A null agent is stored as an empty string.
    case bass::kConfigNetAgent: library.net.agent = value ? value : ""; break;
    case bass::kConfigNetProxy: break; // connections are always direct
    default: return Fail(bass::kErrorIllegalParam, false);
    }
    return Succeed(true);
}

int BASS_ErrorGetCode() { return tError; }

TBassHandle BASS_StreamCreate(std::uint32_t freq, std::uint32_t chans, std::uint32_t flags, void*, void*)
{
    if (const int error = CheckCreate(flags); error != bass::kOk) return Fail(error, TBassHandle(0));
    if (freq == 0 || chans == 0) return Fail(bass::kErrorIllegalParam, TBassHandle(0));
    // Only the float and 8-bit bits are kept as flags; the type field is 0.
    const TBassChannelInfo info{freq, chans, flags & (bass::kSampleFloat | bass::kSample8Bits), 0};
    return Succeed(Register(std::make_shared<TSilentChannel>(info)));
}

TBassHandle BASS_StreamCreateFile(const char* file, std::uint64_t offset, std::uint64_t length, std::uint32_t flags)
{
    if (const int error = CheckCreate(flags); error != bass::kOk) return Fail(error, TBassHandle(0));
    // Only whole files: any offset or length other than 0 is refused.
    if (!file || offset != 0 || length != 0) return Fail(bass::kErrorIllegalParam, TBassHandle(0));
    int error = bass::kOk;
    const std::string name(file);
    // MIDI is told apart by its content, as the other formats are.
    if (TMidiTimeline::LooksLikeMidi(name)) {
        auto midi = TMidiChannel::Open(name, flags, error);
        return Created(std::move(midi), error);
    }
    auto decoded = TFileChannel::Open(name, flags, error);
    return Created(std::move(decoded), error);
}

TBassHandle BASS_StreamCreateURL(const char* url, std::uint32_t offset, std::uint32_t flags, TBassDownloadProc proc,
                                 void* user)
{
    if (const int error = CheckCreate(flags); error != bass::kOk) return Fail(error, TBassHandle(0));
    if (!url || offset != 0) return Fail(bass::kErrorIllegalParam, TBassHandle(0));
    TNetChannel::TSettings settings;
    {
        TLibrary& library = Library();
        std::lock_guard lock(library.mutex);
        // Copied under the lock, so the connecting Open below runs without holding it and sees one
        // consistent set.
        settings = library.net;
    }
    int error = bass::kOk;
    auto channel = TNetChannel::Open(url, flags, settings, proc, user, error);
    return Created(std::move(channel), error);
}

TBassHandle BASS_MusicLoad(const char* file, std::uint64_t offset, std::uint32_t length, std::uint32_t flags, std::uint32_t)
{
    if (const int error = CheckCreate(flags); error != bass::kOk) return Fail(error, TBassHandle(0));
    if (!file || offset != 0 || length != 0) return Fail(bass::kErrorIllegalParam, TBassHandle(0));
    int error = bass::kOk;
    auto channel = TModuleChannel::Open(file, flags, error);
    return Created(std::move(channel), error);
}

// Streams and music share one table, so either free call releases any channel handle.
bool BASS_StreamFree(TBassHandle handle) { return Release(handle); }

bool BASS_MusicFree(TBassHandle handle) { return Release(handle); }

bool BASS_ChannelGetInfo(TBassHandle handle, TBassChannelInfo* info)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, false);
    if (!info) return Fail(bass::kErrorIllegalParam, false);
    *info = channel->Info();
    return Succeed(true);
}

int BASS_ChannelGetData(TBassHandle handle, void* buffer, std::uint32_t length)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, -1);
    if (!buffer) return Fail(bass::kErrorIllegalParam, -1);
    const int n = channel->GetData(buffer, length);
    // A negative count from the channel is reported as kErrorEnded.
    return n < 0 ? Fail(bass::kErrorEnded, -1) : Succeed(n);
}

std::uint64_t BASS_ChannelGetLength(TBassHandle handle, std::uint32_t mode)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, std::uint64_t(-1));
    // Only byte positions are served; every other mode is kErrorNotAvailable.
    if (mode != bass::kPosByte) return Fail(bass::kErrorNotAvailable, std::uint64_t(-1));
    const std::uint64_t length = channel->LengthBytes();
    // A length of 0 means unknown and is reported as not available.
    return length ? Succeed(length) : Fail(bass::kErrorNotAvailable, std::uint64_t(-1));
}

std::uint64_t BASS_ChannelGetPosition(TBassHandle handle, std::uint32_t mode)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, std::uint64_t(-1));
    if (mode != bass::kPosByte) return Fail(bass::kErrorNotAvailable, std::uint64_t(-1));
    return Succeed(channel->PositionBytes());
}

bool BASS_ChannelSetPosition(TBassHandle handle, std::uint64_t position, std::uint32_t mode)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, false);
    if (mode != bass::kPosByte) return Fail(bass::kErrorNotAvailable, false);
    const int error = channel->SetPositionBytes(position);
    return error == bass::kOk ? Succeed(true) : Fail(error, false);
}

double BASS_ChannelBytes2Seconds(TBassHandle handle, std::uint64_t position)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, -1.0);
    const TBassChannelInfo info = channel->Info();
    const std::uint32_t frameBytes = channel->FrameBytes();
    if (!info.freq || !frameBytes) return Fail(bass::kErrorNotAvailable, -1.0);
    // Counts whole frames only: 10 bytes of 4-byte frames at 44100 Hz give 2/44100 s.
    return Succeed(double(position / frameBytes) / info.freq);
}

std::uint64_t BASS_StreamGetFilePosition(TBassHandle handle, std::uint32_t mode)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, std::uint64_t(-1));
    const std::uint64_t position = channel->FilePosition(mode);
    // The channel's -1 means it cannot tell, and is reported as not available.
    return position == std::uint64_t(-1) ? Fail(bass::kErrorNotAvailable, position) : Succeed(position);
}

const char* BASS_ChannelGetTags(TBassHandle handle, std::uint32_t tags)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, static_cast<const char*>(nullptr));
    const char* found = channel->Tags(tags);
    return found ? Succeed(found) : Fail(bass::kErrorNotAvailable, found);
}

TBassHandle BASS_ChannelSetSync(TBassHandle handle, std::uint32_t type, std::uint64_t, TBassSyncProc proc, void* user)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, TBassHandle(0));
    const TBassHandle sync = channel->AddSync(type, proc, user);
    // A 0 from AddSync is taken as a sync type the channel does not take.
    return sync ? Succeed(sync) : Fail(bass::kErrorIllegalParam, sync);
}

bool BASS_ChannelRemoveSync(TBassHandle handle, TBassHandle sync)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, false);
    // An unknown sync handle is reported as a handle error.
    return channel->RemoveSync(sync) ? Succeed(true) : Fail(bass::kErrorHandle, false);
}

TBassHandle BASS_MIDI_FontInit(const char* file, std::uint32_t)
{
    std::error_code ec;
    // Only checks that a regular file exists; the font handle records the path, which the channel
    // reads when the font is attached.
    if (!file || !std::filesystem::is_regular_file(file, ec)) return Fail(bass::kErrorFileOpen, TBassHandle(0));
    TLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    // Taken from the same counter as channel handles.
    const TBassHandle font = library.next++;
    library.fonts.emplace(font, file);
    return Succeed(font);
}

bool BASS_MIDI_FontFree(TBassHandle font)
{
    TLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    return library.fonts.erase(font) ? Succeed(true) : Fail(bass::kErrorHandle, false);
}

bool BASS_MIDI_StreamSetFonts(TBassHandle handle, const TBassMidiFont* fonts, std::uint32_t count)
{
    const auto channel = Find(handle);
    if (!channel) return Fail(bass::kErrorHandle, false);
    // A null list is allowed when the count is 0, which attaches nothing.
    if (!fonts && count) return Fail(bass::kErrorIllegalParam, false);
    // Fonts are looked up and attached in order; the first unknown handle or failed attach returns
    // its error.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string file;
        {
            TLibrary& library = Library();
            std::lock_guard lock(library.mutex);
            const auto it = library.fonts.find(fonts[i].font);
            if (it == library.fonts.end()) return Fail(bass::kErrorHandle, false);
            // The path is copied out so the lock is not held while the channel attaches the font.
            file = it->second;
        }
        if (const int error = channel->AttachFont(file); error != bass::kOk) return Fail(error, false);
    }
    return Succeed(true);
}
