// The object layers of the drawing settings: where new civil objects go
// when their maker names no layer.
#pragma once

#include "civil/drawing_settings.h"

#include <string>

class AcDbDatabase;

namespace vantor::civil::detail {

// The layer given, else the drawing's object layer of that kind (empty when
// neither is set: the current layer).
std::wstring layerForNewObject(AcDbDatabase* db, const std::wstring& given, DrawingSetting objectLayer);

} // namespace vantor::civil::detail
