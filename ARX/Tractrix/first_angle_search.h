#pragma once
// The search of a two-arc rounding for its first arc's angle a1: the second
// arc takes the rest of the turn, a2, and a1 / a2 must come within 1e-7 of
// the wanted quotient. a1 starts at 0.01 and grows by 0.1 until the quotient
// passes the wanted one, then the step is halved and turned at every
// crossing.

#include <functional>

enum class FirstAngleEnd {
    Found,
    // A pass could not build the curve (its code says why).
    PassFailed,
    // a1 took the whole turn before the quotient was reached: from there a2
    // is negative and growing a1 never brings the quotient back.
    TurnTaken,
    // The quotient did not settle within kFirstAnglePassLimit passes.
    PassLimit,
};

struct FirstAngleSearch {
    FirstAngleEnd end = FirstAngleEnd::PassLimit;
    int passes = 0;
    int passCode = 0;
};

constexpr int kFirstAnglePassLimit = 200;

// pass(a1, a2) builds the curve for the first angle a1, sets the second angle
// a2 and returns 0, or returns the code of its failure.
FirstAngleSearch SearchFirstAngle(double quotient, const std::function<int(double a1, double& a2)>& pass);
