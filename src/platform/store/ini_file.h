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
    bool KeyExists(const QString& section, const QString& key) const;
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
        // Case-folded key -> position in entries, built only once a section is long enough for a
        // scan to cost more than the index (most hold a handful of keys).
        QHash<QString, size_t> index;
    };

    const Section* FindSection(QStringView name) const;
    Section& SectionFor(const QString& name);
    static const Entry* FindEntry(const Section& section, QStringView key);
    // Appends the key unless the section has it already.
    static void AddEntry(Section& section, QString key, QString value);

    // The decoded file; parsed names and values are views of it, so copies share it.
    QString fText;
    std::vector<Section> fSections;
    // Case-folded section name -> position in fSections, so a parse stays linear in the file's size.
    QHash<QString, size_t> fSectionIndex;
};
