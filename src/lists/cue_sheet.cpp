/*
 * Holds one CUE sheet as a TCUEContent and lets callers read and edit it by section, track,
 * index-data entry and INDEX position, each addressed by a 0-based position. Load decodes the file
 * into lines, keeps them in fData and parses them into fContent. Save writes fContent under the
 * save mode and, on success, keeps the written lines. Accessors taking positions go through
 * InRange or FindTrack, so a bad position gives false, 0 or empty. Per track, AddIndex and
 * SetIndexData keep the seven text lists parallel to the index groups.
 */
#include "lists/cue_sheet.h"

#include "lists/cue_sheet_parser.h"
#include "lists/cue_sheet_writer.h"
#include "lists/text_lines.h"
#include "platform/store/atomic_file.h"

#include <QStringEncoder>

namespace {

template <typename List>
bool InRange(const List& list, int i)
{
    // The sign is checked first, so a negative position is never converted to a huge unsigned
    // value.
    return i >= 0 && std::size_t(i) < std::size_t(list.size());
}

QString EntryOf(const QStringList& list, int i) { return InRange(list, i) ? list[i] : QString(); }

// Puts `value` at entry `i`, padding a short list with empty entries.
void SetEntry(QStringList& list, int i, const QString& value)
{
    while (list.size() <= i) list << QString();
    // Example: setting entry 3 of a two-entry list first adds empty entries 2 and 3, then fills
    // entry 3.
    list[i] = value;
}

} // namespace

bool TCUESheet::Load(const QString& FileName)
{
    // Clearing first means a file that cannot be read leaves an empty sheet, though fFileName
    // already names it.
    Clear();
    fFileName = FileName;
    const auto bytes = ReadFileBytes(FileName);
    if (!bytes) return false;
    fData = DecodeTextLines(*bytes);
    return ParseCUESheet(fData, fContent);
}

bool TCUESheet::Save(const QString& FileName, bool Unicode)
{
    fFileName = FileName;
    fUnicode = Unicode;
    const QStringList lines = WriteCUESheet(fContent, fSaveMode);
    QString text;
    // Every line, including the last, ends with CR LF.
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    // Unicode sheets are UTF-16LE with a byte-order mark; others use the system's 8-bit encoding.
    QStringEncoder encoder = Unicode ? QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                                     : QStringEncoder(QStringConverter::System);
    // On failure, fData keeps the previous lines, while fFileName and fUnicode already hold the
    // new values.
    if (!WriteFileAtomically(FileName, encoder.encode(text))) return false;
    fData = lines;
    return true;
}

void TCUESheet::Clear()
{
    // The save mode and the Unicode choice survive a Clear.
    fFileName.clear();
    fData.clear();
    fContent = {};
}

const TCUETrack* TCUESheet::FindTrack(int Section, int Track) const
{
    if (!InRange(fContent.Sections, Section)) return nullptr;
    const auto& tracks = fContent.Sections[std::size_t(Section)].Tracks;
    return InRange(tracks, Track) ? &tracks[std::size_t(Track)] : nullptr;
}

TCUETrack* TCUESheet::FindTrack(int Section, int Track)
{
    // The non-const overload reuses the const lookup and casts const away from a track of this
    // non-const sheet.
    return const_cast<TCUETrack*>(std::as_const(*this).FindTrack(Section, Track));
}

int TCUESheet::GetSectionCount() const { return int(fContent.Sections.size()); }

int TCUESheet::GetTrackCount(int Section) const
{
    return InRange(fContent.Sections, Section) ? int(fContent.Sections[std::size_t(Section)].Tracks.size()) : 0;
}

int TCUESheet::GetIndexCount(int Section, int Track) const
{
    const TCUETrack* track = FindTrack(Section, Track);
    return track ? int(track->Indexes.size()) : 0;
}

int TCUESheet::GetIndexIndexCount(int Section, int Track, int Index) const
{
    const TCUETrack* track = FindTrack(Section, Track);
    return track && InRange(track->Indexes, Index) ? int(track->Indexes[std::size_t(Index)].Indexes.size()) : 0;
}

bool TCUESheet::GetInfo(TCUEAlbumInfo& Info) const
{
    // The album's SongWriter is neither returned here nor set by SetInfo.
    Info = {fContent.AlbumTitle, fContent.Performer, fContent.Catalog, fContent.CDTextFile};
    return true;
}

bool TCUESheet::GetSectionData(int Section, TCUESectionData& Data) const
{
    if (!InRange(fContent.Sections, Section)) return false;
    const TCUESection& section = fContent.Sections[std::size_t(Section)];
    Data = {section.FileName, section.FileFormat};
    return true;
}

bool TCUESheet::GetTrackData(int Section, int Track, TCUETrackData& Data) const
{
    const TCUETrack* track = FindTrack(Section, Track);
    if (!track) return false;
    Data = {track->TrackNumber, track->TrackFormat};
    return true;
}

bool TCUESheet::GetIndexData(int Section, int Track, int Index, TCUETrackIndexData& Data) const
{
    const TCUETrack* track = FindTrack(Section, Track);
    if (!track) return false;
    // Only the track is checked: an Index past a list gives an empty text, and an empty or
    // non-numeric gap reads as 0.
    Data = {EntryOf(track->Titles, Index),      EntryOf(track->Perfomers, Index),      EntryOf(track->SongWriters, Index),
            EntryOf(track->ISRCs, Index),       EntryOf(track->Flags, Index),          EntryOf(track->PreGaps, Index).toInt(),
            EntryOf(track->PostGaps, Index).toInt()};
    return true;
}

bool TCUESheet::GetIndex(int Section, int Track, int Index, int IndexNo, qint64& SeekPos) const
{
    const TCUETrack* track = FindTrack(Section, Track);
    if (!track) return false;
    // A missing index group or position still returns true with SeekPos 0; only a missing track
    // returns false.
    SeekPos = 0;
    if (InRange(track->Indexes, Index)) {
        const auto& positions = track->Indexes[std::size_t(Index)].Indexes;
        if (InRange(positions, IndexNo)) SeekPos = positions[std::size_t(IndexNo)].Milliseconds;
    }
    return true;
}

bool TCUESheet::GetTrackStart(int Section, int Track, qint64& SeekPos) const
{
    const TCUETrack* track = FindTrack(Section, Track);
    if (!track) return false;
    SeekPos = 0;
    // The first position numbered 1 (INDEX 01) in any group wins; failing that, the first group's
    // first position; failing that, 0.
    for (const TCUESectionIndex& group : track->Indexes) {
        for (const TCUEIndexPosition& position : group.Indexes) {
            if (position.Number == 1) {
                SeekPos = position.Milliseconds;
                return true;
            }
        }
    }
    if (!track->Indexes.empty() && !track->Indexes.front().Indexes.empty()) SeekPos = track->Indexes.front().Indexes.front().Milliseconds;
    return true;
}

bool TCUESheet::AddSection(const TCUESectionData& Data)
{
    fContent.Sections.push_back({Data.FileName, Data.FileFormat, {}});
    return true;
}

bool TCUESheet::AddTrack(int Section, const TCUETrackData& Data)
{
    if (!InRange(fContent.Sections, Section)) return false;
    TCUETrack track;
    track.TrackNumber = Data.TrackNumber;
    track.TrackFormat = Data.TrackFormat;
    fContent.Sections[std::size_t(Section)].Tracks.push_back(track);
    return true;
}

bool TCUESheet::AddIndex(int Section, int Track, const TCUETrackIndexData& Data)
{
    TCUETrack* track = FindTrack(Section, Track);
    if (!track) return false;
    // One new group plus one entry in each of the seven lists keeps entry k of every list with
    // group k; gaps are stored as decimal text.
    track->Indexes.emplace_back();
    track->Titles << Data.Title;
    track->Perfomers << Data.Perfomer;
    track->SongWriters << Data.SongWriter;
    track->ISRCs << Data.ISRC;
    track->Flags << Data.Flags;
    track->PreGaps << QString::number(Data.PreGap);
    track->PostGaps << QString::number(Data.PostGap);
    return true;
}

bool TCUESheet::AddIndexIndex(int Section, int Track, int Index, qint64 SeekPos)
{
    TCUETrack* track = FindTrack(Section, Track);
    if (!track || !InRange(track->Indexes, Index)) return false;
    // Number -1 lets the writer number the position by its place in the group, from 0 or 1
    // depending on ZeroBasedIndex.
    track->Indexes[std::size_t(Index)].Indexes.push_back({-1, SeekPos});
    return true;
}

bool TCUESheet::SetInfo(const TCUEAlbumInfo& Info)
{
    fContent.AlbumTitle = Info.Title;
    fContent.Performer = Info.Performer;
    fContent.Catalog = Info.Catalog;
    fContent.CDTextFile = Info.CDTextFile;
    return true;
}

bool TCUESheet::AddREMLine(const QString& REMLine)
{
    fContent.REMLines << REMLine;
    return true;
}

bool TCUESheet::GetREMLine(int Line, QString& REMLine) const
{
    // REMLine is set to empty when Line is out of range.
    REMLine = EntryOf(fContent.REMLines, Line);
    return InRange(fContent.REMLines, Line);
}

bool TCUESheet::SetSaveMode(const TCUESaveMode& SaveMode)
{
    fSaveMode = SaveMode;
    return true;
}

bool TCUESheet::GetSaveMode(TCUESaveMode& SaveMode) const
{
    SaveMode = fSaveMode;
    return true;
}

bool TCUESheet::SetSectionData(int Section, const TCUESectionData& Data)
{
    if (!InRange(fContent.Sections, Section)) return false;
    TCUESection& section = fContent.Sections[std::size_t(Section)];
    section.FileName = Data.FileName;
    section.FileFormat = Data.FileFormat;
    return true;
}

bool TCUESheet::SetTrackData(int Section, int Track, const TCUETrackData& Data)
{
    TCUETrack* track = FindTrack(Section, Track);
    if (!track) return false;
    track->TrackNumber = Data.TrackNumber;
    track->TrackFormat = Data.TrackFormat;
    return true;
}

bool TCUESheet::SetIndexData(int Section, int Track, int Index, const TCUETrackIndexData& Data)
{
    TCUETrack* track = FindTrack(Section, Track);
    if (!track || !InRange(track->Indexes, Index)) return false;
    // SetEntry pads any list shorter than the groups, so entry Index exists even if that list had
    // fallen behind.
    SetEntry(track->Titles, Index, Data.Title);
    SetEntry(track->Perfomers, Index, Data.Perfomer);
    SetEntry(track->SongWriters, Index, Data.SongWriter);
    SetEntry(track->ISRCs, Index, Data.ISRC);
    SetEntry(track->Flags, Index, Data.Flags);
    SetEntry(track->PreGaps, Index, QString::number(Data.PreGap));
    SetEntry(track->PostGaps, Index, QString::number(Data.PostGap));
    return true;
}

bool TCUESheet::SetIndexIndexData(int Section, int Track, int Index, int IndexNo, qint64 SeekPos)
{
    TCUETrack* track = FindTrack(Section, Track);
    if (!track || !InRange(track->Indexes, Index)) return false;
    auto& positions = track->Indexes[std::size_t(Index)].Indexes;
    if (!InRange(positions, IndexNo)) return false;
    // Only the time changes; the position keeps the number its INDEX line gave it.
    positions[std::size_t(IndexNo)].Milliseconds = SeekPos;
    return true;
}
