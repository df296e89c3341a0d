#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

// Tolerances used by every geometric comparison.
class AcGeTol {
public:
    constexpr AcGeTol() = default;
    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double val) { mEqualPoint = val; }
    void setEqualVector(double val) { mEqualVector = val; }

    // A double holds about 16 digits: at national-grid coordinates (3.25e7) the last of them are
    // micrometres, so a point computed there is off by more than any fixed tolerance near 1e-10.
    // Point comparisons therefore allow the larger of the set tolerance and a few hundred units
    // of the last place of the largest coordinate involved.
    static constexpr double kRelativeEqualPoint = 256.0 * DBL_EPSILON;
    double equalPointAt(double magnitude) const
    {
        return std::max(mEqualPoint, kRelativeEqualPoint * std::fabs(magnitude));
    }

private:
    double mEqualPoint = 1.0e-10;
    double mEqualVector = 1.0e-12;
};
