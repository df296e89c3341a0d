// Constructors of the automation objects of points, point groups, sample-line
// groups, sample lines and sections, each handed out with one reference.
#pragma once

#include "civil/aecc_points.h"
#include "civil/aecc_sample_lines.h"

#include "acad/dbid.h"

class AcDbDatabase;

namespace vantor::civil::detail {

IAeccPoints* newPoints(AcDbDatabase* db);
IAeccPoint* newPoint(AcDbObjectId point);
IAeccPointGroups* newPointGroups(AcDbDatabase* db);
IAeccPointGroup* newPointGroup(AcDbObjectId group);
void registerPointViews();

IAeccSampleLineGroups* newSampleLineGroups(AcDbObjectId alignment);
IAeccSampleLineGroup* newSampleLineGroup(AcDbObjectId group);
IAeccSampleLine* newSampleLine(AcDbObjectId line);
void registerSampleLineViews();

} // namespace vantor::civil::detail
