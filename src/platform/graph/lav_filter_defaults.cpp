/*
 * Resets one of three filters' settings in the registry store. Its key is deleted, then a fixed
 * table of 32-bit values for that filter is written back, each under the filter's key plus the
 * entry's subkey.
 */
#include "platform/graph/lav_filter_defaults.h"

#include "platform/store/registry_store.h"

#include <span>

namespace {

struct TDefaultValue {
    const char* subKey; // below the filter's key; "" for the key itself
    const char* name;
    quint32 value;
};

// Returns a view of a static table, so the span stays valid after return; a value outside the enum
// gives an empty span.
std::span<const TDefaultValue> DefaultsOf(TLavFilter filter)
{
    static constexpr TDefaultValue splitter[] = {{"\\Formats", "rawvideo", 0}};
    static constexpr TDefaultValue video[] = {{"", "DVDVideo", 1},         {"\\Formats", "cinepak", 1}, {"\\Formats", "msrle", 1},
                                              {"\\Formats", "qpeg", 1},    {"\\Formats", "rv12", 1},    {"\\Formats", "v210/v410", 1}};
    static constexpr TDefaultValue audio[] = {{"\\Formats", "wma", 1}, {"\\Formats", "wmalossless", 1}, {"\\Formats", "wmapro", 1}};
    switch (filter) {
    case TLavFilter::Splitter: return splitter;
    case TLavFilter::VideoDecoder: return video;
    case TLavFilter::AudioDecoder: return audio;
    }
    return {};
}

} // namespace

QString LavFilterKey(TLavFilter filter)
{
    switch (filter) {
    case TLavFilter::Splitter: return QStringLiteral("Software\\LAV\\Splitter");
    case TLavFilter::VideoDecoder: return QStringLiteral("Software\\LAV\\Video");
    case TLavFilter::AudioDecoder: return QStringLiteral("Software\\LAV\\Audio");
    }
    return {};
}

bool RestoreLavFilterDefaults(TLavFilter filter)
{
    const QString key = LavFilterKey(filter);
    // A failed delete stops before anything is written; a failed write stops at once and leaves
    // the values written before it in place.
    if (!DeleteRegistryKey(key)) return false;
    for (const TDefaultValue& value : DefaultsOf(filter))
        if (!WriteRegistryValue(key + QLatin1String(value.subKey), QLatin1String(value.name), value.value)) return false;
    return true;
}
