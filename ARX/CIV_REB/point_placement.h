#pragma once
// Points and breaklines of a REB surface placed in the drawing. Needs the
// civil connection and the document locked for writing.

#include <vector>

#include "reb/compact_points.h"
#include "reb/records.h"

namespace civreb {

// Places the points as COGO points (in the point group groupName when it is
// not empty, made when the drawing lacks it), passing over those skip marks;
// result the number placed.
int CreatePointsAndGroup(const CString& groupName, const CString& pointLabelStyle,
                         const CString& pointStyle, const reb::CompactPoints& points,
                         const wchar_t* pointLayer, const std::vector<bool>* skip = nullptr);

// The breaklines of one horizon as 3D polylines (layer "0" without a layer);
// result the number drawn.
int DrawBreaklines(CString horizonCode, const reb::CompactPoints& points,
                   const reb::BreaklineArray& breaklines, const wchar_t* layer);

}  // namespace civreb
