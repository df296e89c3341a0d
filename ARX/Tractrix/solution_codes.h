#pragma once
// What a rounding solution returns, and the message that says why it failed.

#include "acad/dbentity.h"
#include "picked_curve.h"
#include "tractrix_msg.h"

constexpr int kSolved = 0;
constexpr int kNoSolution = 1;
constexpr int kNoStartPoint = 3;
constexpr int kNoEndPoint = 4;

constexpr int kNoSolutionMessage = 40738;
constexpr int kNoStartPointMessage = 40739;
constexpr int kNoEndPointMessage = 40740;
// An edge of a kind TR_CreatePoly does not convert, named.
constexpr int kEdgeOfWrongKind = 6;
constexpr int kEdgeOfWrongKindMessage = 40741;
constexpr unsigned kEdgeKinds =
    kPickLine | kPickArc | kPickLwPolyline | kPick2dPolyline | kPick3dPolyline | kPickAlignment;
// An edge with arcs in a slanted plane: not in plan, named.
constexpr int kEdgeNotInPlan = 3;
constexpr int kNotInPlanEdgeMessage = 40782;
// An edge that gives no path, or none with length seen from above: named
// with why.
constexpr int kEdgeWithoutPath = 5;
constexpr int kEdgeWithoutPathMessage = 40783;
// OK with an edge not (or not rightly) picked.
constexpr int kNoInputEdgeMessage = 40784;
constexpr int kNoOutputEdgeMessage = 40785;

// Says why an edge cannot be taken (its kind, not in plan, no path), naming
// it, where the edge is picked or taken; kSolved when it can.
int EdgeRefusal(const AcDbEntity* edge);

// code, after printing the message when a user is waiting for it (mode > 0).
inline int SolutionFailure(int code, int message, int mode)
{
    if (mode > 0)
        PrintTrMsg(message);
    return code;
}
