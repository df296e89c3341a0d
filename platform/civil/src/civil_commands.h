#pragma once

#include "acad/dbid.h"

#include <string>

class AcDbDatabase;

namespace vantor::civil::detail {

// The first site of that name, added when the drawing has none (null when
// the name cannot be a site's).
AcDbObjectId siteNamed(AcDbDatabase* db, const std::wstring& name);

void registerCivilCommands();
void unregisterCivilCommands();

} // namespace vantor::civil::detail
