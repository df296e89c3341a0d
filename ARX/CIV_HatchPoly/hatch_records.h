#pragma once
// The hatchings' records in the drawing: one dictionary "<name>_<n>" per
// hatching and "<name>_LDD" for the settings used last, each key an xrecord.

#include <initializer_list>
#include <vector>

#include "acad/dbid.h"
#include "win/mfc.h"

namespace hatch_key {
constexpr const wchar_t* kBoundaryType = L"BOUNDARY_TYPE";
constexpr const wchar_t* kEdgesUp = L"HOLDER_HANDLES_EDGES_UP";
constexpr const wchar_t* kEdgesDown = L"HOLDER_HANDLES_EDGES_DOWN";
constexpr const wchar_t* kPointsHolder = L"HOLDER_HANDLE_4BOUNDING_POINTS";
constexpr const wchar_t* kPoints = L"4BOUNDING_POINTS";
constexpr const wchar_t* kHatchType = L"HATCH_TYPE";
constexpr const wchar_t* kLayer = L"LAYER";
constexpr const wchar_t* kDensity = L"HATCH_DENSITY";
constexpr const wchar_t* kVariableDensity = L"VARIABLE_HATCH_DENSITY";
constexpr const wchar_t* kPerpendicular = L"PERPENDICULAR_LINES";
constexpr const wchar_t* kBisectors = L"CONSIDER_ANGLE_BISECTORS";
constexpr const wchar_t* kScaleLong = L"SCALE_LONG_LINES";
constexpr const wchar_t* kScaleShort = L"SCALE_SHORT_LINES";
constexpr const wchar_t* kPatternLines = L"PATTERN_LINES";
constexpr const wchar_t* kPatternSolid = L"PATTERN_SOLID";
constexpr const wchar_t* kSolidColor = L"SOLID_COLOR";
constexpr const wchar_t* kHandles = L"HANDLES";
}  // namespace hatch_key

// "<name>_<n>" and "<name>_LDD".
CString RecordName(const CString& name, int n);
CString LastUsedName(const CString& name);

// The first record numbered first or above (and below the entry count of the
// named-objects dictionary) whose list under key holds handle exactly; found
// is its number (-1 when none) and list its pieces.
bool FindRecordByHandle(CString name, int first, CString key, CString handle, CStringArray* list, int* found);

// The numbers of the records there are (below the entry count), in order.
std::vector<int> RecordNumbers(const CString& name);

// Every record number below the entry count whose list under one of the keys
// holds handle, each once: those of the first key in number order, then those
// of the next.
void FindAllRecordsByHandle(const CString& name, std::initializer_list<const wchar_t*> keys, const CString& handle,
                            CArray<int>& found);

// Keys 1 to 16 of record n into the last-used record; false when a value could
// not be read or written (the others are copied all the same).
bool CopyRecordToLdd(CString name, int n);

// Takes record n out of the named-objects dictionary and erases it.
bool RemoveRecord(const CString& name, int n);

bool EraseEntityById(AcDbObjectId id);
// Erases what a build has just drawn, when it abandons the hatching; true
// when every entity was found and erased, failures do not stop the rest.
bool EraseEntitiesByHandles(const CStringArray& handles);

// The entities hatching n drew carry its mark: extended data of the
// application name ("CIV_HATCHPOLY") holding the record's name. The
// four-point holder polygon, which outlives its rebuilds, is the record's
// holder instead, known by its notifier.
void MarkDrawnEntities(const CString& name, int n, const CStringArray& handles);

// The first stored value of record n that no rebuild, edit or delete takes:
// a key the writer always writes that is missing or of another kind, a
// holder that is no edge followed by this hatching (or one listed twice), an
// entity listed as drawn that the hatching did not draw. "<KEY> \"<value>\":
// <reason>" or "<KEY>: fehlt"; empty when the record can be taken.
CString HatchRecordFault(const CString& name, int n);

// What hatching n lists as drawn, read from its record while it is there.
struct HatchingDrawn {
    CString name;
    int n = 0;
    CString layer;
    CString holder;  // the four-point holder polygon, listed among them
    std::vector<CString> handles;
};
HatchingDrawn ReadHatchingDrawn(const CString& name, int n);
// Erases the listed entities the hatching drew (with its holder polygon when
// asked); any other entry is named on the command line and left as it is,
// one erased since passed over. Returns the number erased.
int EraseHatchingDrawn(const HatchingDrawn& drawn, bool withHolder);

// The object id of a handle text of the working drawing, or null.
AcDbObjectId ObjectOfHandle(const CString& handle);
