/*
 * Cuts the chosen surfaces along the sample lines of one group and stores the result as stations
 * in the caller's set. ComputeSections finds the alignment, group and lines, reads the drawing's
 * surfaces once, then takes the lines in turn: a bend is merely reported, while a line with too
 * large a station or not square to the alignment is skipped. For an accepted line, SampleSurface
 * turns the sampled x, y, z triples into signed offset and elevation pairs. Chosen surfaces are
 * matched by the name inside their "code  [name]" entry.
 */
#include "section_sampling.h"

#include <cmath>
#include <vector>

#include "acad/acutads.h"
#include "alignment_lookup.h"
#include "checked_format.h"
#include "civil/aecc_sample_lines.h"
#include "civil/aecc_surfaces.h"
#include "civil_connection.h"
#include "message_table.h"
#include "win/crt.h"
#include "win/oleauto.h"

namespace civreb66 {

namespace {

constexpr double kPi = 3.141592653589793;
// In radians: the two short legs around a station may miss a straight angle by this much, about
// 0.23 degrees, before a bend is reported.
constexpr double kBendTolerance = 0.004;
constexpr double kBendStep = 0.02;
// How much longer the path through the vertices may be than the direct distance between its ends.
constexpr double kStraightTolerance = 2e-7;
constexpr double kLargestStation = 999999.999;
constexpr const wchar_t* kBendReference = L"Bend in the alignment at sample line %s";

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

double Distance(const Point2& a, const Point2& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The doubles of a one-dimensional array variant; empty for anything else.
std::vector<double> Doubles(const VARIANT& value)
{
    std::vector<double> out;
    if (!(value.vt & VT_ARRAY) || !value.parray)
        return out;
    // The upper bound starts below the lower one, so the loop reads nothing when neither bound can
    // be had.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        if ((value.vt & VT_TYPEMASK) == VT_VARIANT) {
            VARIANT item;
            VariantInit(&item);
            SafeArrayGetElement(value.parray, &i, &item);
            // A non-double still takes a place, as 0.0, so that coordinate triples further on do
            // not shift.
            out.push_back(item.vt == VT_R8 ? item.dblVal : 0.0);
            VariantClear(&item);
        } else {
            double d = 0.0;
            SafeArrayGetElement(value.parray, &i, &d);
            out.push_back(d);
        }
    }
    return out;
}

bool Locate(IAeccAlignment* alignment, double station, double offset, double tolerance, Point2& p,
            double* bearing = nullptr)
{
    double b = 0.0;
    if (FAILED(alignment->PointLocation(station, offset, tolerance, &p.x, &p.y, &b)))
        return false;
    if (bearing)
        *bearing = b;
    return true;
}

void ReportSkipped(int message, const CString& name, double station)
{
    acutPrintf(L"%s %s", GetMessageText(message).GetString(), name.GetString());
    acutPrintf(L" (%.3f).\n", station);
}

// The sample line's vertices in order.
std::vector<Point2> Vertices(IAeccSampleLine* line)
{
    std::vector<Point2> out;
    CComPtr<IAeccSampleLineVertices> vertices;
    long count = 0;
    if (FAILED(line->get_Vertices(&vertices)) || !vertices || FAILED(vertices->get_Count(&count)))
        return out;
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccSampleLineVertex> vertex;
        if (FAILED(vertices->Item(CComVariant(i), &vertex)) || !vertex)
            continue;
        VARIANT location;
        VariantInit(&location);
        vertex->get_Location(&location);
        const std::vector<double> xyz = Doubles(location);
        VariantClear(&location);
        if (xyz.size() >= 2)
            out.push_back({xyz[0], xyz[1]});
    }
    return out;
}

// Straight, and its first vertex on the normal through the alignment point.
bool IsAcross(IAeccAlignment* alignment, double station, const std::vector<Point2>& vertices)
{
    if (vertices.empty())
        return false;
    // A path is as long as the distance between its ends only when no vertex strays from that
    // line. With (0,0), (5,0.01), (10,0) the path is about 10.00002 against 10, and the excess of
    // 0.00002 is over the tolerance, so the line is refused.
    double length = 0.0;
    for (size_t i = 1; i < vertices.size(); ++i)
        length += Distance(vertices[i - 1], vertices[i]);
    if (std::fabs(length - Distance(vertices.front(), vertices.back())) > kStraightTolerance)
        return false;
    Point2 p;
    double bearing = 0.0;
    if (!Locate(alignment, station, 0.0, 0.0, p, &bearing))
        return false;
    // Turns a bearing counted clockwise from the y axis into an angle counted counterclockwise
    // from the x axis: bearing 0 gives a quarter turn, which points along +y.
    double angle = 1.5707963268 - bearing;
    if (angle < 0.0)
        angle += 6.2831853072;
    // The part of the way from the alignment point to the first vertex that runs along the
    // alignment; it is zero on the normal. With bearing 0, the point at (100, 200) and the vertex
    // at (90, 200.002) it is 0.002, which passes the limit of 0.003 below.
    const double along = (vertices.front().x - p.x) * std::cos(angle) +
                         (vertices.front().y - p.y) * std::sin(angle);
    return std::fabs(10.0 * along) <= 0.03;
}

// Compares the directions from the station to a point shortly before and one shortly after it. On
// a straight run they are opposite and the angle is pi; a deflection of 0.01 gives pi - 0.01 and
// is reported. The probes are held between first and last, and if one cannot be located nothing is
// said.
void WarnOfBend(IAeccAlignment* alignment, double station, double first, double last,
                const CString& name)
{
    Point2 at, before, after;
    if (!Locate(alignment, station, 0.0, 0.0, at) ||
        !Locate(alignment, std::max(station - kBendStep, first), 0.0, 0.0, before) ||
        !Locate(alignment, std::min(station + kBendStep, last), 0.0, 0.0, after))
        return;
    const double ax = before.x - at.x, ay = before.y - at.y;
    const double bx = after.x - at.x, by = after.y - at.y;
    const double norms = std::hypot(ax, ay) * std::hypot(bx, by);
    // A probe that falls on the station itself gives no direction to compare and would divide by
    // zero.
    if (norms <= 0.0)
        return;
    double cosine = (ax * bx + ay * by) / norms;
    // Rounding can push the quotient just past 1 or -1, where acos gives no number.
    cosine = std::max(-1.0, std::min(1.0, cosine));
    const double angle = std::acos(cosine);
    if (angle < kPi - kBendTolerance || angle > kPi + kBendTolerance) {
        acutPrintf(L"\n");
        // The text comes from the outside message file: only a matching format is used.
        const CString text = GetMessageText(325);
        acutPrintf(CheckedFormat(text.GetString(), kBendReference), name.GetString());
    }
}

void SampleSurface(IAeccAlignment* alignment, IAeccSurface* surface, double station,
                   const std::vector<Point2>& vertices, tsurf& section)
{
    VARIANT samples;
    VariantInit(&samples);
    surface->SampleElevations(vertices.front().x, vertices.front().y, vertices.back().x,
                              vertices.back().y, &samples);
    const std::vector<double> values = Doubles(samples);
    VariantClear(&samples);
    // Less than one full triple means no section here; pairs then stays empty, but the caller
    // still adds the section.
    if (values.size() < 3)
        return;
    Point2 p;
    double bearing = 0.0;
    if (!Locate(alignment, station, 0.0, 1e-6, p, &bearing))
        return;
    // A second point one unit ahead on the tangent, which gives SideCode a line directed with the
    // stations.
    const Point2 f{p.x + std::cos(kPi / 2 - bearing), p.y + std::sin(kPi / 2 - bearing)};
    for (size_t i = 0; i + 2 < values.size(); i += 3) {
        const double x = values[i], y = values[i + 1], z = values[i + 2];
        const double d = Distance(p, {x, y});
        // The distance carries no sign, so the side supplies it. With bearing 0 and p at (100,
        // 200), a sample at (97, 200, 12.5) lies left and is stored as -3, 12.5.
        const bool right = SideCode(p.x, p.y, f.x, f.y, x, y)[0] == L'R';
        section.pairs.push_back(right ? d : -d);
        section.pairs.push_back(z);
    }
}

}  // namespace

// Takes the sign of the cross product of the line's direction and the way to the point. For (0,0)
// -> (0,1) and the point (-3,0) it is 3, hence "L"; a point exactly on the line gives 0 and counts
// as "R".
const wchar_t* SideCode(double x1, double y1, double x2, double y2, double x, double y)
{
    return (x2 - x1) * (y - y1) - (x - x1) * (y2 - y1) > 0.0 ? L"L" : L"R";
}

// Without the two spaces and bracket the whole entry is taken as the code.
CString EntryCode(const CString& entry)
{
    const int at = entry.Find(L"  [");
    return at < 0 ? entry : entry.Left(at);
}

CString EntryName(const CString& entry)
{
    const int at = entry.Find(L"  [");
    if (at < 0 || entry.GetLength() < at + 4)
        return CString();
    // Skips the three separator characters and drops the closing one: "12  [Ground]" has 12
    // characters and the separator at 2, so 6 characters from position 5 give "Ground".
    return entry.Mid(at + 3, entry.GetLength() - at - 4);
}

// Adds to stationList without emptying it first. A group without sample lines gives false too,
// while true can still mean that the lines were refused and no station was added.
bool ComputeSections(tsectionset* set)
{
    if (!set)
        return false;
    CComPtr<IAeccAlignment> alignment = FindAlignment(set->siteName, set->alignmentName);
    if (!alignment)
        return false;
    CComPtr<IAeccSampleLineGroups> groups;
    CComPtr<IAeccSampleLineGroup> group;
    CComPtr<IAeccSampleLines> lines;
    long n = 0;
    if (FAILED(alignment->get_SampleLineGroups(&groups)) || !groups ||
        FAILED(groups->Item(CComVariant(set->groupName.GetString()), &group)) || !group ||
        FAILED(group->get_SampleLines(&lines)) || !lines || FAILED(lines->get_Count(&n)) || n == 0)
        return false;

    std::vector<CComPtr<IAeccSampleLine>> sampleLines;
    for (long i = 0; i < n; ++i) {
        CComPtr<IAeccSampleLine> line;
        lines->Item(CComVariant(i), &line);
        // A line that could not be fetched is kept as a null entry, so positions still match the
        // group's, and the main loop passes over it.
        sampleLines.push_back(line);
    }
    double first = 0.0, last = 0.0;
    if (sampleLines.front())
        sampleLines.front()->get_Station(&first);
    if (sampleLines.back())
        sampleLines.back()->get_Station(&last);

    // The surfaces once for all lines: each look-up goes through the whole drawing.
    struct NamedSurface {
        CComPtr<IAeccSurface> surface;
        CString name;
    };
    std::vector<NamedSurface> drawingSurfaces;
    CComPtr<IAeccSurfaces> surfaces;
    long surfaceCount = 0;
    // Without a document the surface list stays empty and the stations are added with no sections.
    if (IAeccDocument* document = CivilDocument())
        document->get_Surfaces(&surfaces);
    if (surfaces)
        surfaces->get_Count(&surfaceCount);
    for (long k = 0; k < surfaceCount; ++k) {
        CComPtr<IAeccSurface> surface;
        CComBSTR surfaceName;
        if (FAILED(surfaces->Item(CComVariant(k), &surface)) || !surface)
            continue;
        surface->get_Name(&surfaceName);
        drawingSurfaces.push_back({surface, BstrText(surfaceName)});
    }

    for (long i = 0; i < n; ++i) {
        IAeccSampleLine* line = sampleLines[static_cast<size_t>(i)];
        if (!line)
            continue;
        double s = 0.0;
        CComBSTR nameText;
        line->get_Station(&s);
        line->get_Name(&nameText);
        const CString name = BstrText(nameText);
        // The end lines are left out because their probe would be held back to the station itself
        // on one side.
        if (i > 0 && i < n - 1)
            WarnOfBend(alignment, s, first, last, name);
        if (s >= kLargestStation) {
            ReportSkipped(324, name, s);
            continue;
        }
        const std::vector<Point2> vertices = Vertices(line);
        if (!IsAcross(alignment, s, vertices)) {
            ReportSkipped(323, name, s);
            continue;
        }
        // Allocated only after the refusals above, so a skipped line leaves nothing to free; the
        // set owns it once added.
        auto* station = new tprof;
        station->station = s;
        station->name = name;
        for (const NamedSurface& surface : drawingSurfaces) {
            // The list is searched to its end because one surface may be chosen under several
            // codes, each giving a section of its own. Sections therefore follow the drawing's
            // order of surfaces, not that of the list.
            for (INT_PTR e = 0; e < set->surfaceList.GetSize(); ++e) {
                if (EntryName(set->surfaceList[e]) != surface.name)
                    continue;
                auto* section = new tsurf;
                section->code = _wtoi(EntryCode(set->surfaceList[e]));
                SampleSurface(alignment, surface.surface, s, vertices, *section);
                station->sections.Add(section);
            }
        }
        set->stationList.Add(station);
    }
    return true;
}

}  // namespace civreb66
