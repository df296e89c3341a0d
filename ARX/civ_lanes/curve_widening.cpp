/*
 * Computes how far the left and right lanes of a curve are widened under the national standard
 * held in g_currentStandard. The entry function unpacks the vehicle code and the curve data into
 * one CurveInput and hands it to the rule of that standard. A rule typically turns design
 * vehicles, lane counts or a table into a widening, and shared helpers then split it between the
 * sides or drop amounts too small to build. The Austrian and Swiss rules also scale by tables for
 * short curves. The global code is the only outside state, so it must be set before the call.
 */
#include "curve_widening.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "current_standard.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double ToGon(double radians) { return radians * 200.0 / kPi; }
double ToDegrees(double radians) { return radians * 180.0 / kPi; }

// The two design vehicles as bits of the vehicle set. "First two" takes the
// two lowest listed bits, "first and last" the lowest and the highest; one
// listed bit stands for both vehicles. False when no listed bit is set.
bool PickVehicles(int vehicleSet, std::initializer_list<int> listedBits, bool firstAndLast,
                  int& first, int& second)
{
    first = second = 0;
    // The listed bits must ascend, since the lowest is simply the first hit. A set of 13 (bits 1,
    // 4 and 8) gives 1 and 8 with firstAndLast, otherwise 1 and 4; bits not listed are ignored.
    for (int bit : listedBits) {
        if ((vehicleSet & bit) == 0)
            continue;
        if (first == 0)
            first = bit;
        else if (second == 0 || firstAndLast)
            second = bit;
    }
    if (first == 0)
        return false;
    if (second == 0)
        second = first;
    return true;
}

// A positive radius has its centre on the left, so the left share takes the whole sum; otherwise
// the right one does.
WideningShares OnCentreSide(double radius, double sum)
{
    return radius > 0.0 ? WideningShares{sum, 0.0} : WideningShares{0.0, sum};
}

// a and b: widening of the first and the second vehicle for one lane.
WideningShares DistributeByLanes(double radius, double a, double b, int nL, int nR, int mode,
                                 bool zeroForOtherModes)
{
    // The first vehicle goes to the side with more lanes, the left on a tie. With nL = 2, nR = 1,
    // a = 0.6 and b = 0.4 the sides need 1.2 and 0.4: mode 0 puts 1.6 on the centre side, mode 1
    // gives 0.8 to each.
    const double left = nL >= nR ? nL * a : nL * b;
    const double right = nL >= nR ? nR * b : nR * a;
    switch (mode) {
    case 0:
        return OnCentreSide(radius, left + right);
    case 1:
        return {(left + right) / 2.0, (left + right) / 2.0};
    case 2:
        // The curve decides here, not the lane count: the first vehicle runs in the lanes on the
        // centre side.
        return radius > 0.0 ? WideningShares{nL * a, nR * b} : WideningShares{nL * b, nR * a};
    default:
        // Any other mode returns the values of a single lane, not multiplied by the lane counts,
        // unless the rule asks for zero as the German one does.
        return zeroForOtherModes ? WideningShares{} : WideningShares{a, b};
    }
}

// Splits a widening that already covers all lanes, so the lane counts play no part here.
WideningShares DistributeOne(double radius, double w, int mode)
{
    switch (mode) {
    case 0:
        return OnCentreSide(radius, w);
    case 1:
    case 2:
        return {w / 2.0, w / 2.0};
    default:
        return {w, 0.0};
    }
}

// Minimum of the rules "SCG" and "HRV": smaller widenings are not built.
WideningShares DropBelowSerbianMinimum(WideningShares shares, double totalWidth)
{
    // Both limits are inclusive and apply to the two sides together: a sum of 0.2 on a width of
    // 6.0 is dropped, while on a width of 7.0 anything up to 0.3 is.
    const double sum = shares.left + shares.right;
    if ((totalWidth <= 6.0 && sum <= 0.2) || (totalWidth > 6.0 && sum <= 0.3))
        return {};
    return shares;
}

// CurveWideningByStandard fills this by position, so a field moved or inserted here must move
// there too; two swapped doubles would still compile.
struct CurveInput {
    double radius;  // signed
    double R;       // magnitude
    // Arc length. The short-curve reductions take 0 as "no arc" and leave the widening unreduced.
    double L;
    double theta;
    int vehicleSet;
    int roadClass;
    int mode;
    double WL, WR;
    int nL, nR;
    double W() const { return WL + WR; }
    int n() const { return nL + nR; }
};

WideningShares Slovenian(const CurveInput& c)
{
    int first, second;
    if (!PickVehicles(c.vehicleSet, {1, 2, 4, 8, 16}, true, first, second))
        return {};
    // Widening of one lane, l squared over 2R: bit 1 with l = 10 at R = 50 needs 100 / 100 = 1.0.
    // This rule has no minimum, so small amounts are returned as well.
    auto value = [&](int bit) {
        const double l = bit == 1 ? 10.0 : bit == 2 ? 9.0 : bit == 4 ? 8.5 : bit == 8 ? 8.0 : 4.0;
        return l * l / (2.0 * c.R);
    };
    return DistributeByLanes(c.radius, value(first), value(second), c.nL, c.nR, c.mode, false);
}

WideningShares Serbian(const CurveInput& c)
{
    int first, second;
    if (!PickVehicles(c.vehicleSet, {1, 2, 4}, true, first, second))
        return {};
    auto value = [&](int bit) {
        if (bit == 1)
            return 64.0 / (2.0 * c.R) + std::sqrt(c.R * c.R + 20.0) - c.R;
        return (bit == 2 ? 64.0 : 25.0) / (2.0 * c.R);
    };
    // The minimum is applied after the split because it looks at the sum of both shares.
    const WideningShares shares =
        DistributeByLanes(c.radius, value(first), value(second), c.nL, c.nR, c.mode, false);
    return DropBelowSerbianMinimum(shares, c.W());
}

WideningShares Austrian(const CurveInput& c)
{
    double l;
    // The lowest set bit wins, so a mixed set is measured by its longest vehicle.
    if (c.vehicleSet & 1)
        l = 9.77;
    else if (c.vehicleSet & 2)
        l = 8.8;
    else if (c.vehicleSet & 4)
        l = 6.0;
    else
        return {};
    // An arc of 0.1 or less keeps the factor 1; looked up at an angle near 0 it would get the
    // table's first row, which is all zero.
    const double reduction = c.L <= 0.1 ? 1.0 : AustrianReductionFactor(ToGon(c.L / c.R), l / c.R);
    double w = 0.0;
    // With a radius not above l the root below would not be real; w then stays 0 and the curve
    // gets no widening.
    if (c.R * c.R > l * l) {
        // Off-tracking of the vehicle: l = 9.77 at R = 50 gives 50 - 49.036 = 0.964.
        const double s = c.R - std::sqrt(c.R * c.R - l * l);
        const double full = c.n() * (s + 2.55) - c.W();
        w = s + 2.55 - c.W() < 0.0 ? full : reduction * full;
        // The 0.25 per lane is added after the reduction, so a short curve does not shrink it.
        w += 0.25 * c.n();
    }
    if (w < 0.2)
        return {};
    return DistributeOne(c.radius, w, c.mode);
}

WideningShares German(const CurveInput& c)
{
    int first, second;
    if (!PickVehicles(c.vehicleSet, {1, 2, 4, 8, 16, 32}, false, first, second))
        return {};
    const double alpha = ToGon(c.L / c.R);
    auto offTracking = [&](int bit) {
        const double l = bit == 1 ? 11.7 : bit == 2 ? 10.0 : bit == 4 ? 9.0 : bit == 8 ? 8.5
                       : bit == 16 ? 8.0 : 4.0;
        const double alphaV = ToGon(2.0 * l / c.R);
        // Below R = 80 the parabola replaces the exact circle formula. As the longest l is 11.7,
        // the root in the other branch is always real.
        double e = c.R < 80.0 ? l * l / (2.0 * c.R) : c.R - std::sqrt(c.R * c.R - l * l);
        // An arc shorter than the angle alphaV does not reach the full value. For l = 10 and R =
        // 100, e is 0.501 and alphaV 12.7 gon; an arc of length 5 turns 3.2 gon, so e shrinks by
        // the cube root of 0.25 to 0.316.
        if (alpha > 0.0 && alpha < alphaV)
            e *= std::cbrt(alpha / alphaV);
        return e;
    };
    const WideningShares shares =
        DistributeByLanes(c.radius, offTracking(first), offTracking(second), c.nL, c.nR, c.mode, true);
    const double sum = shares.left + shares.right;
    // These limits are exclusive, unlike those of DropBelowSerbianMinimum: a sum of exactly 0.25
    // on a width of 6.0 is kept.
    if ((c.W() <= 6.0 && sum < 0.25) || (c.W() > 6.0 && sum < 0.5))
        return {};
    return shares;
}

// Off-tracking of one vehicle of length l on radius r, reduced for short curves.
double SwissStage(double r, double l, const CurveInput& c)
{
    // Besides the root, this test keeps l / r below 1 for the asin further down.
    if (r * r <= l * l)
        return 0.0;
    double e = r - std::sqrt(r * r - l * l);
    const double alphaV = 5.5 * ToGon(std::asin(l / r));
    // The extra deflection counts as part of the curve's angle, so a larger theta means less
    // reduction.
    const double alphaC = ToGon(c.L / r + c.theta);
    if (alphaV > alphaC && c.L > 0.1)
        e *= SwissReductionFactor(alphaC, l / r);
    // The minimum of 0.1 applies to each vehicle by itself, not to the sum of both.
    return e < 0.1 ? 0.0 : e;
}

WideningShares Swiss(const CurveInput& c)
{
    int first, second;
    if (!PickVehicles(c.vehicleSet, {1, 2, 4, 8}, false, first, second))
        return {};
    auto length = [](int bit) { return bit == 1 ? 10.0 : bit == 2 ? 8.7 : bit == 4 ? 6.7 : 4.0; };
    const double outerWidth = c.radius <= 0.0 ? c.WL : c.WR;
    // The second vehicle is taken on the outer side, at R plus the width of that side; its
    // widening then tightens the radius of the first one. With R = 50, an outer width of 3,
    // lengths 8.7 and 10 and no reduction, ea is 0.719 on radius 53 and eb is 1.025 on radius
    // 49.281, together 1.744.
    const double ea = SwissStage(c.R + outerWidth, length(second), c);
    const double eb = SwissStage(c.R - ea, length(first), c);
    // The distribution mode is not consulted: the sum always goes to the centre side.
    return OnCentreSide(c.radius, ea + eb);
}

WideningShares Croatian(const CurveInput& c)
{
    if (c.vehicleSet == 0)
        return {};
    const double alpha = ToDegrees(c.L / c.R);
    // Tight curves are left out: all below R = 20, and those below 45 that turn 90 degrees or
    // more. At R = 30 an arc of 40 turns 76.4 degrees and is still widened, one of 48 turns 91.7
    // and is not.
    if (c.R < 45.0 && (c.R < 20.0 || alpha >= 90.0))
        return {};
    int first, second;
    if (!PickVehicles(c.vehicleSet, {1, 2, 4}, true, first, second))
        return {};
    // Widening of one lane: bit 1 at R = 30 gives 42 / 30 = 1.4.
    auto value = [&](int bit) { return (bit == 1 ? 42.0 : bit == 2 ? 32.0 : 10.0) / c.R; };
    const WideningShares shares =
        DistributeByLanes(c.radius, value(first), value(second), c.nL, c.nR, c.mode, false);
    return DropBelowSerbianMinimum(shares, c.W());
}

WideningShares Hungarian(const CurveInput& c)
{
    if (c.R > 200.0)
        return {};
    const double alpha = ToDegrees(c.L / c.R);
    double w = 0.0;
    // An angle of 3 degrees or less, including the 0 of a spiral, takes the second branch; from
    // 180 degrees on w stays 0.
    if (alpha > 3.0 && alpha <= 30.0)
        w = 25.0 * c.n() / c.R;
    else if (alpha < 180.0)
        w = 50.0 * c.n() / c.R;
    // Rounds down to quarters: two lanes at R = 120 and 90 degrees give 100 / 120 = 0.833, which
    // becomes 0.75.
    w = std::floor(4.0 * w) / 4.0;
    return DistributeOne(c.radius, w, c.mode);
}

double CzechValue(double R, double width)
{
    static const double kTable[5][3] = {
        {0.70, 0.45, 0.40},  // 110 <= R < 125
        {0.65, 0.40, 0.35},  // R < 110, and 125 <= R < 141
        {0.60, 0.35, 0.30},  // 141 <= R < 170
        {0.55, 0.30, 0.25},  // 170 <= R < 200
        {0.50, 0.25, 0.20},  // 200 <= R < 250.001
    };
    int column;
    // The lane width picks the column within a small tolerance; a width between the listed ones,
    // such as 2.9, gets no widening.
    if (std::fabs(width - 2.75) < 0.01)
        column = 0;
    else if (std::fabs(width - 3.0) < 0.01)
        column = 1;
    else if (width > 3.24 && width < 3.51)
        column = 2;
    else
        return 0.0;
    int row;
    if (R >= 250.001)
        return 0.0;
    if (R >= 200.0)
        row = 4;
    else if (R >= 170.0)
        row = 3;
    else if (R >= 141.0)
        row = 2;
    else if (R >= 110.0 && R < 125.0)
        row = 0;
    else
        row = 1;
    return kTable[row][column];
}

WideningShares Czech(const CurveInput& c)
{
    // With at most one lane per side, the width of a side is the lane width that CzechValue
    // expects.
    if (c.nL >= 2 || c.nR >= 2)
        return {};
    const WideningShares shares{CzechValue(c.R, c.WL), CzechValue(c.R, c.WR)};
    // Only mode 0 moves the sum to the centre side; in every other mode each side keeps the value
    // of its own lane.
    if (c.mode == 0)
        return OnCentreSide(c.radius, shares.left + shares.right);
    return shares;
}

WideningShares Russian(const CurveInput& c, const RuWideningTable& table)
{
    // Any road class other than 0 overrides the vehicle. For class 0 the set is compared as a
    // whole, so a combination of bits stays in section 0. The table needs all five sections.
    int section = 0;
    if (c.roadClass != 0)
        section = 4;
    else if (c.vehicleSet == 2)
        section = 1;
    else if (c.vehicleSet == 4)
        section = 2;
    else if (c.vehicleSet == 8)
        section = 3;
    const AcArray<double>& rad = table.sections[section].radii;
    const AcArray<double>& val = table.sections[section].values;
    const int rows = rad.length();
    int i = 0;
    // Relies on radii in descending order and stops at the first one smaller than R; a radius
    // equal to R is passed, which makes it the upper neighbour.
    while (i < rows && !(rad[i] < c.R))
        ++i;
    double w;
    // A curve tighter than the last row takes the last value, one wider than the first row gets
    // none. Between rows it is linear: with radii 100 and 80 and values 0.5 and 0.7, R = 90 gives
    // 0.7 + 10 * (-0.2) / 20 = 0.6.
    if (i == rows)
        w = rows > 0 ? val[rows - 1] : 0.0;
    else if (i == 0)
        w = 0.0;
    else
        w = val[i] + (c.R - rad[i]) * (val[i - 1] - val[i]) / (rad[i - 1] - rad[i]);
    return DistributeOne(c.radius, w, c.mode);
}

WideningShares Polish(const CurveInput& c)
{
    double w;
    if (c.roadClass < 5)
        w = 40.0 * c.n() / c.R;
    else if (c.roadClass <= 6)
        w = 30.0 * c.n() / c.R;
    else
        return {};
    // Rounds up to steps of 0.05; adding 0.999 instead of 1 keeps exact multiples where they are.
    // Two lanes of class 4 at R = 300 give 0.267, then floor(6.33) / 20 = 0.30.
    w = std::floor(20.0 * w + 0.999) / 20.0;
    if (w <= 0.2)
        return {};
    return DistributeOne(c.radius, w, c.mode);
}

// Linear in the angle between two rows, then in the ratio between two columns.
// Beyond the last row the last two rows are extrapolated; a factor never
// exceeds 1, since a curve cannot need more than the full widening.
template <int Rows, int Columns>
double LookUpReduction(const double (&table)[Rows][Columns], const double (&ratios)[Columns],
                       int row, double t, int column, double ratio, bool interpolateRatio)
{
    // A negative angle is held at the first row. The caller must pass a row and a column that
    // still have a successor, since at() reads row + 1.
    t = std::max(t, 0.0);
    auto at = [&](int k) { return table[row][k] + t * (table[row + 1][k] - table[row][k]); };
    double factor = at(column);
    if (interpolateRatio) {
        // Swiss example with 25 gon and ratio 0.12: row 2, t = 0.5, column 1. The columns give
        // 0.95 and 0.83, the share is 0.4, and the factor is 0.95 - 0.4 * 0.12 = 0.902.
        const double share = (ratio - ratios[column]) / (ratios[column + 1] - ratios[column]);
        factor += share * (at(column + 1) - at(column));
    }
    return std::min(factor, 1.0);
}

}  // namespace

double SwissReductionFactor(double angleGon, double ratio)
{
    static const double kRatios[13] = {0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.4,
                                       0.5,  0.6,  0.7,  0.8,  0.9,  1.0};
    static const double kTable[21][13] = {
        {0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00},
        {0.91, 0.58, 0.30, 0.13, 0.07, 0.04, 0.02, 0.01, 0.00, 0.00, 0.00, 0.00, 0.00},
        {1.00, 0.92, 0.75, 0.59, 0.43, 0.30, 0.13, 0.07, 0.04, 0.03, 0.02, 0.01, 0.01},
        {1.00, 0.98, 0.91, 0.80, 0.68, 0.57, 0.36, 0.20, 0.11, 0.07, 0.04, 0.03, 0.02},
        {1.00, 1.00, 0.97, 0.91, 0.83, 0.74, 0.56, 0.40, 0.26, 0.16, 0.10, 0.07, 0.04},
        {1.00, 1.00, 0.99, 0.96, 0.91, 0.84, 0.70, 0.54, 0.41, 0.28, 0.18, 0.12, 0.07},
        {1.00, 1.00, 1.00, 0.98, 0.94, 0.90, 0.78, 0.66, 0.53, 0.40, 0.28, 0.18, 0.12},
        {1.00, 1.00, 1.00, 0.99, 0.97, 0.94, 0.85, 0.74, 0.62, 0.49, 0.37, 0.27, 0.16},
        {1.00, 1.00, 1.00, 1.00, 0.98, 0.96, 0.90, 0.80, 0.69, 0.57, 0.45, 0.34, 0.22},
        {1.00, 1.00, 1.00, 1.00, 0.99, 0.98, 0.93, 0.85, 0.75, 0.64, 0.53, 0.40, 0.27},
        {1.00, 1.00, 1.00, 1.00, 1.00, 0.99, 0.95, 0.88, 0.80, 0.70, 0.58, 0.46, 0.33},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.96, 0.91, 0.84, 0.75, 0.64, 0.51, 0.36},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.97, 0.93, 0.87, 0.78, 0.67, 0.55, 0.40},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.98, 0.95, 0.89, 0.82, 0.72, 0.60, 0.44},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.99, 0.96, 0.91, 0.85, 0.75, 0.64, 0.47},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.97, 0.93, 0.87, 0.78, 0.66, 0.49},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.98, 0.94, 0.89, 0.81, 0.69, 0.52},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.98, 0.95, 0.90, 0.83, 0.72, 0.54},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.99, 0.96, 0.92, 0.85, 0.74, 0.56},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.99, 0.97, 0.94, 0.87, 0.76, 0.58},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.99, 0.98, 0.95, 0.88, 0.78, 0.59},
    };
    // Rows are 10 gon apart. Stopping at 19 keeps row + 1 inside the 21 rows, and t grows past 1
    // for angles above 200 gon.
    const int row = std::clamp(static_cast<int>(std::floor(angleGon / 10.0)), 0, 19);
    // The ratios step by 0.05 up to 0.3 and by 0.1 from there, hence two formulas: 0.12 gives 2 -
    // 1 = 1, 0.45 gives 4 + 2 = 6. A ratio of 1.0 is held at column 11 and reaches the last column
    // with a share of 1.
    const int column = std::clamp(ratio < 0.3 ? static_cast<int>(std::floor(20.0 * ratio)) - 1
                                              : static_cast<int>(std::floor(10.0 * ratio)) + 2,
                                  0, 11);
    return LookUpReduction(kTable, kRatios, row, (angleGon - 10.0 * row) / 10.0, column, ratio,
                           ratio >= 0.05 && ratio <= 1.0);
}

double AustrianReductionFactor(double angleGon, double ratio)
{
    static const double kRatios[10] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    static const double kTable[16][10] = {
        {0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00},
        {0.91, 0.60, 0.29, 0.12, 0.07, 0.04, 0.03, 0.02, 0.01, 0.01},
        {1.00, 0.90, 0.74, 0.55, 0.38, 0.25, 0.16, 0.10, 0.07, 0.04},
        {1.00, 0.98, 0.90, 0.77, 0.65, 0.51, 0.39, 0.28, 0.19, 0.10},
        {1.00, 1.00, 0.96, 0.90, 0.80, 0.69, 0.57, 0.45, 0.33, 0.18},
        {1.00, 1.00, 0.99, 0.95, 0.88, 0.80, 0.70, 0.59, 0.45, 0.27},
        {1.00, 1.00, 1.00, 0.97, 0.94, 0.87, 0.78, 0.68, 0.55, 0.34},
        {1.00, 1.00, 1.00, 0.99, 0.96, 0.91, 0.85, 0.75, 0.64, 0.40},
        {1.00, 1.00, 1.00, 1.00, 0.98, 0.94, 0.89, 0.80, 0.70, 0.45},
        {1.00, 1.00, 1.00, 1.00, 0.99, 0.96, 0.92, 0.85, 0.75, 0.50},
        {1.00, 1.00, 1.00, 1.00, 1.00, 0.98, 0.94, 0.88, 0.79, 0.53},
        {1.00, 1.00, 1.00, 1.00, 1.00, 0.99, 0.96, 0.90, 0.82, 0.56},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.97, 0.93, 0.85, 0.59},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.99, 0.94, 0.87, 0.62},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.99, 0.95, 0.89, 0.64},
        {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0.97, 0.90, 0.66},
    };
    // Rows are 20 gon apart, columns 0.1. For 50 gon and ratio 0.35, row 2 and column 2 give 0.82
    // and 0.66 halfway between the rows, so the factor is 0.74.
    const int row = std::clamp(static_cast<int>(std::floor(angleGon / 20.0)), 0, 14);
    const int column = std::clamp(static_cast<int>(std::floor(10.0 * ratio)) - 1, 0, 8);
    return LookUpReduction(kTable, kRatios, row, (angleGon - 20.0 * row) / 20.0, column, ratio,
                           ratio >= 0.1 && ratio <= 1.0);
}

WideningShares CurveWideningByStandard(double radius, double arcLength, double extraDeflection,
                                       int vehicleCode, double leftWidth, double rightWidth,
                                       int leftCount, int rightCount, const RuWideningTable& ruTable)
{
    const CurveInput c{radius,
                       std::fabs(radius),
                       arcLength,
                       extraDeflection,
                       VehicleSet(vehicleCode),
                       RoadClass(vehicleCode),
                       DistributionMode(vehicleCode),
                       leftWidth,
                       rightWidth,
                       leftCount,
                       rightCount};
    // A curve without a radius has no widening (every rule divides by it).
    if (!(c.R > 1e-9))
        return {};
    // Read anew on each call; a code that matches none of the tests below ends in zero widening.
    const CString& standard = g_currentStandard;
    if (standard == L"SLO" || standard == L"ENG")
        return Slovenian(c);
    if (standard == L"SCG")
        return c.vehicleSet == 0 ? WideningShares{} : Serbian(c);
    if (standard == L"A")
        return c.vehicleSet == 0 ? WideningShares{} : Austrian(c);
    if (standard == L"DEU")
        return German(c);
    if (standard == L"CH")
        return Swiss(c);
    if (standard == L"HRV")
        return Croatian(c);
    if (standard == L"HUN")
        return Hungarian(c);
    if (standard == L"CZ")
        return Czech(c);
    // The only rule that uses ruTable; for the other standards its content does not matter.
    if (standard == L"RU")
        return Russian(c, ruTable);
    if (standard == L"POL")
        return Polish(c);
    return {};
}
