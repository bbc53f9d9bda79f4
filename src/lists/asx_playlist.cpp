/*
 * Reads ASX references line by line. EntryBlocks tags each line with its <entry> block. One
 * backward pass finds each block's first title and, for every line, the next title line at or
 * after it. A forward pass then pairs each reference with a title. ReadAsxStations and
 * ReadAsxPaths split that one list by whether the address is a network address.
 */
#include "lists/asx_playlist.h"

#include "lists/network_address.h"
#include "lists/text_lines.h"

#include <QRegularExpression>
#include <optional>

namespace {

bool IsReferenceLine(const QString& line)
{
    // Matching is case-sensitive, so only these five spellings count.
    for (const char* text : {"ref href", "REF HREF", "Ref href", "Ref Href", "ref Href"})
        if (line.contains(QLatin1String(text))) return true;
    return false;
}

bool IsTitleLine(const QString& line)
{
    // A reference line never counts as a title, even when its address contains "title".
    return !IsReferenceLine(line) &&
           (line.contains(QLatin1String("title")) || line.contains(QLatin1String("TITLE")) || line.contains(QLatin1String("Title")));
}

// "<title>Name</title>" gives "Name": after the first ">", before the next "<".
QString TitleOf(const QString& line)
{
    const qsizetype gt = line.indexOf(u'>');
    const QString rest = gt < 0 ? QString() : line.mid(gt + 1);
    return rest.left(rest.indexOf(u'<') < 0 ? rest.size() : rest.indexOf(u'<'));
}

QString AddressOf(const QString& line)
{
    // With no quote, indexOf gives -1, so the whole line is taken; with only one quote, everything
    // after it is taken.
    const QString rest = line.mid(line.indexOf(u'"') + 1);
    const qsizetype quote = rest.indexOf(u'"');
    return quote < 0 ? rest : rest.left(quote);
}

// For every line, the number of the <entry> block it belongs to, or -1 outside any entry.
std::vector<int> EntryBlocks(const QStringList& lines, int* count)
{
    // "<entryref" is another element, so the tag name must end here.
    static const QRegularExpression entryStart(QStringLiteral("<entry([\\s>/]|$)"), QRegularExpression::CaseInsensitiveOption);
    std::vector<int> blocks(lines.size(), -1);
    int current = -1;
    *count = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line that both opens and closes an entry belongs to it; the next line is outside
        // again.
        if (lines[i].contains(entryStart)) current = (*count)++;
        blocks[i] = current;
        if (lines[i].contains(QLatin1String("</entry"), Qt::CaseInsensitive)) current = -1;
    }
    return blocks;
}

} // namespace

std::vector<TAsxReference> ReadAsxReferences(const QByteArray& bytes)
{
    const QStringList lines = DecodeTextLines(bytes);
    const qsizetype n = lines.size();
    int blockCount = 0;
    const std::vector<int> blocks = EntryBlocks(lines, &blockCount);

    // Looked up once, so a long file costs one pass and not one scan per reference.
    std::vector<std::optional<QString>> blockTitle(blockCount);
    // One slot more than there are lines, left at -1, so the lookup for the line after the last
    // one finds no title.
    std::vector<qsizetype> nextTitleLine(n + 1, -1);
    for (qsizetype i = n - 1; i >= 0; --i) {
        const bool title = IsTitleLine(lines[i]);
        nextTitleLine[i] = title ? i : nextTitleLine[i + 1];
        // Walking backward, a block's earlier title overwrites a later one, leaving its first.
        if (title && blocks[i] >= 0) blockTitle[blocks[i]] = TitleOf(lines[i]);
    }

    std::vector<TAsxReference> references;
    QString previousTitle;
    for (qsizetype r = 0; r < n; ++r) {
        if (!IsReferenceLine(lines[r])) continue;
        std::optional<QString> title;
        if (blocks[r] >= 0) {
            title = blockTitle[blocks[r]];
        } else if (nextTitleLine[r + 1] >= 0) {
            title = TitleOf(lines[nextTitleLine[r + 1]]);
        }
        // A reference with no title found repeats the one before it; if none came before, it gets
        // an empty title.
        if (title) previousTitle = *title;
        references.push_back({previousTitle, AddressOf(lines[r])});
    }
    return references;
}

std::vector<TStation> ReadAsxStations(const QByteArray& bytes)
{
    std::vector<TStation> stations;
    for (const TAsxReference& ref : ReadAsxReferences(bytes))
        if (IsNetworkAddress(ref.Address)) stations.push_back({ref.Title, ref.Address});
    return stations;
}

QStringList ReadAsxPaths(const QByteArray& bytes)
{
    QStringList paths;
    for (const TAsxReference& ref : ReadAsxReferences(bytes))
        if (!IsNetworkAddress(ref.Address)) paths << ref.Address;
    return paths;
}
