#pragma once
// The crossing of two picked curves that the picks mean. The pages lengthen
// every picked curve by 200 m at both ends, so that curves ending short of
// each other still meet; the lengthening of a loop (an arc of 270 degrees)
// runs back across the other curve, and the pair then crosses twice.

#include "acad/dbhandle.h"
#include "acad/dbpolyline.h"
#include "acad/gepnt3d.h"
#include "island_pages.h"

// The curve of a picked entity as it is drawn (not lengthened); null when
// the handle does not resolve or the entity gives no polyline.
IslandCurve DrawnCurve(const AcDbHandle& handle);

// Cuts the curve to the 300 m either side of point on it that the
// constructions use, and to end halfway between point and every place where
// its part before point crosses its part after it: the lengthenings of a
// loop run across each other, and an offset of a curve crossing itself
// trims the loop away.
void CutLoopsAbout(IslandCurve& curve, const AcGePoint3d& point);

// The one crossing of the lengthened curves a and b; where they cross more
// than once, the one crossing that lies on more of the drawn curves (those
// of handleA and handleB; a null handle tells nothing) than any other, and
// then each curve is cut to end halfway to the other crossings, so that the
// constructions meet no lengthening that runs back across the other curve.
// False, nothing changed, when there is none or no such one.
bool PickedCrossing(IslandCurve& a, const AcDbHandle& handleA, IslandCurve& b, const AcDbHandle& handleB,
                    AcGePoint3d& crossing);
