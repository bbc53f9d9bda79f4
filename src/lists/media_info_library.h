#pragma once

#include <QString>
#include <memory>
#include <optional>

// libmediainfo through its C interface, loaded when an object is made and unloaded when it goes,
// so the player runs without the library and only the commands that need it go quiet.
class TMediaInfoLibrary {
public:
    TMediaInfoLibrary();
    ~TMediaInfoLibrary();
    TMediaInfoLibrary(const TMediaInfoLibrary&) = delete;
    TMediaInfoLibrary& operator=(const TMediaInfoLibrary&) = delete;

    // Missing: no library; Unusable: a library without the calls the player makes.
    enum class TState { Missing, Unusable, Ready };
    TState State() const { return fState; }
    bool Loaded() const { return fModule != nullptr; }

    // The inform text for `path` after setting the option "Inform" to `inform`; nothing when
    // the library is not loaded or cannot open the file.
    std::optional<QString> Inform(const QString& path, const QString& inform) const;
    // The library's normal text report of `path`, every stream; its field names in `language`
    // (empty for English, else a table of lines "name;translation"). Nothing when the library
    // is not loaded or cannot open the file.
    std::optional<QString> Report(const QString& path, const QString& language) const;

private:
    struct TApi;

    void* fModule = nullptr;
    TState fState = TState::Missing;
    std::unique_ptr<TApi> fApi;
};
