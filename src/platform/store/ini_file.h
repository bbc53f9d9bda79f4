#pragma once

#include <QByteArray>
#include <QString>
#include <QHash>
#include <QStringList>
#include <vector>

// In-memory INI document: "[section]" lines open a section, "key=value" lines hold values.
// Section and key names compare without regard to letter case; values are kept exactly.
// Text is decoded by DecodeTextFile and written as UTF-8 with a mark and CRLF.
class TIniFile {
public:
    static TIniFile FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    // Empty when the section or key is absent.
    QString ReadString(const QString& section, const QString& key) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    bool SectionExists(const QString& section) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, size_t> index; // case-folded key -> position in entries
    };

    const Section* FindSection(const QString& name) const;
    Section& SectionFor(const QString& name);
    static const Entry* FindEntry(const Section& section, const QString& key);
    // Appends the key unless the section has it already; returns whether it was added.
    static bool AddEntry(Section& section, const QString& key, const QString& value);

    std::vector<Section> fSections;
    // Case-folded section name -> position in fSections, so a parse stays linear in the file's size.
    QHash<QString, size_t> fSectionIndex;
};
