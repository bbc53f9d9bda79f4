#pragma once

#include "lists/cue_model.h"
#include "lists/cue_records.h"

#include <QStringList>

// The lines of a CUE sheet for `content`, album lines only for the parts `mode` switches on.
QStringList WriteCUESheet(const TCUEContent& content, const TCUESaveMode& mode);
