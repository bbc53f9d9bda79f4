#include "platform/graph/frame_scaler.h"

#include "platform/graph/yuv_to_rgb.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <system_error>
#include <zimg.h>

namespace {

// zimg wants its buffers and rows on 32-byte boundaries (64 with the widest vectors).
constexpr std::size_t kAlignment = 64;
// What it needs of the frames it reads in place, with the vectors it chooses by default.
constexpr std::size_t kInPlaceAlignment = 32;

std::size_t Aligned(std::size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

struct TAlignedFree {
    void operator()(void* p) const { std::free(p); }
};
using TAlignedBytes = std::unique_ptr<std::uint8_t[], TAlignedFree>;

TAlignedBytes AlignedBytes(std::size_t bytes)
{
    return TAlignedBytes(static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, Aligned(std::max<std::size_t>(bytes, 1)))));
}

// The planar formats zimg reads as they are; decoders give one of them almost always.
constexpr const char* kReadableCaps = "video/x-raw, format=(string){ I420, YV12, Y42B, Y444, Y41B, I420_10LE, I422_10LE, "
                                      "Y444_10LE, I420_12LE, I422_12LE, Y444_12LE, GBR, GBR_10LE, GRAY8 }";

bool Readable(GstVideoFormat format)
{
    switch (format) {
    case GST_VIDEO_FORMAT_I420: case GST_VIDEO_FORMAT_YV12: case GST_VIDEO_FORMAT_Y42B: case GST_VIDEO_FORMAT_Y444:
    case GST_VIDEO_FORMAT_Y41B: case GST_VIDEO_FORMAT_I420_10LE: case GST_VIDEO_FORMAT_I422_10LE:
    case GST_VIDEO_FORMAT_Y444_10LE: case GST_VIDEO_FORMAT_I420_12LE: case GST_VIDEO_FORMAT_I422_12LE:
    case GST_VIDEO_FORMAT_Y444_12LE: case GST_VIDEO_FORMAT_GBR: case GST_VIDEO_FORMAT_GBR_10LE: case GST_VIDEO_FORMAT_GRAY8:
        return true;
    default:
        return false;
    }
}

zimg_matrix_coefficients_e Matrix(const GstVideoInfo& info)
{
    if (GST_VIDEO_INFO_IS_RGB(&info)) return ZIMG_MATRIX_RGB;
    switch (info.colorimetry.matrix) {
    case GST_VIDEO_COLOR_MATRIX_BT709: return ZIMG_MATRIX_BT709;
    case GST_VIDEO_COLOR_MATRIX_BT601: return ZIMG_MATRIX_BT470_BG;
    case GST_VIDEO_COLOR_MATRIX_BT2020: return ZIMG_MATRIX_BT2020_NCL;
    case GST_VIDEO_COLOR_MATRIX_SMPTE240M: return ZIMG_MATRIX_ST240_M;
    case GST_VIDEO_COLOR_MATRIX_FCC: return ZIMG_MATRIX_FCC;
    default:
        // Unsaid: standard definition is BT.601, anything larger BT.709.
        return GST_VIDEO_INFO_HEIGHT(&info) > 576 ? ZIMG_MATRIX_BT709 : ZIMG_MATRIX_BT470_BG;
    }
}

zimg_pixel_range_e Range(const GstVideoInfo& info)
{
    switch (info.colorimetry.range) {
    case GST_VIDEO_COLOR_RANGE_0_255: return ZIMG_RANGE_FULL;
    case GST_VIDEO_COLOR_RANGE_16_235: return ZIMG_RANGE_LIMITED;
    default: return GST_VIDEO_INFO_IS_RGB(&info) ? ZIMG_RANGE_FULL : ZIMG_RANGE_LIMITED;
    }
}

zimg_chroma_location_e ChromaLocation(GstVideoChromaSite site)
{
    const bool h = (site & GST_VIDEO_CHROMA_SITE_H_COSITED) != 0;
    const bool v = (site & GST_VIDEO_CHROMA_SITE_V_COSITED) != 0;
    if (site == GST_VIDEO_CHROMA_SITE_UNKNOWN) return ZIMG_CHROMA_LEFT; // as MPEG-2 and H.264 have it
    if (h && v) return ZIMG_CHROMA_TOP_LEFT;
    if (h) return ZIMG_CHROMA_LEFT;
    if (v) return ZIMG_CHROMA_TOP;
    return ZIMG_CHROMA_CENTER;
}

// The conversion of each matrix's scaled planes into RGB, by its luma weights of red and blue.
TYuvToRgb Conversion(zimg_matrix_coefficients_e matrix)
{
    switch (matrix) {
    case ZIMG_MATRIX_BT709: return {0.2126, 0.0722};
    case ZIMG_MATRIX_BT2020_NCL: return {0.2627, 0.0593};
    case ZIMG_MATRIX_ST240_M: return {0.212, 0.087};
    case ZIMG_MATRIX_FCC: return {0.30, 0.11};
    default: return {0.299, 0.114};
    }
}

// From this output area on, two threads draw a half each. Below it one thread draws the whole:
// two cost more processor time in all (a thread started for each frame, each half filtering its own
// border), which is only worth paying where one thread would hold the window up for long.
constexpr int kSplitArea = 1280 * 720;

} // namespace

// One vertical stripe of the output, with its own graph and buffers, so the stripes can be done
// at once.
struct TFrameScaler::TPart {
    zimg_filter_graph* graph = nullptr;
    int left = 0;  // the stripe's first column in the target
    int width = 0;
    TAlignedBytes tmp;
    TAlignedBytes input;
    TAlignedBytes output;
    zimg_image_buffer_const inputRing{};
    zimg_image_buffer outputRing{};
    int components = 0;
    // Set when the graph gives scaled YUV (16-bit, limited range) for Pack to turn into RGB:
    // cheaper than zimg's own conversion, which goes through floating point.
    std::optional<TYuvToRgb> yuvToRgb;
    std::vector<std::int16_t> rounding; // four rows of TYuvToRgb::Rounding()
    unsigned subsampleW = 0;
    unsigned subsampleH = 0;
    unsigned frameWidth = 0;  // the frame as zimg reads it: whole chroma samples
    unsigned frameHeight = 0;
    // While drawing: the frame read and the pixels written.
    const GstVideoFrame* frame = nullptr;
    std::uint8_t* target = nullptr; // the stripe's first pixel
    std::ptrdiff_t targetStride = 0;

    ~TPart() { zimg_filter_graph_free(graph); }

    // The frame's own planes, where zimg may read them as they lie: on its alignment, and no
    // odd size to pad. It then copies no row.
    bool InPlace(zimg_image_buffer_const& planes) const
    {
        planes = {};
        planes.version = ZIMG_API_VERSION;
        for (int c = 0; c < components; ++c) {
            const unsigned wSub = c > 0 ? subsampleW : 0;
            const unsigned hSub = c > 0 ? subsampleH : 0;
            const void* data = GST_VIDEO_FRAME_COMP_DATA(frame, c);
            const std::ptrdiff_t stride = GST_VIDEO_FRAME_COMP_STRIDE(frame, c);
            if (unsigned(GST_VIDEO_INFO_COMP_WIDTH(&frame->info, c)) != frameWidth >> wSub ||
                unsigned(GST_VIDEO_INFO_COMP_HEIGHT(&frame->info, c)) != frameHeight >> hSub ||
                reinterpret_cast<std::uintptr_t>(data) % kInPlaceAlignment != 0 || stride % std::ptrdiff_t(kInPlaceAlignment) != 0)
                return false;
            planes.plane[c] = {data, stride, ZIMG_BUFFER_MAX};
        }
        return true;
    }

    // Copies the rows zimg asks for (one chroma row and the luma rows beside it) into the ring.
    // zimg takes whole chroma samples only: an odd-sized frame is read one pixel larger, its
    // last row and column repeated.
    static int Unpack(void* user, unsigned i, unsigned left, unsigned right)
    {
        auto* part = static_cast<TPart*>(user);
        const GstVideoFrame* frame = part->frame;
        const GstVideoInfo* info = &frame->info;
        const unsigned lumaRows = 1u << part->subsampleH;
        for (int c = 0; c < part->components; ++c) {
            const unsigned hSub = c > 0 ? part->subsampleH : 0;
            const unsigned wSub = c > 0 ? part->subsampleW : 0;
            const unsigned rows = GST_VIDEO_INFO_COMP_HEIGHT(info, c);
            const unsigned columns = GST_VIDEO_INFO_COMP_WIDTH(info, c);
            const unsigned paddedRows = part->frameHeight >> hSub;
            const unsigned paddedColumns = part->frameWidth >> wSub;
            const unsigned pixel = GST_VIDEO_INFO_COMP_PSTRIDE(info, c);
            const unsigned first = std::min(left >> wSub, paddedColumns);
            const unsigned last = std::min((right + (1u << wSub) - 1) >> wSub, paddedColumns);
            const unsigned copied = last > columns ? columns : last;
            const auto* data = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(frame, c));
            const std::ptrdiff_t stride = GST_VIDEO_FRAME_COMP_STRIDE(frame, c);
            auto* ring = static_cast<std::uint8_t*>(const_cast<void*>(part->inputRing.plane[c].data));
            const unsigned mask = part->inputRing.plane[c].mask;
            const std::ptrdiff_t ringStride = part->inputRing.plane[c].stride;
            const unsigned end = std::min(((i + lumaRows - 1) >> hSub) + 1, paddedRows);
            for (unsigned row = i >> hSub; row < end; ++row) {
                const std::uint8_t* from = data + std::ptrdiff_t(std::min(row, rows - 1)) * stride;
                std::uint8_t* to = ring + std::ptrdiff_t(row & mask) * ringStride;
                if (copied > first) std::memcpy(to + first * pixel, from + first * pixel, (copied - first) * pixel);
                for (unsigned x = std::max(copied, first); x < last; ++x) std::memcpy(to + x * pixel, from + (columns - 1) * pixel, pixel);
            }
        }
        return 0;
    }

    // Packs finished rows of the three planes into the target's 0xffRRGGBB pixels, a whole word
    // at a time so the compiler does many at once.
    static int Pack(void* user, unsigned i, unsigned left, unsigned right)
    {
        auto* part = static_cast<TPart*>(user);
        auto* out = reinterpret_cast<std::uint32_t*>(part->target + std::ptrdiff_t(i) * part->targetStride);
        const auto row = [&](int c) {
            const auto& plane = part->outputRing.plane[c];
            return static_cast<const std::uint8_t*>(plane.data) + std::ptrdiff_t(i & plane.mask) * plane.stride;
        };
        if (part->yuvToRgb) {
            const auto word = [&](int c) { return reinterpret_cast<const std::uint16_t*>(row(c)); };
            const std::int16_t* rounding = part->rounding.data() + std::ptrdiff_t(i & 3) * part->width;
            part->yuvToRgb->Row(word(0), word(1), word(2), rounding, out, left, right);
            return 0;
        }
        const std::uint8_t* r = row(0);
        const std::uint8_t* g = part->components == 1 ? r : row(1);
        const std::uint8_t* b = part->components == 1 ? r : row(2);
        for (unsigned x = left; x < right; ++x)
            out[x] = 0xff000000u | std::uint32_t(r[x]) << 16 | std::uint32_t(g[x]) << 8 | std::uint32_t(b[x]);
        return 0;
    }
};

TFrameScaler::TFrameScaler() = default;
TFrameScaler::~TFrameScaler() = default;

GstCaps* TFrameScaler::ReadableCaps() { return gst_caps_from_string(kReadableCaps); }

bool TFrameScaler::Prepare(const GstVideoInfo& in, const QRectF& source, const QSize& size)
{
    if (!fParts.empty() && source == fSource && size == fSize && gst_video_info_is_equal(&in, &fIn)) return true;
    fParts.clear();
    fIn = in;
    fSource = source;
    fSize = size;

    const bool grey = GST_VIDEO_INFO_IS_GRAY(&in);
    zimg_image_format from;
    zimg_image_format_default(&from, ZIMG_API_VERSION);
    const unsigned subsampleW = grey ? 0 : GST_VIDEO_FORMAT_INFO_W_SUB(in.finfo, 1);
    const unsigned subsampleH = grey ? 0 : GST_VIDEO_FORMAT_INFO_H_SUB(in.finfo, 1);
    const auto whole = [](unsigned size, unsigned sub) { return (size + (1u << sub) - 1) >> sub << sub; };
    from.width = whole(GST_VIDEO_INFO_WIDTH(&in), subsampleW);
    from.height = whole(GST_VIDEO_INFO_HEIGHT(&in), subsampleH);
    const unsigned depth = GST_VIDEO_INFO_COMP_DEPTH(&in, 0);
    from.pixel_type = depth > 8 ? ZIMG_PIXEL_WORD : ZIMG_PIXEL_BYTE;
    from.depth = depth;
    from.subsample_w = subsampleW;
    from.subsample_h = subsampleH;
    from.color_family = grey ? ZIMG_COLOR_GREY : GST_VIDEO_INFO_IS_RGB(&in) ? ZIMG_COLOR_RGB : ZIMG_COLOR_YUV;
    from.matrix_coefficients = grey ? ZIMG_MATRIX_UNSPECIFIED : Matrix(in);
    from.pixel_range = Range(in);
    from.chroma_location = ChromaLocation(in.chroma_site);

    // YUV is scaled in its own matrix and turned into RGB by Pack; RGB and grey frames come out
    // of zimg as bytes.
    const bool yuv = from.color_family == ZIMG_COLOR_YUV;
    zimg_image_format to;
    zimg_image_format_default(&to, ZIMG_API_VERSION);
    to.height = unsigned(size.height());
    to.pixel_type = yuv ? ZIMG_PIXEL_WORD : ZIMG_PIXEL_BYTE;
    to.depth = yuv ? 16 : 8;
    to.color_family = from.color_family;
    to.matrix_coefficients = yuv ? from.matrix_coefficients : grey ? ZIMG_MATRIX_UNSPECIFIED : ZIMG_MATRIX_RGB;
    to.pixel_range = yuv ? ZIMG_RANGE_LIMITED : ZIMG_RANGE_FULL;
    const std::size_t outputSample = yuv ? 2 : 1;

    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    // Lanczos over three lobes for the picture, bicubic for the colour planes; both widen with
    // the reduction, so every source pixel counts when shrinking.
    params.resample_filter = ZIMG_RESIZE_LANCZOS;
    params.filter_param_a = 3;
    params.resample_filter_uv = ZIMG_RESIZE_BICUBIC;
    params.dither_type = depth > 8 && !yuv ? ZIMG_DITHER_ORDERED : ZIMG_DITHER_NONE;

    const int stripes = size.width() * size.height() >= kSplitArea ? 2 : 1;
    const int components = grey ? 1 : 3;
    for (int s = 0; s < stripes; ++s) {
        auto part = std::make_unique<TPart>();
        part->left = size.width() * s / stripes;
        part->width = size.width() * (s + 1) / stripes - part->left;
        part->components = components;
        if (yuv) {
            part->yuvToRgb = Conversion(from.matrix_coefficients);
            part->rounding = TYuvToRgb::Rounding(part->width, depth > 8);
        }
        part->subsampleW = subsampleW;
        part->subsampleH = subsampleH;
        part->frameWidth = from.width;
        part->frameHeight = from.height;
        to.width = unsigned(part->width);
        from.active_region.left = source.x() + source.width() * part->left / size.width();
        from.active_region.width = source.width() * part->width / size.width();
        from.active_region.top = source.y();
        from.active_region.height = source.height();
        part->graph = zimg_filter_graph_build(&from, &to, &params);
        std::size_t tmpSize = 0;
        unsigned inputLines = 0, outputLines = 0;
        if (!part->graph || zimg_filter_graph_get_tmp_size(part->graph, &tmpSize) ||
            zimg_filter_graph_get_input_buffering(part->graph, &inputLines) ||
            zimg_filter_graph_get_output_buffering(part->graph, &outputLines)) {
            char message[256] = {};
            zimg_get_last_error(message, sizeof message);
            qWarning("video: no scaler from %s %dx%d to %dx%d: %s", gst_video_format_to_string(GST_VIDEO_INFO_FORMAT(&in)),
                     GST_VIDEO_INFO_WIDTH(&in), GST_VIDEO_INFO_HEIGHT(&in), size.width(), size.height(), message);
            fParts.clear();
            return false;
        }
        part->tmp = AlignedBytes(tmpSize);
        // A ring of whole-frame rows, or the whole frame when the graph wants it all.
        const unsigned inputMask = zimg_select_buffer_mask(inputLines);
        const unsigned outputMask = zimg_select_buffer_mask(outputLines);
        const std::size_t inputRows = inputMask == ZIMG_BUFFER_MAX ? from.height : inputMask + 1;
        const std::size_t outputRows = outputMask == ZIMG_BUFFER_MAX ? to.height : outputMask + 1;
        std::size_t inputStrides[3] = {};
        std::size_t inputBytes = 0;
        for (int c = 0; c < components; ++c) {
            const unsigned columns = c > 0 ? from.width >> subsampleW : from.width;
            inputStrides[c] = Aligned(std::size_t(columns) * GST_VIDEO_INFO_COMP_PSTRIDE(&in, c));
            inputBytes += inputStrides[c] * inputRows;
        }
        const std::size_t outputStride = Aligned(std::size_t(part->width) * outputSample);
        part->input = AlignedBytes(inputBytes);
        part->output = AlignedBytes(outputStride * outputRows * std::size_t(components));
        part->inputRing.version = ZIMG_API_VERSION;
        part->outputRing.version = ZIMG_API_VERSION;
        std::uint8_t* input = part->input.get();
        for (int c = 0; c < components; ++c) {
            part->inputRing.plane[c] = {input, std::ptrdiff_t(inputStrides[c]), inputMask};
            input += inputStrides[c] * inputRows;
            part->outputRing.plane[c] = {part->output.get() + outputStride * outputRows * std::size_t(c), std::ptrdiff_t(outputStride), outputMask};
        }
        fParts.push_back(std::move(part));
    }
    return true;
}

bool TFrameScaler::Draw(GstSample* sample, const QRectF& source, const QImage& image, const QRect& target)
{
    GstVideoInfo in;
    if (!sample || !gst_video_info_from_caps(&in, gst_sample_get_caps(sample))) return false;
    const QImage::Format format = image.format();
    const bool writable = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied;
    const QRectF frame(0, 0, GST_VIDEO_INFO_WIDTH(&in), GST_VIDEO_INFO_HEIGHT(&in));
    if (!writable || !Readable(GST_VIDEO_INFO_FORMAT(&in)) || target.isEmpty() || !image.rect().contains(target) || source.isEmpty() ||
        !frame.contains(source))
        return false;
    if (!Prepare(in, source, target.size())) return false;

    GstVideoFrame mapped;
    if (!gst_video_frame_map(&mapped, &in, gst_sample_get_buffer(sample), GST_MAP_READ)) return false;
    // Written the way the raster painter writes: into the image's pixels as they are, so a
    // backing store is filled in place and never detached from its window.
    auto* first = const_cast<uchar*>(image.constScanLine(target.y())) + target.x() * 4;
    const auto run = [&](TPart& part) {
        part.frame = &mapped;
        part.target = first + part.left * 4;
        part.targetStride = image.bytesPerLine();
        zimg_image_buffer_const planes;
        const bool inPlace = part.InPlace(planes);
        return zimg_filter_graph_process(part.graph, inPlace ? &planes : &part.inputRing, &part.outputRing, part.tmp.get(),
                                         inPlace ? nullptr : &TPart::Unpack, &part, &TPart::Pack, &part) == ZIMG_ERROR_SUCCESS;
    };
    bool drawn = true;
    std::future<bool> other;
    if (fParts.size() == 2) {
        try {
            other = std::async(std::launch::async, run, std::ref(*fParts[1]));
        } catch (const std::system_error&) {
            // No thread to be had: this one does both halves.
        }
    }
    for (std::size_t p = 0; p < fParts.size(); ++p)
        if (p == 0 || !other.valid()) drawn = run(*fParts[p]) && drawn;
    if (other.valid()) drawn = other.get() && drawn;
    gst_video_frame_unmap(&mapped);
    return drawn;
}

QImage TFrameScaler::Whole(GstSample* sample)
{
    GstVideoInfo info;
    if (!sample || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) return {};
    QImage image(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info), QImage::Format_RGB32);
    TFrameScaler scaler;
    return !image.isNull() && scaler.Draw(sample, QRectF(image.rect()), image, image.rect()) ? image : QImage();
}
