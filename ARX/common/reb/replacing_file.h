#pragma once
// The platform's replacing file and set of files under the names the
// exchange writers use.

#include "win/replacing_file.h"

namespace reb {
using AtALink = vantor::win::AtALink;
using ReplacingFile = vantor::win::ReplacingFile;
using ReplacingFileSet = vantor::win::ReplacingFileSet;
}  // namespace reb
