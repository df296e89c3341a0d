#pragma once
// The one check of a curve a user picks as an axis, an edge or a base, made
// by every command at the pick itself: its kind (what the command's
// conversion takes), its plane (arcs in a slanted plane have no plan) and
// its path (one with length seen from above). A refusal names the curve by
// kind and handle, so that the user sees which pick was refused and why
// before anything else is asked.

#include <initializer_list>

#include "acad/dbentity.h"
#include "acad/dbid.h"
#include "win/mfc.h"

// The kinds of curve a command takes, or-ed together.
enum PickedCurveKind : unsigned {
    kPickLine = 1u << 0,
    kPickArc = 1u << 1,
    kPickLwPolyline = 1u << 2,
    kPick2dPolyline = 1u << 3,
    kPick3dPolyline = 1u << 4,
    kPickAlignment = 1u << 5,
    kPickFeatureLine = 1u << 6,
};

enum class PickedCurveFault { kNone, kWrongKind, kNotInPlan, kNoPath };

struct PickedCurveCheck {
    PickedCurveFault fault = PickedCurveFault::kNone;
    // The kind as a refusal names it ("SPLINE", "3D POLYLINE", a proxy by
    // the DXF name it was filed under) and the handle.
    CString kind, handle;
    // For a curve without path, why ("a line of zero length").
    CString why;

    bool Refused() const { return fault != PickedCurveFault::kNone; }
    // "LINE 2A"
    CString Curve() const { return kind + L" " + handle; }
    // "LINE 2A: a line of zero length" for a curve without path, else the curve.
    CString CurveAndWhy() const { return why.IsEmpty() ? Curve() : Curve() + L": " + why; }
};

PickedCurveCheck CheckPickedCurve(const AcDbEntity* entity, unsigned kinds);

// Any picked entity as a refusal names it ("TEXT 2A"), for the picks of a
// command's own objects (a hatching, an island, a rounding); empty when it
// cannot be opened.
CString PickedEntityName(AcDbObjectId id);

// The same rule for a pick that wants no curve but an object of one of the
// given DXF classes (an alignment, a profile, a surface): empty when the
// entity is one of them, else its name as above.
CString PickedObjectRefusal(const AcDbEntity* entity, std::initializer_list<const wchar_t*> dxfNames);

// A refusal's text: message (from a message file) with the entity's name in
// its one "%s", or after it in brackets when it has no place for it.
CString PickRefusalText(const CString& message, const CString& entityName);
