#include "tangent_polygon.h"

#include <cmath>

#include "message_table.h"
#include "win/ui.h"

namespace civreb {

namespace {

constexpr double kPi = 3.141592653589793;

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
    const double c1 = std::cos(l1[2]);
    const double c2 = std::cos(l2[2]);
    double x = 0.0;
    double y = 0.0;
    bool found = true;
    if (c1 != 0.0 && c2 != 0.0) {
        const double m1 = std::tan(l1[2]);
        const double b1 = l1[1] - m1 * l1[0];
        const double m2 = std::tan(l2[2]);
        const double b2 = l2[1] - m2 * l2[0];
        if (m1 == m2) {
            found = b1 == b2;
            x = l1[0];
            y = l1[1];
        } else {
            x = (b2 - b1) / (m1 - m2);
            y = m1 == 0.0 ? l1[1] : m2 == 0.0 ? l2[1] : m1 * x + b1;
        }
    } else if (c1 == 0.0 && c2 != 0.0) {
        x = l1[0];
        const double m2 = std::tan(l2[2]);
        y = m2 == 0.0 ? l2[1] : m2 * x + (l2[1] - m2 * l2[0]);
    } else if (c1 != 0.0 && c2 == 0.0) {
        x = l2[0];
        const double m1 = std::tan(l1[2]);
        y = m1 == 0.0 ? l1[1] : m1 * x + (l1[1] - m1 * l1[0]);
    } else {
        found = l1[0] == l2[0];
        x = l1[0];
        y = l1[1];
    }
    if (point) {
        point[0] = found ? x : 0.0;
        point[1] = found ? y : 0.0;
        point[2] = found ? 0.0 : -1.0;
    }
    return found ? 1 : -1;
}

int BuildTangentPolygon(const reb::ElementArray& elements, reb::VertexArray& polygon)
{
    reb::DeleteRecords(polygon);
    const INT_PTR n = elements.GetSize();
    if (n == 0)
        return 0;
    auto* start = new reb::tvert;
    start->kind = -1;
    start->station = elements[0]->startX;
    start->elevation = elements[0]->startY;
    polygon.Add(start);
    Mark q;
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
            ++i;
            continue;
        }
        auto* vertex = new reb::tvert;
        polygon.Add(vertex);
        int taken = -1;
        double ae = 0.0;
        for (;;) {
            const reb::taxel& e = *elements[i];
            taken = e.type;
            ae = e.endDirection;
            peX = e.endX;
            peY = e.endY;
            ++i;
            if (e.type == reb::kElementArc) {
                vertex->arcRadius = std::fabs(e.radius);
                deflection += e.length / std::fabs(e.radius);
                if (!a.set)
                    a.Set(e.startX, e.startY);
                if (!b.set)
                    b.Set(e.endX, e.endY);
            } else if (e.type == reb::kElementSpiralIn || e.type == reb::kElementSpiralOut) {
                if (vertex->arcRadius != 0.0)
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
        double pi[3] = {0.0, 0.0, 0.0};
        bool found = true;
        if (taken == reb::kElementLine) {
            pi[0] = peX;
            pi[1] = peY;
        } else {
            const double line1[3] = {psX, psY, as};
            const double line2[3] = {peX, peY, ae - kPi};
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
