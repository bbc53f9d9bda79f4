#include "platform/graph/gst_runtime.h"

#include <gst/gst.h>

namespace gst_runtime {

bool Initialise() { return gst_is_initialized() || gst_init_check(nullptr, nullptr, nullptr); }

bool VersionSufficient()
{
    guint major = 0, minor = 0, micro = 0, nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    return major > kMinMajor || (major == kMinMajor && minor >= kMinMinor);
}

QStringList MissingElements()
{
    static constexpr const char* kNeeded[] = {
        "filesrc", "parsebin", "decodebin", "queue", "input-selector", "audioconvert", "audioresample",
        "volume", "videoconvert", "videoscale", "videobalance", "appsink", "appsrc", "pulsesink",
        "autoaudiosink", "avdec_h264", "avdec_aac", "subparse", "textoverlay",
    };
    QStringList missing;
    for (const char* name : kNeeded) {
        if (GstElementFactory* factory = gst_element_factory_find(name)) {
            gst_object_unref(factory);
        } else {
            missing << QString::fromLatin1(name);
        }
    }
    return missing;
}

void PreloadDecoders()
{
    if (GstPlugin* plugin = gst_plugin_load_by_name("libav")) gst_object_unref(plugin);
}

} // namespace gst_runtime
