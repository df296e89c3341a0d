#pragma once

// Tolerances used by every geometric comparison.
class AcGeTol {
public:
    constexpr AcGeTol() = default;
    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double val) { mEqualPoint = val; }
    void setEqualVector(double val) { mEqualVector = val; }

private:
    double mEqualPoint = 1.0e-10;
    double mEqualVector = 1.0e-12;
};
