// A rounding drawn as an alignment of arcs: first drawing and rebuild in
// place (also of a rounding that was a polyline before).
#include "rounding.h"

#include "TR_Geolib.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "civil/variant_arrays.h"
#include "win/atlcom.h"

namespace {

// Gives back the civil connection when it goes out of scope.
class HeldConnection {
public:
    // Only a return of 1 counts as a held connection. The pointers handed out are plain ones,
    // which this class does not release.
    HeldConnection(IAeccDocument** document, IAeccDatabase** database)
        : m_held(kelua_c3d_getAeccObject(document, database) == 1)
    {
    }
    ~HeldConnection()
    {
        // Pairs the release with a successful get; a failed one has nothing to give back.
        if (m_held)
            kelua_c3d_releaseAeccObject();
    }
    // A copy would release the same connection a second time.
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;
    bool Ok() const { return m_held; }

private:
    bool m_held;
};

CComVariant PointVariant(const AcGePoint3d& p)
{
    CComVariant v;
    vantor::civil::doubleArrayOut({p.x, p.y, p.z}, &v);
    return v;
}

// Gives a null id for a null object or a failed call.
AcDbObjectId IdOfEntity(IAcadObject* object)
{
    LONG_PTR oldId = 0;
    AcDbObjectId id;
    if (object != nullptr && SUCCEEDED(object->get_ObjectID(&oldId)))
        id.setFromOldId(oldId);
    return id;
}

// Every failure ends in an empty name, which matches neither kind that ReDrawCivil accepts, so
// that method then stops.
CString ObjectNameOf(IDispatch* object)
{
    CComPtr<IAcadObject> dbObject;
    CComBSTR name;
    if (object == nullptr ||
        FAILED(object->QueryInterface(__uuidof(IAcadObject), reinterpret_cast<void**>(&dbObject))) || !dbObject ||
        FAILED(dbObject->get_ObjectName(&name)) || !name)
        return CString();
    return CString(static_cast<const wchar_t*>(name));
}

}  // namespace

// The first arc is fixed by its two ends, radius and turning sense. Each further arc hangs on the
// one before through its id and runs to the next joint; its radius is not passed, since tangency
// and the end point determine it.
bool keluaZaokrozitev::addArcs(IAeccAlignmentEntities* entities)
{
    if (entities == nullptr || m_points.length() < 2 || m_centers.length() < 1 || m_radii.GetSize() < 1)
        return false;
    const AcGePoint3d& p0 = m_points[0];
    const AcGePoint3d& p1 = m_points[1];
    const AcGePoint3d& c0 = m_centers[0];
    // The sign of the cross product of the two spokes from the centre. With the centre at the
    // origin, (1, 0) to (0, 1) gives 1 and is counter-clockwise; the other way round gives -1 and
    // is clockwise.
    const bool clockwise = (p0.x - c0.x) * (p1.y - c0.y) - (p1.x - c0.x) * (p0.y - c0.y) < 0.0;
    CComPtr<IAeccAlignmentEntity> entity;
    if (FAILED(entities->AddFixedArc(PointVariant(p0), PointVariant(p1), m_radii[0],
                                     clockwise ? VARIANT_TRUE : VARIANT_FALSE, &entity)) ||
        !entity)
        return false;
    long previous = 0;
    entity->get_Id(&previous);
    // Arc i ends at point i + 1. Two arcs with three points run this once, for m_points[2].
    for (int i = 1; i < m_radii.GetSize() && i + 1 < m_points.length(); ++i) {
        CComPtr<IAeccAlignmentEntity> next;
        if (FAILED(entities->AddFloatingArcToPoint(previous, PointVariant(m_points[i + 1]), &next)) || !next)
            return false;
        next->get_Id(&previous);
    }
    return true;
}

namespace {

// Sets the alignment's layer, making it (colour 2) when refused.
template <class MakeLayer>
void PutLayer(IAeccAlignment* alignment, const CString& layer, MakeLayer makeLayer)
{
    CComBSTR name(layer.GetString());
    // The layer is made by a callable because createLayer is a private member, out of reach of
    // this free function.
    if (FAILED(alignment->put_Layer(name))) {
        makeLayer();
        alignment->put_Layer(name);
    }
}

}  // namespace

int keluaZaokrozitev::DrawCivil()
{
    // Declared outside the block so that it outlives the connection. The alignment pointers and
    // then the connection are released before DrawMarks runs.
    AcDbObjectId id;
    {
        IAeccDocument* document = nullptr;
        IAeccDatabase* database = nullptr;
        HeldConnection connection(&document, &database);
        if (!connection.Ok())
            return 0;
        kelua_c3d_createAlignment(m_site, m_alignmentName, 0.0, m_alignmentStyle, m_labelStyle, m_layer);
        CComPtr<IAeccAlignment> alignment;
        // Fetched by site and name, since the result of the create call is not looked at.
        if (kelua_c3d_getAlignmentPtr(m_site, m_alignmentName, &alignment) != 1 || !alignment)
            return 0;
        PutLayer(alignment, m_layer, [&] { createLayer(m_layer, 2); });
        CComPtr<IAeccAlignmentEntities> entities;
        if (FAILED(alignment->get_Entities(&entities)) || !entities)
            return 0;
        // Leaves the alignment with nothing but the arcs that addArcs puts in.
        entities->RemoveAll();
        if (!addArcs(entities))
            return 0;
        id = IdOfEntity(alignment);
        // Set only once the arcs are in, so an earlier return leaves the old handle.
        m_mainHandle = id.handle();
    }
    DrawMarks(id, m_layer);
    return 1;
}

// Works on an alignment in place, or replaces a rounding drawn as a 2D polyline by a new
// alignment. In the second case the main element changes, and m_mainHandle with it.
int keluaZaokrozitev::ReDrawCivil()
{
    if (m_mainHandle.isNull())
        return 0;
    AcDbObjectId id;
    {
        IAeccDatabase* database = nullptr;
        HeldConnection connection(nullptr, &database);
        if (!connection.Ok() || database == nullptr)
            return 0;
        const AcDbObjectId mainId = TR_OIdFromHandle(m_mainHandle);
        CComPtr<IDispatch> object;
        if (mainId.isNull() || FAILED(database->ObjectIdToObject(mainId.asOldId(), &object)) || !object)
            return 0;
        CString name = ObjectNameOf(object);
        // Any other kind of object is left alone, even though the stored handle leads to it.
        if (name != L"AcDb2dPolyline" && name != L"AeccDbAlignment")
            return 0;
        CComPtr<IAeccAlignment> alignment;
        if (name == L"AcDb2dPolyline") {
            // The polyline stays until the alignment holds the rounding: a
            // refused alignment must not lose the rounding and its data.
            kelua_c3d_createAlignment(m_site, m_alignmentName, 0.0, m_alignmentStyle, m_labelStyle, m_layer);
            if (kelua_c3d_getAlignmentPtr(m_site, m_alignmentName, &alignment) != 1 || !alignment)
                return 0;
        } else if (FAILED(object->QueryInterface(__uuidof(IAeccAlignment), reinterpret_cast<void**>(&alignment))) ||
                   !alignment) {
            return 0;
        }
        CComPtr<IAeccAlignmentEntities> entities;
        if (FAILED(alignment->get_Entities(&entities)) || !entities)
            return 0;
        entities->RemoveAll();
        if (!addArcs(entities))
            return 0;
        // Carries a name changed in the settings over to an alignment that is rebuilt in place.
        alignment->put_Name(CComBSTR(m_alignmentName.GetString()));
        PutLayer(alignment, m_layer, [&] { createLayer(m_layer, 2); });
        id = IdOfEntity(alignment);
        // Sub-entities and geometry data go only now that the new drawing
        // stands; the callers write the settings keys on the main element.
        EraseSubEnt();
        // Uses mainId, which still means the old element; id already means the alignment.
        if (name == L"AcDb2dPolyline") {
            AcDbEntity* polyline = nullptr;
            if (acdbOpenAcDbEntity(polyline, mainId, AcDb::kForWrite) == Acad::eOk) {
                polyline->erase();
                polyline->close();
            }
        }
        // Has to follow EraseSubEnt, which finds the old sub-entities through the old handle.
        m_mainHandle = id.handle();
        alignment->Update();
    }
    DrawMarks(id, m_layer);
    return 1;
}
