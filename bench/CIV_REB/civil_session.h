#pragma once
// A new drawing with the civil layer and the plug-in's connection open, and
// its end, for the benches that run the plug-in's imports and exports.

#include <string>

#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "civil_connection.h"
#include "reb/surface_records.h"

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

// Points 1 ... n on a grid of 1000 columns at survey coordinates.
inline void AddGridPoints(reb::PointArray& list, int points)
{
    for (int i = 0; i < points; ++i) {
        auto* p = new reb::tpoint;
        p->name.Format(L"%d", i + 1);
        p->x = 3445000.0 + (i % 1000) * 1.25;
        p->y = 5539000.0 + (i / 1000) * 1.25;
        p->z = 300.0 + (i % 97) * 0.125;
        list.Add(p);
    }
}

}  // namespace bench_civ_reb
