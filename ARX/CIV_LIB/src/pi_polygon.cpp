/*
 * Converts a chain of lines, arcs and spirals into a PI polygon: an end vertex on each side and,
 * between them, one vertex per curve group or bend. Consecutive elements are gathered into a
 * group, whose PI is where its incoming and outgoing tangents meet. The shares of each side taken
 * up by curves are filled in along the way, and a final pass clears those that leave part of a
 * side free.
 */
#include "civ_lib.h"
#include "plane_math.h"

#include <cmath>
#include <optional>
#include <vector>

namespace civlib {

namespace {

enum ElementType { kLine = 0, kArc = 1, kEntering = 2, kLeaving = 3 };

XY startOf(const taxel& e) { return {e.startX, e.startY}; }
XY endOf(const taxel& e) { return {e.endX, e.endY}; }
XY at(const tvert& v) { return {v.x, v.y}; }

// May `next` continue the curve group that `previous` belongs to?
bool mayFollow(const taxel& next, const taxel& previous)
{
    // A group is thus at most line, entering spiral, arc, leaving spiral, in that order, with
    // parts left out. A line can only open a group, and nothing follows a leaving spiral.
    switch (next.type) {
    case kArc:
        return previous.type == kLine || previous.type == kEntering;
    case kEntering:
        return previous.type == kLine;
    case kLeaving:
        return previous.type == kLine || previous.type == kArc || previous.type == kEntering;
    default:
        return false;
    }
}

// Turn of a spiral: from a tangent, or between two radii as a piece of the
// clothoid that starts at the tangent.
double spiralDeflection(const taxel& e)
{
    const double r = std::fabs(e.radius);
    const double r2 = std::fabs(e.radius2);
    if (r2 < 1e-9)
        return e.length / (2 * r);
    // o is the length of clothoid before the piece, from the tangent to radius r2. For r = 100, r2
    // = 200 and length 50 it is 50, and the turn is (100 / 100 - 50 / 200) / 2 = 0.375. This
    // requires r2 to be larger than r.
    const double o = r * e.length / (r2 - r);
    return ((o + e.length) / r - o / r2) / 2;
}

tvert* endVertex(XY p)
{
    auto* v = new tvert;
    v->vertexType = -1;
    v->x = p.x;
    v->y = p.y;
    return v;
}

void clear(CPtrArray* vertices)
{
    for (INT_PTR i = 0; i < vertices->GetSize(); ++i)
        delete static_cast<tvert*>(vertices->GetAt(i));
    vertices->RemoveAll();
}

}  // namespace

}  // namespace civlib

using namespace civlib;

// Returns the number of vertices, 0 for an empty element list, or -1 with the vertices cleared
// when a PI cannot be placed. Former vertices are deleted first, as the list owns them.
extern "C" int kelua_c3d_ax2poly(CPtrArray* elements, CPtrArray* vertices)
{
    clear(vertices);
    const int count = static_cast<int>(elements->GetSize());
    if (count == 0)
        return 0;
    auto element = [&](int i) -> const taxel& { return *static_cast<const taxel*>(elements->GetAt(i)); };

    vertices->Add(endVertex(startOf(element(0))));
    std::optional<XY> previousCurveEnd;
    int i = 0;
    while (i < count) {
        // A closing line has no curve after it; its end becomes the polygon's last vertex below.
        if (i == count - 1 && element(i).type == kLine)
            break;
        int last = i;
        while (last + 1 < count && mayFollow(element(last + 1), element(last)))
            ++last;

        auto* v = new tvert;
        v->vertexType = 0;
        double turn = 0.0;
        // An arc sets these only if they are empty, while spirals overwrite them, so they end up
        // at the outer ends of the whole curve.
        std::optional<XY> curveStart, curveEnd;
        for (int k = i; k <= last; ++k) {
            const taxel& e = element(k);
            if (e.type == kArc) {
                v->curveRadius = std::fabs(e.radius);
                turn += e.length / std::fabs(e.radius);
                if (!curveStart)
                    curveStart = startOf(e);
                if (!curveEnd)
                    curveEnd = endOf(e);
            } else if (e.type == kEntering || e.type == kLeaving) {
                // A spiral's `radius` is the one at its curve end; without an
                // arc between them the two spirals meet at that radius.
                if (v->curveRadius < 1e-9)
                    v->curveRadius = std::fabs(e.radius);
                turn += spiralDeflection(e);
                if (e.type == kEntering) {
                    v->spiralInLength = e.length;
                    v->spiralInRadius = std::fabs(e.radius2);
                    curveStart = startOf(e);
                } else {
                    v->spiralOutLength = e.length;
                    v->spiralOutRadius = std::fabs(e.radius2);
                    curveEnd = endOf(e);
                }
            }
        }

        XY pi;
        bool placed = true;
        // The group is a single line followed by something that cannot join it, so the polygon
        // simply bends at its end.
        if (element(last).type == kLine)
            pi = endOf(element(last));
        else
            placed = intersectLines(startOf(element(i)), element(i).startDirection, endOf(element(last)),
                                    element(last).endDirection - kPi, pi);
        if (!placed) {
            // Incoming and outgoing tangents are parallel: the PI cannot be
            // placed, and a vertex anywhere else would bend the polygon.
            delete v;
            clear(vertices);
            return -1;
        }
        tvert* previous = static_cast<tvert*>(vertices->GetAt(vertices->GetSize() - 1));
        v->x = pi.x;
        v->y = pi.y;
        const double a = distance(at(*previous), pi);
        // Part of the side before the PI that the curve uses: with a side of 100 and a curve
        // starting 40 before the PI, 0.4.
        if (curveStart && a > 0)
            v->inShare = distance(*curveStart, pi) / a;
        // The previous vertex's share needs the length of this same side, which is known only once
        // the next PI is placed.
        if (previousCurveEnd && a > 0)
            previous->outShare = distance(*previousCurveEnd, at(*previous)) / a;
        v->largeAngle = turn > kPi ? 1.0 : 0.0;
        previousCurveEnd = curveEnd;
        vertices->Add(v);
        i = last + 1;
    }

    tvert* beforeLast = static_cast<tvert*>(vertices->GetAt(vertices->GetSize() - 1));
    tvert* lastVertex = endVertex(endOf(element(count - 1)));
    const double a = distance(at(*beforeLast), at(*lastVertex));
    if (previousCurveEnd && a > 0)
        beforeLast->outShare = distance(*previousCurveEnd, at(*beforeLast)) / a;
    vertices->Add(lastVertex);

    // Keep a share only where the curves use up a side completely.
    const int n = static_cast<int>(vertices->GetSize());
    auto vertex = [&](int j) -> tvert& { return *static_cast<tvert*>(vertices->GetAt(j)); };
    constexpr double kFull = 0.999999;
    for (int j = 1; j <= n - 2; ++j) {
        tvert& v = vertex(j);
        if (j == 1) {
            if (v.inShare < kFull)
                v.inShare = 0.0;
        } else {
            // Both curves share this side, so their parts are judged together: 0.6 and 0.4 fill it
            // and stay, 0.5 and 0.4 leave a straight piece and both become 0.
            tvert& before = vertex(j - 1);
            if (before.outShare + v.inShare < kFull) {
                before.outShare = 0.0;
                v.inShare = 0.0;
            }
        }
        // The side after the last interior vertex ends at the polygon's end.
        if (j == n - 2 && v.outShare < kFull)
            v.outShare = 0.0;
    }
    return n;
}
