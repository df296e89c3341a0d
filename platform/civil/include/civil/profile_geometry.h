#pragma once

#include <vector>

namespace vantor::civil {

// Codes as the host reports a PVI's vertical curve.
enum class VerticalCurveKind { None = 1, Circular = 2, Parabolic = 3 };

struct Pvi {
    double station = 0.0;
    double elevation = 0.0;
    VerticalCurveKind curve = VerticalCurveKind::None;
    // Circular: the radius; parabolic: the curve length (horizontal).
    double curveParameter = 0.0;
};

// The PVI that the PVI collection's Add describes: kind 1 no curve (parameters
// ignored), 2 circular with the radius in p1, 3 parabolic with the curve length
// in p1 (callers pass it in both). False for any other kind.
bool pviFromAddArguments(double station, double elevation, int kind, double p1, double p2, Pvi& pvi);

// A vertical profile as a polygon of PVIs with optional curves. Curves on the
// first and last PVI are kept but have no effect until the PVI gets a
// neighbour on each side.
class ProfileGeometry {
public:
    // Inserts in station order and returns the new index, or -1 when refused:
    // a PVI at an existing station, a bad curve parameter, or any curve that
    // would no longer fit between its neighbours' curves.
    int addPvi(const Pvi& pvi);
    // Where addPvi would put the PVI, or -1 when it would refuse it; the
    // cost does not grow with the PVIs.
    int insertionIndex(const Pvi& pvi) const;
    // When addPvi would refuse pvi for want of room: the two PVIs that do not
    // fit together (both at one station, or with curves that would overlap),
    // in station order, one of them perhaps pvi itself. False otherwise.
    bool clashOf(const Pvi& pvi, Pvi& first, Pvi& second) const;
    bool removePvi(int index);
    void clear() { pvis_.clear(); }

    const std::vector<Pvi>& pvis() const { return pvis_; }
    int count() const { return static_cast<int>(pvis_.size()); }

    double startStation() const { return pvis_.empty() ? 0.0 : pvis_.front().station; }
    double endStation() const { return pvis_.empty() ? 0.0 : pvis_.back().station; }

    // Stations where the curve at PVI i begins and ends (both the PVI's own
    // station when it has no effective curve).
    void curveExtent(int index, double& begin, double& end) const;
    // K value of a parabolic curve / radius of a circular one, 0 without curve.
    double curveRadius(int index) const;

    // False outside [startStation, endStation] or with fewer than two PVIs.
    bool elevationAt(double station, double& elevation) const;
    bool gradeAt(double station, double& grade) const;

private:
    struct Evaluation {
        double elevation;
        double grade;
    };
    bool evaluate(double station, Evaluation& out) const;
    bool curveApplies(int index) const;
    double gradeBefore(int index) const;
    double gradeAfter(int index) const;
    Evaluation evaluateCurve(int index, double station) const;
    // Whether the curves of PVIs first..last keep clear of each other.
    bool curvesFit(int first, int last) const;

    std::vector<Pvi> pvis_;
};

} // namespace vantor::civil
