#pragma once

#include "platform/texts/named_text_table.h"

#include <QString>
#include <QStringView>
#include <optional>

// The value of a named text in the active language; the built-in English value where the
// language lacks it. Call at the moment of display and do not keep the result across a
// language switch. The name is checked against the table when the call is compiled.
QString NamedText(TTextName name);

// Lookup by a name known only at run time (any letter case); empty when the name is unknown.
std::optional<QString> FindNamedText(QStringView name);

// The translation context that language files use for named texts.
inline constexpr char kNamedTextContext[] = "NamedText";
