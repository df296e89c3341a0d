#pragma once
// Corner lines at the vertices of the reference polyline: where the normals
// of two segments converge the slope lines stop on them, where they diverge
// the wedge is filled up to them.

#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "hatch_poly.h"

struct tAngleBisector {
    bool bDraw = false;
    double dStation = 0.0;
    bool bShortened = false;
    AcDbLine* pLine = nullptr;
    AcDbLine* pContinuation = nullptr;
};

// False when the host could not place a point of the strip between the edges.
bool BuildAngleBisectors(AcDbPolyline* reference, AcDbPolyline* opposite, double d1, double d2,
                         AngleBisectorList& corners);
// Frees the records and those of their lines the drawing did not take.
void ClearAngleBisectors(AngleBisectorList& corners);
