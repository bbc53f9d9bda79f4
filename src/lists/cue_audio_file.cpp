#include "lists/cue_audio_file.h"

#include "lists/cue_sheet.h"

#include <QDir>
#include <QFileInfo>

QString CueSheetAudioFile(const QString& sheetPath)
{
    TCUESheet sheet;
    // A sheet with a bad value further down still names its file.
    sheet.Load(sheetPath);
    TCUESectionData section;
    if (!sheet.GetSectionData(0, section) || section.FileName.isEmpty()) return {};
    // Sheets written elsewhere separate folders with backslashes.
    const QString name = QDir::fromNativeSeparators(QString(section.FileName).replace(u'\\', u'/'));
    return QDir::cleanPath(QFileInfo(sheetPath).absoluteDir().absoluteFilePath(name));
}
