#pragma once

#include <QString>
#include <QStringList>

// The Open URL window's history ("urllink" in the data folder): the last opened addresses,
// newest first, each once, at most 16. UTF-16 LE with a byte-order mark and CRLF, one per line.
class TUrlHistory {
public:
    static constexpr int kMaxEntries = 16;

    const QStringList& Entries() const { return fEntries; }
    // Reads the file when it exists (blank lines skipped, at most 16 kept); false when it exists
    // and cannot be read.
    bool Load(const QString& path);
    bool Save(const QString& path, QString* error = nullptr) const;
    // An opened address goes to the top: moved there when it is in the list, inserted otherwise,
    // and the oldest entry beyond 16 dropped.
    void Opened(const QString& address);
    void Clear() { fEntries.clear(); }

private:
    QStringList fEntries;
};

// The scheme test of the Open URL window and the catalog: "http://", "ftp://", "mms://" or
// "rtsp://" anywhere in the text, in the case written.
bool HasStreamScheme(const QString& text);
// The same schemes at the very start of the text.
bool StartsWithStreamScheme(const QString& text);
