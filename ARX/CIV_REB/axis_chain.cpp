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
// Bearings are given to 1e-7 gon: the turn between two of them is known to
// that, and the length taken from it to that over the curvature.
constexpr double kBearingRounding = 1e-7 * std::numbers::pi / 200.0;
// Directions further apart than this meet at a corner on purpose.
constexpr double kTangent = 1e-4;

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
    const INT_PTR n = elements.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        reb::taxel& e = *elements[i];
        const double fileX = e.endX, fileY = e.endY, fileDirection = e.endDirection;
        const double fileStartX = e.startX, fileStartY = e.startY;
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
        if (e.type == reb::kElementLine) {
            // Its own two stations give its length, whatever the elements
            // before it were rounded to: nothing carries on along the axis.
        } else if (e.type == reb::kElementArc || e.type == reb::kElementSpiralIn ||
                   e.type == reb::kElementSpiralOut) {
            // The file's radii turn it from its bearing to the next; the
            // stations agree with that to their rounding. A curve that turns
            // so little (a flat spiral, an arc of a large radius) that its
            // bearings give its length no finer than the file's length agrees
            // with them keeps that length: it is the curve's own.
            const double turned = LengthFromTurn(e, fileDirection);
            const double curvature = std::fabs(MeanCurvature(e));
            const double turnResolution = curvature > 0.0 ? kBearingRounding / curvature : 0.0;
            const double apart = std::fabs(turned - fileLength);
            if (turned > 0.0 && apart <= kResolution + RadiusRounding(e, fileLength) && apart > turnResolution)
                e.length = turned;
        } else {
            station += e.length;
            continue;  // unclassified: left to the constructions, which pass it over
        }
        reb::ComputeElementEnd(e);
        station += e.length;

        CString what;
        // A main point is missed where the end lies off it and the element
        // alone disagrees with its two main points: the millimetres of the
        // elements before, each within its file's rounding, do not name it.
        const double missed = std::hypot(e.endX - fileX, e.endY - fileY);
        const double own = std::hypot((e.endX - e.startX) - (fileX - fileStartX), (e.endY - e.startY) - (fileY - fileStartY));
        if (missed > kResolution + kPointRounding && own > kResolution + 2.0 * kPointRounding) {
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
        if (std::fabs(e.length - fileLength) > kResolution + RadiusRounding(e, fileLength)) {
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
