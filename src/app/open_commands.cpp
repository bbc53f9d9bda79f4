/*
 * Turns the choices of the Open File(s) and Open Folder dialogs into playlist work on an
 * IBatchTarget. The dialog filter is built from one semicolon-separated list of patterns. Each
 * open function stores the chosen place as a setting before touching the target, so the next
 * dialog starts there even when nothing gets added.
 */
#include "app/open_commands.h"

#include "app/batch_target.h"
#include "engine/folder_scan.h"
#include "platform/store/settings_store.h"

#include <QFileInfo>

namespace {

// In the order the dialog lists them. "*3ga", "*3gpa" and "*adt" have no dot and match every
// name ending in those letters.
constexpr char kMediaPatterns[] =
    "*.avi;*.mpg;*.mpeg;*.mpv;*.mpe;*.m1v;*.m2v;*.mpv2;*.mp2v;*.pva;*.evo;*.m2p;*.ts;*.tp;*.trp;*.m2t;*.m2ts;"
    "*.mts;*.tod;*.mod;*.rec;*.vob;*.divx;*.mkv;*.mp4;*.m4v;*.mp4v;*.mpv4;*.hdmov;*.mov;*.3gp;*.3gpp;*.flv;"
    "*.f4v;*.wmv;*.wmp;*.wm;*.asf;*.wav;*.mp3;*.wma;*.ac3;*.dts;*.mpa;*.mp2;*.m1a;*.m2a;*.m4a;*.m4b;*.aac;*.mka;"
    "*.mid;*.midi;*.rmi;*.ogm;*.ogv;*.ogg;*.oga;*.flac;*.rm;*.ram;*.rpm;*.rmm;*.ra;*.rmvb;*.ivf;*.amv;*.webm;"
    "*.swf;*.mxf;*.dvr-ms;*.mpls;*.bdmv;*.ifo;*.mks;*.smk;*.bik;*.wtv;*.eac3;*.dtshd;*.alac;*.als;*.ape;*.kar;"
    "*.mac;*.mpc;*.tta;*.wv;*.spx;*.mp+;*.mpp;*.mp1;*.mlp;*.3g2;*.3gp2;*3ga;*3gpa;*adt;*.adts;*.aif;*.aifc;*.aiff;"
    "*.au;*.dvr;*.fla;*.it;*.mo3;*.mtm;*.ofr;*.ofs;*.s3m;*.snd;*.tak;*.tts;*.umx;*.xm;*.ssif;*.opus;*.amr;*.xvid;"
    "*.bgm;*.pmp;*.qt";

// Compares the suffix without regard to case, so "VIDEO_TS.IFO" and "x.ifo" both count. A name
// with no dot has an empty suffix and never matches.
bool IsIfo(const QString& path) { return QFileInfo(path).suffix().compare(u"ifo", Qt::CaseInsensitive) == 0; }

} // namespace

QString OpenDialogFilter()
{
    // Qt separates patterns with blanks. "All Files" is "*": here "*.*" would miss names
    // without a dot, which are common on this platform.
    const QString patterns = QString::fromLatin1(kMediaPatterns).replace(u';', u' ');
    // Qt's filter syntax separates the two filters with a double semicolon.
    return QStringLiteral("Media Files (%1);;All Files (*)").arg(patterns);
}

void OpenChosenFiles(const QStringList& files, IBatchTarget& target)
{
    // An empty choice, as from a cancelled dialog, stores nothing.
    if (files.isEmpty()) return;
    // The first file alone decides both the stored folder and whether the DVD branch is taken.
    const QString folder = QFileInfo(files.first()).absolutePath();
    WriteSetting(QStringLiteral("Global"), QStringLiteral("OpenFilePath"), folder);
    if (IsIfo(files.first())) {
        target.PlayDvdFolder(folder);
        return;
    }
    // The count before appending is the row of the first new file. With 3 rows and 2 files
    // appended, rows 3 and 4 are new and row 3 plays. If every chosen file was an ".ifo", the
    // count does not change and nothing plays.
    const int firstNew = target.PlaylistCount();
    for (const QString& file : files)
        if (!IsIfo(file)) target.AppendPlaylistFile(file);
    if (target.PlaylistCount() > firstNew) target.PlayPlaylistRow(firstNew);
}

void OpenChosenFolder(const QString& folder, IBatchTarget& target)
{
    if (folder.isEmpty()) return;
    WriteSetting(QStringLiteral("Global"), QStringLiteral("OpenFolderPath"), folder);
    // The playlist is cleared before the scan, so a folder without media files leaves it empty.
    target.ClearPlaylist();
    QStringList files;
    ScanFolder(folder, files);
    for (const QString& file : files) target.AppendPlaylistFile(file);
    // With no row to play, the Previous and Next state is recomputed for the emptied playlist
    // here, since no playback start will do it.
    if (target.PlaylistCount() > 0) target.PlayPlaylistRow(0);
    else target.RefreshPreviousNext();
}
