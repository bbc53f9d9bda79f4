#include "app/batch_opener.h"

#include "app/batch_target.h"
#include "engine/address_scheme.h"
#include "engine/dropped_names.h"
#include "platform/instance/batch_clock.h"
#include "platform/store/local_name.h"

#include <QFileInfo>

QString LowerExtension(const QString& name) { return QFileInfo(name).suffix().toLower(); }

void TBatchOpener::NameHandedOver(const QString& name)
{
    if (name.isEmpty()) return;
    // A station is no file of a batch: it plays at once and the batch goes on around it.
    if (IsStreamAddress(name)) return fTarget.PlayStreamAddress(name);
    if (fClock.NameArrived(THandoverBatchClock::TickCount())) {
        OpenNewBatch(name, false);
    } else {
        OpenInCurrentBatch(name);
    }
}

void TBatchOpener::OpenStartupName(const QString& name)
{
    if (IsStreamAddress(name)) return fTarget.PlayStreamAddress(name);
    OpenNewBatch(name, true);
}

void TBatchOpener::Import(const QString& name, const QString& extension)
{
    if (IsLocalFolder(name)) {
        // As a dropped folder: its media files, sorted, at the end of the playlist.
        OpenDroppedNames({name}, false, fTarget);
    } else if (extension == u"cue") {
        fTarget.ImportCueSheet(name);
    } else if (extension == u"asx") {
        fTarget.ImportAsx(name);
    } else if (extension == u"pls") {
        fTarget.ImportPls(name);
    } else if (extension == u"m3u" || extension == u"m3u8") {
        fTarget.ImportM3u(name);
    } else if (extension == u"xspf") {
        fTarget.ImportXspf(name);
    } else {
        fTarget.AppendPlaylistFile(name);
    }
}

void TBatchOpener::OpenNewBatch(const QString& name, bool stampClock)
{
    fTarget.ClearPlaylist();
    const QString extension = LowerExtension(name);
    if (extension == u"ifo") {
        fTarget.PlayDvdFolder(QFileInfo(name).absolutePath());
        return;
    }
    Import(name, extension);
    if (stampClock) fClock.Stamp(THandoverBatchClock::TickCount());
    if (fTarget.PlaylistCount() > 0) fTarget.PlayPlaylistRow(0);
}

void TBatchOpener::OpenInCurrentBatch(const QString& name)
{
    const QString extension = LowerExtension(name);
    if (extension == u"ifo") return;
    Import(name, extension);
    // Rows joined a playing batch: Previous and Next must see them.
    fTarget.RefreshPreviousNext();
}
