#include "platform/graph/video_output.h"

#include "platform/store/options.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace {

// Whether OpenGL on the display may run on a graphics processor. On X, Mesa renders in hardware
// only through the server's DRI3 or DRI2 extension and NVIDIA's driver through its NV-GLX: a
// server with none of them (a virtual framebuffer, a remote display) leaves OpenGL to software,
// and a context made only to learn that maps the software renderer (some 50 MiB) for the rest of
// the process. Other platforms cannot tell without a context.
bool MayRenderInHardware()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return true;
    constexpr std::array<const char*, 3> kExtensions{"DRI3", "DRI2", "NV-GLX"};
    std::array<xcb_query_extension_cookie_t, kExtensions.size()> asked{};
    for (std::size_t i = 0; i < kExtensions.size(); ++i)
        asked[i] = xcb_query_extension(connection, std::uint16_t(std::strlen(kExtensions[i])), kExtensions[i]);
    bool present = false;
    for (const xcb_query_extension_cookie_t cookie : asked) {
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
        present = present || (reply && reply->present);
        std::free(reply);
    }
    return present;
}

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
    if (setting != u"gl" && !MayRenderInHardware()) {
        qInfo("video output: the processor, as the X server offers no direct rendering");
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
