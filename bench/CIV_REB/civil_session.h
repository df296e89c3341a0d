#pragma once
// A new drawing with the civil layer and the plug-in's connection open, and
// its end, for the benches that run the plug-in's imports and exports.

#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"

namespace bench_civ_reb {

inline void OpenSession()
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    civreb::ConnectCivil();
}

inline void CloseSession()
{
    civreb::ReleaseCivil();
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

}  // namespace bench_civ_reb
