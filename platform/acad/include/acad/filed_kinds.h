#pragma once
// The host's own kinds among the entities the platform keeps as filed.
#include <string_view>

namespace vantor::db {

// True for the DXF name of one of the host's own kinds (3DFACE, ELLIPSE,
// SPLINE, ...), filed without a class entry: no application's class brings an
// entity kept as filed under it alive.
bool isHostKind(std::wstring_view dxfName);

}  // namespace vantor::db
