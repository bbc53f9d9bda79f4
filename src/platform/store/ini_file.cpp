#include "platform/store/ini_file.h"

#include "platform/store/text_decoding.h"

namespace {

// Sections with more keys than this get an index; below it a scan is cheaper.
constexpr size_t kIndexedFrom = 16;

// Parsed names and values point into the document's text instead of copying it, which saves two
// allocations a line; what leaves the document is copied (Owned).
QString Raw(QStringView text) { return QString::fromRawData(text.data(), text.size()); }
QString Owned(const QString& text) { return QString(text.constData(), text.size()); }

} // namespace

TIniFile TIniFile::FromBytes(const QByteArray& bytes)
{
    TIniFile ini;
    Section* current = nullptr;
    ini.fText = DecodeTextFile(bytes);
    const QStringView all(ini.fText);
    // At most one section a "[", so the index never grows by rehashing.
    const qsizetype brackets = all.count(u'[');
    ini.fSections.reserve(size_t(brackets));
    ini.fSectionIndex.reserve(brackets);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0) end = all.size();
        QStringView line = all.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r')) line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            current = &ini.SectionFor(Raw(trimmed.mid(1, trimmed.size() - 2).trimmed()));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0) continue;
        const QStringView key = line.left(eq).trimmed();
        if (key.isEmpty()) continue;
        // A key given twice keeps its first value, as lookups would find it first.
        AddEntry(*current, Raw(key), Raw(line.mid(eq + 1)));
    }
    return ini;
}

QByteArray TIniFile::ToBytes() const
{
    // Sized first: growing a text of megabytes step by step would copy it over and over.
    qsizetype size = 0;
    for (const Section& s : fSections) {
        size += s.name.size() + 5;
        for (const Entry& e : s.entries) size += e.key.size() + e.value.size() + 3;
    }
    QString text;
    text.reserve(size);
    for (const Section& s : fSections) {
        text.append(u'[').append(s.name).append(u"]\r\n");
        for (const Entry& e : s.entries) text.append(e.key).append(u'=').append(e.value).append(u"\r\n");
        text.append(u"\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

const TIniFile::Section* TIniFile::FindSection(QStringView name) const
{
    const auto it = fSectionIndex.constFind(name.toString().toCaseFolded());
    return it == fSectionIndex.constEnd() ? nullptr : &fSections[*it];
}

const TIniFile::Entry* TIniFile::FindEntry(const Section& section, QStringView key)
{
    if (!section.index.isEmpty()) {
        const auto it = section.index.constFind(key.toString().toCaseFolded());
        return it == section.index.constEnd() ? nullptr : &section.entries[*it];
    }
    for (const Entry& e : section.entries)
        if (key.compare(e.key, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

void TIniFile::AddEntry(Section& section, QString key, QString value)
{
    if (FindEntry(section, key)) return;
    section.entries.push_back({std::move(key), std::move(value)});
    if (section.entries.size() == kIndexedFrom) {
        for (size_t i = 0; i < section.entries.size(); ++i) section.index.insert(section.entries[i].key.toCaseFolded(), i);
    } else if (section.entries.size() > kIndexedFrom) {
        section.index.insert(section.entries.back().key.toCaseFolded(), section.entries.size() - 1);
    }
}

TIniFile::Section& TIniFile::SectionFor(const QString& name)
{
    if (const Section* s = FindSection(name)) return const_cast<Section&>(*s);
    fSectionIndex.insert(Owned(name).toCaseFolded(), fSections.size());
    fSections.push_back({name, {}, {}});
    return fSections.back();
}

QString TIniFile::ReadString(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    const Entry* e = s ? FindEntry(*s, key) : nullptr;
    return e ? Owned(e->value) : QString();
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Values are single-line: a line break would split the entry when the file is read back.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Section& s = SectionFor(section);
    if (const Entry* e = FindEntry(s, key)) {
        const_cast<Entry*>(e)->value = clean;
        return;
    }
    AddEntry(s, key, clean);
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool TIniFile::KeyExists(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    return s && FindEntry(*s, key);
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const Section& s : fSections) names << Owned(s.name);
    return names;
}

QStringList TIniFile::Keys(const QString& section) const
{
    QStringList keys;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->entries) keys << Owned(e.key);
    return keys;
}
