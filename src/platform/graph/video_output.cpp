#include "platform/graph/video_output.h"

#include "platform/store/options.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <optional>

namespace {

// The renderer string of an OpenGL context made for the purpose, or nothing when none can be made.
std::optional<QString> RendererName()
{
    QOpenGLContext context;
    if (!context.create()) return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return std::nullopt;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}

TVideoOutput Choose()
{
    const QString setting = ReadOption(option::VideoOutput).trimmed().toLower();
    if (setting == u"cpu") {
        qInfo("video output: the processor (VideoOutput=cpu)");
        return TVideoOutput::Cpu;
    }
    const std::optional<QString> renderer = RendererName();
    if (!renderer) {
        qInfo("video output: the processor, as no OpenGL context can be made");
        return TVideoOutput::Cpu;
    }
    if (setting != u"gl" && SoftwareRenderer(*renderer)) {
        qInfo("video output: the processor, as OpenGL renders in software (%s)", qPrintable(*renderer));
        return TVideoOutput::Cpu;
    }
    qInfo("video output: OpenGL (%s)", qPrintable(*renderer));
    return TVideoOutput::Gl;
}

} // namespace

bool SoftwareRenderer(const QString& renderer)
{
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (renderer.contains(QLatin1String(software), Qt::CaseInsensitive)) return true;
    return false;
}

TVideoOutput ChosenVideoOutput()
{
    static const TVideoOutput chosen = Choose();
    return chosen;
}
