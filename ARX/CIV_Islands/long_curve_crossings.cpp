#include "long_curve_crossings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "acad/dbcurve.h"
#include "acad/dbextents.h"
#include "acad/dbpolyline.h"
#include "bulge_arc.h"
#include "plan_polyline.h"

namespace {

// From this many vertices a polyline is split into runs; below it the host's
// geometry costs little.
constexpr unsigned kLongCurve = 512;
// Segments under one box.
constexpr size_t kChunk = 16;
// Boxes are widened by this much, far beyond the host's point tolerance, so
// that no pair of segments the host would test is left out.
constexpr double kPad = 1e-6;

struct Box {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;

    void add(double x, double y, double grow)
    {
        x0 = std::min(x0, x - grow);
        y0 = std::min(y0, y - grow);
        x1 = std::max(x1, x + grow);
        y1 = std::max(y1, y + grow);
    }
    void add(const Box& b)
    {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    bool meets(const Box& b) const { return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
};

// A box holding the segment from p to q: an arc strays from its chord by
// no more than |bulge| times half the chord, also beyond a half circle.
void AddSegment(Box& box, const AcDbPolyline::Vertex& p, const AcDbPolyline::Vertex& q)
{
    const double grow = kPad + std::fabs(p.bulge) * std::hypot(q.x - p.x, q.y - p.y) / 2.0;
    box.add(p.x, p.y, grow);
    box.add(q.x, q.y, grow);
}

// One side of the search: a long polyline split into chunks of kChunk
// segments, or any other curve as one chunk. levels[0] holds a box per
// chunk, each level above the union of two boxes below.
struct Operand {
    const AcDbCurve* curve = nullptr;
    const AcDbPolyline* split = nullptr;
    size_t chunks = 1;
    std::vector<std::vector<Box>> levels;
};

const AcDbPolyline* OpenPlanePolyline(const AcDbEntity* entity)
{
    const AcDbPolyline* p = AcDbPolyline::cast(entity);
    if (p == nullptr || p->isClosed() || p->numVerts() < 2 || p->normal() != AcGeVector3d::kZAxis)
        return nullptr;
    return p;
}

bool MakeOperand(const AcDbEntity* entity, Operand& op)
{
    op.curve = AcDbCurve::cast(entity);
    if (op.curve == nullptr)
        return false;
    Box whole;
    if (const AcDbPolyline* p = OpenPlanePolyline(entity)) {
        const std::vector<AcDbPolyline::Vertex>& v = p->vertexData();
        const size_t segments = v.size() - 1;
        if (v.size() >= kLongCurve) {
            op.split = p;
            op.chunks = (segments + kChunk - 1) / kChunk;
            std::vector<Box> boxes(op.chunks);
            for (size_t i = 0; i < segments; ++i)
                AddSegment(boxes[i / kChunk], v[i], v[i + 1]);
            op.levels.push_back(std::move(boxes));
            while (op.levels.back().size() > 1) {
                const std::vector<Box>& below = op.levels.back();
                std::vector<Box> above((below.size() + 1) / 2);
                for (size_t i = 0; i < below.size(); ++i)
                    above[i / 2].add(below[i]);
                op.levels.push_back(std::move(above));
            }
            return true;
        }
        for (size_t i = 0; i < segments; ++i)
            AddSegment(whole, v[i], v[i + 1]);
    } else {
        AcDbExtents extents;
        if (entity->getGeomExtents(extents) != Acad::eOk || extents.isEmpty())
            return false;
        whole.add(extents.minPoint().x, extents.minPoint().y, kPad);
        whole.add(extents.maxPoint().x, extents.maxPoint().y, kPad);
    }
    op.levels.push_back({whole});
    return true;
}

// Every pair of chunks whose boxes meet, walking both hierarchies down.
void MeetingChunks(const Operand& a, size_t la, size_t ia, const Operand& b, size_t lb, size_t ib,
                   std::vector<std::pair<size_t, size_t>>& pairs)
{
    if (!a.levels[la][ia].meets(b.levels[lb][ib]))
        return;
    if (la == 0 && lb == 0) {
        pairs.emplace_back(ia, ib);
        return;
    }
    if (la >= lb && la > 0) {
        for (size_t i = 2 * ia; i < std::min(2 * ia + 2, a.levels[la - 1].size()); ++i)
            MeetingChunks(a, la - 1, i, b, lb, ib, pairs);
    } else {
        for (size_t i = 2 * ib; i < std::min(2 * ib + 2, b.levels[lb - 1].size()); ++i)
            MeetingChunks(a, la, ia, b, lb - 1, i, pairs);
    }
}

// A run of consecutive chunks as its own polyline, or the whole curve.
struct Run {
    size_t firstChunk = 0, lastChunk = 0;
    double firstVertex = 0.0;  // parameter of the run's start on the curve
    std::unique_ptr<AcDbPolyline> piece;
    const AcDbCurve* curve = nullptr;
};

// The runs of the chunks used; run[chunk] their index.
std::vector<Run> RunsOf(const Operand& op, const std::vector<char>& used, std::vector<int>& runOfChunk)
{
    std::vector<Run> runs;
    runOfChunk.assign(op.chunks, -1);
    if (op.split == nullptr) {
        runs.push_back({});
        runs.back().curve = op.curve;
        runOfChunk[0] = 0;
        return runs;
    }
    const std::vector<AcDbPolyline::Vertex>& v = op.split->vertexData();
    for (size_t c = 0; c < op.chunks; ++c) {
        if (!used[c])
            continue;
        if (runs.empty() || runs.back().lastChunk + 1 != c) {
            runs.push_back({});
            runs.back().firstChunk = c;
        }
        runs.back().lastChunk = c;
        runOfChunk[c] = static_cast<int>(runs.size() - 1);
    }
    for (Run& run : runs) {
        const size_t first = run.firstChunk * kChunk;
        const size_t last = std::min((run.lastChunk + 1) * kChunk, v.size() - 1);
        run.piece = std::make_unique<AcDbPolyline>(static_cast<unsigned>(last - first + 1));
        for (size_t i = first; i <= last; ++i)
            run.piece->addVertexAt(run.piece->numVerts(), AcGePoint2d(v[i].x, v[i].y), v[i].bulge);
        run.piece->setElevation(op.split->elevation());
        run.firstVertex = static_cast<double>(first);
        run.curve = run.piece.get();
    }
    return runs;
}

// A crossing lies on a at a's height: on a level curve b at another height
// its nearest point is the one straight below or above it.
double ParamOn(const Run& run, const AcGePoint3d& p)
{
    double param = 0.0;
    AcGePoint3d on;
    if (run.curve->getParamAtPoint(p, param) != Acad::eOk && run.curve->getClosestPointTo(p, on) == Acad::eOk)
        run.curve->getParamAtPoint(on, param);
    return run.firstVertex + param;
}

// The hits' points in their order, each place once (a crossing on a vertex
// is found in both runs that share it).
template <class Hits>
void AppendDistinct(const Hits& hits, AcGePoint3dArray& points)
{
    std::vector<char> duplicate(hits.size(), 0);
    for (size_t i = 0; i < hits.size(); ++i)
        for (size_t j = i + 1; j < hits.size(); ++j)
            if (!duplicate[j] && hits[i].point.isEqualTo(hits[j].point))
                duplicate[j] = 1;
    for (size_t i = 0; i < hits.size(); ++i)
        if (!duplicate[i])
            points.append(hits[i].point);
}

}  // namespace

bool IntersectLongCurves(const AcDbEntity* a, const AcDbEntity* b, AcGePoint3dArray& points)
{
    if (a == nullptr || b == nullptr || OpenPlanePolyline(a) == nullptr)
        return false;
    const AcDbPolyline* pb = AcDbPolyline::cast(b);
    if (pb != nullptr && pb->normal() != AcGeVector3d::kZAxis)
        return false;
    Operand oa, ob;
    if (!MakeOperand(a, oa) || !MakeOperand(b, ob) || (oa.split == nullptr && ob.split == nullptr))
        return false;

    std::vector<std::pair<size_t, size_t>> pairs;
    MeetingChunks(oa, oa.levels.size() - 1, 0, ob, ob.levels.size() - 1, 0, pairs);
    std::vector<char> usedA(oa.chunks, 0), usedB(ob.chunks, 0);
    for (const auto& [i, j] : pairs) {
        usedA[i] = 1;
        usedB[j] = 1;
    }
    std::vector<int> runOfA, runOfB;
    const std::vector<Run> runsA = RunsOf(oa, usedA, runOfA);
    const std::vector<Run> runsB = RunsOf(ob, usedB, runOfB);
    std::vector<std::pair<int, int>> runPairs;
    runPairs.reserve(pairs.size());
    for (const auto& [i, j] : pairs)
        runPairs.emplace_back(runOfA[i], runOfB[j]);
    std::sort(runPairs.begin(), runPairs.end());
    runPairs.erase(std::unique(runPairs.begin(), runPairs.end()), runPairs.end());

    // The host orders its points along a (then along b) and keeps the first
    // of equal ones; the runs give their points the same way, one pair of
    // runs at a time.
    struct Hit {
        AcGePoint3d point;
        double paramA, paramB;
    };
    std::vector<Hit> hits;
    for (const auto& [ra, rb] : runPairs) {
        AcGePoint3dArray found;
        PlanCrossings(runsA[ra].curve, runsB[rb].curve, AcDb::kOnBothOperands, found);
        for (const AcGePoint3d& p : found)
            hits.push_back({p, ParamOn(runsA[ra], p), ParamOn(runsB[rb], p)});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        return x.paramA < y.paramA || (x.paramA == y.paramA && x.paramB < y.paramB);
    });
    AppendDistinct(hits, points);
    return true;
}

namespace {

// Where an extended end segment of a reaches: its whole line, or its
// circle's box for an arc.
struct Reach {
    bool arc = false;
    AcGePoint2d p, q;
    Box box;

    bool meets(const Box& b) const
    {
        if (arc)
            return box.meets(b);
        const double dx = q.x - p.x, dy = q.y - p.y, length = std::hypot(dx, dy);
        if (length == 0.0)
            return Box{p.x - kPad, p.y - kPad, p.x + kPad, p.y + kPad}.meets(b);
        int above = 0, below = 0;
        for (const AcGePoint2d& c : {AcGePoint2d(b.x0, b.y0), AcGePoint2d(b.x1, b.y0), AcGePoint2d(b.x0, b.y1),
                                     AcGePoint2d(b.x1, b.y1)}) {
            const double side = (dx * (c.y - p.y) - dy * (c.x - p.x)) / length;
            above += side > -kPad;
            below += side < kPad;
        }
        return above > 0 && below > 0;
    }
};

Reach ReachOf(const AcDbPolyline::Vertex& p, const AcDbPolyline::Vertex& q)
{
    Reach r;
    r.p = AcGePoint2d(p.x, p.y);
    r.q = AcGePoint2d(q.x, q.y);
    if (p.bulge != 0.0) {
        AcGePoint2d centre;
        const double radius = std::fabs(bulge::ArcCentre(r.p, r.q, p.bulge, centre));
        if (radius > 0.0) {
            r.arc = true;
            r.box.add(centre.x, centre.y, radius + kPad);
        }
    }
    return r;
}

std::unique_ptr<AcDbPolyline> PieceOf(const AcDbPolyline& source, size_t first, size_t last)
{
    const std::vector<AcDbPolyline::Vertex>& v = source.vertexData();
    auto piece = std::make_unique<AcDbPolyline>(static_cast<unsigned>(last - first + 1));
    for (size_t i = first; i <= last; ++i)
        piece->addVertexAt(piece->numVerts(), AcGePoint2d(v[i].x, v[i].y), v[i].bulge);
    piece->setElevation(source.elevation());
    return piece;
}

// Position along a for ordering: the parameter of the nearest point of a,
// before its start or past its end by the distance from there.
double OrderAlong(const AcDbPolyline& a, const AcGePoint3d& p)
{
    AcGePoint3d on;
    double param = 0.0, end = 0.0;
    a.getClosestPointTo(p, on, Adesk::kFalse);
    a.getParamAtPoint(on, param);
    a.getEndParam(end);
    const double off = on.distanceTo(p);
    if (param <= 0.0)
        return -off;
    if (param >= end)
        return end + off;
    return param;
}

}  // namespace

bool IntersectLongCurvesExtended(const AcDbEntity* a, const AcDbEntity* b, AcGePoint3dArray& points)
{
    const AcDbPolyline* pa = OpenPlanePolyline(a);
    const AcDbPolyline* pb = OpenPlanePolyline(b);
    if (pa == nullptr || pb == nullptr || pb->numVerts() < kLongCurve)
        return false;
    const std::vector<AcDbPolyline::Vertex>& va = pa->vertexData();
    const std::vector<AcDbPolyline::Vertex>& vb = pb->vertexData();
    Box reachBox;
    for (size_t i = 0; i + 1 < va.size(); ++i)
        AddSegment(reachBox, va[i], va[i + 1]);
    const Reach ends[] = {ReachOf(va[0], va[1]), ReachOf(va[va.size() - 2], va.back())};

    // b's inner segments 1 .. m - 2 are not extended: the runs of them that
    // a or its extended ends may reach. b's end segments follow apart.
    const size_t segments = vb.size() - 1;
    std::vector<size_t> runStarts, runEnds;  // vertices
    for (size_t first = 1; first + 1 < segments; first += kChunk) {
        const size_t last = std::min(first + kChunk, segments - 1);  // vertex after the chunk's last segment
        Box box;
        for (size_t i = first; i < last; ++i)
            AddSegment(box, vb[i], vb[i + 1]);
        if (!box.meets(reachBox) && !ends[0].meets(box) && !ends[1].meets(box))
            continue;
        if (!runEnds.empty() && runEnds.back() == first)
            runEnds.back() = last;
        else {
            runStarts.push_back(first);
            runEnds.push_back(last);
        }
    }

    struct Hit {
        AcGePoint3d point;
        double along;
    };
    std::vector<Hit> hits;
    auto collect = [&](const AcDbPolyline& piece, AcDb::Intersect mode, auto keep) {
        AcGePoint3dArray found;
        PlanCrossings(pa, &piece, mode, found);
        for (const AcGePoint3d& p : found)
            if (keep(p))
                hits.push_back({p, OrderAlong(*pa, p)});
    };
    for (size_t r = 0; r < runStarts.size(); ++r)
        collect(*PieceOf(*pb, runStarts[r], runEnds[r]), AcDb::kExtendThis, [](const AcGePoint3d&) { return true; });
    // An end segment alone is extended at both its ends: a straight one keeps
    // only the points on its own side of its inner vertex (an arc reaches its
    // whole circle either way).
    {
        const AcDbPolyline::Vertex& p = vb[0];
        const AcDbPolyline::Vertex& q = vb[1];
        collect(*PieceOf(*pb, 0, 1), AcDb::kExtendBoth, [&](const AcGePoint3d& h) {
            const double dx = q.x - p.x, dy = q.y - p.y, l2 = dx * dx + dy * dy;
            return p.bulge != 0.0 || l2 == 0.0 || ((h.x - p.x) * dx + (h.y - p.y) * dy) / l2 <= 1.0 + 1e-9;
        });
    }
    {
        const AcDbPolyline::Vertex& p = vb[segments - 1];
        const AcDbPolyline::Vertex& q = vb[segments];
        collect(*PieceOf(*pb, segments - 1, segments), AcDb::kExtendBoth, [&](const AcGePoint3d& h) {
            const double dx = q.x - p.x, dy = q.y - p.y, l2 = dx * dx + dy * dy;
            return p.bulge != 0.0 || l2 == 0.0 || ((h.x - p.x) * dx + (h.y - p.y) * dy) / l2 >= -1e-9;
        });
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.along < y.along; });
    AppendDistinct(hits, points);
    return true;
}
