/*
 * Owns one dlopen handle for its lifetime and looks symbols up in it.
 */
#include "platform/desktop/shared_library.h"

#include <QLoggingCategory>
#include <dlfcn.h>

namespace {
Q_LOGGING_CATEGORY(lcLibrary, "ondarix.library")
} // namespace

TSharedLibrary::TSharedLibrary(const char* soname) : fSoname(soname)
{
    // RTLD_NOW resolves everything now, so missing dependencies fail here rather than at a later
    // call; RTLD_LOCAL keeps its symbols private.
    fHandle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!fHandle) qCWarning(lcLibrary) << "cannot open" << soname << ":" << dlerror();
}

TSharedLibrary::~TSharedLibrary()
{
    if (fHandle) dlclose(fHandle);
}

void* TSharedLibrary::Symbol(const char* name) const
{
    // The failure to open was already logged.
    if (!fHandle) return nullptr;
    void* symbol = dlsym(fHandle, name);
    if (!symbol) qCWarning(lcLibrary) << fSoname << "has no" << name;
    return symbol;
}
