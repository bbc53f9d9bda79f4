/*
 * Tests text against each scheme in AddressSchemes, case-insensitively.
 */
#include "engine/address_scheme.h"

bool IsStreamAddress(QStringView text)
{
    for (std::u16string_view scheme : AddressSchemes)
        if (text.contains(QStringView(scheme.data(), qsizetype(scheme.size())), Qt::CaseInsensitive)) return true;
    return false;
}
