#pragma once
// What a rounding solution returns, and the message that says why it failed.

#include "acad/dbentity.h"
#include "tractrix_msg.h"

constexpr int kSolved = 0;
constexpr int kNoSolution = 1;
constexpr int kNoStartPoint = 3;
constexpr int kNoEndPoint = 4;

constexpr int kNoSolutionMessage = 40738;
constexpr int kNoStartPointMessage = 40739;
constexpr int kNoEndPointMessage = 40740;
// An edge that is no line, arc, polyline or alignment.
constexpr int kUnusableEdgeMessage = 40741;
// An edge with arcs in a slanted plane: not in plan, said where the edge is taken.
constexpr int kEdgeNotInPlan = 3;
constexpr int kNotInPlanEdgeMessage = 40782;
// An edge that gives no path, or none with length seen from above: said
// where the edge is taken, naming it and why.
constexpr int kEdgeWithoutPath = 5;
constexpr int kEdgeWithoutPathMessage = 40783;

// Says why an edge cannot be taken (not in plan, no path); kSolved when it can.
int EdgeRefusal(const AcDbEntity* edge);

// code, after printing the message when a user is waiting for it (mode > 0).
inline int SolutionFailure(int code, int message, int mode)
{
    if (mode > 0)
        PrintTrMsg(message);
    return code;
}
