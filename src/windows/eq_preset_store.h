#pragma once

#include "windows/eq_preset.h"
#include "windows/eq_presets_file.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The presets as the equalizer window uses them: the file is read each time the list is needed,
// so an edit made meanwhile is seen; the window keeps no copy of the values. A missing file is
// replaced by the defaults first. A damaged file is never rewritten by a save or a delete: they
// answer `Damaged`, and only ReplaceDamaged, which keeps a copy of it, or WriteDefaults replaces it.
// Called from the UI thread only.
class TEqPresetStore {
public:
    explicit TEqPresetStore(QString path);

    struct TList {
        std::vector<TEqPreset> presets;
        // Why the file is damaged; empty when it is sound.
        QString fault;
        // Why the file could not be read or written, for the log; empty when it could.
        QString error;
    };
    // The presets in file order. A damaged file gives the presets read whole before the fault,
    // or the built-in ones when none was; a file that cannot be read or made gives the built-in ones.
    TList List() const;
    // The positions of the first preset of exactly that name.
    std::optional<TEqPositions> Find(const QString& name) const;
    // The first preset in the file.
    std::optional<TEqPositions> First() const;

    enum class TResult { Done, Cancelled, Damaged, Failed };
    // Appends the user's preset "# " + name; an existing one of that name is replaced only when
    // `confirmOverwrite` agrees, and is removed from its place. `typedName` is trimmed and not empty.
    TResult SaveUserPreset(const QString& typedName, const TEqPositions& positions, const std::function<bool()>& confirmOverwrite,
                           QString* error);
    // Removes the preset at `index` when it carries `name`, else the first of that name.
    TResult Delete(int index, const QString& name, QString* error);
    // Rewrites the file with the built-in presets; a damaged file is copied aside first.
    TResult WriteDefaults(QString* error);
    // Copies the damaged file aside (its path in `copy`) and writes the defaults.
    TResult ReplaceDamaged(QString* copy, QString* error);

    const QString& Path() const { return fPath; }

private:
    // The file's presets, or the fault; writes the defaults when the file is missing.
    TList Load() const;
    TResult Write(const std::vector<TEqPreset>& presets, QString* error) const;

    QString fPath;
};

// The name a user preset is stored under.
QString UserPresetName(const QString& typedName);
