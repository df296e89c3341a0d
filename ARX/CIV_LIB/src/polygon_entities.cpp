/*
 * Turns a tangent polygon into sink entities in two passes: a fixed line per side, then a free arc
 * or spiral-arc-spiral group at each interior vertex that has a radius or a spiral. The second
 * pass needs the line ids the first one stored in the vertices. Where curves crowd a side, their
 * values are cut in the caller's records and tried again.
 */
#include "civ_records.h"
#include "entity_sink.h"

#include <cmath>

namespace civlib {

namespace {

constexpr double kUsedUp = 0.999999;  // shares summing above this use a side completely
constexpr int kMaxTries = 10001;

// Shrinks the first value that is greater than its step; false when none is.
bool shrinkFirst(double* values[3], const double steps[3])
{
    for (int i = 0; i < 3; ++i)
        if (*values[i] > steps[i]) {
            *values[i] -= steps[i];
            return true;
        }
    return false;
}

}  // namespace

int addPolygonEntities(CPtrArray& vertices, EntitySink& sink)
{
    const int n = static_cast<int>(vertices.GetSize());
    auto vertex = [&](int i) -> tvert& { return *static_cast<tvert*>(vertices.GetAt(i)); };
    // A side's id is kept in its start vertex, so vertex j finds its incoming line in vertex j - 1
    // and its outgoing line in itself.
    for (int i = 0; i + 1 < n; ++i)
        vertex(i).entityId = sink.fixedLine({vertex(i).x, vertex(i).y}, {vertex(i + 1).x, vertex(i + 1).y});
    if (n < 3)
        return 0;

    // The curves shrink by this part (in percent) of their values per try.
    double part = 0.001;
    int attempts = 0;
    for (int j = 1; j <= n - 2; ++j) {
        tvert& v = vertex(j);
        if (!(v.spiralInLength > 0 || v.curveRadius > 0 || v.spiralOutLength > 0))
            continue;
        const tvert& before = vertex(j - 1);
        const tvert& after = vertex(j + 1);
        for (int tries = 0; tries < kMaxTries;) {
            const double dIn = part * v.spiralInLength / 100;
            const double dR = part * v.curveRadius / 100;
            const double dOut = part * v.spiralOutLength / 100;
            bool shrunk = false;
            // Shares are fractions of a side: 0.6 here and 0.4 before it leave no straight piece.
            // They are not recomputed while the values shrink, so the same sides count as crowded
            // on each try.
            if (v.inShare + before.outShare > kUsedUp) {
                double* values[3] = {&v.spiralInLength, &v.curveRadius, &v.spiralOutLength};
                const double steps[3] = {dIn, dR, dOut};
                shrunk = shrinkFirst(values, steps) || shrunk;
            }
            if (v.outShare + after.inShare > kUsedUp) {
                double* values[3] = {&v.spiralOutLength, &v.curveRadius, &v.spiralInLength};
                const double steps[3] = {dOut, dR, dIn};
                shrunk = shrinkFirst(values, steps) || shrunk;
            }
            const bool large = v.largeAngle == 1.0;
            const bool fitted =
                std::fabs(v.spiralInLength) < 1e-9 && std::fabs(v.spiralOutLength) < 1e-9
                    ? sink.freeArc(before.entityId, v.entityId, v.curveRadius, large)
                    : sink.freeSpiralArcSpiral(before.entityId, v.entityId, v.spiralInLength,
                                               v.curveRadius, v.spiralOutLength, large);
            ++attempts;
            ++tries;
            // After 17 doublings part is about 131, so no step is below its value, nothing shrinks
            // and the loop ends before kMaxTries.
            if ((tries & 0xFF) == 0xFF)
                part *= 2;
            // Without a reduction the next call would repeat the same values, so the vertex is
            // given up.
            if (fitted || !shrunk)
                break;
        }
    }
    return attempts;
}

}  // namespace civlib
