#include "civil/entity_display.h"

#include "civil/alignment_polyline.h"
#include "civil/db_alignment.h"
#include "civil/db_pipe_network.h"
#include "civil/db_pipe_settings.h"
#include "civil/db_points.h"
#include "civil/db_sample_lines.h"
#include "civil/db_surface.h"
#include "civil/db_surface_style.h"
#include "civil/feature_line_entity.h"
#include "civil/pipe_networks_drawing.h"
#include "civil/surface_drawing.h"

#include "gi/entity_draw.h"
#include "gi/proxy_graphics.h"

#include "acad/dbdatabase.h"
#include "acad/dbfiler.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor::civil {

namespace {

void drawAlignment(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& alignment = static_cast<const AeccDbAlignment&>(e);
    std::vector<AcGePoint3d> points;
    std::vector<double> bulges;
    for (const BulgeVertex& v : polylineForm(alignment.geometry())) {
        points.emplace_back(v.x, v.y, 0);
        bulges.push_back(v.bulge);
    }
    draw.bulgedPolyline(points, bulges, false);
}

// A surface draws its triangles as its style shows them in plan: on the
// display's layer, at the style's elevations, or not at all.
void drawSurface(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& surface = static_cast<const AeccDbSurfaceTin&>(e);
    AeccTriangleDisplay display;
    AeccDbSurfaceStyle* style = nullptr;
    if (acdbOpenObject(style, surfaceStyleNamed(surface.database(), surface.styleName()), AcDb::kForRead) ==
        Acad::eOk) {
        display = style->triangleDisplay();
        style->close();
    }
    if (!display.plan.visible)
        return;
    const double factor = display.mode == 2 ? 0 : display.mode == 4 ? display.exaggerationFactor : 1;
    const double offset = display.mode == 2 ? display.flattenElevation : 0;
    // Points a boundary hides are no part of the picture nor of its extents.
    const vantor::civil::Mesh mesh = vantor::civil::withoutUnusedVertices(surface.surface().mesh());
    std::vector<AcGePoint3d> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const auto& p : mesh.vertices)
        vertices.emplace_back(p.x, p.y, factor * p.z + offset);
    std::vector<int> faces;
    faces.reserve(mesh.triangles.size() * 3);
    for (const auto& t : mesh.triangles)
        for (std::uint32_t v : t)
            faces.push_back(static_cast<int>(v));
    if (faces.empty())
        return;
    const gi::Traits saved = draw.traits();
    if (!display.plan.layer.empty())
        draw.traits().layer = display.plan.layer;
    draw.shell(std::move(vertices), std::move(faces));
    draw.traits() = saved;
}

// A feature line keeps its elevations: each segment runs between its points'
// heights (arcs at the height of their start, as a polyline has one).
void drawFeatureLine(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& points = static_cast<const AeccDbFeatureLine&>(e).geometry().points();
    if (points.size() < 2)
        return;
    std::vector<AcGePoint3d> line{AcGePoint3d(points[0].x, points[0].y, points[0].z)};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const AcGePoint3d to(points[i].x, points[i].y, points[i].z);
        gi::appendBulgeArc(line, line.back(), to, points[i - 1].bulge);
    }
    draw.polyline(std::move(line));
}

// A point shows as a cross of one drawing unit with its number beside it.
void drawCogoPoint(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& point = static_cast<const AeccDbCogoPoint&>(e);
    const AcGePoint3d at = point.location();
    constexpr double kHalf = 0.5;
    draw.polyline({AcGePoint3d(at.x - kHalf, at.y, at.z), AcGePoint3d(at.x + kHalf, at.y, at.z)});
    draw.polyline({AcGePoint3d(at.x, at.y - kHalf, at.z), AcGePoint3d(at.x, at.y + kHalf, at.z)});
    gi::Text label;
    label.position = AcGePoint3d(at.x + kHalf, at.y + kHalf, at.z);
    label.height = kHalf;
    label.text = std::to_wstring(point.number());
    draw.text(std::move(label));
}

void drawSampleLine(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& vertices = static_cast<const AeccDbSampleLine&>(e).vertices();
    if (vertices.size() >= 2)
        draw.polyline(vertices);
}

// A part too small to see at the drawing's scale still shows this wide.
constexpr double kSmallestPart = 0.1;

// A pipe in plan: its centre line between the outer walls, in the drawing's
// units (metres), ends closed.
void drawPipe(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& pipe = static_cast<const AeccDbPipe&>(e);
    const AcGePoint3d a = pipe.startPoint(), b = pipe.endPoint();
    draw.polyline({a, b});
    const double length = pipe.length2d();
    if (length <= 0)
        return;
    const double half = std::max(pipe.outerWidth(), kSmallestPart) / 2;
    const AcGeVector3d side((a.y - b.y) / length * half, (b.x - a.x) / length * half, 0);
    draw.polyline({a + side, b + side, b - side, a - side}, true);
}

// A structure in plan: a round shaft as a circle of its inner width, any
// other as a rectangle of its inner width and length, turned by its rotation.
void drawStructure(const AcDbEntity& e, gi::WorldDraw& draw)
{
    const auto& structure = static_cast<const AeccDbStructure&>(e);
    const AcGePoint3d at = structure.position();
    const double width = std::max(structure.innerWidth(), kSmallestPart);
    const double length = std::max(structure.innerLength(), kSmallestPart);
    if (std::abs(width - length) < 1e-9) {
        draw.circle(at, width / 2);
        return;
    }
    const double c = std::cos(structure.rotation()), s = std::sin(structure.rotation());
    const AcGeVector3d along(c * length / 2, s * length / 2, 0), across(-s * width / 2, c * width / 2, 0);
    draw.polyline({at + along + across, at - along + across, at - along - across, at + along - across}, true);
}

// Labels show their part's name, as the host's default label style does when
// a drawing brings no styles of its own: 2.5 mm plotted at the pipe
// settings' scale, beside the part so that the part stays visible.
double labelHeight(AcDbDatabase* db)
{
    double scale = 1000;
    AeccDbPipeSettings* settings = nullptr;
    if (db && acdbOpenObject(settings, pipeSettingsOf(db), AcDb::kForRead) == Acad::eOk) {
        if (settings->drawingScale() > 0)
            scale = settings->drawingScale();
        settings->close();
    }
    return 2.5 * scale / 1000;
}

// A pipe's name runs along it at its middle, on the left of its direction:
// inspection labels take the right.
void drawPipeLabel(const AcDbEntity& e, gi::WorldDraw& draw)
{
    AeccDbPipe* pipe = nullptr;
    if (acdbOpenObject(pipe, static_cast<const AeccDbPartLabel&>(e).partId(), AcDb::kForRead) != Acad::eOk)
        return;
    const AcGePoint3d a = pipe->startPoint(), b = pipe->endPoint();
    const double length = pipe->length2d(), half = std::max(pipe->outerWidth(), kSmallestPart) / 2;
    gi::Text label;
    label.text = pipe->name();
    pipe->close();
    if (length <= 0 || label.text.empty())
        return;
    label.height = labelHeight(e.database());
    const AcGeVector3d left((a.y - b.y) / length, (b.x - a.x) / length, 0);
    double angle = std::atan2(b.y - a.y, b.x - a.x);
    // Never upside down; the left side is then above or below the text.
    const bool turned = angle > std::numbers::pi / 2 + 1e-9 || angle <= -std::numbers::pi / 2 + 1e-9;
    if (turned)
        angle += angle > 0 ? -std::numbers::pi : std::numbers::pi;
    label.rotation = angle;
    label.attachment = turned ? 2 : 8;
    label.position = AcGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2) + left * (half + label.height / 4);
    draw.text(std::move(label));
}

// A structure's name stands above right of it.
void drawStructureLabel(const AcDbEntity& e, gi::WorldDraw& draw)
{
    AeccDbStructure* structure = nullptr;
    if (acdbOpenObject(structure, static_cast<const AeccDbPartLabel&>(e).partId(), AcDb::kForRead) != Acad::eOk)
        return;
    const AcGePoint3d at = structure->position();
    const double reach = std::max({structure->innerWidth(), structure->innerLength(), kSmallestPart}) / 2;
    gi::Text label;
    label.text = structure->name();
    structure->close();
    if (label.text.empty())
        return;
    label.height = labelHeight(e.database());
    label.attachment = 7;
    label.position = AcGePoint3d(at.x + reach + label.height / 4, at.y + reach + label.height / 4, at.z);
    draw.text(std::move(label));
}

} // namespace

void registerCivilDrawers()
{
    gi::registerEntityDrawer(L"AeccDbAlignment", &drawAlignment);
    gi::registerEntityDrawer(L"AeccDbSurfaceTin", &drawSurface);
    gi::registerEntityDrawer(L"AeccDbFeatureLine", &drawFeatureLine);
    gi::registerEntityDrawer(L"AeccDbCogoPoint", &drawCogoPoint);
    gi::registerEntityDrawer(L"AeccDbSampleLine", &drawSampleLine);
    gi::registerEntityDrawer(L"AeccDbPipe", &drawPipe);
    gi::registerEntityDrawer(L"AeccDbStructure", &drawStructure);
    gi::registerEntityDrawer(L"AeccDbPipeLabel", &drawPipeLabel);
    gi::registerEntityDrawer(L"AeccDbStructureLabel", &drawStructureLabel);
}

gi::Picture civilEntityPicture(const AcDbEntity& entity)
{
    gi::Picture picture;
    gi::WorldDraw draw(picture);
    AcDbSymbolTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, entity.layerId(), AcDb::kForRead) == Acad::eOk) {
        draw.traits().layer = layer->nameText();
        layer->close();
    }
    draw.traits().color = entity.colorIndex();
    gi::drawEntity(entity, draw);
    return picture;
}

void writeProxyGraphics(AcDbDxfFiler* filer, const AcDbEntity& entity)
{
    const gi::Picture picture = civilEntityPicture(entity);
    if (picture.empty())
        return;
    // Layers are named by their position in the file's layer table.
    std::vector<std::wstring> layers;
    AcDbLayerTable* table = nullptr;
    AcDbDatabase* db = entity.database();
    if (db && db->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
        AcDbLayerTableIterator* it = nullptr;
        if (table->newIterator(it) == Acad::eOk) {
            for (; !it->done(); it->step()) {
                AcDbObjectId id;
                it->getRecordId(id);
                AcDbSymbolTableRecord* layer = nullptr;
                if (acdbOpenObject(layer, id, AcDb::kForRead) == Acad::eOk) {
                    layers.push_back(layer->nameText());
                    layer->close();
                }
            }
            delete it;
        }
        table->close();
    }
    const auto bytes = gi::proxyGraphics(picture, [&](const std::wstring& name) {
        const auto found = std::find(layers.begin(), layers.end(), name);
        return found == layers.end() ? -1 : static_cast<int>(found - layers.begin());
    });
    filer->writeInt32(92, static_cast<Adesk::Int32>(bytes.size()));
    static const wchar_t* digits = L"0123456789ABCDEF";
    for (std::size_t at = 0; at < bytes.size(); at += 127) {
        std::wstring chunk;
        for (std::size_t i = at; i < std::min(bytes.size(), at + 127); ++i) {
            chunk += digits[bytes[i] >> 4];
            chunk += digits[bytes[i] & 15];
        }
        filer->writeString(310, chunk.c_str());
    }
}

} // namespace vantor::civil
