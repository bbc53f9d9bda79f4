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

void PreloadPlugins(bool ffmpegDecoders)
{
    // GStreamer loads one plugin at a time, so the window's video elements and the sound output
    // come first: the windows and the first sound wait for them, and would otherwise wait for the
    // whole of the FFmpeg plugin, the slowest part of building a first graph.
    static constexpr const char* kFirstNeeded[] = {
        "videoconvert", "videobalance", "capsfilter", "appsink", "audioconvert", "audioresample", "volume", "pulsesink",
    };
    for (const char* name : kFirstNeeded) {
        if (GstElementFactory* factory = gst_element_factory_find(name)) {
            if (GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory))) gst_object_unref(loaded);
            gst_object_unref(factory);
        }
    }
    if (!ffmpegDecoders) return;
    if (GstPlugin* plugin = gst_plugin_load_by_name("libav")) gst_object_unref(plugin);
}

} // namespace gst_runtime
