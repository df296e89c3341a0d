/*
 * Approximates the integral of a function from a to b by weighted samples in equal panels, 2000
 * calls of the function by default.
 */
#pragma once

#include <cmath>
#include <functional>

// Composite 5-point Gauss-Legendre rule: an independent reference for the
// closed forms under test.
inline double integrate(const std::function<double(double)>& f, double a, double b,
                        int panels = 400)
{
    static const double nodes[] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                   -0.9061798459386640, 0.9061798459386640};
    static const double weights[] = {0.5688888888888889, 0.4786286704993665,
                                     0.4786286704993665, 0.2369268850561891,
                                     0.2369268850561891};
    const double h = (b - a) / panels;
    double sum = 0.0;
    for (int p = 0; p < panels; ++p) {
        const double mid = a + (p + 0.5) * h;
        for (int i = 0; i < 5; ++i)
            sum += weights[i] * f(mid + nodes[i] * h / 2);
    }
    // The nodes belong to the interval -1 to 1, so h / 2 scales them to a panel. The weights add
    // up to 2: for f = 1 the result is 2 * panels * h / 2 = b - a.
    return sum * h / 2;
}
