#pragma once

#include "lists/cue_model.h"
#include "lists/cue_records.h"

#include <QString>
#include <QStringList>

// A CUE sheet: loading, saving, queries and edits. Sections, tracks, index data entries and
// positions are addressed by 0-based numbers. Every operation reports success and none
// throws; absent sections, tracks or groups make an operation fail or give 0 and empty texts.
class TCUESheet {
public:
    // Clears, remembers the name and reads the file (encoding from its byte-order mark,
    // otherwise the locale's). False when the file cannot be read or holds a value that cannot
    // be read; what was read before that stays.
    bool Load(const QString& FileName);
    // Writes the parts the save mode switches on, with CRLF line ends: UTF-16 LE with a
    // byte-order mark when `Unicode`, otherwise the locale's encoding. The file is replaced
    // atomically; `Data` becomes the written lines.
    bool Save(const QString& FileName, bool Unicode);
    void Clear();

    int GetSectionCount() const;
    int GetTrackCount(int Section) const;
    int GetIndexCount(int Section, int Track) const;
    int GetIndexIndexCount(int Section, int Track, int Index) const;

    bool GetInfo(TCUEAlbumInfo& Info) const;
    bool GetSectionData(int Section, TCUESectionData& Data) const;
    bool GetTrackData(int Section, int Track, TCUETrackData& Data) const;
    // Entry `Index` of the track's seven lists; a list too short gives an empty text or 0.
    bool GetIndexData(int Section, int Track, int Index, TCUETrackIndexData& Data) const;
    // Position `IndexNo` of index group `Index`, or 0 when there is no such group or position.
    bool GetIndex(int Section, int Track, int Index, int IndexNo, qint64& SeekPos) const;
    // Where the track starts: its INDEX 01, whether or not an INDEX 00 precedes it; for a track
    // without one, its first position; 0 for a track without positions.
    bool GetTrackStart(int Section, int Track, qint64& SeekPos) const;

    bool AddSection(const TCUESectionData& Data);
    bool AddTrack(int Section, const TCUETrackData& Data);
    // Appends an empty index group and the seven fields of `Data` to the track's lists.
    bool AddIndex(int Section, int Track, const TCUETrackIndexData& Data);
    bool AddIndexIndex(int Section, int Track, int Index, qint64 SeekPos);

    bool SetInfo(const TCUEAlbumInfo& Info);
    bool AddREMLine(const QString& REMLine);
    // Fails with an empty text when `Line` is beyond the list.
    bool GetREMLine(int Line, QString& REMLine) const;
    bool SetSaveMode(const TCUESaveMode& SaveMode);
    bool GetSaveMode(TCUESaveMode& SaveMode) const;

    bool SetSectionData(int Section, const TCUESectionData& Data);
    bool SetTrackData(int Section, int Track, const TCUETrackData& Data);
    // Replaces entry `Index` of the seven lists; the group must exist.
    bool SetIndexData(int Section, int Track, int Index, const TCUETrackIndexData& Data);
    bool SetIndexIndexData(int Section, int Track, int Index, int IndexNo, qint64 SeekPos);

    const TCUEContent& Content() const { return fContent; }
    const QStringList& Data() const { return fData; }
    const QString& FileName() const { return fFileName; }
    bool Unicode() const { return fUnicode; }

private:
    const TCUETrack* FindTrack(int Section, int Track) const;
    TCUETrack* FindTrack(int Section, int Track);

    QString fFileName;
    QStringList fData;
    TCUEContent fContent;
    TCUESaveMode fSaveMode;
    bool fUnicode = false;
};
