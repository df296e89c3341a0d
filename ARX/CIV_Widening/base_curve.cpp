/*
 * Turns a drawing entity into a plan polyline and works out how distances along a base become
 * stations. Plain curves are converted directly; alignments and feature lines are recognised by
 * DXF name, and their geometry is fetched by id over a short civil connection once the entity is
 * closed. DeriveStationing starts from plain distances and lets an axis, an alignment or a lane
 * boundary override them, using EntityToPointList for the lane's alignment.
 */
#include "base_curve.h"

#include <cmath>
#include <cwchar>

#include "KeluaXdata.h"
#include "KeluaXrecord.h"
#include "acad/db2dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/rxobject.h"
#include "civ_lib.h"
#include "entity_access.h"
#include "civil/aecc_alignments.h"
#include "civil/aecc_feature_lines.h"
#include "civil/aecc_interfaces.h"
#include "plan_polyline.h"
#include "stored_number.h"
#include "widening_frame.h"
#include "widening_records.h"
#include "win/atlcom.h"

namespace {

void Add(AcDbPolyline& p, double x, double y, double bulge)
{
    p.addVertexAt(p.numVerts(), AcGePoint2d(x, y), bulge, -1.0, -1.0);
}

// The civil object of a drawing object, through a connection held only for
// the call.
template <class Interface, class Use>
void WithCivil(AcDbObjectId id, Use use)
{
    if (!g_wideningCivilAvailable)
        return;
    IAeccDocument* document = nullptr;
    // A result below 1 means no connection was obtained, so nothing is released. Past this point
    // the function must not return early, or the release at the end would be skipped.
    if (kelua_c3d_getAeccObject(&document, nullptr) < 1)
        return;
    CComPtr<IDispatch> object;
    if (document != nullptr && SUCCEEDED(document->ObjectIdToObject(id.asOldId(), &object)) && object) {
        CComPtr<Interface> civil;
        // When the object does not offer the requested interface, use is not run and the caller
        // keeps the defaults it set beforehand.
        if (SUCCEEDED(object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&civil))) && civil)
            use(*civil);
    }
    kelua_c3d_releaseAeccObject();
}

// The z of each point carries the bulge of its segment, not an elevation. No points give null
// instead of an empty polyline; otherwise the caller owns the result.
AcDbPolyline* FromPoints(const AcGePoint3dArray& points)
{
    if (points.isEmpty())
        return nullptr;
    auto* p = new AcDbPolyline();
    for (int i = 0; i < points.length(); ++i)
        Add(*p, points[i].x, points[i].y, points[i].z);
    return p;
}

AcDbObjectId IdOfHandle(const CString& text)
{
    AcDbObjectId id;
    const AcDbHandle handle(static_cast<const wchar_t*>(text));
    // Empty text, a null handle and a handle unknown to the working database all end in a null id,
    // which the caller tests.
    if (text.IsEmpty() || handle.isNull())
        return id;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || db->getAcDbObjectId(id, false, handle) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

}  // namespace

int EntityToPointList(AcDbObjectId id, AcDbPolyline** polyline)
{
    if (polyline == nullptr)
        return 0;
    *polyline = nullptr;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return 0;
    AcDbPolyline* out = nullptr;
    bool alignment = false, featureLine = false;
    // Lines, arcs and polylines are read in the plan, in the world's
    // coordinates, as every module reads a user's curve: a mirrored one
    // (normal -Z) is its world twin, a spline-fit one runs through its fit
    // vertices.
    const auto* p2 = AcDb2dPolyline::cast(entity);
    if (AcDbPolyline::cast(entity) || AcDbLine::cast(entity) || AcDbArc::cast(entity) || p2) {
        out = PlanPolylineOf(entity).release();
    } else {
        alignment = HasDxfName(entity, L"AECC_ALIGNMENT");
        featureLine = HasDxfName(entity, L"AECC_FEATURE_LINE");
    }
    // From here on only the id and the two flags are used, so the entity is not held open during
    // the civil calls.
    entity->close();
    if (alignment) {
        WithCivil<IAeccAlignment>(id, [&](IAeccAlignment& a) {
            AcGePoint3dArray points;
            kelua_c3d_gethelemp(&a, nullptr, nullptr, &points);
            out = FromPoints(points);
        });
    } else if (featureLine) {
        WithCivil<IAeccFeatureLine>(id, [&](IAeccFeatureLine& f) {
            AcGePoint3dArray points;
            AcArray<double> bulges;
            kelua_c3d_getflineptsp(&f, &points, &bulges);
            // out stays null here, so a feature line without points is reported as 0, not as an
            // empty polyline.
            if (points.isEmpty())
                return;
            out = new AcDbPolyline();
            for (int i = 0; i < points.length(); ++i)
                Add(*out, points[i].x, points[i].y, i < bulges.length() ? bulges[i] : 0.0);
        });
    }
    if (out == nullptr)
        return 0;
    *polyline = out;
    return 1;
}

void DeriveStationing(AcDbObjectId base, BaseStationing& st)
{
    st.start = 0.0;
    st.factor = 1.0;
    // A holder may be filled more than once. Its former polyline is deleted and the pointer
    // cleared before the first early return, so that the destructor cannot delete it twice.
    delete st.alignment;
    st.alignment = nullptr;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, base, AcDb::kForRead) != Acad::eOk)
        return;
    const bool isAlignment = HasDxfName(entity, L"AECC_ALIGNMENT");
    CString axis, laneAlignment;
    int lane = 0;
    bool isLane = false;
    {
        KeluaXdata data(entity);
        if (!isAlignment && !data.GetValue(L"LONG_AXIS", &axis, 0))
            axis.Empty();
        isLane = data.GetValue(L"C3D_LANE", &lane, 0) && data.GetValue(L"ALIGNMENT_HANDLE", &laneAlignment, 0);
    }
    entity->close();

    if (!isAlignment && !axis.IsEmpty()) {
        const CString id = FindAxisDictionary(axis);
        if (!id.IsEmpty()) {
            KeluaXrecord record(L"KELUA_AK_" + id, AcDb::kForRead);
            CString flow, km, m;
            record.Get(L"CHAINAGE_FLOW", 1, &flow, 0);
            record.Get(L"CHAINAGE_KM", 1, &km, 0);
            record.Get(L"CHAINAGE_M", 1, &m, 0);
            st.factor = flow == L"-" ? -1.0 : 1.0;
            // Read as typed numbers; a text that is none is named, and that
            // part of the start is 0 as when it is missing.
            const CString source = L"W\u00f6rterbuch KELUA_AK_" + id;
            const auto part = [&](const wchar_t* key, const CString& text) {
                return text.IsEmpty() ? 0.0 : StoredNumber({source, key}, text, {FieldFloor::None, kMaxPosition}, 0.0);
            };
            // Kilometre 12 and metre 345.5 give a start of 12345.5. With the flow "-" the factor
            // is -1, so a point 100 along the base has station 12245.5.
            st.start = part(L"CHAINAGE_KM", km) * 1000.0 + part(L"CHAINAGE_M", m);
        }
    }
    if (isAlignment) {
        WithCivil<IAeccAlignment>(base, [&](IAeccAlignment& a) { a.get_StartingStation(&st.start); });
        st.factor = 1.0;
    }
    if (isLane) {
        const AcDbObjectId alignmentId = IdOfHandle(laneAlignment);
        // This step comes last, so a lane boundary whose alignment is found overrides a start and
        // factor taken from an axis. If the handle leads nowhere, the earlier values stand.
        if (!alignmentId.isNull()) {
            EntityToPointList(alignmentId, &st.alignment);
            st.start = 0.0;
            st.factor = 1.0;
            WithCivil<IAeccAlignment>(alignmentId, [&](IAeccAlignment& a) { a.get_StartingStation(&st.start); });
        }
    }
}
