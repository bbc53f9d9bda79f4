#include "platform/texts/named_texts.h"

#include <QCoreApplication>

namespace {

QString Translate(const TNamedTextEntry& entry)
{
    // Language files key each text by its English value with the name as disambiguation, so two
    // names with the same English wording are translated separately.
    const std::string source(entry.value);
    const std::string name(entry.name);
    return QCoreApplication::translate(kNamedTextContext, source.c_str(), name.c_str());
}

} // namespace

QString NamedText(TTextName name) { return Translate(name.Entry()); }

std::optional<QString> FindNamedText(QStringView name)
{
    const std::string ascii = name.toString().toStdString();
    if (const TNamedTextEntry* entry = FindNamedTextEntry(ascii)) return Translate(*entry);
    return std::nullopt;
}
