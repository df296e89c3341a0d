#include "tangent_polygon.h"

#include <cmath>

#include "message_table.h"
#include "reb/axis_geometry.h"
#include "win/ui.h"

namespace civreb {

namespace {

constexpr double kPi = 3.141592653589793;
// Sine of the angle below which two directions count as parallel.
constexpr double kParallel = 1e-12;
constexpr double kSamePoint = 1e-9;

struct Mark {
    double x = 0.0;
    double y = 0.0;
    bool set = false;
    void Set(double px, double py)
    {
        x = px;
        y = py;
        set = true;
    }
};

struct Tangent {
    double x = 0.0;
    double y = 0.0;
    double direction = 0.0;
    bool set = false;
};

// The end of elements first..last-1, followed from the start of the first.
Tangent CurveEnd(const reb::ElementArray& elements, INT_PTR first, INT_PTR last)
{
    Tangent end{elements[first]->startX, elements[first]->startY, 0.0, false};
    for (INT_PTR k = first; k < last; ++k) {
        reb::taxel e = *elements[k];
        e.startX = end.x;
        e.startY = end.y;
        reb::ComputeElementEnd(e);
        end.x = e.endX;
        end.y = e.endY;
    }
    return end;
}

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Whether a group that has just taken an element of type taken goes on with
// one of type next.
bool Continues(int taken, int next)
{
    static const bool table[4][4] = {
        // next: line, arc, entering, leaving
        {false, true, true, true},    // line
        {false, false, false, true},  // arc
        {false, true, false, true},   // entering spiral
        {false, false, false, false}, // leaving spiral
    };
    if (taken < 0 || taken > 3 || next < 0 || next > 3)
        return false;
    return table[taken][next];
}

// The length of the same clothoid from the straight up to the flat end.
double SpiralTurn(const reb::taxel& e)
{
    const double r = std::fabs(e.radius);
    const double r2 = std::fabs(e.radius2);
    const double l0 = e.radius2 == 0.0 ? 0.0 : r * e.length / (r2 - r);
    const double k = e.radius2 == 0.0 ? 0.0 : l0 / r2;
    return ((e.length + l0) / r - k) * 0.5;
}

}  // namespace

int IntersectLines(const double l1[3], const double l2[3], double point[3])
{
    // By cross products of the directions, so no bearing (due north or south
    // above all) needs a slope or a division by its sine or cosine; the
    // offset between the points is taken first, which keeps national-grid
    // coordinates exact.
    const double u1x = std::cos(l1[2]), u1y = std::sin(l1[2]);
    const double u2x = std::cos(l2[2]), u2y = std::sin(l2[2]);
    const double dx = l2[0] - l1[0], dy = l2[1] - l1[1];
    const double denominator = u1x * u2y - u1y * u2x;
    double x = l1[0];
    double y = l1[1];
    bool found = true;
    if (std::fabs(denominator) <= kParallel) {
        // Parallel: they meet only when the second point lies on the first line.
        found = std::fabs(dx * u1y - dy * u1x) <= kSamePoint;
    } else {
        const double t = (dx * u2y - dy * u2x) / denominator;
        x = l1[0] + t * u1x;
        y = l1[1] + t * u1y;
    }
    if (point) {
        point[0] = found ? x : 0.0;
        point[1] = found ? y : 0.0;
        point[2] = found ? 0.0 : -1.0;
    }
    return found ? 1 : -1;
}

int BuildTangentPolygon(const reb::ElementArray& elements, reb::VertexArray& polygon,
                        std::vector<VertexElements>* groups)
{
    reb::DeleteRecords(polygon);
    if (groups)
        groups->clear();
    const INT_PTR n = elements.GetSize();
    if (n == 0)
        return 0;
    auto noteGroup = [groups](INT_PTR first, INT_PTR last) {
        if (groups)
            groups->push_back({static_cast<int>(first), static_cast<int>(last)});
    };
    noteGroup(0, 0);
    auto* start = new reb::tvert;
    start->kind = -1;
    start->station = elements[0]->startX;
    start->elevation = elements[0]->startY;
    polygon.Add(start);
    Mark q;
    Tangent exit;
    bool placed = true;
    double peX = 0.0, peY = 0.0;
    INT_PTR i = 0;
    while (i < n) {
        const reb::taxel& first = *elements[i];
        const double psX = first.startX, psY = first.startY, as = first.startDirection;
        peX = first.endX;
        peY = first.endY;
        Mark a, b;
        double deflection = 0.0;
        if (i == n - 1 && first.type == reb::kElementLine) {
            // The end on the tangent out of the last curve, where its
            // rounded coordinates put it along that tangent.
            if (exit.set) {
                const double ux = std::cos(exit.direction), uy = std::sin(exit.direction);
                const double along = (peX - exit.x) * ux + (peY - exit.y) * uy;
                peX = exit.x + along * ux;
                peY = exit.y + along * uy;
            }
            ++i;
            continue;
        }
        auto* vertex = new reb::tvert;
        polygon.Add(vertex);
        INT_PTR curveStart = -1;
        int taken = -1;
        double ae = 0.0;
        for (;;) {
            const reb::taxel& e = *elements[i];
            taken = e.type;
            ae = e.endDirection;
            peX = e.endX;
            peY = e.endY;
            if (e.type != reb::kElementLine && curveStart < 0)
                curveStart = i;
            ++i;
            if (e.type == reb::kElementArc) {
                vertex->arcRadius = std::fabs(e.radius);
                deflection += e.length / std::fabs(e.radius);
                if (!a.set)
                    a.Set(e.startX, e.startY);
                if (!b.set)
                    b.Set(e.endX, e.endY);
            } else if (e.type == reb::kElementSpiralIn || e.type == reb::kElementSpiralOut) {
                // Two spirals meeting at their apex have no arc: the radius
                // they meet at stands for it.
                if (vertex->arcRadius == 0.0)
                    vertex->arcRadius = std::fabs(e.radius);
                deflection += SpiralTurn(e);
                if (e.type == reb::kElementSpiralIn) {
                    vertex->spiralInLength = e.length;
                    vertex->spiralInRadius = std::fabs(e.radius2);
                    a.Set(e.startX, e.startY);
                } else {
                    vertex->spiralOutLength = e.length;
                    vertex->spiralOutRadius = std::fabs(e.radius2);
                    b.Set(e.endX, e.endY);
                }
            }
            if (i >= n || !Continues(taken, elements[i]->type))
                break;
        }
        if (curveStart < 0)
            noteGroup(0, 0);
        else
            noteGroup(curveStart + 1, i);
        double pi[3] = {0.0, 0.0, 0.0};
        bool found = true;
        if (taken == reb::kElementLine) {
            pi[0] = peX;
            pi[1] = peY;
            exit.set = false;  // a corner: the lines after it have tangents of their own
        } else {
            // The tangent out of the curve runs through the curve's end as
            // its elements lead there from its start: through the end's
            // rounded coordinates, a small turn would move the vertex far
            // along the tangent in.
            exit = CurveEnd(elements, curveStart, i);
            exit.direction = ae;
            exit.set = true;
            const double line1[3] = {psX, psY, as};
            const double line2[3] = {exit.x, exit.y, ae - kPi};
            found = IntersectLines(line1, line2, pi) == 1;
        }
        if (!found) {
            AfxMessageBox(GetMessageText(105), MB_OK);
            placed = false;
        } else {
            vertex->station = pi[0];
            vertex->elevation = pi[1];
            reb::tvert& previous = *polygon[polygon.GetSize() - 2];
            const double side = Distance(previous.station, previous.elevation, pi[0], pi[1]);
            if (a.set && side > 0)
                vertex->tangentInFraction = Distance(a.x, a.y, pi[0], pi[1]) / side;
            if (q.set && side > 0)
                previous.tangentOutFraction =
                    Distance(q.x, q.y, previous.station, previous.elevation) / side;
        }
        vertex->deflectionOverPi = deflection > kPi ? 1.0 : 0.0;
        q = b;
    }
    auto* end = new reb::tvert;
    noteGroup(0, 0);
    end->kind = -1;
    end->station = peX;
    end->elevation = peY;
    polygon.Add(end);
    reb::tvert& previous = *polygon[polygon.GetSize() - 2];
    const double side = Distance(previous.station, previous.elevation, peX, peY);
    if (q.set && side > 0)
        previous.tangentOutFraction = Distance(q.x, q.y, previous.station, previous.elevation) / side;
    // A vertex left at the origin would draw the alignment through it.
    return placed ? static_cast<int>(polygon.GetSize()) : -1;
}

}  // namespace civreb
