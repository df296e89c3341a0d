/*
 * Reads hatch patterns from text and cuts their families of parallel lines against loops of
 * curves. loopDepths() counts how many other loops hold each loop, using the crossing test in
 * contains(). hatchArea() and hatchSegments() both start from those depths and let fills() choose
 * the loops that count for a style. hatchSegments() then intersects each pattern line with the
 * chosen loops and joins the sorted crossings in pairs.
 */
#include "acad/gehatch.h"
#include "acad/geintersect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vantor::geom {

namespace {

// Returns a view into the same text, so it lives no longer than that text. The '\r' is stripped
// for lines ending in CR LF.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Comma-separated numbers, read with '.' whatever the locale; false on anything else.
bool parseNumbers(std::string_view s, std::vector<double>& out)
{
    // After a failure out still holds the fields read before the bad one, so it is meaningful only
    // when the result is true.
    out.clear();
    while (true) {
        const size_t comma = s.find(',');
        const std::string_view field = trim(s.substr(0, comma));
        double v = 0.0;
        // from_chars stops at the first character it cannot use, so the end is compared too:
        // "1.5x" fails, as does the empty field in "1,,2".
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        if (field.empty() || ec != std::errc() || end != field.data() + field.size())
            return false;
        out.push_back(v);
        if (comma == std::string_view::npos)
            return true;
        s.remove_prefix(comma + 1);
    }
}

}  // namespace

// A line starting with '*' opens a pattern with its name and optional description; number lines
// below it add to the latest pattern. Lines that do not parse are skipped without notice.
std::vector<Pattern> parsePatternFile(std::string_view text)
{
    std::vector<Pattern> patterns;
    std::vector<double> numbers;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The line is taken off the text before any continue below, so the loop always moves on.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (const size_t semi = line.find(';'); semi != std::string_view::npos)
            line = line.substr(0, semi);
        line = trim(line);
        if (line.empty())
            continue;
        if (line.front() == '*') {
            line.remove_prefix(1);
            const size_t comma = line.find(',');
            Pattern p;
            p.name = std::string(trim(line.substr(0, comma)));
            if (comma != std::string_view::npos)
                p.description = std::string(trim(line.substr(comma + 1)));
            if (!p.name.empty())
                patterns.push_back(std::move(p));
            continue;
        }
        // Five numbers are required: angle in degrees, base x and y, offset x and y. The rest are
        // dashes: "45, 0,0, 0,0.125, 0.25,-0.125" gives angle pi/4 and two dashes.
        if (patterns.empty() || !parseNumbers(line, numbers) || numbers.size() < 5)
            continue;
        PatternLine l;
        l.angle = numbers[0] * AcGe::kPi / 180.0;
        l.base.set(numbers[1], numbers[2]);
        l.offset.set(numbers[3], numbers[4]);
        l.dashes.assign(numbers.begin() + 5, numbers.end());
        patterns.back().lines.push_back(std::move(l));
    }
    return patterns;
}

bool contains(const Curve& loop, const AcGePoint2d& pt)
{
    // Count crossings of a ray in an odd direction, which almost never meets a vertex or a tangent.
    const double reach = 2.0 * (loop.length() + std::fabs(pt.x) + std::fabs(pt.y)) + 1.0;
    const double a = 0.3183098861837907;
    // pt has no height of its own, so the ray is laid at the height of the loop's start.
    const AcGePoint3d from(pt.x, pt.y, loop.startPoint().z);
    const Curve ray = Curve::line(from, from + AcGeVector3d(std::cos(a), std::sin(a), 0.0) * reach);
    // An odd number of crossings means inside. intersect() merges equal points, so a ray through a
    // vertex shared by two segments counts it once.
    return intersect(loop, ray).size() % 2 == 1;
}

// Entry i is the number of other loops that contain loop i; three nested squares give 0, 1, 2 from
// the outside in. Loops without segments keep 0 and contain nothing.
std::vector<int> loopDepths(const std::vector<Curve>& loops)
{
    std::vector<int> depth(loops.size(), 0);
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].numSegments() == 0)
            continue;
        // A point of the loop's boundary decides: loops of a hatch do not cross.
        const AcGePoint3d p = *loops[i].pointAtDist(0.5 * loops[i].length());
        for (size_t j = 0; j < loops.size(); ++j)
            if (j != i && loops[j].numSegments() > 0 && contains(loops[j], {p.x, p.y}))
                ++depth[i];
    }
    return depth;
}

namespace {

// Ignore keeps the outermost loops, Outer adds those directly inside them, and other styles keep
// all depths.
bool fills(HatchStyle style, int depth)
{
    switch (style) {
    case HatchStyle::Ignore:
        return depth == 0;
    case HatchStyle::Outer:
        return depth <= 1;
    default:
        return true;
    }
}

}  // namespace

// Even depths add and odd depths subtract. Nested loops of area 100, 36 and 4 give 100 for Ignore,
// 64 for Outer and 68 when all count.
double hatchArea(const std::vector<Curve>& loops, HatchStyle style)
{
    const std::vector<int> depth = loopDepths(loops);
    double area = 0.0;
    for (size_t i = 0; i < loops.size(); ++i)
        if (fills(style, depth[i]))
            area += (depth[i] % 2 == 0 ? 1.0 : -1.0) * loops[i].area();
    return area;
}

// Returns no value when the limit is exceeded, but an empty list when no loop is filled. The
// pieces are solid runs; the pattern's dashes are not applied here.
std::optional<std::vector<HatchSegment>> hatchSegments(const std::vector<Curve>& loops, HatchStyle style,
                                                       const std::vector<PatternLine>& lines, double angle,
                                                       double scale, size_t maxSegments)
{
    std::vector<HatchSegment> out;
    const std::vector<int> depth = loopDepths(loops);
    std::vector<const Curve*> used;
    Box2 box;
    for (size_t i = 0; i < loops.size(); ++i)
        if (fills(style, depth[i]) && loops[i].numSegments() > 0) {
            used.push_back(&loops[i]);
            for (const Segment& s : loops[i].segments())
                box.add(s.box());
        }
    if (used.empty())
        return out;
    const double z = used[0]->startPoint().z;
    for (const PatternLine& pl : lines) {
        const double a = pl.angle + angle;
        const AcGeVector2d u(std::cos(a), std::sin(a));
        const AcGeVector2d n = u.perpVector();
        // Pattern line data turn with the hatch and scale with it.
        const AcGeVector2d base = AcGeVector2d(pl.base.x, pl.base.y).rotateBy(angle) * scale;
        // The offset is measured in the line's own frame, x along it and y across it.
        const AcGeVector2d shift = (u * pl.offset.x + n * pl.offset.y) * scale;
        // Signed spacing between neighbouring lines. Near zero the lines would fall on each other
        // and the divisions by step below would fail.
        const double step = shift.dotProduct(n);
        if (std::fabs(step) < 1e-12)
            continue;
        // Lines k cover the box's extent across the direction.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo, along0 = lo, along1 = -lo;
        for (double x : {box.minX, box.maxX})
            for (double y : {box.minY, box.maxY}) {
                const double across = AcGeVector2d(x, y).dotProduct(n) - base.dotProduct(n);
                lo = std::min(lo, across);
                hi = std::max(hi, across);
                along0 = std::min(along0, AcGeVector2d(x, y).dotProduct(u));
                along1 = std::max(along1, AcGeVector2d(x, y).dotProduct(u));
            }
        // Finds the k for which k * step lies between lo and hi. For -1 to 10, step 4 gives k from
        // 0 to 2 and step -4 gives -2 to 0; min and max handle the negative step.
        const double k0 = std::ceil(std::min(lo / step, hi / step));
        const double k1 = std::floor(std::max(lo / step, hi / step));
        // Tested before the loop, and in double, so a tiny spacing neither runs for long nor
        // overflows an integer count.
        if (k1 - k0 + 1.0 > static_cast<double>(maxSegments))
            return std::nullopt;
        for (double k = k0; k <= k1; k += 1.0) {
            const AcGeVector2d origin = base + shift * k;
            // The line through origin, long enough to cross the whole box.
            const double t0 = along0 - origin.dotProduct(u) - 1.0, t1 = along1 - origin.dotProduct(u) + 1.0;
            const AcGePoint3d p0(origin.x + u.x * t0, origin.y + u.y * t0, z);
            const AcGePoint3d p1(origin.x + u.x * t1, origin.y + u.y * t1, z);
            const Curve line = Curve::line(p0, p1);
            std::vector<double> ts;
            for (const Curve* loop : used)
                for (const Intersection& x : intersect(line, *loop))
                    ts.push_back(x.paramA);
            // Crossings arrive loop by loop, so they must be sorted along the line before pairing.
            // Params 2, 5, 7, 9 give the runs 2 to 5 and 7 to 9, leaving the hole between them
            // empty.
            std::sort(ts.begin(), ts.end());
            for (size_t i = 0; i + 1 < ts.size(); i += 2) {
                const AcGePoint3d s = *line.pointAtParam(ts[i]);
                const AcGePoint3d e = *line.pointAtParam(ts[i + 1]);
                out.push_back({{s.x, s.y}, {e.x, e.y}});
                if (out.size() > maxSegments)
                    return std::nullopt;
            }
        }
    }
    return out;
}

}  // namespace vantor::geom
