/*
 * Scales and converts planar 8-bit YUV frames on the GPU in three draws per call. Initialize
 * builds two across programs and one down program from shared shader text, and names the quad
 * buffer, textures and framebuffers. Draw checks the format and has Upload put the Y, Cb and Cr
 * planes into textures only for a new frame number or format. It then lets PrepareIntermediate
 * size two row textures as wide as the target, filters luma and then both chroma planes
 * horizontally into them, and finally filters both vertically and converts to RGB in the caller's
 * framebuffer. fReady gates Draw and Release, so Initialize must succeed first in the current
 * context.
 */
#include "platform/graph/gl_frame_painter.h"

#include <QGenericMatrix>
#include <QOpenGLContext>
#include <QVector3D>
#include <algorithm>
#include <cmath>
#include <iterator>

#ifndef GL_UNPACK_ROW_LENGTH
// Values from the OpenGL specification, defined only where the included headers do not name them.
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif
#ifndef GL_RED
#define GL_RED 0x1903
#endif
#ifndef GL_R8
#define GL_R8 0x8229
#endif
#ifndef GL_RGBA16F
#define GL_RGBA16F 0x881A
#endif

namespace {

// Lanczos with three lobes; the taps a filter of `stretch` needs are bounded so that a tiny
// picture of a huge frame still draws in time.
constexpr float kRadius = 3.0f;
// Upper bound on the shader loops; taps past it are dropped, and the division by the summed
// weights keeps the shortened filter normalised.
constexpr int kMostTaps = 128;

// Every program is #version 120 text: optional defines, then kFilter, then its fragment shader.
// The vertex shader passes the quad's clip-space corners through, so each draw covers the whole
// viewport. kRadius in kFilter must equal the C++ kRadius, as Taps sizes the loops from it. A loop
// starts at the first texel whose centre lies past centre minus radius times stretch, and its sum
// is divided by the weights, so the taps add up to one even where CLAMP_TO_EDGE repeats edge
// texels.
const char* const kVertex = R"(
attribute vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

// Lanczos weight, and one plane (or two beside each other) filtered along a line. Texel i of a
// plane has its centre at i + 0.5; `centre` is where the output pixel's centre lies on it.
const char* const kFilter = R"(
const float kRadius = 3.0;
float Lanczos(float x)
{
    x = abs(x);
    if (x < 1e-4) return 1.0;
    if (x >= kRadius) return 0.0;
    float px = 3.14159265 * x;
    return kRadius * sin(px) * sin(px / kRadius) / (px * px);
}
)";

// Across: row r of the target texture is row r of the plane. Luma alone, or both chroma planes.
const char* const kAcross = R"(
uniform sampler2D plane0;
uniform sampler2D plane1;
uniform vec2 planeSize;
uniform float origin;
uniform float step;
uniform float stretch;
uniform int taps;
void main()
{
    float centre = origin + (gl_FragCoord.x - 0.5) * step;
    float t = gl_FragCoord.y / planeSize.y;
    float first = floor(centre - 0.5 - kRadius * stretch) + 1.0;
    vec2 sum = vec2(0.0);
    float weights = 0.0;
    for (int i = 0; i < taps; ++i) {
        float texel = first + float(i);
        float w = Lanczos((texel + 0.5 - centre) / stretch);
        vec2 at = vec2((texel + 0.5) / planeSize.x, t);
#ifdef TWO_PLANES
        sum += w * vec2(texture2D(plane0, at).r, texture2D(plane1, at).r);
#else
        sum.x += w * texture2D(plane0, at).r;
#endif
        weights += w;
    }
    gl_FragColor = vec4(sum / weights, 0.0, 1.0);
}
)";

// Down, then to RGB: the target's rows from its top.
const char* const kDown = R"(
uniform sampler2D luma;
uniform sampler2D chroma;
uniform vec2 lumaSize;
uniform vec2 chromaSize;
uniform vec3 lumaLine;    // origin, step, stretch
uniform vec3 chromaLine;
uniform int lumaTaps;
uniform int chromaTaps;
uniform vec3 view;        // left, bottom, height of the target in the framebuffer
uniform mat3 matrix;
uniform vec3 offset;
vec2 Down(sampler2D plane, vec2 size, vec3 line, int taps, float s, float row)
{
    float centre = line.x + row * line.y;
    float first = floor(centre - 0.5 - kRadius * line.z) + 1.0;
    vec2 sum = vec2(0.0);
    float weights = 0.0;
    for (int i = 0; i < taps; ++i) {
        float texel = first + float(i);
        float w = Lanczos((texel + 0.5 - centre) / line.z);
        sum += w * texture2D(plane, vec2(s, (texel + 0.5) / size.y)).rg;
        weights += w;
    }
    return sum / weights;
}
void main()
{
    float s = (gl_FragCoord.x - view.x) / lumaSize.x;
    float row = view.z - (gl_FragCoord.y - view.y) - 0.5;
    float y = Down(luma, lumaSize, lumaLine, lumaTaps, s, row).r;
    vec2 c = Down(chroma, chromaSize, chromaLine, chromaTaps, s, row);
    gl_FragColor = vec4(clamp(matrix * vec3(y, c) + offset, 0.0, 1.0), 1.0);
}
)";

// Texels under a filter of half-width kRadius * stretch, plus one for the fraction: stretch 1
// gives ceil(6) + 1 = 7 taps, stretch 2.5 gives 16, stretch 30 would give 181 and is cut to 128.
int Taps(float stretch) { return std::min(int(std::ceil(2.0f * kRadius * stretch)) + 1, kMostTaps); }

// Where the output pixels fall on a plane: the centre of the first, the step from one to the
// next (plane pixels) and the filter's stretch. `start` and `step` are in luma pixels; a plane
// subsampled by `sub` has its samples' centres at `sited` luma pixels past the start of each run.
QVector3D Line(double start, double step, int sub, double sited)
{
    // Output pixel 0 covers luma [start, start + step], so its centre is start + 0.5 * step;
    // removing the siting and dividing by sub turns a luma position into a count of runs, and +
    // 0.5 puts sample j's centre at j + 0.5. Chroma of 4:2:0 co-sited (sub 2, sited 0.5) with
    // start 0 and step 2 gives (0 + 1 - 0.5) / 2 + 0.5 = 0.75: luma 1 lies a quarter of the way
    // from sample 0 (luma 0.5) to sample 1 (luma 2.5).
    const double origin = (start + 0.5 * step - sited) / sub + 0.5;
    const double planeStep = step / sub;
    // Enlarging (planeStep below 1) keeps the plain three-lobe kernel; shrinking widens it by
    // planeStep so it spans every plane pixel an output pixel covers.
    return QVector3D(float(origin), float(planeStep), float(std::max(1.0, planeStep)));
}

} // namespace

bool TGlFramePainter::Initialize()
{
    // A new context keeps nothing of an old one.
    fReady = false;
    // Empty sizes make Upload and PrepareIntermediate allocate fresh storage, and the cleared
    // fInfo cannot equal a real format, so the next Draw uploads.
    std::fill(std::begin(fPlaneSizes), std::end(fPlaneSizes), QSize());
    std::fill(std::begin(fRowSizes), std::end(fRowSizes), QSize());
    fUploaded = 0;
    fInfo = {};
    initializeOpenGLFunctions();
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    const int major = context ? context->format().majorVersion() : 0;
    // A missing context gives major 0, and && then stops before context is used. Desktop GL 3 or
    // later gets GL_RED planes and may try half-float rows; PrepareIntermediate can withdraw the
    // latter.
    fRedTextures = major >= 3 && !context->isOpenGLES();
    fFloatRows = fRedTextures;
    const auto build = [](const char* fragment, const char* defines = "") {
        auto program = std::make_unique<QOpenGLShaderProgram>();
        // Defines go after #version, which GLSL wants as the first line.
        const QByteArray source = QByteArray("#version 120\n") + defines + kFilter + fragment;
        if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, QByteArray("#version 120\n") + kVertex) ||
            !program->addShaderFromSourceCode(QOpenGLShader::Fragment, source)) {
            qWarning("video: the OpenGL shaders do not build: %s", qPrintable(program->log()));
            return std::unique_ptr<QOpenGLShaderProgram>();
        }
        // Binding before the link fixes position at attribute 0, the index DrawQuad feeds.
        program->bindAttributeLocation("position", 0);
        if (!program->link()) {
            qWarning("video: the OpenGL shaders do not link: %s", qPrintable(program->log()));
            return std::unique_ptr<QOpenGLShaderProgram>();
        }
        return program;
    };
    fAcross[0] = build(kAcross);
    fAcross[1] = build(kAcross, "#define TWO_PLANES\n");
    fDown = build(kDown);
    // fReady stays false, so Draw refuses and Release deletes nothing; no GL names exist yet.
    if (!fAcross[0] || !fAcross[1] || !fDown) return false;
    // Clip-space corners in triangle-strip order: bottom left, bottom right, top left, top right.
    static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &fQuad);
    glBindBuffer(GL_ARRAY_BUFFER, fQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Names only; Upload and PrepareIntermediate give them storage once sizes are known.
    glGenTextures(3, fPlanes);
    glGenTextures(2, fRows);
    glGenFramebuffers(2, fRowBuffers);
    fReady = true;
    return true;
}

void TGlFramePainter::Release()
{
    if (!fReady) return;
    glDeleteBuffers(1, &fQuad);
    glDeleteTextures(3, fPlanes);
    glDeleteTextures(2, fRows);
    glDeleteFramebuffers(2, fRowBuffers);
    fAcross[0].reset();
    fAcross[1].reset();
    fDown.reset();
    fReady = false;
}

// Only 8-bit formats with three separate planes, which Upload takes at one byte per texel.
bool TGlFramePainter::Drawable(const GstVideoInfo& info)
{
    switch (GST_VIDEO_INFO_FORMAT(&info)) {
    case GST_VIDEO_FORMAT_I420: case GST_VIDEO_FORMAT_YV12: case GST_VIDEO_FORMAT_Y42B: case GST_VIDEO_FORMAT_Y444:
    case GST_VIDEO_FORMAT_Y41B:
        return true;
    default:
        return false;
    }
}

void TGlFramePainter::DrawQuad(QOpenGLShaderProgram& program)
{
    // Four vertices of two floats each from fQuad into attribute 0; the buffer is unbound again
    // afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, fQuad);
    program.enableAttributeArray(0);
    program.setAttributeBuffer(0, GL_FLOAT, 0, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program.disableAttributeArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The planes of a new frame into their textures, each read with its stride as it lies in memory.
bool TGlFramePainter::Upload(GstSample* sample, const GstVideoInfo& info)
{
    GstVideoFrame frame;
    // gst_video_frame_map takes a non-const info, hence the copy.
    GstVideoInfo mapped = info;
    if (!gst_video_frame_map(&frame, &mapped, gst_sample_get_buffer(sample), GST_MAP_READ)) return false;
    // Alignment 1 and a row length of the stride let rows of any width and padding come straight
    // from the mapped memory; at one byte per texel the stride in bytes is the row length in
    // texels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = fRedTextures ? GL_RED : GL_LUMINANCE;
    const GLint internal = fRedTextures ? GL_R8 : GL_LUMINANCE;
    // Components 0, 1 and 2 are Y, Cb and Cr whatever the plane order, so YV12 lands in the
    // textures as I420 does.
    for (int c = 0; c < 3; ++c) {
        const QSize size(GST_VIDEO_FRAME_COMP_WIDTH(&frame, c), GST_VIDEO_FRAME_COMP_HEIGHT(&frame, c));
        glBindTexture(GL_TEXTURE_2D, fPlanes[c]);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GST_VIDEO_FRAME_COMP_STRIDE(&frame, c));
        if (size != fPlaneSizes[c]) {
            // Nearest sampling at texel centres, since the shaders do all the filtering; clamping
            // repeats border pixels for taps past the plane.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, internal, size.width(), size.height(), 0, format, GL_UNSIGNED_BYTE, GST_VIDEO_FRAME_COMP_DATA(&frame, c));
            fPlaneSizes[c] = size;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), format, GL_UNSIGNED_BYTE, GST_VIDEO_FRAME_COMP_DATA(&frame, c));
        }
    }
    // Back to GL's defaults for uploads made by others.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gst_video_frame_unmap(&frame);
    return true;
}

bool TGlFramePainter::PrepareIntermediate(int index, const QSize& size)
{
    // Storage that fits is kept while the target width and plane height stay.
    if (fRowSizes[index] == size) return true;
    glBindTexture(GL_TEXTURE_2D, fRows[index]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fRowBuffers[index]);
    // Half-float first when allowed, keeping the Lanczos overshoot below 0 and above 1 and the
    // fractions between 8-bit codes until the conversion; then 8-bit RGBA. Once half-float fails
    // it is not tried again until Initialize.
    for (const bool floating : {fFloatRows, false}) {
        if (floating) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, size.width(), size.height(), 0, GL_RGBA, GL_FLOAT, nullptr);
        else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fRows[index], 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            fRowSizes[index] = size;
            return true;
        }
        // Rows of 8 bits where floating-point ones cannot be drawn into.
        fFloatRows = false;
    }
    // The empty size makes the next call try again.
    fRowSizes[index] = {};
    qWarning("video: no OpenGL framebuffer of %dx%d", size.width(), size.height());
    return false;
}

bool TGlFramePainter::Draw(GstSample* sample, quint64 number, const QRectF& source, const QRect& target, GLuint framebuffer, const QSize& size)
{
    GstVideoInfo info;
    if (!fReady || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) || !Drawable(info)) return false;
    // An empty target counts as drawn.
    if (target.isEmpty()) return true;
    glActiveTexture(GL_TEXTURE0);
    // Redrawing the same frame, at any size, reuses the uploaded planes.
    if (number != fUploaded || !gst_video_info_is_equal(&info, &fInfo)) {
        if (!Upload(sample, info)) return false;
        fUploaded = number;
        fInfo = info;
    }
    // Chroma subsampling as factors: 2 and 2 for I420 and YV12, 2 and 1 for Y42B, 4 and 1 for
    // Y41B, 1 and 1 for Y444.
    const int subW = 1 << GST_VIDEO_FORMAT_INFO_W_SUB(info.finfo, 1);
    const int subH = 1 << GST_VIDEO_FORMAT_INFO_H_SUB(info.finfo, 1);
    GstVideoChromaSite site = info.chroma_site;
    // Unsaid: as MPEG-2 and H.264 have it, beside the first luma column, between two rows.
    if (site == GST_VIDEO_CHROMA_SITE_UNKNOWN) site = GST_VIDEO_CHROMA_SITE_H_COSITED;
    // Co-sited chroma sits at the centre of the first luma pixel of each run (0.5), otherwise at
    // the run's middle, sub / 2: 1.0 for 4:2:0, 2.0 for Y41B; with sub 1 both give 0.5.
    const double sitedH = (site & GST_VIDEO_CHROMA_SITE_H_COSITED) ? 0.5 : subW / 2.0;
    const double sitedV = (site & GST_VIDEO_CHROMA_SITE_V_COSITED) ? 0.5 : subH / 2.0;
    // Source pixels per output pixel: a 1920-wide part into 960 pixels gives 2.0, into 3840 gives
    // 0.5.
    const double stepH = source.width() / target.width();
    const double stepV = source.height() / target.height();
    // The across pass changes only widths, so each intermediate is the target's width by its
    // plane's full height; the down pass does the rows.
    const QSize rows[2] = {{target.width(), fPlaneSizes[0].height()}, {target.width(), fPlaneSizes[1].height()}};
    bool drawn = PrepareIntermediate(0, rows[0]) && PrepareIntermediate(1, rows[1]);
    if (drawn) {
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        // Across: luma, then both chroma planes at once.
        const struct {
            // For luma both samplers get the same plane and the one-plane program reads only
            // plane0; the two-plane program writes Cb to red and Cr to green. Cb and Cr share
            // fPlaneSizes[1], one size in every Drawable format.
            GLuint first;
            GLuint second;
            QVector3D line;
            QSize plane;
        } across[2] = {{fPlanes[0], fPlanes[0], Line(source.x(), stepH, 1, 0.5), fPlaneSizes[0]},
                       {fPlanes[1], fPlanes[2], Line(source.x(), stepH, subW, sitedH), fPlaneSizes[1]}};
        // Each pass fills its own row framebuffer at the row texture's size, so column i has
        // fragment x i + 0.5 and row r samples plane row r.
        for (int i = 0; i < 2; ++i) {
            QOpenGLShaderProgram& program = *fAcross[i];
            program.bind();
            program.setUniformValue("plane0", 0);
            program.setUniformValue("plane1", 1);
            glBindFramebuffer(GL_FRAMEBUFFER, fRowBuffers[i]);
            glViewport(0, 0, rows[i].width(), rows[i].height());
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, across[i].first);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, across[i].second);
            program.setUniformValue("planeSize", QSizeF(across[i].plane));
            program.setUniformValue("origin", across[i].line.x());
            program.setUniformValue("step", across[i].line.y());
            program.setUniformValue("stretch", across[i].line.z());
            program.setUniformValue("taps", Taps(across[i].line.z()));
            DrawQuad(program);
            program.release();
        }

        // Down and to RGB: v' = matrix * (Y, Cb, Cr) + offset, the codes read as 0..1.
        gdouble kr = 0.2126, kb = 0.0722;
        // An unknown or RGB matrix falls back by height: above 576 lines BT.709, else BT.601.
        GstVideoColorMatrix matrix = info.colorimetry.matrix;
        if (matrix == GST_VIDEO_COLOR_MATRIX_UNKNOWN || matrix == GST_VIDEO_COLOR_MATRIX_RGB)
            matrix = info.height > 576 ? GST_VIDEO_COLOR_MATRIX_BT709 : GST_VIDEO_COLOR_MATRIX_BT601;
        gst_video_color_matrix_get_Kr_Kb(matrix, &kr, &kb);
        const double kg = 1.0 - kr - kb;
        const bool full = info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255;
        // Limited range puts black at code 16 and white at 235 (219 steps) and chroma's zero at
        // 128 with 224 steps; codes arrive as code / 255. Code 235 then gives 235/219 - 16/219 = 1
        // and code 16 gives 0. Full range takes the codes as read, chroma less 128/255.
        const double lumaScale = full ? 1.0 : 255.0 / 219.0;
        const double lumaOffset = full ? 0.0 : -16.0 / 219.0;
        const double chromaScale = full ? 1.0 : 255.0 / 224.0;
        const double chromaOffset = -128.0 / (full ? 255.0 : 224.0);
        // Rows give R, G, B from (Y, Cb, Cr), listed row by row as QGenericMatrix takes them: R =
        // Y + 2(1 - kr) Cr, B = Y + 2(1 - kb) Cb, G from both; BT.601 (kr 0.299, kb 0.114) gives
        // 1.402 and 1.772.
        const double rgb[9] = {1, 0, 2 * (1 - kr), 1, -2 * kb * (1 - kb) / kg, -2 * kr * (1 - kr) / kg, 1, 2 * (1 - kb), 0};
        float scaled[9];
        // Range scaling folded into the columns: Y's by lumaScale, Cb's and Cr's by chromaScale.
        for (int r = 0; r < 3; ++r) {
            scaled[r * 3] = float(rgb[r * 3] * lumaScale);
            scaled[r * 3 + 1] = float(rgb[r * 3 + 1] * chromaScale);
            scaled[r * 3 + 2] = float(rgb[r * 3 + 2] * chromaScale);
        }
        // Each row's Y coefficient is 1, so each offset is lumaOffset plus that row's chroma
        // coefficients times chromaOffset.
        const QVector3D offset(float(lumaOffset + rgb[2] * chromaOffset),
                               float(lumaOffset + (rgb[4] + rgb[5]) * chromaOffset),
                               float(lumaOffset + rgb[7] * chromaOffset));

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // GL counts rows from the bottom and QRect::bottom() is the last row inside: with height
        // 1080 and a target at y 100, 200 high, bottom() is 299 and the viewport covers rows 780
        // to 979 from the bottom.
        const int bottom = size.height() - target.bottom() - 1;
        glViewport(target.x(), bottom, target.width(), target.height());
        fDown->bind();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fRows[0]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, fRows[1]);
        // The down shader counts output rows from the target's top, so origin + row * step is each
        // row's centre on the plane rows.
        const QVector3D lumaLine = Line(source.y(), stepV, 1, 0.5);
        const QVector3D chromaLine = Line(source.y(), stepV, subH, sitedV);
        fDown->setUniformValue("luma", 0);
        fDown->setUniformValue("chroma", 1);
        fDown->setUniformValue("lumaSize", QSizeF(rows[0]));
        fDown->setUniformValue("chromaSize", QSizeF(rows[1]));
        fDown->setUniformValue("lumaLine", lumaLine);
        fDown->setUniformValue("chromaLine", chromaLine);
        fDown->setUniformValue("lumaTaps", Taps(lumaLine.z()));
        fDown->setUniformValue("chromaTaps", Taps(chromaLine.z()));
        // Lets the shader turn fragment coordinates into a column fraction on the row textures and
        // a row index from the target's top.
        fDown->setUniformValue("view", QVector3D(float(target.x()), float(bottom), float(target.height())));
        fDown->setUniformValue("matrix", QMatrix3x3(scaled));
        fDown->setUniformValue("offset", offset);
        DrawQuad(*fDown);
        fDown->release();
    }
    // Leave the state as the caller's painter expects it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Reached also when the intermediates could not be made.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.width(), size.height());
    return drawn;
}
