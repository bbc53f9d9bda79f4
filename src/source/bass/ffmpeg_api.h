/*
 * Declares each FFmpeg function the decoder needs in one list per library, then expands those
 * lists to build a table of function pointers. The same lists drive the binding in ffmpeg_api.cpp,
 * so adding a function takes one step: put its name in the list of the library that exports it,
 * and the member and its lookup follow. Callers fetch the table from FfmpegApi and call through
 * it, as api->av_read_frame(...). The headers are included inside extern "C" so their declarations
 * have C linkage, and decltype(&::name) turns them into pointer types matching the real functions.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

// The FFmpeg functions the decoding layer calls. The libraries are opened on first use, not
// when the program starts: with what they depend on they take some 50 ms to load, which a start
// that only hands its names to the running player need not spend.
#define ONDARIX_AVUTIL_FUNCTIONS(X)                                                                                     \
    X(av_channel_layout_copy)                                                                                            \
    X(av_channel_layout_default)                                                                                         \
    X(av_channel_layout_uninit)                                                                                          \
    X(av_dict_copy)                                                                                                      \
    X(av_dict_free)                                                                                                      \
    X(av_dict_get)                                                                                                       \
    X(av_dict_set)                                                                                                       \
    X(av_frame_alloc)                                                                                                    \
    X(av_frame_free)                                                                                                     \
    X(av_frame_unref)                                                                                                    \
    X(av_free)                                                                                                           \
    X(av_freep)                                                                                                          \
    X(av_get_bytes_per_sample)                                                                                           \
    X(av_malloc)                                                                                                         \
    X(av_opt_set_int)                                                                                                    \
    X(av_rescale)                                                                                                        \
    X(av_rescale_q)                                                                                                      \
    X(av_version_info)
// Packet and decoder-context functions come from libavcodec; each name in a list must belong to
// that list's library, since ffmpeg_api.cpp looks it up through that library.
#define ONDARIX_AVCODEC_FUNCTIONS(X)                                                                                    \
    X(av_packet_alloc)                                                                                                   \
    X(av_packet_free)                                                                                                    \
    X(av_packet_get_side_data)                                                                                           \
    X(av_packet_unpack_dictionary)                                                                                       \
    X(av_packet_unref)                                                                                                   \
    X(avcodec_alloc_context3)                                                                                            \
    X(avcodec_flush_buffers)                                                                                             \
    X(avcodec_free_context)                                                                                              \
    X(avcodec_open2)                                                                                                     \
    X(avcodec_parameters_to_context)                                                                                     \
    X(avcodec_receive_frame)                                                                                             \
    X(avcodec_send_packet)
// libavformat opens, probes, reads and seeks the container; avio_alloc_context and
// avio_context_free let the input be read through callbacks instead of a path.
#define ONDARIX_AVFORMAT_FUNCTIONS(X)                                                                                   \
    X(av_find_best_stream)                                                                                               \
    X(av_read_frame)                                                                                                     \
    X(av_seek_frame)                                                                                                     \
    X(avformat_alloc_context)                                                                                            \
    X(avformat_close_input)                                                                                              \
    X(avformat_find_stream_info)                                                                                         \
    X(avformat_open_input)                                                                                               \
    X(avformat_version)                                                                                                  \
    X(avio_alloc_context)                                                                                                \
    X(avio_context_free)                                                                                                 \
    X(avio_size)
// libswresample converts decoded frames to the sample format and layout the channel hands out;
// swr_alloc_set_opts2 takes AVChannelLayout values, which the av_channel_layout functions listed
// for libavutil fill and release.
#define ONDARIX_SWRESAMPLE_FUNCTIONS(X)                                                                                 \
    X(swr_alloc_set_opts2)                                                                                               \
    X(swr_convert)                                                                                                       \
    X(swr_free)                                                                                                          \
    X(swr_get_out_samples)                                                                                               \
    X(swr_init)

// Holds one pointer per listed function, named exactly like it, so code written against FFmpeg's
// own names reads the same with api-> in front. The table has no constructor; every member starts
// null and is filled only by the binding in ffmpeg_api.cpp.
struct TFfmpegApi {
// decltype takes the pointer type from FFmpeg's own declaration, so a call with wrong arguments
// fails to compile rather than at run time; the :: makes it name the global function, not the
// member of the same name being declared.
#define ONDARIX_FFMPEG_MEMBER(name) decltype(&::name) name = nullptr;
    ONDARIX_AVUTIL_FUNCTIONS(ONDARIX_FFMPEG_MEMBER)
    ONDARIX_AVCODEC_FUNCTIONS(ONDARIX_FFMPEG_MEMBER)
    ONDARIX_AVFORMAT_FUNCTIONS(ONDARIX_FFMPEG_MEMBER)
    ONDARIX_SWRESAMPLE_FUNCTIONS(ONDARIX_FFMPEG_MEMBER)
#undef ONDARIX_FFMPEG_MEMBER
};

// The functions, opened on the first call from any thread; null when a library or a function is
// missing (logged once), and then nothing FFmpeg decodes can open.
const TFfmpegApi* FfmpegApi();
