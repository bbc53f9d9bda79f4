// Compiled by a test with TEXT_NAME set to a known and to an unknown name.
#include "platform/texts/named_text_table.h"

constexpr TTextName kName(TEXT_NAME);
static_assert(kName.Entry().value.size() > 0);
