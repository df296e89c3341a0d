#pragma once
// The GLS table of an alignment: element boundaries, sample lines and
// vertical curves as rows in station order, with profile elevations, curve
// ordinates, distance rows, element data, profile notes and corridor cross
// slopes.

#include <vector>

#include "civil/aecc_interfaces.h"
#include "report_records.h"
#include "win/atlcom.h"

// One element of the profile for elevation lookup (grades as fractions).
struct tverticalElement {
    double startStation = 0.0;
    double startElevation = 0.0;
    double startGrade = 0.0;
    double endStation = 0.0;
    double endElevation = 0.0;
    double endGrade = 0.0;
    double signedRadius = 0.0;  // 0 for a straight grade, negative at a crest
    double T = 0.0;
};

using VerticalElements = std::vector<tverticalElement>;

// Fills data from the drawing: site, alignment, sample-line group and
// profile are the dialog's choices. What the drawing lacks (alignment,
// elements, a profile of two PVIs) is noted on the command line and left out.
void CollectGlsData(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database, CString site,
                    CString alignment, CString sampleLineGroup, CString profile, GlsData& data);

// From PVIs (tvert records as CIV_LIB reads them) to grades and curves;
// none for fewer than two PVIs.
void BuildVerticalElements(const CPtrArray& pvis, VerticalElements& elements);

// Elevation on the profile, extrapolated on the first or last element
// outside them; 0 without elements.
double ProfileElevationAt(double station, const VerticalElements& elements);

// Appends label to the row at station (within 0.0001), or inserts a point
// row before the first row beyond it; nothing beyond the last row.
void AddRowLabel(const CString& label, double station, CTypedPtrArray<CPtrArray, tglsRow*>& rows);
