// The COGO points and point groups of a drawing database.
#pragma once

#include "acad/dbid.h"
#include "acad/errorstatus.h"
#include "acad/gepnt3d.h"

#include <string>
#include <vector>

class AcDbDatabase;

namespace vantor::civil {

// Keys in the named-objects dictionary: the point list, the point groups' dictionary.
inline constexpr const wchar_t* kPointListKey = L"AECC_POINTS";
inline constexpr const wchar_t* kPointGroupsDictionaryKey = L"AECC_POINT_GROUPS";

// The drawing's points in order of creation; their number, and the point at
// a position (null outside), each without listing them all.
std::vector<AcDbObjectId> pointsOf(AcDbDatabase* db);
size_t pointCount(AcDbDatabase* db);
AcDbObjectId pointAt(AcDbDatabase* db, size_t position);
// The point of a number, or null.
AcDbObjectId findPoint(AcDbDatabase* db, long number);

// Appends a point at `at` to model space with the next free number (see
// nextFreePointNumber); eInvalidIndex when no number is left.
Acad::ErrorStatus addPoint(AcDbDatabase* db, const AcGePoint3d& at, AcDbObjectId& pointId);
// Room for `count` more points added by addPoint, so that the drawing's
// lists of them are sized once instead of doubling (and holding old and new
// buffers at once) on the way; nothing else changes. The point list is
// only sized once the drawing has one (after its first point).
void reservePoints(AcDbDatabase* db, size_t count);
// eInvalidInput outside the point-number range, eDuplicateRecordName for a
// number another point has.
Acad::ErrorStatus renumberPoint(AcDbObjectId pointId, long number);

// Fixture helper: points from a list, in order; ids of those added.
struct NewPoint {
    double x = 0.0, y = 0.0, z = 0.0;
    std::wstring name;
    std::wstring description;
};
std::vector<AcDbObjectId> addPoints(AcDbDatabase* db, const std::vector<NewPoint>& points);

// The point groups in order of creation.
std::vector<AcDbObjectId> pointGroupsOf(AcDbDatabase* db);
// Point-group names are unique in the drawing, compared exactly.
bool pointGroupNameInUse(AcDbDatabase* db, const std::wstring& name,
                         AcDbObjectId except = AcDbObjectId());
// eInvalidInput for an empty name, eDuplicateRecordName for one in use.
Acad::ErrorStatus addPointGroup(AcDbDatabase* db, const std::wstring& name, AcDbObjectId& groupId);
Acad::ErrorStatus renamePointGroup(AcDbObjectId groupId, const std::wstring& name);
// The numbers of the drawing's points that the group includes, ascending.
std::vector<long> pointGroupNumbers(AcDbObjectId groupId);

} // namespace vantor::civil
