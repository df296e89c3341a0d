#pragma once

#include "acad/gesegment.h"

#include <memory>
#include <optional>
#include <vector>

namespace vantor::geom {

class SegmentTree;

// Which entity a curve stands for; it decides the parameterisation:
// Line: distance from the start; Arc and Circle: angle; polylines: vertex index + fraction.
enum class CurveKind { Line, Arc, Circle, Polyline, Polyline3d };

struct ClosestPoint {
    AcGePoint3d point;
    int segment = -1;    // -1: on an extension before the start or after the end
    double fraction = 0.0;
    double param = 0.0;
    double distance = 0.0;
};

// An immutable chain of segments in the plane coordinates of its entity.
class Curve {
public:
    Curve();
    static Curve line(const AcGePoint3d& start, const AcGePoint3d& end);
    // Counter-clockwise from startAngle to endAngle (endAngle is taken past startAngle).
    static Curve arc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    static Curve circle(const AcGePoint3d& center, double radius);
    // Vertices with the bulge of the segment starting at each; z of all arcs is the elevation.
    static Curve polyline(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges, bool closed,
                          double elevation = 0.0);
    static Curve polyline3d(const std::vector<AcGePoint3d>& points, bool closed);
    // A curve of the given kind from segments (used by splitting and offsetting).
    static Curve fromSegments(CurveKind kind, std::vector<Segment> segments, bool closed);

    CurveKind kind() const { return mKind; }
    bool isClosed() const { return mClosed; }
    bool isPeriodic() const { return mKind == CurveKind::Circle; }
    const std::vector<Segment>& segments() const { return mSegs; }
    int numSegments() const { return static_cast<int>(mSegs.size()); }
    // Polyline vertices (for a closed polyline the start is not repeated) and bulges.
    std::vector<AcGePoint3d> vertices() const;
    std::vector<double> bulges() const;

    double startParam() const;
    double endParam() const;
    AcGePoint3d startPoint() const;
    AcGePoint3d endPoint() const;
    double length() const { return mCum.empty() ? 0.0 : mCum.back(); }
    // The largest coordinate of its segments, and the point tolerance at a point compared with
    // it (the global tolerance, grown with the coordinates: see AcGeTol::equalPointAt).
    double magnitude() const { return mMagnitude; }
    double pointTolAt(const AcGePoint3d& pt) const;

    // Every query fails (nullopt) outside the curve; a point query fails for a point farther
    // than pointTolAt from it.
    std::optional<AcGePoint3d> pointAtParam(double param) const;
    std::optional<double> paramAtPoint(const AcGePoint3d& pt) const;
    std::optional<double> distAtParam(double param) const;
    std::optional<double> paramAtDist(double dist) const;
    std::optional<AcGePoint3d> pointAtDist(double dist) const;
    std::optional<double> distAtPoint(const AcGePoint3d& pt) const;
    std::optional<AcGeVector3d> firstDeriv(double param) const;
    std::optional<AcGeVector3d> secondDeriv(double param) const;

    // With extend, open curves continue past their ends (lines straight, arcs on their circle).
    ClosestPoint closestPointTo(const AcGePoint3d& pt, bool extend = false) const;
    // Enclosed area, an open curve taken as closed by its chord.
    double area() const;
    // The pieces between the given params (sorted and merged; an open curve also breaks at its ends).
    std::vector<Curve> split(std::vector<double> params) const;
    // Lengthens an open curve to a point on the continuation of its start or end.
    std::optional<Curve> extendTo(bool atStart, const AcGePoint3d& pt) const;
    std::optional<Curve> extendToParam(double param) const;
    Curve reversed() const;

    // Segment and fraction of a param, and back.
    bool locate(double param, int& seg, double& fraction) const;
    double paramOf(int seg, double fraction) const;
    double distOf(int seg, double fraction) const { return mCum[seg] + fraction * mSegs[seg].length; }

    const SegmentTree& tree() const;

private:
    CurveKind mKind = CurveKind::Polyline;
    bool mClosed = false;
    std::vector<Segment> mSegs;
    std::vector<double> mCum;  // distance at the start of each segment, plus the total
    AcGePoint3d mLonePoint;    // a polyline of one vertex has no segment
    double mMagnitude = 0.0;
    mutable std::shared_ptr<const SegmentTree> mTree;

    void finish();
};

}  // namespace vantor::geom
