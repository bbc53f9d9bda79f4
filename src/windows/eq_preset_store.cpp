/*
 * Keeps the equalizer presets in one file at fPath and loads that file again for every request, so
 * the file is the presets' only copy. Load creates a missing file from the built-in list. A fault
 * found while decoding makes SaveUserPreset and Delete return Damaged until ReplaceDamaged has
 * kept a copy and written the defaults. Write turns the file writer's success into Done or Failed.
 */
#include "windows/eq_preset_store.h"

#include "windows/eq_default_presets.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

TEqPresetStore::TEqPresetStore(QString path) : fPath(std::move(path)) {}

QString UserPresetName(const QString& typedName) { return QString::fromUtf16(kUserPresetPrefix) + typedName; }

TEqPresetStore::TList TEqPresetStore::Load() const
{
    TList list;
    if (!QFileInfo::exists(fPath)) {
        // A missing file is created with the defaults and then read like any other; when that
        // write fails, the error is kept and the defaults are served from memory.
        if (!WriteEqPresetsFile(fPath, DefaultEqPresets(), &list.error)) {
            list.presets = DefaultEqPresets();
            return list;
        }
    }
    QFile file(fPath);
    if (!file.open(QIODevice::ReadOnly)) {
        list.error = QStringLiteral("cannot read %1: %2").arg(fPath, file.errorString());
        list.presets = DefaultEqPresets();
        return list;
    }
    TEqPresetsDecoded decoded = DecodeEqPresets(file.readAll());
    list.presets = std::move(decoded.presets);
    list.fault = std::move(decoded.fault);
    return list;
}

TEqPresetStore::TList TEqPresetStore::List() const
{
    TList list = Load();
    // Only List fills in the defaults for a damaged file that decoded to nothing; Load keeps the
    // list empty, so writers see the fault. Presets that did decode are kept even when there is a
    // fault.
    if (!list.fault.isEmpty() && list.presets.empty()) list.presets = DefaultEqPresets();
    return list;
}

std::optional<TEqPositions> TEqPresetStore::Find(const QString& name) const
{
    const TList list = List();
    const auto it = std::find_if(list.presets.begin(), list.presets.end(), [&](const TEqPreset& p) { return p.name == name; });
    if (it == list.presets.end()) return std::nullopt;
    return it->positions;
}

std::optional<TEqPositions> TEqPresetStore::First() const
{
    const TList list = List();
    if (list.presets.empty()) return std::nullopt;
    return list.presets.front().positions;
}

TEqPresetStore::TResult TEqPresetStore::Write(const std::vector<TEqPreset>& presets, QString* error) const
{
    return WriteEqPresetsFile(fPath, presets, error) ? TResult::Done : TResult::Failed;
}

TEqPresetStore::TResult TEqPresetStore::SaveUserPreset(const QString& typedName, const TEqPositions& positions,
                                                       const std::function<bool()>& confirmOverwrite, QString* error)
{
    TList list = Load();
    // Damage is checked before read errors, so the caller can offer the replacement first.
    if (!list.fault.isEmpty()) return TResult::Damaged;
    if (!list.error.isEmpty()) {
        if (error) *error = list.error;
        return TResult::Failed;
    }
    // The prefix turns a typed "Rock" into "# Rock", apart from the built-in "Rock".
    const QString name = UserPresetName(typedName);
    auto& presets = list.presets;
    const auto same = [&](const TEqPreset& p) { return p.name == name; };
    if (std::any_of(presets.begin(), presets.end(), same)) {
        if (!confirmOverwrite()) return TResult::Cancelled;
        // Every row of that name is removed and the new one is appended, so an overwritten preset
        // moves to the end; a refusal leaves the file untouched.
        presets.erase(std::remove_if(presets.begin(), presets.end(), same), presets.end());
    }
    presets.push_back({name, positions});
    return Write(presets, error);
}

TEqPresetStore::TResult TEqPresetStore::Delete(int index, const QString& name, QString* error)
{
    TList list = Load();
    if (!list.fault.isEmpty()) return TResult::Damaged;
    if (!list.error.isEmpty()) {
        if (error) *error = list.error;
        return TResult::Failed;
    }
    auto& presets = list.presets;
    // The row index is trusted only while its name still agrees; otherwise the first row of that
    // name is deleted.
    auto it = index >= 0 && index < int(presets.size()) && presets[index].name == name
                  ? presets.begin() + index
                  : std::find_if(presets.begin(), presets.end(), [&](const TEqPreset& p) { return p.name == name; });
    if (it == presets.end()) return TResult::Cancelled; // gone already
    presets.erase(it);
    return Write(presets, error);
}

TEqPresetStore::TResult TEqPresetStore::WriteDefaults(QString* error)
{
    // A damaged file is kept as a copy before the defaults replace it.
    if (!Load().fault.isEmpty()) {
        QString copy;
        return ReplaceDamaged(&copy, error);
    }
    return Write(DefaultEqPresets(), error);
}

TEqPresetStore::TResult TEqPresetStore::ReplaceDamaged(QString* copy, QString* error)
{
    *copy = KeepDamagedCopy(fPath, error);
    // Without a copy the user's file stays as it is.
    if (copy->isEmpty()) return TResult::Failed;
    return Write(DefaultEqPresets(), error);
}
