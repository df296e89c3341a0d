/*
 * Intersects two endless lines, each given by a point and an angle. kelua_c3d_ill does the work on
 * plain arrays and intersectLines wraps it for points. Lines that coincide count as meeting at the
 * first line's point; parallel ones give -1 and zero coordinates.
 */
#include "civ_lib.h"
#include "plane_math.h"

#include <cmath>

// Lines as {x, y, angle}. Slopes are compared as tangents, so vertical lines
// (cosine at most eps) take their own branches.
extern "C" int kelua_c3d_ill(const double* l1, const double* l2, double* out)
{
    constexpr double eps = 1e-9;
    const double x1 = l1[0], y1 = l1[1], x2 = l2[0], y2 = l2[1];
    const bool vertical1 = std::fabs(std::cos(l1[2])) <= eps;
    const bool vertical2 = std::fabs(std::cos(l2[2])) <= eps;
    const double t1 = std::tan(l1[2]);
    const double t2 = std::tan(l2[2]);
    double x = 0.0, y = 0.0;
    int result = 1;
    if (!vertical1 && !vertical2) {
        const double b1 = y1 - t1 * x1;
        const double b2 = y2 - t2 * x2;
        if (std::fabs(t1 - t2) > eps) {
            // Slope 1 through (0, 0) and slope -1 through (4, 0) have b1 = 0 and b2 = 4, so x = 4
            // / 2 = 2 and y = 2.
            x = (b2 - b1) / (t1 - t2);
            if (std::fabs(t1) <= eps)
                y = y1;
            else if (std::fabs(t2) <= eps)
                y = y2;
            else
                y = t1 * x + b1;
        } else if (std::fabs(b1 - b2) <= eps) {
            x = x1;
            y = y1;
        } else {
            result = -1;
        }
    } else if (vertical1 && !vertical2) {
        x = x1;
        y = std::fabs(t2) <= eps ? y2 : y2 + t2 * (x1 - x2);
    } else if (!vertical1) {
        x = x2;
        y = std::fabs(t1) <= eps ? y1 : y1 + t1 * (x2 - x1);
    } else if (std::fabs(x1 - x2) <= eps) {
        x = x1;
        y = y1;
    } else {
        result = -1;
    }
    if (out) {
        out[0] = result == 1 ? x : 0.0;
        out[1] = result == 1 ? y : 0.0;
        out[2] = result == 1 ? 0.0 : -1.0;
    }
    return result;
}

namespace civlib {

// Turning an angle by half a circle leaves its line unchanged, and the meeting point may lie
// behind either start point.
bool intersectLines(XY a, double da, XY b, double db, XY& at)
{
    const double l1[3] = {a.x, a.y, da};
    const double l2[3] = {b.x, b.y, db};
    double out[3];
    if (kelua_c3d_ill(l1, l2, out) != 1)
        return false;
    at = {out[0], out[1]};
    return true;
}

}  // namespace civlib
