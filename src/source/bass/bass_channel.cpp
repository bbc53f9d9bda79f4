/*
 * Keeps the parts of a decoding channel that other threads touch while it decodes: tag lists
 * stored newest first under one mutex, and sync procedures keyed by their own handles under a
 * second mutex, so a tag read never waits on a running sync.
 */
#include "source/bass/bass_channel.h"

namespace {
// Readers keep raw pointers into the texts, so a replaced list is kept for a while.
constexpr std::size_t kKeptVersions = 64;
} // namespace

std::uint32_t TBassChannel::FrameBytes() const
{
    const TBassChannelInfo info = Info();
    // Float wins over 8-bit when both flags are set; stereo 16-bit gives 2 × 2 = 4 bytes, stereo
    // float 8.
    const std::uint32_t sampleBytes = info.flags & bass::kSampleFloat ? 4 : info.flags & bass::kSample8Bits ? 1 : 2;
    return info.chans * sampleBytes;
}

const char* TBassChannel::Tags(std::uint32_t kind) const
{
    std::lock_guard lock(fTagMutex);
    const auto it = fTags.find(kind);
    return it == fTags.end() || it->second.empty() ? nullptr : it->second.front().c_str();
}

void TBassChannel::SetTags(std::uint32_t kind, const std::vector<std::string>& texts)
{
    std::string run;
    for (const std::string& text : texts) {
        // A text with a zero inside would end the list early.
        run.append(text.c_str());
        run.push_back('\0');
    }
    // The texts a and b become a\0b\0, and the zero that c_str adds makes the closing empty text;
    // kTagMeta drops the last zero so the run reads as one text.
    if (kind == bass::kTagMeta && !run.empty()) run.pop_back();
    std::lock_guard lock(fTagMutex);
    auto& versions = fTags[kind];
    versions.push_front(std::move(run));
    // Adding and trimming at the ends of a deque leaves the other elements in place, so a pointer
    // handed out stays valid until 64 newer lists push it out.
    if (versions.size() > kKeptVersions) versions.pop_back();
}

TBassHandle TBassChannel::AddSync(std::uint32_t type, TBassSyncProc proc, void* user)
{
    if (!proc) return 0;
    std::lock_guard lock(fSyncMutex);
    // Numbering starts at 1, so 0 stays free as the failure value; handles are unique only within
    // this channel.
    const TBassHandle sync = fNextSync++;
    fSyncs[sync] = {type, proc, user};
    return sync;
}

bool TBassChannel::RemoveSync(TBassHandle sync)
{
    std::lock_guard lock(fSyncMutex);
    return fSyncs.erase(sync) > 0;
}

void TBassChannel::FireSync(std::uint32_t type)
{
    std::lock_guard lock(fSyncMutex);
    if (fSilenced) return;
    for (const auto& [sync, entry] : fSyncs)
        if (entry.type == type) entry.proc(sync, fHandle, 0, entry.user);
}

void TBassChannel::SilenceSyncs()
{
    std::lock_guard lock(fSyncMutex);
    fSilenced = true;
}
