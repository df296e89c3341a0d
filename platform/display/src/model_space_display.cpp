// The host's own entities as the display draws them, and model space in
// draw order.
#include "canvas.h"
#include "custom_draw.h"
#include "fit_spline.h"
#include "wide_polyline.h"
#include "display/AeccCustomDraw.h"
#include "display/model_space_display.h"

#include "gi/entity_draw.h"

#include "civil/db_surface.h"
#include "civil/object_view.h"

#include "acad/db2dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbblockref.h"
#include "acad/dbcircle.h"
#include "acad/dbdatabase.h"
#include "acad/dbextents.h"
#include "acad/dbhatch.h"
#include "acad/dbline.h"
#include "acad/dbmtext.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbproxy.h"
#include "acad/dbsolid.h"
#include "acad/dbsortents.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "acad/filed_kinds.h"
#include "acad/gemat3d.h"
#include "acad/plan_index.h"
#include "acad/text_lines.h"
#include "acad/text_metrics.h"
#include "acad/world_curve.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "win/codepage.h"

namespace vantor::display {

namespace {

std::wstring layerName(AcDbObjectId id)
{
    AcDbSymbolTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk)
        return L"0";
    std::wstring name = record->nameText();
    record->close();
    return name;
}

void drawLine(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& line = static_cast<const AcDbLine&>(e);
    draw.polyline({line.startPoint(), line.endPoint()});
}

// Points of the ellipse centre + cos t major + sin t minor from t0 to t1,
// steps of at most half a degree: a sagitta of 4e-5 of the radius.
std::vector<AcGePoint3d> ellipsePoints(const AcGePoint3d& centre, const AcGeVector3d& major, const AcGeVector3d& minor,
                                       double t0, double t1)
{
    const int steps = std::max(8, static_cast<int>(std::ceil(std::fabs(t1 - t0) / (std::numbers::pi / 360.0))));
    std::vector<AcGePoint3d> points;
    points.reserve(size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = t0 + (t1 - t0) * i / steps;
        points.push_back(centre + std::cos(t) * major + std::sin(t) * minor);
    }
    return points;
}

// A circle in a slanted plane is an ellipse seen from above.
void drawCircle(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& circle = static_cast<const AcDbCircle&>(e);
    if (curves::isLevelNormal(circle.normal())) {
        draw.circle(circle.center(), circle.radius());
        return;
    }
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(circle.normal());
    std::vector<AcGePoint3d> points =
        ellipsePoints(circle.center(), circle.radius() * (toWorld * AcGeVector3d::kXAxis),
                      circle.radius() * (toWorld * AcGeVector3d::kYAxis), 0.0, 2.0 * std::numbers::pi);
    points.pop_back();
    draw.polyline(std::move(points), true);
}

// The groups of an entity kept as filed, by code, numbers in the C locale.
class FiledGroups {
public:
    explicit FiledGroups(const AcDbProxyEntity& proxy) : items_(proxy.rawItems) {}
    // Every value of the code in order; a value that is no number stops the list.
    std::vector<double> all(int code) const
    {
        std::vector<double> values;
        for (const auto& [c, text] : items_) {
            if (c != code)
                continue;
            const std::string narrow(text.begin(), text.end());
            double v = 0;
            const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), v);
            if (error != std::errc() || !std::isfinite(v))
                break;
            values.push_back(v);
        }
        return values;
    }
    double one(int code, double otherwise) const
    {
        const std::vector<double> v = all(code);
        return v.empty() ? otherwise : v.front();
    }
    // The points whose x has the code (y and z its code + 10 and + 20).
    std::vector<AcGePoint3d> points(int code) const
    {
        const std::vector<double> x = all(code), y = all(code + 10), z = all(code + 20);
        std::vector<AcGePoint3d> p;
        for (size_t i = 0; i < x.size() && i < y.size(); ++i)
            p.emplace_back(x[i], y[i], i < z.size() ? z[i] : 0.0);
        return p;
    }

private:
    const std::vector<std::pair<int, std::wstring>>& items_;
};

// An ELLIPSE as filed: centre and end of the major axis in the world, the
// minor axis across it in the plane of the normal.
void drawEllipse(const FiledGroups& g, gi::WorldDraw& draw)
{
    const std::vector<AcGePoint3d> centre = g.points(10), end = g.points(11);
    if (centre.empty() || end.empty())
        return;
    const AcGeVector3d major = end[0].asVector();
    AcGeVector3d normal(g.one(210, 0.0), g.one(220, 0.0), g.one(230, 1.0));
    AcGeVector3d across = normal.crossProduct(major);
    if (across.length() == 0.0)
        return;
    const AcGeVector3d minor = across.normal() * (major.length() * g.one(40, 1.0));
    double t0 = g.one(41, 0.0), t1 = g.one(42, 2.0 * std::numbers::pi);
    if (t1 <= t0)
        t1 += 2.0 * std::numbers::pi;
    // An ellipse goes round once at most: parameters filed a million turns
    // apart would ask for points without end.
    if (!(t1 > t0 && t1 - t0 <= 2.0 * std::numbers::pi))
        t1 = t0 + 2.0 * std::numbers::pi;
    const bool whole = std::fabs(t1 - t0 - 2.0 * std::numbers::pi) < 1e-12;
    std::vector<AcGePoint3d> points = ellipsePoints(centre[0], major, minor, t0, t1);
    if (whole)
        points.pop_back();
    draw.polyline(std::move(points), whole);
}

// A SPLINE as filed: its NURBS from degree, knots, control points and
// weights; one without control points is the cubic through its fit points.
void drawSpline(const FiledGroups& g, gi::WorldDraw& draw)
{
    int degree = static_cast<int>(g.one(71, 3.0));
    std::vector<double> knots = g.all(40);
    std::vector<AcGePoint3d> control = g.points(10);
    std::vector<double> weights = g.all(41);
    if (control.empty()) {
        auto tangent = [&](int code) -> std::optional<AcGeVector3d> {
            const std::vector<AcGePoint3d> t = g.points(code);
            return t.empty() ? std::nullopt : std::optional<AcGeVector3d>(t[0].asVector());
        };
        const std::optional<FitSpline> through = splineThroughFitPoints(g.points(11), tangent(12), tangent(13));
        if (!through)
            return;
        degree = through->degree;
        knots = through->knots;
        control = through->control;
        weights.clear();
    }
    const size_t n = control.size();
    if (degree < 1 || knots.size() != n + size_t(degree) + 1)
        return;
    if (weights.size() != n)
        weights.assign(n, 1.0);
    const double u0 = knots[size_t(degree)], u1 = knots[n];
    if (!(u1 > u0))
        return;
    constexpr int kSamples = 512;
    std::vector<AcGePoint3d> points;
    for (int s = 0; s <= kSamples; ++s) {
        const double u = s == kSamples ? u1 : u0 + (u1 - u0) * s / kSamples;
        size_t k = size_t(degree);
        while (k + 1 < n && knots[k + 1] <= u)
            ++k;
        // de Boor in homogeneous coordinates.
        std::vector<std::array<double, 4>> d(size_t(degree) + 1);
        for (int j = 0; j <= degree; ++j) {
            const size_t i = k - size_t(degree) + size_t(j);
            const double w = weights[i];
            d[size_t(j)] = {control[i].x * w, control[i].y * w, control[i].z * w, w};
        }
        for (int r = 1; r <= degree; ++r)
            for (int j = degree; j >= r; --j) {
                const size_t i = k - size_t(degree) + size_t(j);
                const double span = knots[i + size_t(degree) + 1 - size_t(r)] - knots[i];
                const double a = span > 0 ? (u - knots[i]) / span : 0.0;
                for (int c = 0; c < 4; ++c)
                    d[size_t(j)][size_t(c)] = (1 - a) * d[size_t(j) - 1][size_t(c)] + a * d[size_t(j)][size_t(c)];
            }
        const auto& h = d[size_t(degree)];
        if (h[3] != 0.0)
            points.emplace_back(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
    }
    draw.polyline(std::move(points), false);
}

void drawPicture(const AcDbEntity& e, gi::WorldDraw& draw);

// Entities kept as filed: the curves among them the display knows, and
// dimensions and tables by their pictures.
void drawFiled(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& proxy = static_cast<const AcDbProxyEntity&>(e);
    const std::wstring kind = proxy.originalDxfName();
    if (kind == L"ELLIPSE")
        drawEllipse(FiledGroups(proxy), draw);
    else if (kind == L"SPLINE")
        drawSpline(FiledGroups(proxy), draw);
    else
        drawPicture(e, draw);
}

// Any other curve, sampled along its parameter.
void drawCurve(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& curve = static_cast<const AcDbCurve&>(e);
    double start = 0, end = 0;
    if (curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk || !(end > start))
        return;
    constexpr int kSamples = 256;
    std::vector<AcGePoint3d> points;
    for (int i = 0; i <= kSamples; ++i) {
        AcGePoint3d p;
        if (curve.getPointAtParam(start + (end - start) * i / kSamples, p) == Acad::eOk)
            points.push_back(p);
    }
    draw.polyline(std::move(points), curve.isClosed());
}

// Arcs and lightweight polylines as the world sees them (a mirrored one runs
// the other way round); in a slanted plane, sampled as any curve.
void drawPlanCurve(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const std::optional<curves::WorldPath> path = curves::worldPathOf(&e);
    if (!path) {
        drawCurve(e, draw);
        return;
    }
    std::vector<AcGePoint3d> points;
    std::vector<double> bulges;
    for (const curves::WorldVertex& v : path->vertices) {
        points.push_back(v.point);
        bulges.push_back(v.bulge);
    }
    draw.bulgedPolyline(points, bulges, path->closed);
}

// A polyline with widths: its vertices in its plane and how that plane lies
// in the world.
struct WidePolyline {
    std::vector<detail::WideVertex> vertices;
    bool closed = false;
    AcGeMatrix3d toWorld;
    double elevation = 0;

    std::vector<AcGePoint3d> world(const std::vector<AcGePoint2d>& points) const
    {
        std::vector<AcGePoint3d> out;
        out.reserve(points.size());
        for (const AcGePoint2d& p : points)
            out.push_back(toWorld * AcGePoint3d(p.x, p.y, elevation));
        return out;
    }
};

// None for a polyline without widths (or a curve-fit one, drawn as its curve).
// A lightweight polyline's constant width stands for every segment, as the
// host draws it; an old-style one's vertex of no width takes the polyline's
// default widths, as its writer leaves them out.
std::optional<WidePolyline> wideOf(const AcDbEntity& e)
{
    WidePolyline wide;
    bool widths = false;
    if (const auto* p = AcDbPolyline::cast(&e)) {
        if (!p->hasWidth())
            return std::nullopt;
        double constant = 0;
        p->getConstantWidth(constant);
        const std::vector<AcDbPolyline::Vertex>& vertices = p->vertexData();
        for (unsigned i = 0; i < vertices.size(); ++i) {
            double start = constant, end = constant;
            if (constant == 0)
                p->getWidthsAt(i, start, end);
            wide.vertices.push_back({AcGePoint2d(vertices[i].x, vertices[i].y), vertices[i].bulge, start, end});
        }
        wide.closed = p->isClosed();
        wide.toWorld = AcGeMatrix3d::planeToWorld(p->normal());
        wide.elevation = p->elevation();
        return wide;
    }
    const auto* p = AcDb2dPolyline::cast(&e);
    if (!p || p->polyType() != AcDb::k2dSimplePoly)
        return std::nullopt;
    AcDbObjectIterator* it = p->vertexIterator();
    for (; it && !it->done(); it->step()) {
        AcDb2dVertex* v = nullptr;
        if (p->openVertex(v, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        const double start = v->startWidth() != 0 ? v->startWidth() : p->defaultStartWidth();
        const double end = v->endWidth() != 0 ? v->endWidth() : p->defaultEndWidth();
        widths = widths || start != 0 || end != 0;
        wide.vertices.push_back({AcGePoint2d(v->position().x, v->position().y), v->bulge(), start, end});
        v->close();
    }
    delete it;
    if (!widths)
        return std::nullopt;
    wide.closed = p->isClosed();
    wide.toWorld = AcGeMatrix3d::planeToWorld(p->normal());
    wide.elevation = p->elevation();
    return wide;
}

// A polyline with widths is filled segment by segment; without, it is its curve.
void drawPolyline(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const std::optional<WidePolyline> wide = wideOf(e);
    if (!wide) {
        if (AcDbPolyline::cast(&e))
            drawPlanCurve(e, draw);
        else
            drawCurve(e, draw);
        return;
    }
    const detail::Band band = detail::bandOf(wide->vertices, wide->closed);
    for (const auto& outline : band.fills)
        draw.fill({wide->world(outline)});
    for (const auto& line : band.lines)
        draw.polyline(wide->world(line));
}

// withText: false leaves the text out (an attribute definition shows its tag).
// A single-line text stands as ezdxf and the host place it: left and
// baseline at its position; aligned and fitted texts on the baseline between
// their two points; every other alignment at the alignment point, the
// baseline the cap height (the text height) below it for top, half of it
// for middle, the descenders above it for bottom, and for "middle" the
// middle of cap height and descenders.
gi::Text textOf(const AcDbText& text, bool withText = true)
{
    gi::Text t;
    const AcDb::TextHorzMode horizontal = text.horizontalMode();
    const AcDb::TextVertMode vertical = text.verticalMode();
    const double h = text.height();
    double up = 0;  // from the point placing the text to its baseline
    if (text.isDefaultAlignment()) {
        t.position = text.position();
    } else if (horizontal == AcDb::kTextAlign || horizontal == AcDb::kTextFit) {
        t.position = text.position() + (text.alignmentPoint() - text.position()) / 2;
    } else {
        t.position = text.alignmentPoint();
        if (horizontal == AcDb::kTextMid)
            up = -(h - vantor::text::kDescender * h) / 2;
        else if (vertical == AcDb::kTextTop)
            up = -h;
        else if (vertical == AcDb::kTextVertMid)
            up = -h / 2;
        else if (vertical == AcDb::kTextBottom)
            up = vantor::text::kDescender * h;
    }
    t.height = h;
    t.rotation = text.rotation();
    t.position += up * AcGeVector3d(-std::sin(t.rotation), std::cos(t.rotation), 0);
    const bool centred = horizontal == AcDb::kTextCenter || horizontal == AcDb::kTextMid ||
                         horizontal == AcDb::kTextAlign || horizontal == AcDb::kTextFit;
    t.attachment = centred ? 8 : horizontal == AcDb::kTextRight ? 9 : 7;
    if (withText)
        t.text = vantor::text::shownCharacters(text.textStringConst());
    return t;
}

// A multi-line text's lines as the host lays them out: at its width and its
// breaks.
gi::Text textOf(const AcDbMText& text)
{
    gi::Text t;
    t.position = text.location();
    t.height = text.textHeight();
    t.rotation = text.rotation();
    t.attachment = static_cast<int>(text.attachment());
    t.lineSpacing = text.lineSpacingFactor();
    t.text = vantor::text::mtextShown(text.contentsConst(), text.textHeight(), text.width());
    return t;
}

void drawText(const AcDbEntity& e, gi::WorldDraw& draw)
{
    draw.text(textOf(static_cast<const AcDbText&>(e)));
}

// An attribute of a block reference shows its value unless it is invisible.
void drawAttribute(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& attribute = static_cast<const AcDbAttribute&>(e);
    if (!attribute.isInvisible())
        draw.text(textOf(attribute));
}

// An attribute definition by itself (in model space) shows its tag; through a
// reference it shows nothing, its reference's attribute stands for it.
gi::Text tagOf(const AcDbAttributeDefinition& definition)
{
    gi::Text t = textOf(definition, false);
    t.text = definition.tagConst();
    return t;
}

void drawAttributeDefinition(const AcDbEntity& e, gi::WorldDraw& draw)
{
    draw.text(tagOf(static_cast<const AcDbAttributeDefinition&>(e)));
}

void drawMText(const AcDbEntity& e, gi::WorldDraw& draw)
{
    draw.text(textOf(static_cast<const AcDbMText&>(e)));
}

// Calls f with each loop of a hatch the display fills: its vertices and the
// bulge of the segment from each.
template <class F>
void forEachHatchLoop(const AcDbHatch& hatch, F f)
{
    // Kept from one hatch to the next: a window's picture asks every hatch.
    thread_local AcGePoint2dArray vertices;
    thread_local AcGeDoubleArray bulges;
    for (int i = 0; i < hatch.numLoops(); ++i) {
        Adesk::Int32 type = 0;
        if (hatch.getLoopAt(i, type, vertices, bulges) != Acad::eOk || vertices.length() < 2)
            continue;
        f(vertices, bulges);
    }
}

double bulgeAt(const AcGeDoubleArray& bulges, int k)
{
    return k < bulges.length() ? bulges[k] : 0;
}

void drawHatch(const AcDbEntity& e, gi::WorldDraw& draw)
{
    std::vector<std::vector<AcGePoint3d>> loops;
    forEachHatchLoop(static_cast<const AcDbHatch&>(e), [&](const AcGePoint2dArray& vertices,
                                                             const AcGeDoubleArray& bulges) {
        std::vector<AcGePoint3d> loop{AcGePoint3d(vertices[0].x, vertices[0].y, 0)};
        for (int k = 0; k < vertices.length(); ++k) {
            const AcGePoint2d& a = vertices[k];
            const AcGePoint2d& b = vertices[(k + 1) % vertices.length()];
            gi::appendBulgeArc(loop, AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0), bulgeAt(bulges, k));
        }
        loops.push_back(std::move(loop));
    });
    if (!loops.empty())
        draw.fill(std::move(loops));
}

// A SOLID's corners run 0, 1, 3, 2 around it (three corners: a triangle).
void drawSolid(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& solid = static_cast<const AcDbSolid&>(e);
    AcGePoint3d p[4];
    for (Adesk::UInt16 i = 0; i < 4; ++i)
        solid.getPointAt(i, p[i]);
    std::vector<AcGePoint3d> loop{p[0], p[1], p[3]};
    if (!p[3].isEqualTo(p[2]))
        loop.push_back(p[2]);
    draw.fill({loop});
}

// Entities inside blocks on layer "0" take the reference's layer; colour by
// block takes its colour.
gi::Traits traitsOf(const AcDbEntity& entity, const gi::Traits& outer)
{
    gi::Traits t = outer;
    const std::wstring layer = layerName(entity.layerId());
    t.layer = layer == L"0" && !outer.layer.empty() ? outer.layer : layer;
    const int color = entity.colorIndex();
    t.color = color == gi::kByBlock && !outer.layer.empty() ? outer.color : color;
    return t;
}

void drawEntityWithTraits(const AcDbEntity& entity, gi::WorldDraw& draw)
{
    const gi::Traits outer = draw.traits();
    draw.traits() = traitsOf(entity, outer);
    gi::drawEntity(entity, draw);
    draw.traits() = outer;
}

void drawEntities(const std::vector<AcDbObjectId>& ids, gi::WorldDraw& draw)
{
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        drawEntityWithTraits(*entity, draw);
        entity->close();
    }
}

// What one picture may draw through block references: references that double at
// every level of a deep tree would take all memory and hours.
constexpr size_t kMostDrawnThroughBlocks = 2'000'000;
size_t g_drawnThroughBlocks = 0;  // in the picture being drawn
// The bounds of what each block draws in its own coordinates, found once for
// a picture (see blockBounds).
std::unordered_map<const AcDbStub*, std::optional<gi::DrawnBounds>> g_blockBounds;
int g_blockBoundsDepth = 0;
// Whether each class met in the picture being drawn draws, and its bounds:
// classes do not change while it is drawn, so they are told apart by
// address alone.
struct ClassBounds {
    bool draws = false;
    gi::EntityBounds bounds = nullptr;
};
std::unordered_map<const AcRxClass*, ClassBounds> g_classBounds;

// Counts what a picture draws through block references from zero; the
// bounds of blocks are found again for each picture.
struct PictureBudget {
    PictureBudget()
    {
        g_drawnThroughBlocks = 0;
        g_blockBounds.clear();
        g_blockBoundsDepth = 0;
        g_classBounds.clear();
    }
};

std::wstring blockName(AcDbObjectId id)
{
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk)
        return {};
    std::wstring name = block->nameText();
    block->close();
    return name;
}

// The insertions of a block being drawn by one reference (or the picture of a
// dimension or table): where, with which traits, and how far. An array of
// rows and columns is one entry that steps from instance to instance, so that
// what it holds does not grow with the count a file gives.
struct Insertion {
    AcDbObjectId block;
    AcGeMatrix3d transform;  // of the instance being drawn
    gi::Traits traits;       // of the reference
    gi::Traits outer;        // to go back to
    std::vector<AcDbObjectId> ids;
    // The reference's attributes, drawn after each instance of its block.
    std::vector<AcDbObjectId> attributes;
    size_t next = 0;
    bool loaded = false;   // ids read from the block
    bool entered = false;  // the instance's transform and traits in force
    // The array: rows by columns, row after row from the first column.
    AcGeMatrix3d placed, turned;
    AcGeVector3d shift;  // of the instance being drawn from the first
    int rows = 1, columns = 1;
    double rowSpacing = 0, columnSpacing = 0;
    long long instance = 0;

    void place()
    {
        const long long row = instance / columns, column = instance % columns;
        shift = turned * AcGeVector3d(static_cast<double>(column) * columnSpacing, static_cast<double>(row) * rowSpacing,
                                      0.0);
        transform = AcGeMatrix3d::translation(shift) * placed;
    }
    // To the next instance of the array; false after the last.
    bool step()
    {
        if (++instance >= static_cast<long long>(rows) * columns)
            return false;
        next = 0;
        entered = false;
        place();
        return true;
    }
};

std::vector<AcDbObjectId> attributesOf(const AcDbBlockReference& ref)
{
    std::vector<AcDbObjectId> ids;
    AcDbObjectIterator* it = ref.attributeIterator();
    for (; it && !it->done(); it->step())
        ids.push_back(it->objectId());
    delete it;
    return ids;
}

// The insertions of a reference: one, or one for each row and column. An
// array of more instances than a picture draws is refused by name and count
// before any is drawn.
void pushInsertions(const AcDbBlockReference& ref, const gi::Traits& traits, const gi::Traits& outer,
                    std::vector<Insertion>& stack)
{
    Insertion insertion{ref.blockTableRecord(), AcGeMatrix3d(), traits, outer};
    insertion.placed = ref.blockTransform();
    insertion.turned = AcGeMatrix3d::planeToWorld(ref.normal()) *
                       AcGeMatrix3d::rotation(ref.rotation(), AcGeVector3d::kZAxis);
    insertion.rows = std::max(ref.rowCount(), 0);
    insertion.columns = std::max(ref.columnCount(), 0);
    insertion.rowSpacing = ref.rowSpacing();
    insertion.columnSpacing = ref.columnSpacing();
    const long long count = static_cast<long long>(insertion.rows) * insertion.columns;
    if (count == 0)
        return;
    if (count > static_cast<long long>(kMostDrawnThroughBlocks))
        throw std::runtime_error(vantor::win::WideToUtf8(
            L"an array of block \"" + blockName(ref.blockTableRecord()) + L"\" has " + std::to_wstring(count) +
            L" instances (" + std::to_wstring(insertion.rows) + L" rows, " + std::to_wstring(insertion.columns) +
            L" columns), more than a picture draws (" + std::to_wstring(kMostDrawnThroughBlocks) + L")"));
    insertion.attributes = attributesOf(ref);
    insertion.place();
    stack.push_back(std::move(insertion));
}

// A dimension or table draws the block its writer drew it into, shifted to
// its insertion point.
void pushPicture(const vantor::db::FiledPicture& picture, const gi::Traits& traits, const gi::Traits& outer,
                 std::vector<Insertion>& stack)
{
    Insertion insertion{picture.block, AcGeMatrix3d(), traits, outer};
    insertion.placed = AcGeMatrix3d::translation(picture.shift);
    insertion.place();
    stack.push_back(std::move(insertion));
}

// What a block shows of an attribute definition through a reference: a
// constant one's value (no reference carries an attribute for it), unless it
// is invisible; of any other nothing.
bool showsThroughReference(const AcDbAttributeDefinition& definition)
{
    return definition.isConstant() && !definition.isInvisible();
}

// Draws the blocks on the stack, and the blocks their entities insert, with a
// stack of its own: a chain of thousands of nested blocks needs no deeper
// machine stack. Each reference draws its block, then its attributes. A block
// that inserts itself, or more than a picture may draw, throws
// std::runtime_error with the reason.
void drawInsertions(std::vector<Insertion> stack, gi::WorldDraw& draw)
{
    std::unordered_map<const AcDbStub*, int> entered;  // blocks being drawn
    const auto refuse = [](const std::wstring& reason) {
        throw std::runtime_error(vantor::win::WideToUtf8(reason));
    };
    const auto count = [&] {
        if (++g_drawnThroughBlocks > kMostDrawnThroughBlocks)
            refuse(L"block \"" + blockName(stack.front().block) + L"\" and the blocks it inserts draw more than " +
                   std::to_wstring(kMostDrawnThroughBlocks) + L" entities");
    };
    while (!stack.empty()) {
        Insertion& top = stack.back();
        if (!top.entered) {
            if (!top.loaded) {
                AcDbBlockTableRecord* block = nullptr;
                if (acdbOpenObject(block, top.block, AcDb::kForRead) != Acad::eOk) {
                    stack.pop_back();
                    continue;
                }
                top.ids = block->entityIds();
                block->close();
                top.loaded = true;
            }
            if (entered[top.block.stub()]++ > 0)
                refuse(L"block \"" + blockName(top.block) + L"\" inserts itself");
            top.entered = true;
            draw.pushTransform(top.transform);
            draw.traits() = top.traits;
        }
        if (top.next == top.ids.size()) {
            --entered[top.block.stub()];
            draw.popTransform();
            // The attributes stand where the reference put them, each instance's shifted with it.
            if (!top.attributes.empty()) {
                draw.pushTransform(AcGeMatrix3d::translation(top.shift));
                for (const AcDbObjectId& id : top.attributes) {
                    count();
                    AcDbEntity* attribute = nullptr;
                    if (acdbOpenObject(attribute, id, AcDb::kForRead) != Acad::eOk)
                        continue;
                    drawEntityWithTraits(*attribute, draw);
                    attribute->close();
                }
                draw.popTransform();
            }
            draw.traits() = top.outer;
            if (!top.step())
                stack.pop_back();
            continue;
        }
        count();
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, top.ids[top.next++], AcDb::kForRead) != Acad::eOk)
            continue;
        const vantor::db::FiledPicture picture = vantor::db::filedPicture(entity);
        if (const auto* ref = AcDbBlockReference::cast(entity))
            pushInsertions(*ref, traitsOf(*ref, draw.traits()), draw.traits(), stack);  // moves top
        else if (!picture.block.isNull())
            pushPicture(picture, traitsOf(*entity, draw.traits()), draw.traits(), stack);  // moves top
        else if (const auto* definition = AcDbAttributeDefinition::cast(entity)) {
            if (showsThroughReference(*definition)) {
                const gi::Traits outer = draw.traits();
                draw.traits() = traitsOf(*definition, outer);
                draw.text(textOf(*definition));
                draw.traits() = outer;
            }
        } else {
            drawEntityWithTraits(*entity, draw);
        }
        entity->close();
    }
}

void drawBlockReference(const AcDbEntity& e, gi::WorldDraw& draw)
{
    std::vector<Insertion> stack;
    pushInsertions(static_cast<const AcDbBlockReference&>(e), draw.traits(), draw.traits(), stack);
    drawInsertions(std::move(stack), draw);
}

void drawPicture(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const vantor::db::FiledPicture picture = vantor::db::filedPicture(&e);
    if (picture.block.isNull())
        return;
    std::vector<Insertion> stack;
    pushPicture(picture, draw.traits(), draw.traits(), stack);
    drawInsertions(std::move(stack), draw);
}

// What each host drawer draws lies within these bounds: a picture of a window
// passes over entities wholly outside it without drawing them.
class BoundsOf {
public:
    void add(const AcGePoint3d& p)
    {
        for (int k = 0; k < 3; ++k) {
            b_.low[k] = std::min(b_.low[k], p[k]);
            b_.high[k] = std::max(b_.high[k], p[k]);
        }
    }
    // Everything within radius of the centre.
    void add(const AcGePoint3d& centre, double radius)
    {
        const AcGeVector3d r(radius, radius, radius);
        add(centre - r);
        add(centre + r);
    }
    void add(const gi::DrawnBounds& other)
    {
        add(other.low);
        add(other.high);
        b_.reach = std::max(b_.reach, other.reach);
    }
    void reach(double r) { b_.reach = std::max(b_.reach, r); }
    // False for bounds of nothing, or of what is no number.
    bool take(gi::DrawnBounds& out) const
    {
        for (int k = 0; k < 3; ++k)
            if (!(b_.low[k] <= b_.high[k]) || !std::isfinite(b_.low[k]) || !std::isfinite(b_.high[k]))
                return false;
        if (!std::isfinite(b_.reach))
            return false;
        out = b_;
        return true;
    }

private:
    static constexpr double kFar = std::numeric_limits<double>::infinity();
    gi::DrawnBounds b_{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}, 0};
};

bool lineBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const auto& line = static_cast<const AcDbLine&>(e);
    BoundsOf b;
    b.add(line.startPoint());
    b.add(line.endPoint());
    return b.take(bounds);
}

bool circleBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const auto& circle = static_cast<const AcDbCircle&>(e);
    BoundsOf b;
    b.add(circle.center(), std::fabs(circle.radius()));
    return b.take(bounds);
}

// Arcs, polylines and other curves draw points on the curve.
bool curveBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    AcDbExtents extents;
    if (e.getGeomExtents(extents) != Acad::eOk || extents.isEmpty())
        return false;
    BoundsOf b;
    b.add(extents.minPoint());
    b.add(extents.maxPoint());
    return b.take(bounds);
}

// A band's mitres may reach well beyond half its width: its outline counts.
bool polylineBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const std::optional<WidePolyline> wide = wideOf(e);
    if (!wide)
        return curveBounds(e, bounds);
    const detail::Band band = detail::bandOf(wide->vertices, wide->closed);
    BoundsOf b;
    for (const auto* part : {&band.fills, &band.lines})
        for (const auto& points : *part)
            for (const AcGePoint3d& p : wide->world(points))
                b.add(p);
    return b.take(bounds);
}

bool textBoundsAt(const AcGePoint3d& position, double reach, gi::DrawnBounds& bounds)
{
    BoundsOf b;
    b.add(position);
    b.reach(reach);
    return b.take(bounds);
}

bool plainTextBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const gi::Text t = textOf(static_cast<const AcDbText&>(e));
    return textBoundsAt(t.position, detail::textReach(t, t.text), bounds);
}

bool tagBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const gi::Text t = tagOf(static_cast<const AcDbAttributeDefinition&>(e));
    return textBoundsAt(t.position, detail::textReach(t, t.text), bounds);
}

bool mtextBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const gi::Text t = textOf(static_cast<const AcDbMText&>(e));
    return textBoundsAt(t.position, detail::textReach(t, t.text), bounds);
}

// A segment's arc lies within the larger of half its chord and its sagitta
// of the chord's middle.
bool hatchBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    BoundsOf b;
    forEachHatchLoop(static_cast<const AcDbHatch&>(e), [&](const AcGePoint2dArray& vertices,
                                                             const AcGeDoubleArray& bulges) {
        for (int k = 0; k < vertices.length(); ++k) {
            const AcGePoint2d& from = vertices[k];
            b.add(AcGePoint3d(from.x, from.y, 0));
            const double bulge = bulgeAt(bulges, k);
            if (bulge == 0)
                continue;
            const AcGePoint2d& to = vertices[(k + 1) % vertices.length()];
            const double half = from.distanceTo(to) / 2;
            b.add(AcGePoint3d((from.x + to.x) / 2, (from.y + to.y) / 2, 0), std::max(half, std::fabs(bulge) * half));
        }
    });
    return b.take(bounds);
}

bool solidBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const auto& solid = static_cast<const AcDbSolid&>(e);
    BoundsOf b;
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        AcGePoint3d p;
        solid.getPointAt(i, p);
        b.add(p);
    }
    return b.take(bounds);
}

// The bounds of what a block draws in its own coordinates; none for a block
// being found (it inserts itself), one nested too deep or one holding what
// has no bounds.
constexpr int kDeepestBoundedBlock = 64;

std::optional<gi::DrawnBounds> blockBounds(AcDbObjectId blockId)
{
    const auto [at, fresh] = g_blockBounds.try_emplace(blockId.stub());
    if (!fresh)
        return at->second;
    if (g_blockBoundsDepth >= kDeepestBoundedBlock) {
        g_blockBounds.erase(at);
        return std::nullopt;
    }
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return std::nullopt;
    const std::vector<AcDbObjectId> ids = block->entityIds();
    block->close();
    ++g_blockBoundsDepth;
    BoundsOf b;
    bool known = true;
    for (size_t i = 0; known && i < ids.size(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        // What draws nothing (a POINT, an attribute definition a reference
        // stands in for) leaves the block's bounds as they are.
        gi::DrawnBounds inner;
        const auto* definition = AcDbAttributeDefinition::cast(entity);
        const bool draws = definition ? showsThroughReference(*definition) : gi::hasDrawer(*entity);
        known = !draws || (definition ? plainTextBounds(*entity, inner) : gi::drawnBounds(*entity, inner));
        entity->close();
        if (draws && known)
            b.add(inner);
    }
    --g_blockBoundsDepth;
    gi::DrawnBounds found;
    std::optional<gi::DrawnBounds> result;
    if (known && b.take(found))
        result = found;
    g_blockBounds[blockId.stub()] = result;
    return result;
}

// The block's bounds carried by the reference's transform: the box by its
// corners, each row and column by its shift, and texts' reach by how much
// the transform may stretch them.
bool blockReferenceBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const auto& ref = static_cast<const AcDbBlockReference&>(e);
    const std::optional<gi::DrawnBounds> inner = blockBounds(ref.blockTableRecord());
    if (!inner)
        return false;
    const AcGeMatrix3d placed = ref.blockTransform();
    // The box's centre carried, and its half sizes by the transform's sizes.
    const AcGePoint3d centre((inner->low.x + inner->high.x) / 2, (inner->low.y + inner->high.y) / 2,
                             (inner->low.z + inner->high.z) / 2);
    const double half[3] = {(inner->high.x - inner->low.x) / 2, (inner->high.y - inner->low.y) / 2,
                            (inner->high.z - inner->low.z) / 2};
    const AcGePoint3d middle = placed * centre;
    BoundsOf box;
    double stretch = 0;
    AcGeVector3d size;
    for (unsigned i = 0; i < 3; ++i) {
        double sum = 0;
        for (unsigned j = 0; j < 3; ++j) {
            sum += std::fabs(placed(i, j)) * half[j];
            stretch += placed(i, j) * placed(i, j);
        }
        size[i] = sum;
    }
    box.add(middle - size);
    box.add(middle + size);
    box.reach(inner->reach * std::sqrt(stretch));
    // The reference's attributes stand in the world beside its block.
    for (const AcDbObjectId& id : attributesOf(ref)) {
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, id, AcDb::kForRead) != Acad::eOk)
            continue;
        gi::DrawnBounds shown;
        const bool known = attribute->isInvisible() || plainTextBounds(*attribute, shown);
        if (!attribute->isInvisible())
            box.add(shown);
        attribute->close();
        if (!known)
            return false;
    }
    if (ref.columnCount() <= 1 && ref.rowCount() <= 1)
        return box.take(bounds);
    gi::DrawnBounds one;
    if (!box.take(one))
        return false;
    const AcGeMatrix3d turned = AcGeMatrix3d::planeToWorld(ref.normal()) *
                                AcGeMatrix3d::rotation(ref.rotation(), AcGeVector3d::kZAxis);
    const AcGeVector3d across = turned * AcGeVector3d(std::max(ref.columnCount() - 1, 0) * ref.columnSpacing(), 0, 0);
    const AcGeVector3d up = turned * AcGeVector3d(0, std::max(ref.rowCount() - 1, 0) * ref.rowSpacing(), 0);
    BoundsOf all;
    for (const AcGeVector3d& shift : {AcGeVector3d(), across, up, across + up}) {
        all.add(one.low + shift);
        all.add(one.high + shift);
    }
    all.reach(one.reach);
    return all.take(bounds);
}

// A dimension's or table's picture where its block's bounds put it; other
// entities kept as filed (ellipses, splines) may draw anywhere.
bool filedBounds(const AcDbEntity& e, gi::DrawnBounds& bounds)
{
    const vantor::db::FiledPicture picture = vantor::db::filedPicture(&e);
    const std::optional<gi::DrawnBounds> inner =
        picture.block.isNull() ? std::nullopt : blockBounds(picture.block);
    if (!inner)
        return false;
    bounds = *inner;
    bounds.low += picture.shift;
    bounds.high += picture.shift;
    return true;
}

// Where in plan what the entity draws lies, by its class's drawer and bounds:
// nowhere (no drawer answers for it), within the area, or anywhere (bounds
// not known).
enum class Drawn { kNothing, kWithin, kAnywhere };
Drawn drawnArea(const AcDbEntity& entity, Frame& area)
{
    // Entities of one class come in runs: the last class's entry is kept.
    static const AcRxClass* lastClass = nullptr;
    static const ClassBounds* last = nullptr;
    if (entity.isA() != lastClass || g_classBounds.empty()) {
        const auto [at, fresh] = g_classBounds.try_emplace(entity.isA());
        if (fresh)
            at->second = {gi::hasDrawer(entity), gi::boundsOfClass(entity)};
        lastClass = entity.isA();
        last = &at->second;
    }
    if (!last->draws)
        return Drawn::kNothing;
    gi::DrawnBounds b;
    if (!last->bounds || !last->bounds(entity, b))
        return Drawn::kAnywhere;
    area = Frame{b.low.x - b.reach, b.low.y - b.reach, b.high.x + b.reach, b.high.y + b.reach};
    return Drawn::kWithin;
}

// Whether the entity may draw anything inside the frame.
bool mayShow(const AcDbEntity& entity, const Frame& frame)
{
    Frame area{};
    switch (drawnArea(entity, area)) {
    case Drawn::kNothing:
        return false;
    case Drawn::kWithin:
        return detail::overlaps(frame, area);
    case Drawn::kAnywhere:
        break;
    }
    return true;
}

// Where an entity may draw, for the database's index of what reaches where:
// the bounds of what its drawer draws (a block reference's by its block's,
// found again when a block changes). Of the entities kept as filed only
// ellipses and splines draw, and those of an application's class may come
// alive as that class; entities without bounds reach anywhere.
vantor::db::PlanReach planReach(const AcDbEntity& entity, vantor::db::PlanArea& area)
{
    if (const auto* filed = AcDbProxyEntity::cast(&entity)) {
        // A surveyed terrain is a run of a million 3DFACEs: the last kind's answer is kept.
        static std::wstring lastKind;
        static vantor::db::PlanReach lastReach = vantor::db::PlanReach::kAnywhere;
        const std::wstring_view kind = filed->originalDxfName();
        if (kind != lastKind) {
            lastKind = kind;
            // A dimension's reach follows its picture, a block that may change apart from it.
            lastReach = vantor::db::isHostKind(kind) && kind != L"ELLIPSE" && kind != L"SPLINE" &&
                                kind != L"DIMENSION" && kind != L"ACAD_PROXY_ENTITY"
                            ? vantor::db::PlanReach::kNowhere
                            : vantor::db::PlanReach::kAnywhere;
        }
        return lastReach;
    }
    Frame drawn{};
    switch (drawnArea(entity, drawn)) {
    case Drawn::kNothing:
        return vantor::db::PlanReach::kNowhere;
    case Drawn::kWithin:
        area = {drawn.minX, drawn.minY, drawn.maxX, drawn.maxY};
        return vantor::db::PlanReach::kWithin;
    case Drawn::kAnywhere:
        break;
    }
    return vantor::db::PlanReach::kAnywhere;
}

// Before the index finds a batch of reaches: blocks and classes may have
// changed since the last.
void beginReaches()
{
    g_blockBounds.clear();
    g_blockBoundsDepth = 0;
    g_classBounds.clear();
}

// What a window's picture draws: what it shows, widened by far less than a
// pixel but far more than the rounding of drawn points, so that bounds and
// drawn points may differ in their last places.
Frame drawnPart(const Frame& shown)
{
    const double size = (shown.maxX - shown.minX) + (shown.maxY - shown.minY);
    const double place = std::max({std::fabs(shown.minX), std::fabs(shown.maxX), std::fabs(shown.minY),
                                   std::fabs(shown.maxY)});
    const double pad = 1e-6 * size + 1e-9 * place;
    return Frame{shown.minX - pad, shown.minY - pad, shown.maxX + pad, shown.maxY + pad};
}

AcDbObjectId modelSpaceOf(AcDbDatabase* db)
{
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (db && db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
        table->getAt(ACDB_MODEL_SPACE, id);
        table->close();
    }
    return id;
}

} // namespace

void registerHostDrawers()
{
    gi::registerEntityDrawer(L"AcDbCurve", &drawCurve, &curveBounds);
    gi::registerEntityDrawer(L"AcDbLine", &drawLine, &lineBounds);
    gi::registerEntityDrawer(L"AcDbCircle", &drawCircle, &circleBounds);
    gi::registerEntityDrawer(L"AcDbArc", &drawPlanCurve, &curveBounds);
    gi::registerEntityDrawer(L"AcDbPolyline", &drawPolyline, &polylineBounds);
    gi::registerEntityDrawer(L"AcDb2dPolyline", &drawPolyline, &polylineBounds);
    gi::registerEntityDrawer(L"AcDbText", &drawText, &plainTextBounds);
    gi::registerEntityDrawer(L"AcDbAttribute", &drawAttribute, &plainTextBounds);
    gi::registerEntityDrawer(L"AcDbAttributeDefinition", &drawAttributeDefinition, &tagBounds);
    gi::registerEntityDrawer(L"AcDbMText", &drawMText, &mtextBounds);
    gi::registerEntityDrawer(L"AcDbHatch", &drawHatch, &hatchBounds);
    gi::registerEntityDrawer(L"AcDbSolid", &drawSolid, &solidBounds);
    gi::registerEntityDrawer(L"AcDbBlockReference", &drawBlockReference, &blockReferenceBounds);
    // Ellipses and splines kept as filed may draw anywhere their groups say,
    // dimensions and tables where their pictures lie.
    gi::registerEntityDrawer(L"AcDbProxyEntity", &drawFiled, &filedBounds);
    vantor::db::setPlanReaches({&planReach, &beginReaches, &gi::drawersVersion});
}

gi::Picture drawModelSpace(AcDbDatabase* db, const std::optional<Frame>& shown)
{
    gi::Picture picture;
    gi::WorldDraw draw(picture);
    const PictureBudget budget;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, modelSpaceOf(db), AcDb::kForRead) != Acad::eOk)
        return picture;
    const std::optional<Frame> drawn = shown ? std::optional(drawnPart(*shown)) : std::nullopt;
    std::vector<AcDbObjectId> ids;
    AcDbSortentsTable* sortents = nullptr;
    if (drawn) {
        // A window's picture asks the database for what may reach into it, and
        // draws those in the draw order (those placed alike in model space's).
        ids = vantor::db::modelSpaceEntitiesReaching(db, {drawn->minX, drawn->minY, drawn->maxX, drawn->maxY});
        if (space->getSortentsTable(sortents, AcDb::kForRead) == Acad::eOk) {
            std::stable_sort(ids.begin(), ids.end(), [&](AcDbObjectId a, AcDbObjectId b) {
                bool before = false;
                return sortents->firstEntityIsDrawnBeforeSecond(a, b, before) == Acad::eOk && before;
            });
            sortents->close();
        }
    } else {
        AcDbObjectIdArray order;
        if (space->getSortentsTable(sortents, AcDb::kForRead) == Acad::eOk) {
            sortents->getFullDrawOrder(order);
            sortents->close();
        }
        if (order.length() > 0)
            for (int i = 0; i < order.length(); ++i)
                ids.push_back(order[i]);
        else
            ids = space->entityIds();
    }
    space->close();

    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (drawn && !mayShow(*entity, *drawn)) {
            entity->close();
            continue;
        }
        drawEntityWithTraits(*entity, draw);
        const bool tinSurface = entity->isKindOf(AeccDbSurfaceTin::desc()) &&
                                !entity->isKindOf(AeccDbSurfaceTinVolume::desc());
        entity->close();
        // As the host draws a TIN surface, the custom-draw callbacks add to it.
        if (tinSurface) {
            IDispatch* view = nullptr;
            if (SUCCEEDED(civil::objectIdToObject(id, &view)) && view) {
                detail::callCustomDraw(kAeccCustomDrawPlan, view, draw);
                view->Release();
            }
        }
    }
    return picture;
}

std::optional<Frame> entitiesExtents(const std::vector<AcDbObjectId>& ids)
{
    gi::Picture picture;
    gi::WorldDraw draw(picture);
    const PictureBudget budget;
    drawEntities(ids, draw);
    return pictureExtents(picture);
}

std::map<std::wstring, int> layerColors(AcDbDatabase* db)
{
    std::map<std::wstring, int> colors;
    AcDbLayerTable* table = nullptr;
    if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return colors;
    AcDbLayerTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbLayerTableRecord* layer = nullptr;
            if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk)
                continue;
            colors[layer->nameText()] = std::abs(static_cast<int>(layer->color().colorIndex()));
            layer->close();
        }
        delete it;
    }
    table->close();
    return colors;
}

} // namespace vantor::display
