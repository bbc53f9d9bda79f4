#include "app/recent_files.h"

#include "platform/store/local_name.h"
#include "platform/store/settings_store.h"

#include <QAction>
#include <QMenu>

namespace {
const QString kSection = QStringLiteral("RecentFiles");
// File entries start at key "2", after the menu's two fixed entries.
constexpr int kFirstKey = 2;

QString Key(int index) { return QString::number(kFirstKey + index); }
} // namespace

TRecentFiles::TRecentFiles(QMenu& menu, QAction& clearList, QObject* parent) : QObject(parent), fMenu(menu)
{
    connect(&clearList, &QAction::triggered, this, &TRecentFiles::Clear);
    Load();
}

bool TRecentFiles::HistoryOn() { return ReadSetting(QStringLiteral("Global"), QStringLiteral("RecentFiles")) != u"0"; }

void TRecentFiles::Load()
{
    if (HistoryOn()) {
        for (int i = 0; i < kMaxEntries; ++i)
            if (const QString path = LocalNameFromStored(ReadSetting(kSection, Key(i))); !path.isEmpty()) fPaths << path;
        // A first run writes the empty keys the settings file keeps.
        if (fPaths.isEmpty()) Store();
    }
    Rebuild();
}

void TRecentFiles::Add(const QString& path)
{
    // Paths are kept as written, so "a&b.mp3" and "ab.mp3" stay two entries.
    fPaths.removeAll(path);
    fPaths.prepend(path);
    while (fPaths.size() > kMaxEntries) fPaths.removeLast();
    Rebuild();
}

void TRecentFiles::Clear()
{
    fPaths.clear();
    Store();
    Rebuild();
}

void TRecentFiles::Store() const
{
    // One rewrite for the whole menu rather than one per entry.
    std::vector<TSettingValue> entries;
    for (int i = 0; i < kMaxEntries; ++i) entries.push_back({kSection, Key(i), StorableLocalName(fPaths.value(i))});
    WriteSettings(entries);
}

void TRecentFiles::Rebuild()
{
    qDeleteAll(fEntries);
    fEntries.clear();
    for (const QString& path : std::as_const(fPaths)) {
        // Shown as written: a "&" in a name is no accelerator.
        QAction* entry = fMenu.addAction(ReadableName(path).replace(u'&', QStringLiteral("&&")));
        connect(entry, &QAction::triggered, this, [this, path] { emit chosen(path); });
        fEntries << entry;
    }
    fMenu.setEnabled(!fPaths.isEmpty() && HistoryOn());
}
