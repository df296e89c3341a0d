#include "fit_spline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantor::display {

namespace {

constexpr int kDegree = 3;

// The knot span holding u and the degree + 1 basis functions not 0 there.
size_t spanOf(const std::vector<double>& knots, size_t count, double u)
{
    if (u >= knots[count])
        return count - 1;
    size_t low = kDegree, high = count;
    while (high - low > 1) {
        const size_t mid = (low + high) / 2;
        (u < knots[mid] ? high : low) = mid;
    }
    return low;
}

std::array<double, kDegree + 1> basisAt(const std::vector<double>& knots, size_t span, double u)
{
    std::array<double, kDegree + 1> n{1.0}, left{}, right{};
    for (int j = 1; j <= kDegree; ++j) {
        left[size_t(j)] = u - knots[span + 1 - size_t(j)];
        right[size_t(j)] = knots[span + size_t(j)] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double denominator = right[size_t(r) + 1] + left[size_t(j - r)];
            const double t = denominator != 0.0 ? n[size_t(r)] / denominator : 0.0;
            n[size_t(r)] = saved + right[size_t(r) + 1] * t;
            saved = left[size_t(j - r)] * t;
        }
        n[size_t(j)] = saved;
    }
    return n;
}

// The end tangent's direction from five points about the end (the rule of
// the "5-point" estimate: the chords beyond the ends continued).
AcGeVector3d estimatedEndTangent(const std::vector<AcGePoint3d>& p, bool atStart)
{
    const size_t n = p.size();
    if (n < 3)
        return p[n - 1] - p[0];
    // q[k] = p[k] - p[k-1] for k = 1 .. n-1, continued beyond both ends.
    auto chord = [&](long k) { return p[size_t(k)] - p[size_t(k) - 1]; };
    const long m = static_cast<long>(n);
    const AcGeVector3d q1 = chord(1), q2 = chord(2), q0 = 2.0 * q1 - q2, qm1 = 2.0 * q0 - q1;
    const AcGeVector3d qa = chord(m - 2), qb = chord(m - 1), qn = 2.0 * qb - qa, qn1 = 2.0 * qn - qb;
    auto blend = [](const AcGeVector3d& before, const AcGeVector3d& at, const AcGeVector3d& next,
                    const AcGeVector3d& after) {
        const double v1 = before.crossProduct(at).length(), v2 = next.crossProduct(after).length();
        const double alpha = v1 + v2 > 0.0 ? v1 / (v1 + v2) : 0.5;
        return (1.0 - alpha) * at + alpha * next;
    };
    return atStart ? blend(qm1, q0, q1, q2) : blend(qa, qb, qn, qn1);
}

// Solves the banded system in place (no pivoting: the collocation rows of a
// B-spline keep their pivots); false when a pivot vanishes.
constexpr long kBand = 4;

bool solveBanded(std::vector<std::array<double, 2 * kBand + 1>>& a, std::vector<AcGePoint3d>& rhs)
{
    const long n = static_cast<long>(a.size());
    auto at = [&](long i, long j) -> double& { return a[size_t(i)][size_t(j - i + kBand)]; };
    for (long k = 0; k < n; ++k) {
        const double pivot = at(k, k);
        if (std::fabs(pivot) < 1e-14)
            return false;
        for (long i = k + 1; i <= std::min(n - 1, k + kBand); ++i) {
            const double f = at(i, k) / pivot;
            if (f == 0.0)
                continue;
            for (long j = k; j <= std::min(n - 1, k + kBand); ++j)
                at(i, j) -= f * at(k, j);
            rhs[size_t(i)] -= f * rhs[size_t(k)].asVector();
        }
    }
    for (long i = n - 1; i >= 0; --i) {
        AcGeVector3d sum = rhs[size_t(i)].asVector();
        for (long j = i + 1; j <= std::min(n - 1, i + kBand); ++j)
            sum -= at(i, j) * rhs[size_t(j)].asVector();
        const AcGeVector3d x = sum / at(i, i);
        rhs[size_t(i)] = AcGePoint3d(x.x, x.y, x.z);
    }
    return true;
}

}  // namespace

std::optional<FitSpline> splineThroughFitPoints(const std::vector<AcGePoint3d>& given,
                                                std::optional<AcGeVector3d> startTangent,
                                                std::optional<AcGeVector3d> endTangent)
{
    // A point repeated gives no chord to measure a parameter by.
    std::vector<AcGePoint3d> fit;
    for (const AcGePoint3d& p : given)
        if (fit.empty() || p.distanceTo(fit.back()) > 0.0)
            fit.push_back(p);
    const size_t n = fit.size();
    if (n < 2)
        return std::nullopt;
    std::vector<double> t(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        t[i] = t[i - 1] + fit[i].distanceTo(fit[i - 1]);
    const double total = t.back();
    for (double& v : t)
        v /= total;
    t.back() = 1.0;

    // End derivatives: the tangent's direction, as long as the chords together.
    auto derivative = [&](std::optional<AcGeVector3d> filed, bool atStart) {
        AcGeVector3d d = filed && !filed->isZeroLength() ? *filed : estimatedEndTangent(fit, atStart);
        if (d.isZeroLength())
            d = fit[n - 1] - fit[0];
        return d.normal() * total;
    };
    const AcGeVector3d d0 = derivative(startTangent, true), d1 = derivative(endTangent, false);

    // n + 2 control points; the natural knots: the parameters between the clamped ends.
    const size_t count = n + 2;
    FitSpline s;
    s.knots.assign(kDegree + 1, 0.0);
    for (size_t i = 1; i + 1 < n; ++i)
        s.knots.push_back(t[i]);
    s.knots.insert(s.knots.end(), kDegree + 1, 1.0);

    std::vector<std::array<double, 2 * kBand + 1>> rows(count, std::array<double, 2 * kBand + 1>{});
    std::vector<AcGePoint3d> rhs(count);
    auto set = [&](size_t row, size_t column, double value) {
        const long offset = static_cast<long>(column) - static_cast<long>(row) + kBand;
        if (offset < 0 || offset > 2 * kBand)
            return false;
        rows[row][size_t(offset)] = value;
        return true;
    };
    // Rows: the first point, the start derivative, the inner points, the end derivative, the last point.
    size_t row = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t span = spanOf(s.knots, count, t[k]);
        const auto basis = basisAt(s.knots, span, t[k]);
        for (int j = 0; j <= kDegree; ++j)
            if (basis[size_t(j)] != 0.0 && !set(row, span - kDegree + size_t(j), basis[size_t(j)]))
                return std::nullopt;
        rhs[row++] = fit[k];
        if (k == 0) {
            set(row, 0, -1.0);
            set(row, 1, 1.0);
            const AcGeVector3d v = d0 * (s.knots[kDegree + 1] / kDegree);
            rhs[row++] = AcGePoint3d(v.x, v.y, v.z);
        }
        if (k + 2 == n) {
            set(row, count - 2, -1.0);
            set(row, count - 1, 1.0);
            const AcGeVector3d v = d1 * ((1.0 - s.knots[s.knots.size() - kDegree - 2]) / kDegree);
            rhs[row++] = AcGePoint3d(v.x, v.y, v.z);
        }
    }
    if (!solveBanded(rows, rhs))
        return std::nullopt;
    s.control = std::move(rhs);
    return s;
}

}  // namespace vantor::display
