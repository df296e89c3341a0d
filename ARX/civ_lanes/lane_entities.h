#pragma once
// Lane boundaries and lane hatches in the drawing, found by their tags.

#include <vector>

#include "acad/dbid.h"
#include "win/mfc.h"

class AcDbObject;

// Extended-data applications of the tags.
constexpr const wchar_t* kLaneTag = L"C3D_LANE";              // boundary: lane number (1071)
constexpr const wchar_t* kLaneHatchTag = L"C3D_LANE_HATCH";   // hatch: 0 (1071)
constexpr const wchar_t* kAlignmentHandleTag = L"ALIGNMENT_HANDLE";  // the base alignment (1000)

// The tag texts of an open object; missing tags read as empty text and 0.
CString TaggedAlignmentHandle(AcDbObject* object);
int TaggedLaneNumber(AcDbObject* object);

// Entities that carry tagApp and ALIGNMENT_HANDLE, in the order of the
// drawing-wide selection; with a handle only those tagged with exactly it.
std::vector<AcDbObjectId> SelectTagged(const wchar_t* tagApp);
std::vector<AcDbObjectId> SelectTaggedFor(const wchar_t* tagApp, const CString& handle);

// Erases the lane hatches and then the lane boundaries of the alignment, when
// its lane-data dictionary holds a NAME. Returns the number erased.
int EraseLaneEntities(const wchar_t* handle);
