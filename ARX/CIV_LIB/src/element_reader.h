#pragma once
// Turns the sub-entities of an alignment, as the host reports them, into
// taxel records and bulge-point vertices.

#include "civ_records.h"
#include "plane_math.h"

#include "acad/gearrays.h"

#include <functional>

namespace civlib {

struct HostLine {
    XY start, end;
    double length = -1.0;  // as the host stores it; below 0 when it reports none
};

struct HostArc {
    XY start, end;
    double startBearing = 0.0, endBearing = 0.0;  // clockwise from north
    double radius = 0.0;  // as reported (positive)
    double length = 0.0;
    bool clockwise = false;
};

struct HostSpiral {
    XY start, end;
    double startBearing = 0.0, endBearing = 0.0;
    double radiusIn = 0.0, radiusOut = 0.0;  // as reported; huge = infinite
    double length = 0.0;
    double startStation = 0.0;
    int definition = 0;     // the host's spiral definition code
    int direction = 1;      // 1 incurve, 2 outcurve
    int turn = 1;           // 1 left, 2 right
    bool compound = false;
};

enum class SpiralRole { Entering, Leaving, General };

// Where converted elements go: either output may be null. pointAt gives the
// alignment's point at a station (offset 0), for the arc chain of a spiral.
class ElementReader {
public:
    ElementReader(CPtrArray* elements, AcGePoint3dArray* points,
                  std::function<bool(double station, XY& at)> pointAt)
        : elements_(elements), points_(points), pointAt_(std::move(pointAt)) {}

    void line(const HostLine& line);
    void arc(const HostArc& arc);
    void spiral(const HostSpiral& spiral, SpiralRole role);

    // Rules applied after a group on the last three records.
    void arcRule();
    void tangentRule();
    void lastRadiusRule();

    static taxel spiralRecord(const HostSpiral& spiral, SpiralRole role);

private:
    bool keep(const taxel& t);
    void appendPoint(XY p);
    void spiralPoints(const taxel& t, double startStation);
    taxel* record(int fromEnd) const;

    CPtrArray* elements_;
    AcGePoint3dArray* points_;
    std::function<bool(double, XY&)> pointAt_;
    bool lastKept_ = false;  // the latest converter appended its record
};

}  // namespace civlib
