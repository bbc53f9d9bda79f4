#pragma once

#include "source/bass/bass_api.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One decode-only channel behind a handle. Subclasses decode; this base keeps the tags and the
// syncs, which other threads read and install while the channel decodes.
class TBassChannel {
public:
    virtual ~TBassChannel() = default;

    virtual TBassChannelInfo Info() const = 0;
    // Bytes written, 0 for "none yet", -1 at the end.
    virtual int GetData(void* buffer, std::uint32_t length) = 0;
    // Decoded bytes in all; 0 when unknown (a live stream).
    virtual std::uint64_t LengthBytes() const = 0;
    virtual std::uint64_t PositionBytes() const = 0;
    // An error number, or bass::kOk.
    virtual int SetPositionBytes(std::uint64_t position) = 0;
    // -1 when the mode means nothing for this channel.
    virtual std::uint64_t FilePosition(std::uint32_t mode) const = 0;
    virtual int AttachFont(const std::string& /*fontFile*/) { return bass::kErrorNotAvailable; }

    std::uint32_t FrameBytes() const;

    // The tag list of a kind, or null.
    const char* Tags(std::uint32_t kind) const;
    TBassHandle AddSync(std::uint32_t type, TBassSyncProc proc, void* user);
    bool RemoveSync(TBassHandle sync);

    void SetHandle(TBassHandle handle) { fHandle = handle; }

protected:
    // Stores texts as one zero-separated run ended by an empty text (a single text for kTagMeta).
    void SetTags(std::uint32_t kind, const std::vector<std::string>& texts);
    // Calls the syncs of a type; on the caller's thread.
    void FireSync(std::uint32_t type);
    // Waits for a sync procedure that is running and keeps new ones from starting.
    void SilenceSyncs();

private:
    struct TSync {
        std::uint32_t type;
        TBassSyncProc proc;
        void* user;
    };
    // Set when the handle is registered, which may be after the channel's threads started.
    std::atomic<TBassHandle> fHandle{0};

    mutable std::mutex fTagMutex;
    std::map<std::uint32_t, std::deque<std::string>> fTags; // newest first; guarded by fTagMutex

    // Held while procedures run, so removing a sync waits for its call to finish.
    std::mutex fSyncMutex;
    std::map<TBassHandle, TSync> fSyncs; // guarded by fSyncMutex
    TBassHandle fNextSync = 1;
    bool fSilenced = false;
};
