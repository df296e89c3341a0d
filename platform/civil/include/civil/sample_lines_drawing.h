// The sample-line groups of an alignment and their sample lines.
#pragma once

#include "acad/dbid.h"
#include "acad/errorstatus.h"
#include "acad/gepnt3d.h"
#include "civil/sample_line_geometry.h"

#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil {

// Key of the sample-line groups' dictionary in the named-objects dictionary.
inline constexpr const wchar_t* kSampleLineGroupsDictionaryKey = L"AECC_SAMPLE_LINE_GROUPS";

// The sample-line groups of an alignment, in order of creation.
std::vector<AcDbObjectId> sampleLineGroupsOf(AcDbObjectId alignmentId);
// Group names are unique per alignment, sample-line names per group (exact).
// eInvalidInput for an empty name, eDuplicateRecordName for one in use.
Acad::ErrorStatus addSampleLineGroup(AcDbObjectId alignmentId, const std::wstring& name,
                                     AcDbObjectId& groupId);
Acad::ErrorStatus renameSampleLineGroup(AcDbObjectId groupId, const std::wstring& name);

// The sample lines of a group by station (equal stations in creation order).
std::vector<AcDbObjectId> sampleLinesOf(AcDbObjectId groupId);
// A sample line at right angles to the alignment at a station, with swath
// widths left and right; eInvalidInput for a station off the alignment or a
// negative width.
Acad::ErrorStatus addSampleLineAtStation(AcDbObjectId groupId, const std::wstring& name, double station,
                                         double leftWidth, double rightWidth, AcDbObjectId& lineId);
// A sample line through given vertices (at least two); its station is where
// it meets the alignment (see sampleLineReference). eInvalidInput when it has
// no place on the alignment.
Acad::ErrorStatus addSampleLineThrough(AcDbObjectId groupId, const std::wstring& name,
                                       const std::vector<AcGePoint3d>& vertices, AcDbObjectId& lineId);
Acad::ErrorStatus renameSampleLine(AcDbObjectId lineId, const std::wstring& name);

// The alignment of a sample line (through its group), or null.
AcDbObjectId alignmentOfSampleLine(AcDbObjectId lineId);
// The section of a surface across a sample line: sampler samples the surface
// along a plan segment. Empty when the line or its alignment cannot be read.
std::vector<SectionPoint> sectionAcross(AcDbObjectId lineId, const SegmentSampler& sampler);

// Fixture helper: a group of sample lines at stations of an alignment, named
// after their stations ("0+020.00"); the group's id, or null with nothing
// made when any line cannot be made.
AcDbObjectId addSampleLinesAtStations(AcDbObjectId alignmentId, const std::wstring& groupName,
                                      const std::vector<double>& stations, double leftWidth,
                                      double rightWidth);

} // namespace vantor::civil
