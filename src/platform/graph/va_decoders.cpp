/*
 * Lists VA-API hardware decoding modes without linking to libva. The two libraries are opened at
 * run time and their functions are looked up by name. Render nodes under /dev/dri are then tried
 * in name order, and the first one whose driver initialises provides the vendor string and every
 * profile/entry-point pair whose entry point is in the decode table.
 */
#include "platform/graph/va_decoders.h"

#include <QDir>
#include <QLoggingCategory>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcVa, "ondarix.vaapi")

// The few calls of libva's stable C interface that the page needs (libva.so.2, libva-drm.so.2).
using VADisplay = void*;
using VAStatus = int;
using VAProfile = int;
using VAEntrypoint = int;
constexpr VAStatus kVaSuccess = 0;
// Entry points that decode, with what they do.
struct TEntrypoint {
    VAEntrypoint value;
    const char* description;
};
// Only entry points in this table count as decoding modes; any other value a driver reports is
// left out of the result.
constexpr TEntrypoint kDecodeEntrypoints[] = {
    {1, "variable-length decoder"}, {2, "inverse zig-zag scan"},       {3, "inverse discrete cosine transform"},
    {4, "motion compensation"},     {5, "deblocking filter"},
};

// Owns both library handles for its lifetime and holds the looked-up functions. Each pointer is
// null when its library or symbol is absent.
struct TLibVa {
    void* va = nullptr;
    void* drm = nullptr;
    VADisplay (*getDisplayDRM)(int) = nullptr;
    VAStatus (*initialize)(VADisplay, int*, int*) = nullptr;
    VAStatus (*terminate)(VADisplay) = nullptr;
    int (*maxNumProfiles)(VADisplay) = nullptr;
    int (*maxNumEntrypoints)(VADisplay) = nullptr;
    VAStatus (*queryConfigProfiles)(VADisplay, VAProfile*, int*) = nullptr;
    VAStatus (*queryConfigEntrypoints)(VADisplay, VAProfile, VAEntrypoint*, int*) = nullptr;
    const char* (*profileStr)(VAProfile) = nullptr;
    const char* (*entrypointStr)(VAEntrypoint) = nullptr;
    const char* (*vendorString)(VADisplay) = nullptr;

    TLibVa()
    {
        va = ::dlopen("libva.so.2", RTLD_NOW | RTLD_LOCAL);
        // The DRM library is opened only after the main one. When either is missing, nothing is
        // bound, so Complete() is false.
        drm = va ? ::dlopen("libva-drm.so.2", RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!drm) return;
        Bind(getDisplayDRM, drm, "vaGetDisplayDRM");
        Bind(initialize, va, "vaInitialize");
        Bind(terminate, va, "vaTerminate");
        Bind(maxNumProfiles, va, "vaMaxNumProfiles");
        Bind(maxNumEntrypoints, va, "vaMaxNumEntrypoints");
        Bind(queryConfigProfiles, va, "vaQueryConfigProfiles");
        Bind(queryConfigEntrypoints, va, "vaQueryConfigEntrypoints");
        Bind(profileStr, va, "vaProfileStr");
        Bind(entrypointStr, va, "vaEntrypointStr");
        Bind(vendorString, va, "vaQueryVendorString");
    }
    ~TLibVa()
    {
        if (drm) ::dlclose(drm);
        if (va) ::dlclose(va);
    }
    // All ten functions are needed, so a single missing symbol makes the whole query report libva
    // as unavailable.
    bool Complete() const
    {
        return getDisplayDRM && initialize && terminate && maxNumProfiles && maxNumEntrypoints && queryConfigProfiles &&
               queryConfigEntrypoints && profileStr && entrypointStr && vendorString;
    }
    // dlsym yields null for a missing symbol, and Complete() relies on that null.
    template <typename F> void Bind(F& function, void* library, const char* name) { function = reinterpret_cast<F>(::dlsym(library, name)); }
};

const TEntrypoint* DecodeEntrypoint(VAEntrypoint value)
{
    for (const TEntrypoint& e : kDecodeEntrypoints)
        if (e.value == value) return &e;
    return nullptr;
}

// Turns a null string from libva into an empty QString instead of dereferencing it.
QString Text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The modes of one display; empty when its driver does not start.
bool QueryDisplay(const TLibVa& lib, VADisplay display, TVaDecoders& result)
{
    int major = 0, minor = 0;
    // A display that fails to initialise is still terminated. Returning false lets the caller try
    // the next render node.
    if (lib.initialize(display, &major, &minor) != kVaSuccess) {
        lib.terminate(display);
        return false;
    }
    result.adapter = Text(lib.vendorString(display));
    // Buffers are sized from the driver's maxima, with a negative maximum clamped to 0. An empty
    // buffer skips that query instead of handing libva a null array.
    std::vector<VAProfile> profiles(std::size_t(std::max(lib.maxNumProfiles(display), 0)));
    int profileCount = 0;
    if (!profiles.empty() && lib.queryConfigProfiles(display, profiles.data(), &profileCount) == kVaSuccess) {
        std::vector<VAEntrypoint> entrypoints(std::size_t(std::max(lib.maxNumEntrypoints(display), 0)));
        for (int p = 0; p < profileCount; ++p) {
            int count = 0;
            // The entry-point buffer is reused for each profile, and a profile whose query fails
            // is skipped.
            if (entrypoints.empty() || lib.queryConfigEntrypoints(display, profiles[std::size_t(p)], entrypoints.data(), &count) != kVaSuccess)
                continue;
            for (int e = 0; e < count; ++e) {
                const TEntrypoint* known = DecodeEntrypoint(entrypoints[std::size_t(e)]);
                if (!known) continue; // encoders and processing are not decoding modes
                const QString profile = Text(lib.profileStr(profiles[std::size_t(p)]));
                // Strips the nine-letter "VAProfile" prefix, so "VAProfileH264Main" becomes
                // "H264Main". A name without that prefix is shown as "-".
                QString name = profile.startsWith(QLatin1String("VAProfile")) ? profile.mid(9) : QString();
                result.modes.push_back({profile + u'/' + Text(lib.entrypointStr(entrypoints[std::size_t(e)])),
                                        name.isEmpty() ? QStringLiteral("-") : name, QString::fromLatin1(known->description)});
            }
        }
    }
    // Success stops the search even when no mode was found, so the adapter string can be set while
    // the mode list stays empty.
    lib.terminate(display);
    return true;
}

} // namespace

TVaDecoders QueryVaDecoders()
{
    TVaDecoders result;
    const TLibVa lib;
    if (!lib.Complete()) {
        qCInfo(lcVa) << "libva is not available";
        return result;
    }
    const QDir dri(QStringLiteral("/dev/dri"));
    // QDir::System is needed because device nodes are not regular files. Name order makes the
    // choice of node repeatable.
    for (const QString& node : dri.entryList({QStringLiteral("renderD*")}, QDir::System, QDir::Name)) {
        // O_CLOEXEC keeps the descriptor out of child processes. The display is terminated inside
        // QueryDisplay before this descriptor is closed.
        const int fd = ::open(QFile::encodeName(dri.filePath(node)).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        VADisplay display = lib.getDisplayDRM(fd);
        const bool found = display && QueryDisplay(lib, display, result);
        ::close(fd);
        if (found) break;
    }
    return result;
}
