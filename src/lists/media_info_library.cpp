/*
 * Loads libmediainfo at run time with dlopen and resolves six C entry points into a TApi table.
 * fApi and fModule are set only when every entry point resolves, so a null fApi is the only check
 * Inform and Report make before calling in. Each query creates its own library handle, opens the
 * file, sets options, reads the inform text and closes it; a unique_ptr deletes the handle on
 * every return path. The destructor drops the table before unloading the module.
 */
#include "lists/media_info_library.h"

#include <cstddef>
#include <dlfcn.h>
#include <memory>
#include <string>

// The library's wide-character entry points: its text is wchar_t (UTF-32 here), so paths in any
// encoding pass unchanged.
struct TMediaInfoLibrary::TApi {
    void* (*New)();
    void (*Delete)(void*);
    std::size_t (*Open)(void*, const wchar_t*);
    void (*Close)(void*);
    const wchar_t* (*Option)(void*, const wchar_t*, const wchar_t*);
    const wchar_t* (*Inform)(void*, std::size_t);
};

namespace {

// Casts the dlsym result to the function-pointer type and reports whether the symbol was found.
template <typename F>
bool Resolve(void* module, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(module, name));
    return function != nullptr;
}

} // namespace

TMediaInfoLibrary::TMediaInfoLibrary()
{
    // RTLD_NOW resolves all of the library's symbols at load time. When the load fails, fState
    // stays Missing and fApi stays null.
    void* module = dlopen("libmediainfo.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!module) return;
    auto api = std::make_unique<TApi>();
    // The && chain stops at the first missing symbol and leaves the later pointers unset; none of
    // them is used, because the table is then discarded.
    const bool complete = Resolve(module, "MediaInfo_New", api->New) && Resolve(module, "MediaInfo_Delete", api->Delete) &&
                          Resolve(module, "MediaInfo_Open", api->Open) && Resolve(module, "MediaInfo_Close", api->Close) &&
                          Resolve(module, "MediaInfo_Option", api->Option) &&
                          Resolve(module, "MediaInfo_Inform", api->Inform);
    if (!complete) {
        dlclose(module);
        fState = TState::Unusable;
        return;
    }
    fState = TState::Ready;
    fModule = module;
    fApi = std::move(api);
}

TMediaInfoLibrary::~TMediaInfoLibrary()
{
    fApi.reset();
    if (fModule) dlclose(fModule);
}

std::optional<QString> TMediaInfoLibrary::Inform(const QString& path, const QString& inform) const
{
    if (!fApi) return std::nullopt;
    const auto deleter = [this](void* handle) { fApi->Delete(handle); };
    const std::unique_ptr<void, decltype(deleter)> handle(fApi->New(), deleter);
    // Open returns 0 when the file cannot be opened. The handle's deleter still frees the handle
    // on that early return.
    if (!handle || fApi->Open(handle.get(), path.toStdWString().c_str()) == 0) return std::nullopt;
    fApi->Option(handle.get(), L"Inform", inform.toStdWString().c_str());
    const wchar_t* text = fApi->Inform(handle.get(), 0);
    // A null text gives an empty string rather than nothing, so callers can tell a file that
    // opened without text from one that could not be opened.
    QString result = text ? QString::fromWCharArray(text) : QString();
    fApi->Close(handle.get());
    return result;
}

std::optional<QString> TMediaInfoLibrary::Report(const QString& path, const QString& language) const
{
    if (!fApi) return std::nullopt;
    // Both options are the library's own, shared by every handle: set each time, so a report
    // never depends on the one before.
    fApi->Option(nullptr, L"Language", language.toStdWString().c_str());
    fApi->Option(nullptr, L"Complete", L"");
    const auto deleter = [this](void* handle) { fApi->Delete(handle); };
    const std::unique_ptr<void, decltype(deleter)> handle(fApi->New(), deleter);
    if (!handle || fApi->Open(handle.get(), path.toStdWString().c_str()) == 0) return std::nullopt;
    // An empty Inform option gives the library's normal report instead of a template like the one
    // Inform passes.
    fApi->Option(handle.get(), L"Inform", L"");
    const wchar_t* text = fApi->Inform(handle.get(), 0);
    QString result = text ? QString::fromWCharArray(text) : QString();
    fApi->Close(handle.get());
    // Other users of a library still loaded get its English names back.
    if (!language.isEmpty()) fApi->Option(nullptr, L"Language", L"");
    return result;
}
