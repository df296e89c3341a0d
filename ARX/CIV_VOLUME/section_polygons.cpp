/*
 * Builds the closed areas between two horizons and two side limits at the stations of a position
 * and stores them as flat number lists. ComputePositionPolygons looks up the named lines,
 * BuildStationSection copies them into a self-contained section, and BuildStationPolygons merges
 * them and picks a routine by which lines are present. The first horizon is the upper boundary,
 * the second the lower. Lines are merged first, then lengthened, then crossed, and each step
 * depends on the one before.
 */
#include "section_polygons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr double kEps = kSectionTolerance;
// Two stations closer than this count as the same one.
constexpr double kStationMatch = 0.001;
// Reach, up and down, of the vertical line that stands for a limit given as a bare offset.
constexpr double kFarElevation = 1000000000.0;

// Index keys and looked-up names both pass through here, so codes match whatever spaces surround
// them. Trim works in place, hence the copy.
std::wstring Trimmed(const CString& text)
{
    CString t = text;
    t.Trim(L' ');
    return std::wstring(t.GetString());
}

// Station lines of the run by code, searchable by station, so that a run of
// many stations does not scan every line for every station.
class StationLineIndex {
public:
    explicit StationLineIndex(const VolumeContext& context)
    {
        for (INT_PTR k = 0; k < context.lines.GetSize(); ++k) {
            const tKZ* kz = context.lines[k];
            Line line;
            line.kz = kz;
            for (INT_PTR i = 0; i < kz->lines.GetSize(); ++i)
                line.byStation.emplace_back(kz->lines[i]->station, static_cast<int>(i));
            // Sorting by station allows the binary search in Find; the second value keeps the
            // original position, which the sort would otherwise lose.
            std::sort(line.byStation.begin(), line.byStation.end());
            byCode_[Trimmed(kz->code)].push_back(std::move(line));
        }
    }

    // The line named name at the station: among the section lines of that
    // code in order, the last station line within the match distance wins.
    void Find(const CString& name, double station, const tProfKZ*& slot) const
    {
        const std::wstring key = Trimmed(name);
        if (key.empty())
            return;  // an empty entry names no line
        const auto found = byCode_.find(key);
        if (found == byCode_.end())
            return;
        for (const Line& line : found->second) {
            // INT32_MAX puts the start behind the entries lying exactly at the lower edge, so the
            // match range is open at both ends.
            auto it = std::upper_bound(line.byStation.begin(), line.byStation.end(),
                                       std::make_pair(station - kStationMatch, INT32_MAX));
            int best = -1;
            for (; it != line.byStation.end() && it->first < station + kStationMatch; ++it)
                if (it->first > station - kStationMatch)
                    best = std::max(best, it->second);
            // A later section line of the same code replaces an earlier find. Without a match the
            // slot keeps its value, on which ComputePositionPolygons relies for the right limit.
            if (best >= 0)
                slot = line.kz->lines[best];
        }
    }

private:
    struct Line {
        const tKZ* kz = nullptr;
        std::vector<std::pair<double, int>> byStation;
    };
    std::map<std::wstring, std::vector<Line>> byCode_;
};

// Points are stored flat as offset, elevation, offset, elevation; an odd value at the end is
// ignored. A null record gives an empty line, which later steps read as absent.
SectionLine LineOf(const tProfKZ* kz, double station)
{
    SectionLine line;
    if (!kz)
        return line;
    const std::vector<double>& v = kz->points;
    line.setPhysicalLength(static_cast<int>(v.size() / 2));
    for (size_t i = 0; i + 1 < v.size(); i += 2)
        line.append(AcGePoint3d(station, v[i], v[i + 1]));
    return line;
}

// The value has two meanings. With a line it raises that line; without one it is the offset of a
// vertical limit, and 0 means no limit. A value of 12.5 alone gives a vertical at offset 12.5.
SectionLine LimitLine(const SectionLine& line, double value)
{
    SectionLine limit;
    if (line.isEmpty()) {
        if (value != 0.0) {
            // The x of 0 does not reach the horizon ends: LimitEnd passes the horizon first, and a
            // crossing takes its x from the first line.
            limit.append(AcGePoint3d(0.0, value, -kFarElevation));
            limit.append(AcGePoint3d(0.0, value, kFarElevation));
        }
        return limit;
    }
    limit = line;
    for (int i = 0; i < limit.length(); ++i)
        limit[i].z += value;
    return limit;
}

double Round6(double offset)
{
    return std::round(offset * 1e6) / 1e6;
}

// End of a line on a limit: the crossing with the largest (right) or the
// smallest (left) offset, the higher one among equals.
std::optional<AcGePoint3d> LimitEnd(const SectionLine& line, const SectionLine& limit, bool right)
{
    SectionLine x;
    IntersectLinesByOffset(line, limit, x);
    std::optional<AcGePoint3d> end;
    for (int i = 0; i < x.length(); ++i) {
        const AcGePoint3d& q = x[i];
        if (!end) {
            end = q;
            continue;
        }
        const AcGePoint3d& p = *end;
        const bool replace =
            right ? (q.y > p.y + kEps || (p.y - kEps < q.y && q.y <= p.y + kEps && q.z > p.z))
                  : (q.y < p.y - kEps || (p.y - kEps <= q.y && q.y < p.y + kEps && q.z > p.z));
        if (replace)
            end = q;
    }
    return end;
}

// Counterpart of LeavingDirection, looking back from k. Without vertices on both sides of k the
// previous direction stays. Of two lines arriving at a crossing, the steeper one comes from below.
void ArrivingDirection(const SectionLine& line, const AcGePoint3d& k, SectionDirection& previous)
{
    int j = 0;
    while (j < line.length() && line[j].y < k.y + kEps)
        ++j;
    if (j == 0 || j == line.length())
        return;
    previous = {k.y - line[j - 1].y, k.z - line[j - 1].z};
}

// Pieces run from a crossing or end along one horizon, down the limit and
// back along the other.
SectionLine ClosingPiece(const AcGePoint3d& k, const SectionLine& l1, const AcGePoint3d& e1,
                         const SectionLine& limit, const AcGePoint3d& e2, const SectionLine& l2)
{
    SectionLine ring;
    ring.append(k);
    VerticesBetweenOffsets(l1, k, e1, ring);
    ring.append(e1);
    VerticesAlongLine(limit, e1, e2, ring);
    ring.append(e2);
    VerticesBetweenOffsets(l2, e2, k, ring);
    return ring;
}

void RightOnly(const SectionLine& l1, const SectionLine& l2, const SectionLine& lr,
               SectionPolygons& polys)
{
    // A horizon that misses the limit leaves the area open on the right, and nothing is built.
    const auto p1 = LimitEnd(l1, lr, true);
    const auto p2 = LimitEnd(l2, lr, true);
    if (!p1 || !p2)
        return;
    SectionLine x;
    IntersectLines(l1, l2, x);
    int k = x.length() - 1;
    // Searches from the right for the last crossing inside the limit; those on it or beyond do not
    // bound the area.
    while (k >= 0 && x[k].y > p1->y - kEps)
        --k;
    if (k < 0)
        return;
    const AcGePoint3d crossing = x[k];
    // Regions must end before that crossing; the stretch from it to the limit is the closing
    // piece.
    BuildLensPolygons(x, l1, l2, std::nullopt, Round6(crossing.y), polys);
    polys.push_back(ClosingPiece(crossing, l1, *p1, lr, *p2, l2));
}

void LeftOnly(const SectionLine& l1, const SectionLine& l2, const SectionLine& ll,
              SectionPolygons& polys)
{
    const auto q1 = LimitEnd(l1, ll, false);
    const auto q2 = LimitEnd(l2, ll, false);
    SectionLine x;
    IntersectLines(l1, l2, x);
    const double from = q1 ? q1->y : 0.0;
    int k = 0;
    while (k < x.length() && x[k].y < from + kEps)
        ++k;
    if (k == x.length())
        return;
    const AcGePoint3d crossing = x[k];
    // These regions lie right of the crossing and do not touch the left limit, so they are built
    // before the test for both ends. Just the ring at the limit needs them.
    BuildLensPolygons(x, l1, l2, Round6(crossing.y), std::nullopt, polys);
    if (!q1 || !q2)
        return;
    SectionLine ring;
    ring.append(*q1);
    VerticesBetweenOffsets(l1, *q1, crossing, ring);
    ring.append(crossing);
    VerticesBetweenOffsets(l2, crossing, *q2, ring);
    ring.append(*q2);
    VerticesAlongLine(ll, *q2, *q1, ring);
    polys.push_back(std::move(ring));
}

// The crossings cut the width into a left piece, regions between crossings and a right piece. With
// ends at 0 and 20, crossings at 6 and 14 and l1 on top at the left, the pieces 0 to 6 and 14 to
// 20 are built and the middle is left out because l2 is on top there.
void BothLimits(const SectionLine& l1, const SectionLine& l2, const SectionLine& ll,
                const SectionLine& lr, SectionPolygons& polys)
{
    const auto q1 = LimitEnd(l1, ll, false);
    const auto p1 = LimitEnd(l1, lr, true);
    const auto q2 = LimitEnd(l2, ll, false);
    const auto p2 = LimitEnd(l2, lr, true);
    SectionLine x;
    IntersectLines(l1, l2, x);
    const double leftY = q1 ? q1->y : 0.0;
    const double rightY = p1 ? p1->y : 0.0;
    int inner = 0;
    while (inner < x.length() && !(leftY + kEps < x[inner].y && x[inner].y < rightY - kEps))
        ++inner;

    if (inner < x.length()) {
        SectionDirection d1;
        SectionDirection d2;
        const AcGePoint3d xi = x[inner];
        if (q1 && q2) {
            ArrivingDirection(l1, xi, d1);
            ArrivingDirection(l2, xi, d2);
            // l1 arriving less steeply than l2 means it was above before the crossing, so the left
            // piece belongs to the area.
            if (!IsSteeper(d1, d2)) {
                SectionLine ring;
                ring.append(*q1);
                VerticesBetweenOffsets(l1, *q1, xi, ring);
                ring.append(xi);
                VerticesBetweenOffsets(l2, xi, *q2, ring);
                ring.append(*q2);
                VerticesAlongLine(ll, *q2, *q1, ring);
                polys.push_back(std::move(ring));
            }
        }
        BuildLensPolygons(x, l1, l2, q1 ? std::optional<double>(Round6(q1->y)) : std::nullopt,
                          p1 ? std::optional<double>(Round6(p1->y)) : std::nullopt, polys);
        if (p1 && p2) {
            // The right piece starts at the last crossing before the right end. There the test is
            // the other way round: l1 arriving more steeply goes on above l2.
            int k = inner;
            while (k + 1 < x.length() && x[k + 1].y < p1->y)
                ++k;
            ArrivingDirection(l1, x[k], d1);
            ArrivingDirection(l2, x[k], d2);
            if (IsSteeper(d1, d2))
                polys.push_back(ClosingPiece(x[k], l1, *p1, lr, *p2, l2));
        }
        return;
    }
    // With no crossing inside, the order of the horizons holds across the width, so comparing them
    // at the left end is enough. Equal elevations pass.
    if (q1 && p1 && q2 && p2 && q2->z - kEps <= q1->z) {
        SectionLine ring;
        ring.append(*q1);
        VerticesBetweenOffsets(l1, *q1, *p1, ring);
        ring.append(*p1);
        VerticesAlongLine(lr, *p1, *p2, ring);
        ring.append(*p2);
        VerticesBetweenOffsets(l2, *p2, *q2, ring);
        ring.append(*q2);
        VerticesAlongLine(ll, *q2, *q1, ring);
        polys.push_back(std::move(ring));
    }
}

// Used when both horizons are empty: the area lies between two successive crossings of the limit
// lines. Two limits given as bare offsets are parallel verticals and yield nothing.
void LimitLinesOnly(const SectionLine& ll, const SectionLine& lr, SectionPolygons& polys)
{
    SectionLine x;
    IntersectLinesByElevation(ll, lr, x);
    if (x.length() < 2)
        return;
    SectionDirection dl;
    SectionDirection dr;
    for (int i = 0; i + 1 < x.length(); ++i) {
        LeavingDirection(ll, x[i], dl);
        LeavingDirection(lr, x[i], dr);
        if (!IsSteeper(dl, dr))
            continue;
        SectionLine ring;
        ring.append(x[i]);
        // Vertices are chosen by elevation here, since limit lines run upwards. The ring climbs
        // the left line and comes down the right one.
        int k = 0;
        while (k < ll.length() && ll[k].z < x[i].z + kEps)
            ++k;
        for (; k < ll.length() && ll[k].z < x[i + 1].z - kEps; ++k)
            ring.append(ll[k]);
        ring.append(x[i + 1]);
        k = lr.length() - 1;
        while (k >= 0 && lr[k].z > x[i + 1].z - kEps)
            --k;
        for (; k >= 0 && lr[k].z > x[i].z + kEps; --k)
            ring.append(lr[k]);
        polys.push_back(std::move(ring));
    }
}

}  // namespace

// Values of entries 0 and 1 are the elevation shifts of the two horizons, those of entries 2 and 3
// belong to the left and right limits. The lines all get the station of t as x.
StationSection BuildStationSection(const tProf& t, const StationLineRefs& lines,
                                   const VolumeContext& context)
{
    StationSection s;
    s.modeA = t.modeA;
    s.modeB = t.modeB;
    s.a1 = LineOf(lines.aP, t.station);
    s.a2 = LineOf(lines.aQ, t.station);
    s.b1 = LineOf(lines.bP, t.station);
    s.b2 = LineOf(lines.bQ, t.station);
    s.dzA = t.entries[0].value;
    s.dzB = t.entries[1].value;
    s.leftLine = LineOf(lines.left, t.station);
    s.rightLine = LineOf(lines.right, t.station);
    s.leftValue = t.entries[2].value;
    s.rightValue = t.entries[3].value;
    s.extension = context.koel;
    return s;
}

bool BuildStationPolygons(const StationSection& section, SectionPolygons& polys)
{
    polys.clear();
    SectionLine l1;
    SectionLine l2;
    // The return values are not needed: a failed merge leaves the line empty, and no branch below
    // accepts a single empty horizon.
    CombineLines({section.modeA, section.a1, section.a2, section.dzA}, l1);
    CombineLines({section.modeB, section.b1, section.b2, section.dzB}, l2);
    SectionLine ll = LimitLine(section.leftLine, section.leftValue);
    SectionLine lr = LimitLine(section.rightLine, section.rightValue);
    // Lengthening lets lines that stop short reach each other or a limit. It has to follow the
    // merge, whose envelope mode compares the end offsets exactly.
    if (section.extension > 0.0) {
        for (SectionLine* line : {&l1, &l2, &ll, &lr})
            if (line->length() > 1)
                ExtendLine(*line, section.extension);
    }
    const int n1 = l1.length();
    const int n2 = l2.length();
    const int nl = ll.length();
    const int nr = lr.length();
    // Combinations without a branch give no polygons, among them one horizon missing or a limit
    // line with a single point.
    const bool horizons = n1 >= 2 && n2 >= 2;
    if (nl == 0 && nr == 0 && horizons) {
        SectionLine x;
        IntersectLines(l1, l2, x);
        BuildLensPolygons(x, l1, l2, std::nullopt, std::nullopt, polys);
    } else if (nl == 0 && nr >= 2 && horizons) {
        RightOnly(l1, l2, lr, polys);
    } else if (nl >= 2 && nr >= 2 && horizons) {
        BothLimits(l1, l2, ll, lr, polys);
    } else if (nl >= 2 && nr == 0 && horizons) {
        LeftOnly(l1, l2, ll, polys);
    } else if (nl >= 2 && nr >= 2 && n1 == 0 && n2 == 0) {
        LimitLinesOnly(ll, lr, polys);
    }
    return !polys.empty();
}

// A ring is closed by repeating its first point and ended by a pair of kNoValue. A triangle takes
// 10 numbers: three points, the first again and the end mark. Without any ring the list is a
// single 0.
std::vector<double> PolygonListValues(const SectionPolygons& polygons)
{
    std::vector<double> values;
    for (const SectionLine& ring : polygons) {
        if (ring.isEmpty())
            continue;
        for (int i = 0; i < ring.length(); ++i) {
            values.push_back(ring[i].y);
            values.push_back(ring[i].z);
        }
        values.push_back(ring[0].y);
        values.push_back(ring[0].z);
        values.push_back(kNoValue);
        values.push_back(kNoValue);
    }
    if (values.empty())
        values.push_back(0.0);
    return values;
}

bool ComputePositionPolygons(tPosition& position, const VolumeContext& context)
{
    const StationLineIndex index(context);
    SectionPolygons polys;
    for (INT_PTR i = 0; i < position.stations.GetSize(); ++i) {
        tProf& t = *position.stations[i];
        StationLineRefs refs;
        // The right limit can be named twice, as the second name of entry 2 and the first of entry
        // 3. Entry 3 comes later, so its line wins if found; otherwise the one from entry 2
        // remains.
        const tProfKZ** slots[4][2] = {{&refs.aP, &refs.aQ},
                                       {&refs.bP, &refs.bQ},
                                       {&refs.left, &refs.right},
                                       {&refs.right, nullptr}};
        for (int e = 0; e < 4; ++e) {
            index.Find(t.entries[e].name1, t.station, *slots[e][0]);
            if (slots[e][1])
                index.Find(t.entries[e].name2, t.station, *slots[e][1]);
        }
        // The array is shared by the stations and cleared inside the call. A station without an
        // area still gets its list overwritten, with the single 0.
        BuildStationPolygons(BuildStationSection(t, refs, context), polys);
        t.polygons = PolygonListValues(polys);
    }
    return true;
}
