#pragma once

#include <QString>

// Russian names for the fields, stream kinds, values and units of MediaInfo's normal report,
// as the library's "Language" option takes them: one "name;translation" per line, the names
// being the library's own parameter names.
QString MediaInfoRussianTable();
