#include "platform/store/ini_file.h"

#include "platform/store/text_decoding.h"

TIniFile TIniFile::FromBytes(const QByteArray& bytes)
{
    TIniFile ini;
    Section* current = nullptr;
    const QString text = DecodeTextFile(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            current = &ini.SectionFor(trimmed.mid(1, trimmed.size() - 2).trimmed().toString());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0) continue;
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty()) continue;
        // A key given twice keeps its first value, as lookups would find it first.
        AddEntry(*current, key, line.mid(eq + 1).toString());
    }
    return ini;
}

QByteArray TIniFile::ToBytes() const
{
    QString text;
    for (const Section& s : fSections) {
        text += QStringLiteral("[") + s.name + QStringLiteral("]\r\n");
        for (const Entry& e : s.entries) text += e.key + QStringLiteral("=") + e.value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

const TIniFile::Section* TIniFile::FindSection(const QString& name) const
{
    const auto it = fSectionIndex.constFind(name.toCaseFolded());
    return it == fSectionIndex.constEnd() ? nullptr : &fSections[*it];
}

const TIniFile::Entry* TIniFile::FindEntry(const Section& section, const QString& key)
{
    const auto it = section.index.constFind(key.toCaseFolded());
    return it == section.index.constEnd() ? nullptr : &section.entries[*it];
}

bool TIniFile::AddEntry(Section& section, const QString& key, const QString& value)
{
    const QString folded = key.toCaseFolded();
    if (section.index.contains(folded)) return false;
    section.index.insert(folded, section.entries.size());
    section.entries.push_back({key, value});
    return true;
}

TIniFile::Section& TIniFile::SectionFor(const QString& name)
{
    if (const Section* s = FindSection(name)) return const_cast<Section&>(*s);
    fSectionIndex.insert(name.toCaseFolded(), fSections.size());
    fSections.push_back({name, {}, {}});
    return fSections.back();
}

QString TIniFile::ReadString(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    const Entry* e = s ? FindEntry(*s, key) : nullptr;
    return e ? e->value : QString();
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Values are single-line: a line break would split the entry when the file is read back.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Section& s = SectionFor(section);
    if (const auto it = s.index.constFind(key.toCaseFolded()); it != s.index.constEnd()) {
        s.entries[*it].value = clean;
        return;
    }
    AddEntry(s, key, clean);
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const Section& s : fSections) names << s.name;
    return names;
}

QStringList TIniFile::Keys(const QString& section) const
{
    QStringList keys;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->entries) keys << e.key;
    return keys;
}
