#pragma once
// The platform's replacing file under the name the exchange writers use.

#include "win/replacing_file.h"

namespace reb {
using ReplacingFile = vantor::win::ReplacingFile;
}  // namespace reb
