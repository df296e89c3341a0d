/*
 * Walks two element lists side by side and words the first difference as part of a sentence; an
 * empty string means they agree. The axis is first reduced to its lines, arcs and spirals. Each
 * pair is then checked for presence, kind and start point, and the end point of the last pair
 * closes the check. Both chainages are summed from their own list's lengths, so a changed length
 * shows at the next main point.
 */
#include "axis_departure.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "axis_chain.h"
#include "station_text.h"

namespace civreb {

namespace {

// The files' resolution, as the import promises it.
constexpr double kPointTolerance = 1e-3;
// 200 gon make pi radians, so 1e-4 gon is about 1.57e-6 rad, the unit in which the directions are
// compared.
constexpr double kBearingTolerance = 1e-4 * std::numbers::pi / 200.0;  // 0.1 mgon

const wchar_t* Article(int type) { return type == reb::kElementArc ? L"an" : L"a"; }

double Mgon(double radians) { return radians * 200.0 / std::numbers::pi * 1000.0; }

// How a main point of the drawing misses the file's: empty when it holds.
CString Miss(double x, double y, double direction, double station, double fileX, double fileY,
             double fileDirection, double fileStation)
{
    CString text;
    const double off = std::hypot(x - fileX, y - fileY);
    // The remainder folds the difference into -pi to pi, so bearings on either side of zero stay
    // close: 6.2831 against 0.0001 gives about 0.0002, not 6.2830.
    const double turn = std::fabs(std::remainder(direction - fileDirection, 2.0 * std::numbers::pi));
    // Only the first failing measure is worded: position, then direction, then station.
    if (off > kPointTolerance)
        text.Format(L"lies %.1f mm off", off * 1000.0);
    else if (turn > kBearingTolerance)
        text.Format(L"is turned by %.2f mgon", Mgon(turn));
    else if (std::fabs(station - fileStation) > kPointTolerance)
        text.Format(L"has station %s", FormatChainage(station).GetString());
    return text;
}

}  // namespace

CString AxisDeparture(const reb::ElementArray& axis, double station, const reb::ElementArray& drawn,
                      double drawnStation)
{
    // Elements the reader could not classify are passed over by every construction.
    std::vector<const reb::taxel*> file;
    for (INT_PTR i = 0; i < axis.GetSize(); ++i)
        if (axis[i]->type >= reb::kElementLine && axis[i]->type <= reb::kElementSpiralOut)
            file.push_back(axis[i]);
    const size_t n = file.size();
    // The drawn list is not filtered, so its index j must match the j-th classified element of the
    // axis.
    const size_t m = static_cast<size_t>(drawn.GetSize());
    CString text;
    double fileStation = station, drawnAt = drawnStation;
    for (size_t j = 0; j < n; ++j) {
        const reb::taxel& f = *file[j];
        if (j >= m) {
            text.Format(L"the %s at station %s is missing", ElementKindName(f.type), FormatChainage(fileStation).GetString());
            return text;
        }
        const reb::taxel& d = *drawn[static_cast<INT_PTR>(j)];
        if (d.type != f.type) {
            text.Format(L"%s %s stands at station %s where the file has %s %s", Article(d.type), ElementKindName(d.type),
                        FormatChainage(drawnAt).GetString(), Article(f.type), ElementKindName(f.type));
            return text;
        }
        const CString miss =
            Miss(d.startX, d.startY, d.startDirection, drawnAt, f.startX, f.startY, f.startDirection, fileStation);
        if (!miss.IsEmpty()) {
            text.Format(L"the start of the %s at station %s %s", ElementKindName(f.type),
                        FormatChainage(fileStation).GetString(), miss.GetString());
            return text;
        }
        // Advanced only after the start was checked, so both sums stand at the start of the next
        // pair: 100.000 against 100.002 fails there by station even if the points agree.
        fileStation += f.length;
        drawnAt += d.length;
    }
    // Every axis element has found its partner by now, so the element at index n is the first
    // surplus one and drawnAt is its start.
    if (m > n) {
        const reb::taxel& extra = *drawn[static_cast<INT_PTR>(n)];
        text.Format(L"%s %s of %.3f m was added at station %s", Article(extra.type), ElementKindName(extra.type), extra.length,
                    FormatChainage(drawnAt).GetString());
        return text;
    }
    // Inner ends need no check of their own, as the next start covers them; only the last end is
    // left. Two empty lists give an empty text.
    if (n > 0) {
        const reb::taxel& f = *file[n - 1];
        const reb::taxel& d = *drawn[static_cast<INT_PTR>(n - 1)];
        const CString miss =
            Miss(d.endX, d.endY, d.endDirection, drawnAt, f.endX, f.endY, f.endDirection, fileStation);
        if (!miss.IsEmpty())
            text.Format(L"the end at station %s %s", FormatChainage(fileStation).GetString(), miss.GetString());
    }
    return text;
}

}  // namespace civreb
