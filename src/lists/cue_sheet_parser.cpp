#include "lists/cue_sheet_parser.h"

#include "lists/cue_time.h"

#include <optional>

namespace {

// `word` at 1-based `column`, compared upper-cased.
bool KeywordAt(const QString& line, int column, QLatin1String word)
{
    return QStringView(line).mid(column - 1, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The line without a trailing ";" comment and without trailing blanks. A ";" inside double
// quotes belongs to the value ("Suite; Allegro"), so only one outside them starts a comment.
QString Stripped(const QString& line)
{
    bool quoted = false;
    qsizetype end = line.size();
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"') quoted = !quoted;
        if (line[i] == u';' && !quoted) {
            end = i;
            break;
        }
    }
    while (end > 0 && line[end - 1].isSpace()) --end;
    return line.left(end);
}

// A value in double quotes becomes the text between them; without a closing quote it stays.
QString Unquoted(const QString& value)
{
    if (!value.startsWith(u'"')) return value;
    const qsizetype close = value.indexOf(u'"', 1);
    return close < 0 ? value : value.mid(1, close - 1);
}

// The stripped line's text from 1-based `column`, unquoted.
QString ValueAt(const QString& line, int column) { return Unquoted(Stripped(line).mid(column - 1)); }

std::optional<QString> TimeAt(const QString& line, int column)
{
    const auto ms = CUETimeToMilliseconds(QStringView(Stripped(line)).mid(column - 1));
    if (!ms) return std::nullopt;
    return QString::number(*ms);
}

void ReadAlbumLine(const QString& line, TCUEContent& content)
{
    if (KeywordAt(line, 1, QLatin1String("TITLE"))) content.AlbumTitle = ValueAt(line, 7);
    else if (KeywordAt(line, 1, QLatin1String("PERFORMER"))) content.Performer = ValueAt(line, 11);
    else if (KeywordAt(line, 1, QLatin1String("SONGWRITER"))) content.SongWriter = ValueAt(line, 12);
    else if (KeywordAt(line, 1, QLatin1String("CATALOG"))) content.Catalog = ValueAt(line, 9);
    else if (KeywordAt(line, 1, QLatin1String("CDTEXTFILE"))) content.CDTextFile = ValueAt(line, 12);
    else if (KeywordAt(line, 1, QLatin1String("REM"))) content.REMLines << line.mid(4);
}

// FILE "name with blanks.flac" WAVE: the name in quotes, the format after it. An unquoted name
// ends at the last blank.
TCUESection SectionOf(const QString& line)
{
    const QString value = Stripped(line).mid(5);
    const qsizetype close = value.startsWith(u'"') ? value.indexOf(u'"', 1) : -1;
    if (close > 0) return {value.mid(1, close - 1), value.mid(close + 1).trimmed(), {}};
    const qsizetype blank = value.lastIndexOf(u' ');
    if (blank < 0) return {value, QString(), {}};
    return {value.left(blank), value.mid(blank + 1), {}};
}

class TStructureReader {
public:
    TStructureReader(const QStringList& lines, TCUEContent& content) : fLines(lines), fContent(content) {}

    bool Read()
    {
        while (fNext < fLines.size()) {
            const qsizetype cycleStart = fNext;
            if (Matches(1, "FILE")) {
                fContent.Sections.push_back(SectionOf(fLines[fNext++]));
            }
            if (Matches(3, "TRACK") && !ReadTrack()) return false;
            // Track keywords in any order: a PERFORMER before the TITLE must not cost the title.
            for (bool more = true; more && fNext < fLines.size();) {
                const auto read = ReadTrackField();
                if (!read) return false;
                more = *read;
            }
            if (Matches(5, "INDEX")) {
                if (!ReadIndexGroup()) return false;
            } else if (fNext == cycleStart) {
                ++fNext;  // a line no step can use
            }
            if (Matches(5, "POSTGAP") && !AppendTime(&TCUETrack::PostGaps, 13)) return false;
        }
        return true;
    }

private:
    bool Matches(int column, const char* word) const
    {
        return fNext < fLines.size() && KeywordAt(fLines[fNext], column, QLatin1String(word));
    }

    // The last track read, which may belong to an earlier section: a FILE line may come between
    // a track's INDEX 00 and its INDEX 01.
    TCUETrack* Track()
    {
        if (fLastSection < 0) return nullptr;
        return &fContent.Sections[std::size_t(fLastSection)].Tracks.back();
    }

    bool ReadTrack()
    {
        const QString line = Stripped(fLines[fNext++]);
        bool ok = false;
        const int number = line.mid(8, 2).toInt(&ok);
        if (!ok) return false;
        // A TRACK before any FILE has no file to belong to.
        if (fContent.Sections.empty()) return true;
        fContent.Sections.back().Tracks.push_back({number, line.mid(11), {}, {}, {}, {}, {}, {}, {}, {}});
        fLastSection = qsizetype(fContent.Sections.size()) - 1;
        return true;
    }

    // True when a field was read, false when the next line is none, nothing on an unreadable time.
    std::optional<bool> ReadTrackField()
    {
        const struct {
            const char* word;
            QStringList TCUETrack::*list;
            int column;
            bool time;
        } fields[] = {
            {"TITLE", &TCUETrack::Titles, 11, false},     {"PERFORMER", &TCUETrack::Perfomers, 15, false},
            {"SONGWRITER", &TCUETrack::SongWriters, 16, false}, {"ISRC", &TCUETrack::ISRCs, 10, false},
            {"FLAGS", &TCUETrack::Flags, 11, false},      {"PREGAP", &TCUETrack::PreGaps, 12, true},
        };
        for (const auto& f : fields) {
            if (!Matches(5, f.word)) continue;
            if (f.time) {
                if (!AppendTime(f.list, f.column)) return std::nullopt;
            } else {
                const QString value = ValueAt(fLines[fNext++], f.column);
                if (TCUETrack* track = Track()) (track->*f.list) << value;
            }
            return true;
        }
        return false;
    }

    bool AppendTime(QStringList TCUETrack::*list, int column)
    {
        const auto time = TimeAt(fLines[fNext++], column);
        if (!time) return false;
        if (TCUETrack* track = Track()) (track->*list) << *time;
        return true;
    }

    // One group from this and every directly following INDEX line.
    bool ReadIndexGroup()
    {
        TCUESectionIndex group;
        while (Matches(5, "INDEX")) {
            const QString line = Stripped(fLines[fNext++]);
            const auto ms = CUETimeToMilliseconds(QStringView(line).mid(13));
            if (!ms) return false;
            bool ok = false;
            const int number = line.mid(10, 2).toInt(&ok);
            group.Indexes.push_back({ok ? number : -1, *ms});
        }
        if (TCUETrack* track = Track()) track->Indexes.push_back(group);
        return true;
    }

    const QStringList& fLines;
    TCUEContent& fContent;
    qsizetype fNext = 0;
    qsizetype fLastSection = -1;
};

} // namespace

bool ParseCUESheet(const QStringList& lines, TCUEContent& content)
{
    for (const QString& line : lines) ReadAlbumLine(line, content);
    return TStructureReader(lines, content).Read();
}
