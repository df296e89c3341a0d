/*
 * Derives grades, tangent lengths and curve shares from bare vertices, for profiles read from the
 * host and for polygons about to be drawn. Both functions take the direction of the list from its
 * first two vertices, so falling stations work too, and both need neighbours at different stations
 * because they divide by the run.
 */
#include "profile_vertices.h"

#include "plane_math.h"

#include <cmath>

namespace civlib {

void finishReadVertices(const std::vector<tvert*>& v, const std::vector<int>& reportedClass)
{
    const int n = static_cast<int>(v.size());
    // For a falling list such as (100, 10), (50, 12), d is -1 and the grade is 2 / 50 = 0.04, seen
    // in list direction.
    const double d = n < 2 || v[1]->x >= v[0]->x ? 1.0 : -1.0;
    // Rise per unit of travel along the list.
    auto grade = [&](int from, int to) { return (v[to]->y - v[from]->y) / (d * (v[to]->x - v[from]->x)); };
    for (int j = 0; j < n; ++j) {
        tvert& t = *v[j];
        t.curveClass = -1;
        if (j >= 1)
            t.gradeIn = grade(j - 1, j);
        if (j <= n - 2)
            t.gradeOut = grade(j, j + 1);
        if (j < 1 || j > n - 2)
            continue;
        if (reportedClass[j] == 1) {
            // Grades 0.03 and -0.01 with radius 5000 give 0.04 * 5000 / 2 = 100.
            t.tangentLength = std::fabs((t.gradeOut - t.gradeIn) * t.verticalRadius / 2);
            t.curveClass = 1;
        } else if (reportedClass[j] == 0) {
            const double a = std::atan(std::fabs(t.gradeIn));
            const double b = std::atan(std::fabs(t.gradeOut));
            const bool opposite = (t.gradeIn < 0) != (t.gradeOut < 0);
            double delta = opposite ? a + b : a - b;
            // Does not change the tangent length: tan repeats after pi, and delta / 2 grows by
            // just that.
            if (delta < 0)
                delta += kTwoPi;
            t.tangentLength = std::fabs(std::tan(delta / 2) * t.verticalRadius);
            t.curveClass = 0;
        }
    }
}

void prepareVerticesForProfile(const std::vector<tvert*>& v)
{
    const int n = static_cast<int>(v.size());
    if (n < 2)
        return;
    const double d = v[0]->x < v[1]->x - 1e-9 ? 1.0 : -1.0;
    // The end vertices keep the shares they came with.
    for (int j = 1; j <= n - 2; ++j) {
        tvert& t = *v[j];
        const tvert& before = *v[j - 1];
        const tvert& after = *v[j + 1];
        const double runIn = d > 0 ? t.x - before.x : before.x - t.x;
        const double runOut = d > 0 ? after.x - t.x : t.x - after.x;
        t.gradeIn = (t.y - before.y) / runIn;
        t.gradeOut = (after.y - t.y) / runOut;
        const double T = std::fabs((t.gradeOut - t.gradeIn) * t.verticalRadius / 2);
        t.tangentLength = T;
        // On sides steeper than 1:1 the share is taken through the elevations.
        if (std::fabs(t.x - before.x) <= std::fabs(t.y - before.y))
            t.inShare = (t.y - ((t.x - before.x) * d - T) * t.gradeIn - before.y) / (t.y - before.y);
        else
            t.inShare = d * T / (t.x - before.x);
        // Both forms give T over the run: run 10, rise 20 and T = 4 give 4 * 2 / 20 = 0.4, the
        // same as 4 / 10.
        if (std::fabs(t.x - after.x) <= std::fabs(t.y - after.y))
            t.outShare = -T * t.gradeOut / (t.y - after.y);
        else
            t.outShare = -d * T / (t.x - after.x);
    }
}

}  // namespace civlib
