#include "axis_chain.h"

#include <cmath>
#include <numbers>

#include "acad/acutads.h"
#include "reb/axis_geometry.h"
#include "station_text.h"

namespace civreb {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The files give main points and lengths to the millimetre (a DA50 length
// is the difference of two rounded stations).
constexpr double kResolution = 1e-3 + 1e-9;
// 0.1 mgon.
constexpr double kBearingTolerance = 1e-4 * std::numbers::pi / 200.0;
// Directions further apart than this meet at a corner on purpose.
constexpr double kTangent = 1e-4;

// A line's length from its end station and from its end point, each from
// millimetres, agree within this unless the point is off its bearing.
constexpr double kLineAgreement = 2e-3;
// Radii are given to the millimetre (DA50) or finer.
constexpr double kRadiusResolution = 0.5e-3;
// A main point rounded to the millimetre in each coordinate lies up to this
// far from where its axis runs; a laid-out end within the resolution of the
// axis and this of its file point agrees with the file.
const double kPointRounding = std::hypot(0.5e-3, 0.5e-3);

double Curvature(double radius) { return radius == 0.0 ? 0.0 : 1.0 / radius; }

// How far a length taken from the turn may move for the rounding of the
// radius it is taken with: it grows as L / R with the radius.
double RadiusRounding(const reb::taxel& e, double length)
{
    double r = std::fabs(e.radius);
    if (e.radius2 != 0.0 && (r == 0.0 || std::fabs(e.radius2) < r))
        r = std::fabs(e.radius2);
    return r > 0.0 ? kRadiusResolution * length / r : 0.0;
}

// The mean curvature of an arc or spiral (left turns positive).
double MeanCurvature(const reb::taxel& e)
{
    if (e.type == reb::kElementArc)
        return Curvature(e.radius);
    return (Curvature(e.radius) + Curvature(e.radius2)) / 2.0;
}

// The length that turns the element from its start direction to the
// bearing given for its end, the way it curves; 0 when it does not curve.
double LengthFromTurn(const reb::taxel& e, double endDirection)
{
    const double k = MeanCurvature(e);
    if (k == 0.0)
        return 0.0;
    double turn = std::remainder(endDirection - e.startDirection, kTwoPi);
    if (turn * k < 0.0)
        turn += k > 0.0 ? kTwoPi : -kTwoPi;
    return turn / k;
}

// An arc whose turn between its bearings agrees with its length and radius
// within their rounding takes the length and radius that fit the turn
// exactly and each of the two best: on a long arc of a small radius the
// radius's millimetre alone moves the end by more than one.
void FitArc(reb::taxel& e, double turned, double fileLength)
{
    const double r = std::fabs(e.radius);
    if (!(turned > 0.0) || r == 0.0)
        return;
    const double turn = turned / r;
    if (std::fabs(turned - fileLength) > kResolution + kRadiusResolution * turn)
        return;
    // Least squares of length and radius, each by its resolution.
    constexpr double kRatio = (kResolution * kResolution) / (kRadiusResolution * kRadiusResolution);
    const double fitted = (fileLength * turn + kRatio * r) / (turn * turn + kRatio);
    e.radius = e.radius < 0.0 ? -fitted : fitted;
    e.length = fitted * turn;
}

}  // namespace

const wchar_t* ElementKindName(int type)
{
    switch (type) {
    case reb::kElementLine:
        return L"line";
    case reb::kElementArc:
        return L"arc";
    default:
        return L"spiral";
    }
}

int LayAxisByBearings(reb::ElementArray& elements, const wchar_t* axis, double station)
{
    int named = 0;
    double fileStation = station;
    const INT_PTR n = elements.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        reb::taxel& e = *elements[i];
        const double fileX = e.endX, fileY = e.endY, fileDirection = e.endDirection;
        const double fileLength = e.length;
        if (i > 0) {
            const reb::taxel& before = *elements[i - 1];
            e.startX = before.endX;
            e.startY = before.endY;
            // A tangent continuation turns on from where the curve before it
            // ended, as the alignment will draw it; a spiral has no other way.
            const bool tangent = std::fabs(std::remainder(before.endDirection - e.startDirection, kTwoPi)) <= kTangent;
            if (e.type != reb::kElementLine && (tangent || e.type != reb::kElementArc))
                e.startDirection = before.endDirection;
        }
        fileStation += fileLength;
        if (e.type == reb::kElementLine) {
            // Up to the file's station of its end, so a curve's length taken
            // from its bearings moves no station after the line; halfway to
            // where its main point lies along it when the two agree, since
            // both are rounded and an error of the station alone would move
            // every point after the line (the more so after a hairpin, which
            // sends the lines before and after it back along each other).
            const double byStation = fileStation - station;
            const double byPoint =
                (fileX - e.startX) * std::cos(e.startDirection) + (fileY - e.startY) * std::sin(e.startDirection);
            if (byStation > 0.0)
                e.length = std::fabs(byPoint - byStation) <= kLineAgreement ? (byStation + byPoint) / 2.0 : byStation;
        } else if (e.type == reb::kElementArc) {
            FitArc(e, LengthFromTurn(e, fileDirection), fileLength);
        } else if (e.type == reb::kElementSpiralIn || e.type == reb::kElementSpiralOut) {
            const double turned = LengthFromTurn(e, fileDirection);
            if (turned > 0.0 && std::fabs(turned - fileLength) <= kResolution + RadiusRounding(e, fileLength))
                e.length = turned;
        } else {
            station += e.length;
            continue;  // unclassified: left to the constructions, which pass it over
        }
        reb::ComputeElementEnd(e);
        station += e.length;

        CString what;
        const double missed = std::hypot(e.endX - fileX, e.endY - fileY);
        if (missed > kResolution + kPointRounding) {
            CString part;
            part.Format(L"ends %.1f mm from its main point", missed * 1000.0);
            what += part;
        }
        const double turn = std::fabs(std::remainder(e.endDirection - fileDirection, kTwoPi));
        if (turn > kBearingTolerance && turn <= kTangent) {
            CString part;
            part.Format(L"%sits end bearing differs by %.2f mgon", what.IsEmpty() ? L"" : L", ",
                        turn * 200.0 / std::numbers::pi * 1000.0);
            what += part;
        }
        // A line may take half the disagreement of its station and its point.
        const double lengthTolerance = kResolution + (e.type == reb::kElementLine ? kLineAgreement / 2.0 : 0.0);
        if (std::fabs(e.length - fileLength) > lengthTolerance) {
            CString part;
            part.Format(L"%sits length became %.4f (%.3f in the file)", what.IsEmpty() ? L"" : L", ",
                        e.length, fileLength);
            what += part;
        }
        if (!what.IsEmpty()) {
            ++named;
            acutPrintf(L"\nAxis %s: element %d of %d (%s to station %s) %s, as its bearings lay it "
                       L"out.\n",
                       axis, static_cast<int>(i + 1), static_cast<int>(n), ElementKindName(e.type),
                       static_cast<const wchar_t*>(FormatChainage(station)), what.GetString());
        }
    }
    return named;
}

}  // namespace civreb
