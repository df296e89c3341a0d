// Automation objects of the style collections and drawing settings, and the
// style that an Add's style argument names.
#pragma once

#include "civil/aecc_styles.h"
#include "civil/drawing_settings.h"

#include <string>

class AcDbDatabase;

namespace vantor::civil {

HRESULT newStyles(AcDbDatabase* database, StyleKind kind, IAeccStyles** styles);
HRESULT newDrawingSettings(AcDbDatabase* database, IAeccDrawingSettings** settings);

// The style name that an Add's style argument names: a style object of the
// collection, the name of one of its styles, or its position; when not given
// (empty, null or missing), the creation default chosen by the usual rule.
// E_INVALIDARG for anything else.
HRESULT styleFromVariant(AcDbDatabase* database, StyleKind kind, const VARIANT& style, std::wstring& name);

} // namespace vantor::civil
