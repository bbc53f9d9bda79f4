/*
 * Turns text into the single-byte Latin-1 form ID3v1 holds, and installs a TagLib string handler
 * so that every ID3v1 field is read and written in that form.
 */
#include "platform/tags/id3v1_text.h"

#include "platform/tags/taglib_text.h"

#include <QList>

#include <taglib/id3v1tag.h>

namespace {

void AppendLatin1(QByteArray& bytes, char32_t code)
{
    if (code <= 0xFF) {
        bytes.append(char(code));
        return;
    }
    // NFKD splits the character into base letters and marks, and only the parts up to 0xFF are
    // kept: "ř" keeps "r" and drops the caron.
    const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KD);
    QByteArray kept;
    for (const char32_t part : decomposed.toUcs4())
        if (part <= 0xFF) kept.append(char(part));
    bytes.append(kept.isEmpty() ? QByteArray("?") : kept);
}

class TLatin1Handler : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override
    {
        // Reading trims leading and trailing whitespace from the field.
        return TagLib::String(data, TagLib::String::Latin1).stripWhiteSpace();
    }
    TagLib::ByteVector render(const TagLib::String& s) const override
    {
        const QByteArray bytes = ID3v1TextBytes(ToQString(s));
        return TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()));
    }
};

} // namespace

QByteArray ID3v1TextBytes(const QString& text)
{
    QByteArray bytes;
    for (const char32_t code : text.toUcs4()) AppendLatin1(bytes, code);
    return bytes;
}

void UseID3v1Latin1Text()
{
    static const TLatin1Handler handler;
    // A function-local static is initialized once, even with concurrent first callers, so the
    // handler is installed exactly once; being static, the handler outlives every tag that uses
    // it.
    static const bool installed = [] {
        TagLib::ID3v1::Tag::setStringHandler(&handler);
        return true;
    }();
    (void)installed;
}
