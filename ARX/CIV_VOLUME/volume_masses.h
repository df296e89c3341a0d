#pragma once
// Areas, centroid offsets, curvature factors and masses of the positions of
// a run (average end areas), and the radius of the REB axis at a station.

#include "civ_records.h"
#include "volume_records.h"

// Appends one axis record made from the alignment's elements; element
// stations run on from startStation.
void BuildAlignmentRecords(VolumeAxis& axis, const CTypedPtrArray<CPtrArray, taxel*>& elements,
                           double startStation);

// Radius at the station with REB's sign (right curves positive; the axis
// holds the host's, left positive), 0 on a straight and above 9999 m.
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

// Curvature factor (R - YS) / R with R and YS in REB's signs, 1 on a
// straight: above 1 on the outside of a curve.
double CurvatureFactor(double radius, double ys);

// 21.003 and 21.013.
void ComputeMasses(VolumeContext& context, const VolumeAxis& axis);
// 21.033: layer lengths in place of areas, areas in place of masses.
void ComputeLayerAreas(VolumeContext& context, const VolumeAxis& axis);
