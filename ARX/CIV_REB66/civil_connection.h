#pragma once
// The plug-in's own connection to the civil land application, opened by each
// command and closed at its end.

#include "civil/aecc_interfaces.h"

namespace civreb66 {

// 1 when connected and the database lists sites; 0 after a failure, shown in
// a message box (message 1 or 2).
int ConnectCivil();
// 0 when nothing was held; else gives every interface back and returns 1.
int ReleaseCivil();

IAeccDocument* CivilDocument();
IAeccDatabase* CivilDatabase();

}  // namespace civreb66
