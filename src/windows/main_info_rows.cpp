/*
 * Collects the rows of a system information table as caption and value pairs, covering the
 * program, the host, the primary display, the sound server and media library versions. Values come
 * from Qt, files under /proc and /sys, a temporary OpenGL context, or each library's own version
 * call, and any blank value becomes "n/a". MainInfoRows calls every helper each time it runs,
 * including SoundServerText, which opens its own Pulse connection, so nothing is cached.
 */
#include "windows/main_info_rows.h"

#include "platform/audio/audio_devices.h"
#include "platform/audio/pulse_connection.h"
#include "platform/desktop/program_version.h"
#include "source/bass/ffmpeg_api.h"
#include "source/bass/fluidsynth_api.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QSysInfo>
#include <gst/gst.h>
#include <libopenmpt/libopenmpt.h>
#include <taglib/taglib.h>

namespace {

const QString kNa = QStringLiteral("n/a");

// A blank or whitespace-only value gives "n/a"; any other value is returned trimmed.
QString OrNa(const QString& value) { return value.trimmed().isEmpty() ? kNa : value.trimmed(); }

QByteArray ReadSmallFile(const QString& path)
{
    QFile file(path);
    // Reads at most 1 << 16 = 65536 bytes; a missing or unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.read(1 << 16) : QByteArray();
}

// An absent DMI field reads as an empty string, which the callers turn into "n/a".
QString SysFile(const char* name) { return QString::fromUtf8(ReadSmallFile(QStringLiteral("/sys/class/dmi/id/") + QLatin1String(name))).trimmed(); }

// "key<sep>value" lines of /proc files.
QString ProcField(const QString& path, const QString& key)
{
    for (const QByteArray& line : ReadSmallFile(path).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines with no colon or with one at the start, and the first matching key
        // wins. For example, "model name\t: X" gives "X".
        if (colon > 0 && QString::fromUtf8(line.left(colon)).trimmed() == key) return QString::fromUtf8(line.mid(colon + 1)).trimmed();
    }
    return {};
}

QString KibText(const QString& field) // "16318208 kB" -> "15936MB RAM"
{
    bool ok = false;
    // Only the number before the first space counts, and the division truncates: 16318208 / 1024 =
    // 15936.
    const qint64 kib = field.section(u' ', 0, 0).toLongLong(&ok);
    return ok ? QString::number(kib / 1024) + QStringLiteral("MB") : QString();
}

QString OperatingSystem()
{
    QString pretty = QSysInfo::prettyProductName();
    // The parentheses alone make the string non-empty, so OrNa here only trims it.
    return OrNa(pretty + QStringLiteral(" (") + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() + u' ' +
                QSysInfo::currentCpuArchitecture() + u')');
}

QString Processor()
{
    const QString model = ProcField(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name"));
    if (model.isEmpty()) return kNa;
    int count = 0;
    // The CPU count is the number of lines starting with "processor".
    for (const QByteArray& line : ReadSmallFile(QStringLiteral("/proc/cpuinfo")).split('\n'))
        if (line.startsWith("processor")) ++count;
    return model + QStringLiteral(" (%1 CPUs)").arg(count);
}

QString Memory()
{
    const QString total = KibText(ProcField(QStringLiteral("/proc/meminfo"), QStringLiteral("MemTotal")));
    return total.isEmpty() ? kNa : total + QStringLiteral(" RAM");
}

QString Swap()
{
    bool okTotal = false, okFree = false;
    const qint64 total = ProcField(QStringLiteral("/proc/meminfo"), QStringLiteral("SwapTotal")).section(u' ', 0, 0).toLongLong(&okTotal);
    const qint64 free = ProcField(QStringLiteral("/proc/meminfo"), QStringLiteral("SwapFree")).section(u' ', 0, 0).toLongLong(&okFree);
    // If either field is missing or not a number, the row shows "n/a".
    if (!okTotal || !okFree) return kNa;
    // For example, a total of 2097148 and a free amount of 1048572 give "1024MB used, 1023MB
    // available".
    return QStringLiteral("%1MB used, %2MB available").arg((total - free) / 1024).arg(free / 1024);
}

QString Bios()
{
    const QString vendor = SysFile("bios_vendor"), version = SysFile("bios_version"), date = SysFile("bios_date");
    // The date is added in parentheses only when present; if all three fields are empty, trimming
    // leaves an empty string, which OrNa turns into "n/a".
    return OrNa((vendor + u' ' + version + (date.isEmpty() ? QString() : QStringLiteral(" (") + date + u')')).trimmed());
}

// The OpenGL renderer and version of a context on this display.
std::pair<QString, QString> OpenGlFacts()
{
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    // A failure to create the surface or the context, or to make the context current, gives "n/a"
    // for both facts.
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return {kNa, kNa};
    QOpenGLFunctions* gl = context.functions();
    const auto text = [gl](unsigned name) { return OrNa(QString::fromUtf8(reinterpret_cast<const char*>(gl->glGetString(name)))); };
    std::pair<QString, QString> facts{text(0x1F01 /* GL_RENDERER */), text(0x1F02 /* GL_VERSION */)};
    // The context is released from the surface before both go out of scope.
    context.doneCurrent();
    return facts;
}

QString DisplayMode(const QScreen& screen)
{
    const QSize size = screen.size();
    return QStringLiteral("%1 x %2 (%3 bit) (%4Hz)").arg(size.width()).arg(size.height()).arg(screen.depth()).arg(qRound(screen.refreshRate()));
}

QString GstVersion()
{
    guint major = 0, minor = 0, micro = 0, nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    // The nano part is left out, so the result is always three numbers.
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(micro);
}

QString FfmpegVersion()
{
    const TFfmpegApi* av = FfmpegApi();
    if (!av) return kNa;
    const unsigned v = av->avformat_version();
    // avformat_version packs the major version in bits 16 and up, the minor in bits 8 to 15 and
    // the micro in bits 0 to 7; for example, 0x3C1064 reads 60.16.100.
    return QString::fromUtf8(av->av_version_info()) + QStringLiteral(" (libavformat %1.%2.%3)").arg(v >> 16).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

QString FluidSynthVersion()
{
    const TFluidSynthApi* fluid = FluidSynthApi();
    return fluid ? QString::fromLatin1(fluid->fluid_version_str()) : kNa;
}

QString OpenmptVersion()
{
    const char* v = openmpt_get_string("library_version");
    QString text = v ? QString::fromUtf8(v) : QString();
    // The library's string is copied into a QString before it is freed.
    openmpt_free_string(v);
    return OrNa(text);
}

// The separator row is pushed directly and bypasses OrNa, so it stays blank instead of showing
// "n/a".
const TInfoRow kSeparator{QStringLiteral(" "), QStringLiteral(" ")};

} // namespace

QString SoundServerText()
{
    TPulseConnection pulse;
    return OrNa(TAudioDevices(pulse).ServerName());
}

std::vector<TInfoRow> MainInfoRows()
{
    std::vector<TInfoRow> rows;
    // Every value added this way goes through OrNa, so an empty value shows as "n/a".
    const auto add = [&rows](const char* caption, const QString& value) { rows.push_back({QString::fromLatin1(caption), OrNa(value)}); };
    add("Ondarix Version", ProgramVersion().Text());
    rows.push_back(kSeparator);
    add("Current Date/Time", QLocale::system().toString(QDateTime::currentDateTime(), QLocale::LongFormat));
    add("Computer Name", QSysInfo::machineHostName());
    add("Operation System", OperatingSystem());
    add("Language", QLocale::system().nativeLanguageName() + QStringLiteral(" (") + QLocale::system().name() + u')');
    add("System Manufacturer", SysFile("sys_vendor"));
    add("System Model", SysFile("product_name"));
    add("BIOS", Bios());
    add("Processor", Processor());
    add("Memory", Memory());
    add("Page File", Swap());
    add("GStreamer Version", GstVersion());

    rows.push_back(kSeparator);
    // With no primary screen, each display row falls back to an empty value and so shows "n/a";
    // the display count still reports the number of screens.
    const QScreen* screen = QGuiApplication::primaryScreen();
    add("Primary Display", screen ? screen->name() : QString());
    add("Manufacturer", screen ? screen->manufacturer() : QString());
    add("Monitor", screen ? screen->model() : QString());
    add("Current Display Mode", screen ? DisplayMode(*screen) : QString());
    add("Scale", screen ? QString::number(screen->devicePixelRatio()) + QStringLiteral(" (") +
                              QString::number(qRound(screen->logicalDotsPerInch())) + QStringLiteral(" dpi)")
                        : QString());
    add("Displays", QString::number(QGuiApplication::screens().size()));
    const auto [renderer, glVersion] = OpenGlFacts();
    add("OpenGL Renderer", renderer);
    add("OpenGL Version", glVersion);

    rows.push_back(kSeparator);
    add("Sound Server", SoundServerText());

    rows.push_back(kSeparator);
    add("GStreamer", GstVersion());
    add("FFmpeg", FfmpegVersion());
    add("Qt", QString::fromLatin1(qVersion()));
    add("TagLib", QStringLiteral("%1.%2.%3").arg(TAGLIB_MAJOR_VERSION).arg(TAGLIB_MINOR_VERSION).arg(TAGLIB_PATCH_VERSION));
    add("FluidSynth", FluidSynthVersion());
    add("libopenmpt", OpenmptVersion());
    return rows;
}
