/*
 * Steps a1 toward the wanted quotient, running one pass per step, and reports how the search
 * ended.
 */
#include "first_angle_search.h"

#include <cmath>

FirstAngleSearch SearchFirstAngle(double quotient, const std::function<int(double a1, double& a2)>& pass)
{
    FirstAngleSearch search;
    double q = 0.0;
    double step = 0.1;
    double a1 = -0.09;
    while (search.passes < kFirstAnglePassLimit) {
        a1 += step;
        double a2 = 0.0;
        ++search.passes;
        search.passCode = pass(a1, a2);
        if (search.passCode != 0) {
            search.end = FirstAngleEnd::PassFailed;
            return search;
        }
        // Written as a negation so that a NaN a2 also stops here, before the division.
        if (!(a2 > 0.0)) {
            search.end = FirstAngleEnd::TurnTaken;
            return search;
        }
        q = a1 / a2;
        // If a1 + a2 is 0.5 and the quotient 1, a1 = 0.31 overshoots, the step becomes -0.05, and
        // 0.21 turns it to 0.025.
        if ((step > 0.0 && q > quotient) || (step < 0.0 && q < quotient))
            step = -step / 2.0;
        if (std::fabs(q - quotient) <= 1e-7) {
            search.end = FirstAngleEnd::Found;
            return search;
        }
    }
    search.end = FirstAngleEnd::PassLimit;
    return search;
}
