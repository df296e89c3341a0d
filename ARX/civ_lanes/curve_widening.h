#pragma once
// Curve widening of one curve by the module's current national standard.

#include "ru_widening_table.h"
#include "widening_record.h"

// Vehicle code: byte 0 the set of design vehicles, byte 1 the road class,
// byte 2 the distribution mode of the widening.
inline int VehicleSet(int vehicleCode) { return vehicleCode & 0xFF; }
inline int RoadClass(int vehicleCode) { return (vehicleCode >> 8) & 0xFF; }
inline int DistributionMode(int vehicleCode) { return (vehicleCode >> 16) & 0xFF; }
inline int MakeVehicleCode(int vehicleSet, int roadClass, int mode)
{
    return (vehicleSet & 0xFF) | ((roadClass & 0xFF) << 8) | ((mode & 0xFF) << 16);
}

// radius: signed (the sign tells the side of the centre); arcLength: 0 for a
// spiral; extraDeflection: radians, used by "CH" only; leftWidth/rightWidth and
// leftCount/rightCount: the widened lanes of each side.
WideningShares CurveWideningByStandard(double radius, double arcLength, double extraDeflection,
                                       int vehicleCode, double leftWidth, double rightWidth,
                                       int leftCount, int rightCount, const RuWideningTable& ruTable);

// Reduction factors for curves too short for full off-tracking, by curve angle
// (gon) and ratio vehicle length / radius.
double SwissReductionFactor(double angleGon, double ratio);
double AustrianReductionFactor(double angleGon, double ratio);
