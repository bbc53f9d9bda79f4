#pragma once

#include <QObject>
#include <QStringList>

class QMenu;
class QAction;

// The Recent Files menu: "Clear List", a separator and up to 20 files, newest first, kept in
// the settings' "RecentFiles" section under keys "2" to "21" while history is on. Runs on the
// UI thread.
class TRecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 20;

    // `menu` holds the two fixed entries already; `clearList` is the first of them.
    TRecentFiles(QMenu& menu, QAction& clearList, QObject* parent = nullptr);

    const QStringList& Paths() const { return fPaths; }
    // History is on ("Keep history of recently opened files").
    static bool HistoryOn();
    // A file started: it moves to the top (an entry of the same path goes first).
    void Add(const QString& path);
    void Clear();
    // The entries for the next run.
    void Store() const;

signals:
    void chosen(const QString& path);

private:
    void Load();
    void Rebuild();

    QMenu& fMenu;
    QStringList fPaths;
    QList<QAction*> fEntries;
};
