#include "curve_conversion.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <numbers>

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbline.h"
#include "acad/rxobject.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "civil/aecc_feature_lines.h"
#include "civil/aecc_interfaces.h"
#include "civil/aecc_object.h"
#include "win/atlcom.h"

namespace {

using Owned = std::unique_ptr<AcDbPolyline>;

void Add(AcDbPolyline& polyline, double x, double y, double bulge)
{
    polyline.addVertexAt(polyline.numVerts(), AcGePoint2d(x, y), bulge, -1.0, -1.0);
}

Owned FromPolyline(const AcDbPolyline& source)
{
    auto out = std::make_unique<AcDbPolyline>();
    for (const AcDbPolyline::Vertex& v : source.vertexData())
        Add(*out, v.x, v.y, v.bulge);
    out->setElevation(source.elevation());
    out->setClosed(source.isClosed());
    return out;
}

// A vertex of an old-style polyline: opened by id inside a drawing, held by
// the polyline itself outside one.
template <class VertexT, class PolylineT>
bool ReadVertex(const PolylineT& source, AcDbObjectIterator& it, AcGePoint3d& position, double* bulge)
{
    const AcDbObjectId id = it.objectId();
    VertexT* vertex = nullptr;
    if (!id.isNull()) {
        if (source.openVertex(vertex, id, AcDb::kForRead) != Acad::eOk)
            return false;
    } else if ((vertex = VertexT::cast(it.entity())) == nullptr) {
        return false;
    }
    position = vertex->position();
    if constexpr (requires { vertex->bulge(); }) {
        if (bulge)
            *bulge = vertex->bulge();
    }
    if (!id.isNull())
        vertex->close();
    return true;
}

Owned From2dPolyline(const AcDb2dPolyline& source)
{
    auto out = std::make_unique<AcDbPolyline>();
    std::unique_ptr<AcDbObjectIterator> it(source.vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        AcGePoint3d p;
        double bulge = 0.0;
        if (!ReadVertex<AcDb2dVertex>(source, *it, p, &bulge))
            return nullptr;
        Add(*out, p.x, p.y, bulge);
    }
    out->setElevation(source.elevation());
    out->setClosed(source.isClosed());
    return out;
}

Owned From3dPolyline(const AcDb3dPolyline& source)
{
    auto out = std::make_unique<AcDbPolyline>();
    std::unique_ptr<AcDbObjectIterator> it(source.vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        AcGePoint3d p;
        if (!ReadVertex<AcDb3dPolylineVertex>(source, *it, p, nullptr))
            return nullptr;
        Add(*out, p.x, p.y, 0.0);
    }
    out->setClosed(source.isClosed());
    return out;
}

Owned FromLine(const AcDbLine& line)
{
    auto out = std::make_unique<AcDbPolyline>();
    Add(*out, line.startPoint().x, line.startPoint().y, 0.0);
    Add(*out, line.endPoint().x, line.endPoint().y, 0.0);
    return out;
}

Owned FromArc(const AcDbArc& arc)
{
    const AcGePoint3d c = arc.center();
    const double r = arc.radius();
    const double a0 = arc.startAngle();
    const double a1 = arc.endAngle();
    double sweep = std::fmod(a1 - a0, 2.0 * std::numbers::pi);
    if (sweep < 0.0)
        sweep += 2.0 * std::numbers::pi;
    auto out = std::make_unique<AcDbPolyline>();
    Add(*out, c.x + r * std::cos(a0), c.y + r * std::sin(a0), std::tan(sweep / 4.0));
    Add(*out, c.x + r * std::cos(a1), c.y + r * std::sin(a1), 0.0);
    return out;
}

// The civil object of a drawing entity through the connection's document;
// the connection is given back on every path.
template <class Interface, class Read>
Owned ThroughCivil(const AcDbEntity& entity, Read read)
{
    IAeccDocument* document = nullptr;
    if (kelua_c3d_getAeccObject(&document, nullptr) != 1)
        return nullptr;
    Owned result;
    CComPtr<IDispatch> object;
    if (document != nullptr && SUCCEEDED(document->ObjectIdToObject(entity.objectId().asOldId(), &object)) &&
        object) {
        CComPtr<Interface> civil;
        if (SUCCEEDED(object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&civil))) && civil)
            result = read(*civil);
    }
    kelua_c3d_releaseAeccObject();
    return result;
}

Owned FromAlignment(IAeccAlignment& alignment)
{
    CComPtr<IAcadLWPolyline> temporary;
    if (FAILED(alignment.GetPolyline(&temporary)) || !temporary)
        return nullptr;
    Owned out = std::make_unique<AcDbPolyline>();
    VARIANT coordinates;
    VariantInit(&coordinates);
    if (SUCCEEDED(temporary->get_Coordinates(&coordinates)) && (coordinates.vt & VT_ARRAY) &&
        coordinates.parray != nullptr) {
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(coordinates.parray, 1, &lower);
        SafeArrayGetUBound(coordinates.parray, 1, &upper);
        const LONG size = upper - lower + 1;
        double* values = nullptr;
        if (size >= 2 && SUCCEEDED(SafeArrayAccessData(coordinates.parray, reinterpret_cast<void**>(&values)))) {
            for (LONG i = 0; 2 * i + 1 < size; ++i) {
                double bulge = 0.0;
                temporary->GetBulge(i, &bulge);
                Add(*out, values[2 * i], values[2 * i + 1], bulge);
            }
            SafeArrayUnaccessData(coordinates.parray);
        }
    }
    VariantClear(&coordinates);
    // The host added it to the drawing only to be read here.
    temporary->Delete();
    if (out->numVerts() == 0)
        return nullptr;
    return out;
}

Owned FromFeatureLine(IAeccFeatureLine& featureLine)
{
    AcGePoint3dArray points;
    AcArray<double> bulges;
    kelua_c3d_getflineptsp(&featureLine, &points, &bulges);
    if (points.isEmpty())
        return nullptr;
    auto out = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < points.length(); ++i)
        Add(*out, points[i].x, points[i].y, i < bulges.length() ? bulges[i] : 0.0);
    return out;
}

bool HasDxfName(const AcDbEntity& entity, const wchar_t* name)
{
    const ACHAR* dxf = entity.isA() != nullptr ? entity.isA()->dxfName() : nullptr;
    return dxf != nullptr && std::wcscmp(dxf, name) == 0;
}

}  // namespace

bool EntityToPolyline(AcDbEntity* entity, AcDbPolyline*& polyline)
{
    polyline = nullptr;
    if (entity == nullptr)
        return false;
    Owned out;
    if (auto* p = AcDbPolyline::cast(entity))
        out = FromPolyline(*p);
    else if (auto* p2 = AcDb2dPolyline::cast(entity))
        out = From2dPolyline(*p2);
    else if (auto* p3 = AcDb3dPolyline::cast(entity))
        out = From3dPolyline(*p3);
    else if (auto* line = AcDbLine::cast(entity))
        out = FromLine(*line);
    else if (auto* arc = AcDbArc::cast(entity))
        out = FromArc(*arc);
    else if (HasDxfName(*entity, L"AECC_ALIGNMENT"))
        out = ThroughCivil<IAeccAlignment>(*entity, FromAlignment);
    else if (HasDxfName(*entity, L"AECC_FEATURE_LINE"))
        out = ThroughCivil<IAeccFeatureLine>(*entity, FromFeatureLine);
    if (!out)
        return false;
    polyline = out.release();
    return true;
}
