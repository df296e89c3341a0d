#pragma once

#include <vector>

namespace vantor::civil {

// One point of a feature line; the bulge belongs to the segment that starts at
// it (tan of a quarter of the arc's sweep, positive counter-clockwise). The
// last point's bulge belongs to no segment.
struct FeatureLinePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0;
};

// The points of a feature line and the edits callers make at a location (x, y):
// points are found by their plan position, whatever the elevation given.
class FeatureLineGeometry {
public:
    // Plan distance within which a location names a point or lies on a segment.
    static constexpr double kLocationTolerance = 1e-6;

    FeatureLineGeometry() = default;
    explicit FeatureLineGeometry(std::vector<FeatureLinePoint> points) : points_(std::move(points)) {}

    const std::vector<FeatureLinePoint>& points() const { return points_; }
    int count() const { return static_cast<int>(points_.size()); }

    // x, y, z of every point, one triple after another.
    std::vector<double> coordinates() const;

    // Index of the first point at (x, y), -1 when none.
    int find(double x, double y) const;
    bool bulgeAt(double x, double y, double& bulge) const;
    bool setBulgeAt(double x, double y, double bulge);

    // Removes the first point at (x, y); its two segments become one (an arc
    // when both were parts of one circle, else a straight segment).
    bool deletePoint(double x, double y);

    // A location strictly inside a segment splits it (an arc keeps its circle);
    // any other location extends the line at its end. Returns the new index.
    int insertPoint(double x, double y, double z);

private:
    std::vector<FeatureLinePoint> points_;
};

} // namespace vantor::civil
