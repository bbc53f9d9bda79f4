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

    bool Loaded() const { return fModule != nullptr; }

    // The inform text for `path` after setting the option "Inform" to `inform`; nothing when
    // the library is not loaded or cannot open the file.
    std::optional<QString> Inform(const QString& path, const QString& inform) const;

private:
    struct TApi;

    void* fModule = nullptr;
    std::unique_ptr<TApi> fApi;
};
