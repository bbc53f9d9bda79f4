#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <gst/video/video.h>
#include <memory>

// Draws raw video frames with OpenGL. The planes of an 8-bit planar YUV frame are uploaded as
// they are (once per frame, however often it is drawn) and scaled in two passes of shaders,
// across and then down, each with a Lanczos filter stretched when shrinking so that every
// source pixel under an output pixel counts (no aliasing), the chroma filtered where the stream
// sites it; the second pass converts with the stream's matrix and range. Needs its context
// current for every call; Release() before the context goes.
class TGlFramePainter : protected QOpenGLFunctions {
public:
    TGlFramePainter() = default;
    TGlFramePainter(const TGlFramePainter&) = delete;
    TGlFramePainter& operator=(const TGlFramePainter&) = delete;

    // Makes the programs in the current context; false (logged once) when they cannot be made.
    bool Initialize();
    // The formats Draw takes; the others the caller converts on the processor.
    static bool Drawable(const GstVideoInfo& info);
    // Draws the part `source` (frame pixels, fractions allowed) of `sample`'s frame into `target`
    // (pixels from the top left) of the framebuffer `framebuffer`, `size` pixels large, which it
    // leaves bound. `number` tells frames apart. False when the frame is not Drawable or cannot
    // be read.
    bool Draw(GstSample* sample, quint64 number, const QRectF& source, const QRect& target, GLuint framebuffer, const QSize& size);
    void Release();

private:
    bool Upload(GstSample* sample, const GstVideoInfo& info);
    bool PrepareIntermediate(int index, const QSize& size);
    void DrawQuad(QOpenGLShaderProgram& program);

    bool fReady = false;
    bool fRedTextures = false;   // GL_RED planes (GL 3), else GL_LUMINANCE
    bool fFloatRows = false;     // the rows between the passes keep overshoot and fractions
    std::unique_ptr<QOpenGLShaderProgram> fAcross[2]; // luma alone, the two chroma planes
    std::unique_ptr<QOpenGLShaderProgram> fDown;
    GLuint fQuad = 0;
    GLuint fPlanes[3] = {};
    QSize fPlaneSizes[3];
    quint64 fUploaded = 0;
    GstVideoInfo fInfo{};
    // The frame filtered across: luma rows and chroma rows, each as wide as the target.
    GLuint fRows[2] = {};
    GLuint fRowBuffers[2] = {};
    QSize fRowSizes[2];
};
