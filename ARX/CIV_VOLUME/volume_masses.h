#pragma once
// Areas, centroid offsets, curvature factors and masses of the positions of
// a run (average end areas), and the radius of the REB axis at a station.

#include "civ_records.h"
#include "volume_records.h"

// Appends one axis record made from the alignment's elements; element
// stations run on from startStation.
void BuildAlignmentRecords(VolumeAxis& axis, const CTypedPtrArray<CPtrArray, taxel*>& elements,
                           double startStation);

// Signed radius at the station, 0 on a straight and above 9999 m.
double RadiusAtStation(const VolumeAxis& axis, double station);

// Area (A) and centroid offset (YS) of a polygon list; each polygon counts
// with its absolute area whatever its orientation.
struct AreaAndCentroid {
    double area = 0.0;
    double ys = 0.0;
};
AreaAndCentroid PolygonListArea(const std::vector<double>& list);

// Length of the lines of a list and the offset of their centroid.
AreaAndCentroid LineListLength(const std::vector<double>& list);

// Curvature factor (R - YS) / R, 1 on a straight.
double CurvatureFactor(double radius, double ys);

// 21.003 and 21.013.
void ComputeMasses(VolumeContext& context, const VolumeAxis& axis);
// 21.033: layer lengths in place of areas, areas in place of masses.
void ComputeLayerAreas(VolumeContext& context, const VolumeAxis& axis);
