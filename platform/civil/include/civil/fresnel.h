#pragma once

namespace vantor::civil {

// Normalised Fresnel integrals C(x) = int_0^x cos(pi t^2 / 2) dt and
// S(x) = int_0^x sin(pi t^2 / 2) dt, to close to double precision.
struct FresnelValue {
    double c = 0.0;
    double s = 0.0;
};

FresnelValue fresnel(double x);

// End point of a clothoid with parameter A after arc length L, in the local
// frame of its origin (x along the tangent at zero curvature, y to the side it
// turns to).
struct ClothoidPoint {
    double x = 0.0;
    double y = 0.0;
};

ClothoidPoint clothoidLocal(double a, double length);

} // namespace vantor::civil
