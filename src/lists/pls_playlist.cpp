#include "lists/pls_playlist.h"

#include "lists/network_address.h"
#include "lists/text_lines.h"
#include "platform/store/atomic_file.h"
#include "platform/store/ini_file.h"
#include "platform/store/local_name.h"
#include "platform/texts/text_helpers.h"

#include <QFileInfo>
#include <algorithm>
#include <tuple>

namespace {

const QString kSection = QStringLiteral("playlist");

QString Key(const char* name, int i) { return QLatin1String(name) + QString::number(i); }

int ReadInt(const TIniFile& ini, const QString& key, int fallback)
{
    bool ok = false;
    const int value = ini.ReadString(kSection, key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The numbers i in 1..count for which a File<i> key exists, ascending. Walking the keys that are
// there instead of counting up to NumberOfEntries keeps a file claiming two billion entries cheap.
std::vector<int> FileNumbers(const TIniFile& ini, int count)
{
    std::vector<int> numbers;
    for (const QString& key : ini.Keys(kSection)) {
        if (!key.startsWith(QLatin1String("file"), Qt::CaseInsensitive)) continue;
        const QString digits = key.mid(4);
        bool ok = false;
        const int i = digits.toInt(&ok);
        // "File01" is not "File1": only the spelling a lookup by number would find counts.
        if (ok && i >= 1 && i <= count && QString::number(i) == digits) numbers.push_back(i);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Keys in the order NumberOfEntries, File1, Title1, Length1, File2, ..., Version.
template <typename Row, typename Fields>
QByteArray WritePls(const QByteArray& existing, const std::vector<Row>& rows, Fields fields)
{
    TIniFile ini = TIniFile::FromBytes(existing);
    ini.WriteString(kSection, QStringLiteral("NumberOfEntries"), QString::number(rows.size()));
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const int i = int(n) + 1;
        const auto [file, title, length] = fields(rows[n]);
        ini.WriteString(kSection, Key("File", i), file);
        ini.WriteString(kSection, Key("Title", i), title);
        ini.WriteString(kSection, Key("Length", i), QString::number(length));
    }
    ini.WriteString(kSection, QStringLiteral("Version"), QStringLiteral("2"));
    return ini.ToBytes();
}

// The file a save updates in place; nothing when there is none yet.
QByteArray ExistingBytes(const QString& path)
{
    return QFileInfo(path).isFile() ? ReadFileBytes(path).value_or(QByteArray()) : QByteArray();
}

} // namespace

std::vector<TMediaEntry> ReadPlsMedia(const QByteArray& bytes)
{
    const TIniFile ini = TIniFile::FromBytes(bytes);
    std::vector<TMediaEntry> entries;
    for (int i : FileNumbers(ini, ReadInt(ini, QStringLiteral("NumberOfEntries"), -1))) {
        const int length = ReadInt(ini, Key("Length", i), -1);
        entries.push_back({ini.ReadString(kSection, Key("File", i)), length < 0 ? QString() : FormatSeconds(quint32(length))});
    }
    return entries;
}

std::vector<TStation> ReadPlsStations(const QByteArray& bytes)
{
    const TIniFile ini = TIniFile::FromBytes(bytes);
    std::vector<TStation> stations;
    for (int i : FileNumbers(ini, ReadInt(ini, QStringLiteral("NumberOfEntries"), 0))) {
        const QString address = ini.ReadString(kSection, Key("File", i));
        // Only the address decides: a title holding "://" must not turn a local file into a station.
        if (address.contains(QLatin1String("://")) && !IsFileAddress(address)) stations.push_back({ini.ReadString(kSection, Key("Title", i)), address});
    }
    return stations;
}

QByteArray WritePlsMedia(const QByteArray& existing, const std::vector<TMediaEntry>& entries)
{
    return WritePls(existing, entries, [](const TMediaEntry& e) {
        return std::tuple{StorableLocalName(e.FileName), QString(), ParseTimeText(e.Duration)};
    });
}

QByteArray WritePlsStations(const QByteArray& existing, const std::vector<TStation>& stations)
{
    return WritePls(existing, stations, [](const TStation& s) { return std::tuple{s.Address, s.Name, -1}; });
}

bool SavePlsMedia(const QString& path, const std::vector<TMediaEntry>& entries, QString* error)
{
    return WriteFileAtomically(path, WritePlsMedia(ExistingBytes(path), entries), error);
}

bool SavePlsStations(const QString& path, const std::vector<TStation>& stations, QString* error)
{
    return WriteFileAtomically(path, WritePlsStations(ExistingBytes(path), stations), error);
}
