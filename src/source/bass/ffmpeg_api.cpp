/*
 * Loads the four FFmpeg libraries and binds every listed function once. This happens in a
 * function-local static that C++ initialises on the first call from whichever thread makes it,
 * while other first callers wait. The result, good or bad, is kept for the rest of the run.
 */
#include "source/bass/ffmpeg_api.h"

#include "platform/desktop/shared_library.h"

namespace {

struct TFfmpegLibraries {
    TSharedLibrary avutil{ONDARIX_AVUTIL_SONAME};
    TSharedLibrary avcodec{ONDARIX_AVCODEC_SONAME};
    TSharedLibrary avformat{ONDARIX_AVFORMAT_SONAME};
    TSharedLibrary swresample{ONDARIX_SWRESAMPLE_SONAME};
    TFfmpegApi api;
    bool complete = true;

    TFfmpegLibraries()
    {
// Bind runs before the && is weighed, so one missing function does not stop the later ones from
// being looked up; complete ends true only if every function bound.
#define ONDARIX_FROM_AVUTIL(name) complete = avutil.Bind(api.name, #name) && complete;
#define ONDARIX_FROM_AVCODEC(name) complete = avcodec.Bind(api.name, #name) && complete;
#define ONDARIX_FROM_AVFORMAT(name) complete = avformat.Bind(api.name, #name) && complete;
#define ONDARIX_FROM_SWRESAMPLE(name) complete = swresample.Bind(api.name, #name) && complete;
        ONDARIX_AVUTIL_FUNCTIONS(ONDARIX_FROM_AVUTIL)
        ONDARIX_AVCODEC_FUNCTIONS(ONDARIX_FROM_AVCODEC)
        ONDARIX_AVFORMAT_FUNCTIONS(ONDARIX_FROM_AVFORMAT)
        ONDARIX_SWRESAMPLE_FUNCTIONS(ONDARIX_FROM_SWRESAMPLE)
#undef ONDARIX_FROM_AVUTIL
#undef ONDARIX_FROM_AVCODEC
#undef ONDARIX_FROM_AVFORMAT
#undef ONDARIX_FROM_SWRESAMPLE
    }
};

} // namespace

const TFfmpegApi* FfmpegApi()
{
    static const TFfmpegLibraries libraries;
    return libraries.complete ? &libraries.api : nullptr;
}
