#pragma once
// The plug-in's own connection to the civil application, opened by each
// command and closed at its end (no use count).

#include "civil/aecc_interfaces.h"

namespace civreb {

// 1 when the connection is open and its database lists sites; 0 after a
// failure, which has been shown in a message box.
int ConnectCivil();
// 0 when nothing was open; else gives every interface back and returns 1.
int ReleaseCivil();
// Clears the interfaces without releasing them (at load).
void ForgetCivil();

// The open connection's document and land database (null when closed).
IAeccDocument* CivilDocument();
IAeccDatabase* CivilDatabase();

}  // namespace civreb
