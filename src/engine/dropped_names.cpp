/*
 * Sorts each dropped name into one of three outcomes and reports them to an IDropTarget: media
 * files go into a batch, playlist files and cue sheets are imported, and a DVD ends the drop.
 * TDrop holds the batch for one drop. Open scans folders and collects media files into the batch,
 * follows a shortcut one level, and imports playlist files at once, so their entries land before
 * the batch. OpenDroppedNames appends the batch after all names are read, then plays row 0 or
 * refreshes Previous and Next.
 */
#include "engine/dropped_names.h"

#include "engine/drop_target.h"
#include "engine/folder_scan.h"
#include "engine/media_extensions.h"
#include "engine/name_order.h"
#include "platform/desktop/shell_link.h"
#include "platform/store/local_name.h"

#include <QFileInfo>

#include <set>

namespace {

struct TNameOrder {
    // NameOrderLess decides both the order and the duplicates: the set treats two names as equal
    // when neither is less than the other.
    bool operator()(const QString& a, const QString& b) const { return NameOrderLess(a, b); }
};
// Equal names collapse; names differing in case are different files here and both stay.
using TBatch = std::set<QString, TNameOrder>;

void ScanInto(const QString& folder, TBatch& batch)
{
    QStringList files;
    ScanFolder(folder, files);
    // A file found both by a folder scan and as a direct drop is kept once.
    batch.insert(files.cbegin(), files.cend());
}

class TDrop {
public:
    explicit TDrop(IDropTarget& target) : fTarget(target) {}

    // False when the name ended the drop.
    bool Open(const QString& name)
    {
        if (IsLocalFolder(name)) {
            ScanInto(name, fBatch);
            return true;
        }
        const QString extension = FileExtension(name);
        if (IsDropExtension(extension)) {
            fBatch.insert(name);
            return true;
        }
        const TSpecialFile kind = SpecialFileKind(extension);
        // GetTarget resolves the shortcut, and its target is followed only one level.
        return kind == TSpecialFile::Shortcut ? OpenShortcutTarget(GetTarget(name)) : OpenSpecial(kind, name);
    }

    void AppendBatch()
    {
        for (const QString& name : fBatch) fTarget.AppendPlaylistFile(name);
    }

private:
    bool OpenShortcutTarget(const QString& target)
    {
        const QFileInfo info(target);
        // A shortcut with an empty or missing target is skipped and the drop goes on.
        if (target.isEmpty() || !info.exists()) return true;
        if (info.isDir()) {
            ScanInto(target, fBatch);
            return true;
        }
        const QString extension = FileExtension(target);
        if (IsDropExtension(extension)) {
            // A media target joins the playlist at once, ahead of everything still in the batch.
            fTarget.AppendPlaylistFile(target);
            return true;
        }
        const TSpecialFile kind = SpecialFileKind(extension);
        // A shortcut to a shortcut is not followed: two could point at each other.
        return kind == TSpecialFile::Shortcut || OpenSpecial(kind, target);
    }

    bool OpenSpecial(TSpecialFile kind, const QString& name)
    {
        switch (kind) {
        case TSpecialFile::Asx: fTarget.ImportAsx(name); break;
        case TSpecialFile::Pls: fTarget.ImportPls(name); break;
        case TSpecialFile::M3u: fTarget.ImportM3u(name); break;
        case TSpecialFile::Xspf: fTarget.ImportXspf(name); break;
        case TSpecialFile::CueSheet: fTarget.ImportCueSheet(name); break;
        case TSpecialFile::Dvd:
            // The batch is appended here because returning false stops OpenDroppedNames before its
            // own AppendBatch.
            AppendBatch();
            // The folder holding the .ifo file is taken as the DVD folder.
            fTarget.PlayDvdFolder(QFileInfo(name).absolutePath());
            return false;
        case TSpecialFile::Shortcut:
        // Names with no recognised kind are ignored and the drop continues.
        case TSpecialFile::None: break;
        }
        return true;
    }

    IDropTarget& fTarget;
    TBatch fBatch;
};

}  // namespace

void OpenDroppedNames(const QStringList& names, bool startPlayback, IDropTarget& target)
{
    // The playlist is emptied before anything is read, so imports made during the drop land in the
    // empty list.
    if (startPlayback) target.ClearPlaylist();
    TDrop drop(target);
    for (const QString& name : names)
        if (!drop.Open(name)) return;
    drop.AppendBatch();
    // The count is taken after the batch is appended; a drop of station lists only can leave the
    // playlist empty, and then only the refresh runs.
    if (startPlayback && target.PlaylistCount() > 0) {
        target.PlayPlaylistRow(0);
    } else {
        target.RefreshPreviousNext();
    }
}
