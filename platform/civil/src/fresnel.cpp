/*
 * Computes the normalized Fresnel cosine and sine integrals and scales them to a point on a
 * clothoid. The work is done on the absolute value, by power series up to 1.5 and by continued
 * fraction beyond, and the sign is restored afterwards.
 */
#include "civil/fresnel.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace vantor::civil {

namespace {

// Below the relative precision of a double, so the series runs until further terms no longer
// change the sums.
constexpr double kEps = 1e-17;
constexpr int kMaxIterations = 200;

// Series of exp(i pi/2 t^2) integrated term by term; terms alternate between
// the cosine and the sine integral.
FresnelValue fresnelSeries(double x)
{
    const double f = std::numbers::pi / 2 * x * x;
    double term = x;
    FresnelValue v{x, 0.0};
    for (int k = 1; k < kMaxIterations; ++k) {
        term *= f / k;
        const double contribution = term / (2 * k + 1);
        // Signs run in pairs: k = 1 adds to s, 2 subtracts from c, 3 subtracts from s, 4 adds to
        // c.
        const double sign = ((k / 2) % 2 == 0) ? 1.0 : -1.0;
        if (k % 2 == 0)
            v.c += sign * contribution;
        else
            v.s += sign * contribution;
        if (contribution < kEps * (std::fabs(v.c) + std::fabs(v.s)))
            break;
    }
    return v;
}

// Continued fraction of the complementary error function (modified Lentz),
// accurate where the series loses digits.
FresnelValue fresnelContinuedFraction(double x)
{
    using C = std::complex<double>;
    const double pix2 = std::numbers::pi * x * x;
    constexpr double tiny = std::numeric_limits<double>::min() * 1e10;
    C b(1.0, -pix2);
    C cc(1.0 / tiny, 0.0);
    C d = 1.0 / b;
    C h = d;
    int n = -1;
    for (int k = 2; k < kMaxIterations; ++k) {
        n += 2;
        const double a = -static_cast<double>(n) * (n + 1);
        b += 4.0;
        d = 1.0 / (a * d + b);
        cc = b + a / cc;
        const C del = cc * d;
        h *= del;
        if (std::fabs(del.real() - 1.0) + std::fabs(del.imag()) < 1e-16)
            break;
    }
    h *= C(x, -x);
    const C cs = C(0.5, 0.5) * (1.0 - C(std::cos(0.5 * pix2), std::sin(0.5 * pix2)) * h);
    return {cs.real(), cs.imag()};
}

} // namespace

FresnelValue fresnel(double x)
{
    const double ax = std::fabs(x);
    FresnelValue v = ax <= 1.5 ? fresnelSeries(ax) : fresnelContinuedFraction(ax);
    if (x < 0) {
        v.c = -v.c;
        v.s = -v.s;
    }
    return v;
}

ClothoidPoint clothoidLocal(double a, double length)
{
    // Substituting s = scale * t turns the clothoid's angle s^2 / (2 a^2) into pi/2 t^2. a must
    // not be zero; a = length = 100 gives a scale of about 177.2 and an argument of about 0.564.
    const double scale = a * std::sqrt(std::numbers::pi);
    const FresnelValue f = fresnel(length / scale);
    return {scale * f.c, scale * f.s};
}

} // namespace vantor::civil
