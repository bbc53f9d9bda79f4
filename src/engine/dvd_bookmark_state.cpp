/*
 * Writes and reads a small text file holding a DVD playback position: a header line with a magic
 * word and a version, then key=value lines. FormatDvdState writes the lines; ParseDvdState accepts
 * them in any order and ignores unknown keys and lines without '='. It rejects the whole file on a
 * bad header, a value out of range, or a missing title or time. Saving goes through
 * WriteFileAtomically, and loading refuses files larger than kMaxStateBytes.
 */
#include "engine/dvd_bookmark_state.h"

#include "platform/store/atomic_file.h"

#include <QFile>
#include <QList>

namespace {

constexpr char kMagic[] = "OndarixDvdState";
// A state file is a few lines; anything larger is not one of ours.
constexpr qint64 kMaxStateBytes = 4096;

std::optional<qint64> Number(const QByteArray& text, qint64 low, qint64 high)
{
    bool ok = false;
    // Surrounding whitespace is trimmed first; empty or non-numeric text fails the conversion and
    // gives nullopt.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

} // namespace

QByteArray FormatDvdState(const TDvdBookmarkState& s)
{
    // A state with title 2 and chapter 5 produces the header line followed by "title=2",
    // "chapter=5" and the remaining keys, each ending in '\n'.
    QByteArray text = QByteArray(kMagic) + ' ' + QByteArray::number(kDvdStateVersion) + '\n';
    const auto line = [&text](const char* key, qint64 value) { text += QByteArray(key) + '=' + QByteArray::number(value) + '\n'; };
    line("title", s.title);
    line("chapter", s.chapter);
    line("time", s.timeMs);
    line("audio", s.audio);
    line("subpicture", s.subpicture);
    line("subpictures", s.subpicturesOn ? 1 : 0);
    line("angle", s.angle);
    return text;
}

std::optional<TDvdBookmarkState> ParseDvdState(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    const QList<QByteArray> head = lines.value(0).trimmed().split(' ');
    // Any version from 1 to 1000000 is accepted; it is not compared with kDvdStateVersion.
    if (head.size() != 2 || head[0] != kMagic || !Number(head[1], 1, 1000000)) return std::nullopt;
    TDvdBookmarkState state;
    bool title = false;
    bool time = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype equals = line.indexOf('=');
        // This skips lines with no '=' or with '=' first, including the empty line after the final
        // '\n'.
        if (equals <= 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1);
        // Values outside what a DVD can hold make the file unusable, not a wrong jump.
        const auto field = [&](const char* name, qint64 low, qint64 high, auto& target) -> bool {
            if (key != name) return true;
            const auto number = Number(value, low, high);
            if (number) target = std::remove_reference_t<decltype(target)>(*number);
            return number.has_value();
        };
        bool on = state.subpicturesOn;
        if (!field("title", 1, 99, state.title) || !field("chapter", 1, 999, state.chapter) ||
            !field("time", 0, qint64(24) * 3600 * 1000, state.timeMs) || !field("audio", 0, 7, state.audio) ||
            !field("subpicture", 0, 31, state.subpicture) || !field("subpictures", 0, 1, on) || !field("angle", 1, 9, state.angle))
            return std::nullopt;
        state.subpicturesOn = on;
        // A repeated key is checked again, and its last value is the one kept.
        title = title || key == "title";
        time = time || key == "time";
    }
    // Only title and time are required; the other fields keep their TDvdBookmarkState defaults
    // when absent.
    if (!title || !time) return std::nullopt;
    return state;
}

bool SaveDvdStateFile(const QString& path, const TDvdBookmarkState& state, QString* error)
{
    return WriteFileAtomically(path, FormatDvdState(state), error);
}

std::optional<TDvdBookmarkState> LoadDvdStateFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives nullopt; the size is checked first, and the read itself
    // is also capped at kMaxStateBytes + 1 bytes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStateBytes) return std::nullopt;
    return ParseDvdState(file.read(kMaxStateBytes + 1));
}
