/*
 * Puts an outline of bulge points into the drawing as a polyline, a Civil alignment or a feature
 * line. WriteWideningOutline looks up the old element and either rewrites it in place, which keeps
 * its id, or has Create make a new one and erases the old one afterwards. Alignments and feature
 * lines are edited through COM, between kelua_c3d_getAeccObject and kelua_c3d_releaseAeccObject,
 * and only when g_wideningCivilAvailable is set. An element of a kind not handled here is left as
 * it is.
 */
#include "outline_writer.h"

#include <cmath>
#include <cwchar>
#include <numbers>

#include "acad/actrans.h"
#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/db2dpolyline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/rxobject.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "civil/aecc_feature_lines.h"
#include "civil/aecc_interfaces.h"
#include "drawing_helpers.h"
#include "fixed_arcs.h"
#include "widening_frame.h"
#include "win/atlcom.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

enum class Kind { Polyline, OldPolyline, Alignment, FeatureLine, Other };

double Normalized(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

// The doubles x, y, 0 as a COM array, which the caller owns and must release with VariantClear.
VARIANT PointVariant(double x, double y)
{
    VARIANT v;
    VariantInit(&v);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    const double xyz[3] = {x, y, 0.0};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&xyz[i]));
    v.vt = VT_ARRAY | VT_R8;
    v.parray = array;
    return v;
}

Kind KindOf(const AcDbEntity& entity)
{
    if (AcDbPolyline::cast(&entity))
        return Kind::Polyline;
    if (AcDb2dPolyline::cast(&entity))
        return Kind::OldPolyline;
    const ACHAR* dxf = entity.isA() != nullptr ? entity.isA()->dxfName() : nullptr;
    if (dxf != nullptr && std::wcscmp(dxf, L"AECC_ALIGNMENT") == 0)
        return Kind::Alignment;
    if (dxf != nullptr && std::wcscmp(dxf, L"AECC_FEATURE_LINE") == 0)
        return Kind::FeatureLine;
    return Kind::Other;
}

AcDbObjectId IdOf(IAcadEntity& entity)
{
    LONG_PTR old = 0;
    entity.get_ObjectID(&old);
    AcDbObjectId id;
    id.setFromOldId(old);
    return id;
}

// The COM interface of a drawing object, or an empty pointer when there is no Civil document or
// the object lacks that interface. Callers must have had success from kelua_c3d_getAeccObject
// first.
template <class Interface>
CComPtr<Interface> CivilOf(AcDbObjectId id)
{
    CComPtr<Interface> civil;
    IAeccDocument* document = nullptr;
    if (kelua_c3d_aeccObject(&document, nullptr) < 1 || document == nullptr)
        return civil;
    CComPtr<IDispatch> object;
    if (SUCCEEDED(document->ObjectIdToObject(id.asOldId(), &object)) && object)
        object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&civil));
    return civil;
}

void Rename(IAeccAlignment& a, const CString& name)
{
    CComBSTR current;
    a.get_Name(&current);
    if (CString(current.m_str ? current.m_str : L"") != name)
        a.put_Name(CComBSTR(name));
}

// Replaces the alignment's entities by one per outline segment: fixed where
// the outline kinks, tangent continuations elsewhere.
void UpdateAlignment(IAeccAlignment& alignment, const AcGePoint3dArray& pts, const toutputsettings* settings)
{
    if (settings != nullptr) {
        Rename(alignment, settings->objectName);
        AddLayerIfMissing(settings->alignmentLayer, 7);
        alignment.put_Layer(CComBSTR(settings->alignmentLayer));
    }
    CComPtr<IAeccAlignmentEntities> entities;
    if (FAILED(alignment.get_Entities(&entities)) || !entities)
        return;
    // Counts the old entities only. The new ones are added while these still stand, and the last
    // loop removes the indices below this count, so it relies on added entities coming behind the
    // old ones.
    long before = 0;
    entities->get_Count(&before);
    long lastId = 0;
    double lastEnd = 0.0;
    bool lastWasLine = false;
    for (int i = 0; i + 1 < pts.length(); ++i) {
        const AcGePoint3d p = pts[i], q = pts[i + 1];
        const double b = p.z;
        const bool line = std::fabs(b) < 1e-6;
        double start = 0.0, radius = 0.0, length = 0.0;
        if (line) {
            const double dx = q.x - p.x, dy = q.y - p.y;
            start = (std::fabs(dx) < 1e-9 && std::fabs(dy) < 1e-9) ? 0.0 : Normalized(std::atan2(dy, dx));
            length = std::hypot(dx, dy);
        } else {
            // Centre from the bulge: p (0,0), q (2,0) and b 0.4142 give k 1, centre (1,1) and
            // radius 1.414, a quarter circle. The radius takes the sign of b, positive for a left
            // turn, and the start direction is the radius to p turned a quarter that way, here 315
            // degrees.
            const double k = (1.0 / b - b) / 2.0;
            const double cx = ((p.x + q.x) - (q.y - p.y) * k) / 2.0;
            const double cy = ((p.y + q.y) + (q.x - p.x) * k) / 2.0;
            radius = std::copysign(std::hypot(p.x - cx, p.y - cy), b);
            length = std::fabs(4.0 * std::atan(b)) * std::fabs(radius);
            const double ux = p.x - cx, uy = p.y - cy;
            const double toPoint = (std::fabs(ux) < 1e-9 && std::fabs(uy) < 1e-9) ? 0.0 : std::atan2(uy, ux);
            start = Normalized(toPoint + (radius > 0.0 ? 1.0 : -1.0) * std::numbers::pi / 2.0);
        }
        // The first segment has nothing to continue, and a line after a line is fixed even where
        // both run the same way. Otherwise the angle between the last entity's end and this start
        // decides, with more than 1e-4 radians taken as a kink. The clamp keeps rounding from
        // pushing the cosine past 1, where acos gives no number.
        bool fixed = i == 0 || (line && lastWasLine);
        if (!fixed) {
            const double c = std::clamp(std::cos(lastEnd) * std::cos(start) + std::sin(lastEnd) * std::sin(start),
                                        -1.0, 1.0);
            fixed = std::acos(c) > 1e-4;
        }
        const VARIANT_BOOL clockwise = radius > 0.0 ? VARIANT_FALSE : VARIANT_TRUE;
        CComPtr<IAeccAlignmentEntity> added;
        if (fixed) {
            VARIANT from = PointVariant(p.x, p.y), to = PointVariant(q.x, q.y);
            if (line)
                entities->AddFixedLine(from, to, &added);
            else
                fixedarcs::AddFixedArcs(entities, AcGePoint2d(p.x, p.y), AcGePoint2d(q.x, q.y), radius, b, &added);
            VariantClear(&from);
            VariantClear(&to);
        } else if (line) {
            // A floating entity continues from the end of entity lastId, so it is given a length
            // and no end point.
            entities->AddFloatingLine(lastId, length, &added);
        } else {
            entities->AddFloatingArc(lastId, std::fabs(radius), 2, length, clockwise, &added);
        }
        if (added) {
            added->get_Id(&lastId);
            double bearing = 0.0;
            added->get_EndDirection(&bearing);
            // Bearings run clockwise from north, the angles here anticlockwise from east: a
            // bearing of 0 becomes pi/2. The end is read back from the entity as made, so the next
            // segment is compared with what stands in the drawing.
            lastEnd = Normalized(std::numbers::pi / 2.0 - bearing);
        }
        lastWasLine = line;
    }
    // Downwards, so that a removal does not shift the indices still to come.
    for (long k = before - 1; k >= 0; --k) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = k;
        entities->Remove(index);
    }
}

// Replaces the points of a feature line, keeping the object. The old points are deleted by
// position, so they must go before the new ones come in; otherwise a new point on the place of an
// old one would be deleted with it.
void UpdateFeatureLine(IAeccFeatureLine& line, const AcGePoint3dArray& pts, const toutputsettings* settings)
{
    if (settings != nullptr) {
        CComBSTR current;
        line.get_Name(&current);
        if (CString(current.m_str ? current.m_str : L"") != settings->objectName)
            line.put_Name(CComBSTR(settings->objectName));
    }
    VARIANT old;
    VariantInit(&old);
    if (SUCCEEDED(line.GetPoints(1, &old)) && (old.vt & VT_ARRAY) && old.parray != nullptr &&
        SafeArrayGetDim(old.parray) == 1) {
        LONG lo = 0, hi = -1;
        SafeArrayGetLBound(old.parray, 1, &lo);
        SafeArrayGetUBound(old.parray, 1, &hi);
        for (LONG i = lo; i + 2 <= hi; i += 3) {
            double x = 0.0, y = 0.0;
            LONG ix = i, iy = i + 1;
            SafeArrayGetElement(old.parray, &ix, &x);
            SafeArrayGetElement(old.parray, &iy, &y);
            VARIANT at = PointVariant(x, y);
            line.DeleteFeaturePoint(at);
            VariantClear(&at);
        }
    }
    VariantClear(&old);
    for (int i = 0; i < pts.length(); ++i) {
        VARIANT at = PointVariant(pts[i].x, pts[i].y);
        line.InsertFeaturePoint(at, 1);
        if (std::fabs(pts[i].z) > 1e-6)
            line.SetBulgeAtPoint(at, pts[i].z);
        VariantClear(&at);
    }
}

void RewritePolyline(AcDbPolyline& polyline, const AcGePoint3dArray& pts, const toutputsettings* settings)
{
    if (settings != nullptr) {
        AddLayerIfMissing(settings->polylineLayer, 7);
        polyline.setLayer(settings->polylineLayer);
    }
    // The host keeps one vertex at least, so the new ones go in front of it.
    const unsigned old = polyline.numVerts();
    // With 5 old and 3 new vertices, four go here, three are put in front of the one left, and
    // that one is removed at the end. An empty outline leaves the one old vertex standing.
    for (unsigned i = 0; i + 1 < old; ++i)
        polyline.removeVertexAt(0);
    for (int i = 0; i < pts.length(); ++i)
        polyline.addVertexAt(i, AcGePoint2d(pts[i].x, pts[i].y), pts[i].z, -1.0, -1.0);
    if (old > 0 && polyline.numVerts() > 1)
        polyline.removeVertexAt(polyline.numVerts() - 1);
}

// A new element of the settings' kind; null id when none could be made.
AcDbObjectId Create(const AcGePoint3dArray& pts, const toutputsettings& s)
{
    if (s.drawAs == 0) {
        AddLayerIfMissing(s.polylineLayer, 7);
        return CreateModelSpacePolyline(pts, s.polylineLayer, 255);
    }
    AcDbObjectId made;
    // A null id tells WriteWideningOutline that nothing was made, and it then keeps the old
    // element.
    if ((s.drawAs != 1 && s.drawAs != 2) || !g_wideningCivilAvailable)
        return made;
    if (kelua_c3d_getAeccObject(nullptr, nullptr) < 1)
        return made;
    if (s.drawAs == 2) {
        AcGePoint3dArray copy = pts;
        if (kelua_c3d_createFeatureLine(s.siteName, s.objectName, &copy, s.featureLineStyle, s.featureLineLayer,
                                        &made) != 1)
            made = AcDbObjectId();
    } else if (kelua_c3d_createAlignment(s.siteName, s.objectName, 0.0, s.alignmentStyle, s.alignmentLabelSet,
                                         s.alignmentLayer) == 1) {
        // Only an alignment made here: a refused name must not take over
        // the alignment that holds it.
        IAeccAlignment* alignment = nullptr;
        if (kelua_c3d_getAlignmentPtr(s.siteName, s.objectName, &alignment) >= 1 && alignment != nullptr) {
            UpdateAlignment(*alignment, pts, &s);
            made = IdOf(*alignment);
            alignment->Release();
        }
    }
    // Both branches end here without an earlier return, so the release stays paired with
    // kelua_c3d_getAeccObject above.
    kelua_c3d_releaseAeccObject();
    return made;
}

void Erase(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) == Acad::eOk) {
        entity->erase();
        entity->close();
    }
}

}  // namespace

// Sets and returns result: the old id when the element is rewritten or left alone, the new id when
// one is made, null otherwise. Without settings an element keeps its kind, layer and name, and
// nothing new is created. A handle that finds no element in the drawing gives null even with
// settings; only a null handle leads straight to Create.
AcDbObjectId* WriteWideningOutline(AcDbObjectId* result, const AcGePoint3dArray& outline,
                                   const toutputsettings* settings, const wchar_t* oldHandle)
{
    *result = AcDbObjectId();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const AcDbHandle handle = oldHandle != nullptr ? AcDbHandle(oldHandle) : AcDbHandle();
    const bool wantsKind = settings != nullptr && settings->drawAs >= 0 && settings->drawAs <= 2;

    if (!handle.isNull()) {
        AcDbObjectId oldId;
        AcDbEntity* entity = nullptr;
        if (db != nullptr && db->getAcDbObjectId(oldId, false, handle) == Acad::eOk &&
            acdbOpenAcDbEntity(entity, oldId, AcDb::kForRead) == Acad::eOk) {
            *result = oldId;
            Kind kind = KindOf(*entity);
            // Without Civil these cannot be edited, so they count as Other: closed untouched, with
            // their id still returned.
            if ((kind == Kind::Alignment || kind == Kind::FeatureLine) && !g_wideningCivilAvailable)
                kind = Kind::Other;
            const int own = kind == Kind::Polyline ? 0 : kind == Kind::Alignment ? 1 : kind == Kind::FeatureLine ? 2 : -1;
            // An alignment with drawAs 1 is rewritten, with drawAs 0 replaced by a polyline. A
            // drawAs outside 0 to 2 asks for no kind and keeps the present one. An old-style
            // polyline is never rewritten, only replaced.
            const bool inPlace = kind != Kind::OldPolyline && (!wantsKind || settings->drawAs == own);
            if (kind == Kind::Other) {
                entity->close();
            } else if (inPlace && kind == Kind::Polyline) {
                entity->upgradeOpen();
                RewritePolyline(*AcDbPolyline::cast(entity), outline, settings);
                entity->downgradeOpen();
                entity->close();
            } else if (inPlace) {
                // Closed before the COM calls, because an object still open for read here cannot
                // be opened for write by them. The result already holds the old id, whatever those
                // calls do.
                entity->close();
                if (kelua_c3d_getAeccObject(nullptr, nullptr) >= 1) {
                    if (kind == Kind::Alignment) {
                        if (CComPtr<IAeccAlignment> a = CivilOf<IAeccAlignment>(oldId))
                            UpdateAlignment(*a, outline, settings);
                    } else if (CComPtr<IAeccFeatureLine> f = CivilOf<IAeccFeatureLine>(oldId)) {
                        if (settings != nullptr) {
                            AddLayerIfMissing(settings->featureLineLayer, 7);
                            f->put_Layer(CComBSTR(settings->featureLineLayer));
                        }
                        UpdateFeatureLine(*f, outline, settings);
                    }
                    kelua_c3d_releaseAeccObject();
                }
            } else {
                entity->close();
                *result = AcDbObjectId();
                if (settings != nullptr) {
                    *result = Create(outline, *settings);
                    // The old element goes only once its replacement exists, so a failed creation
                    // loses nothing from the drawing.
                    if (!result->isNull())
                        Erase(oldId);
                }
            }
        }
    } else if (settings != nullptr) {
        *result = Create(outline, *settings);
    }
    if (acTransactionManagerPtr() != nullptr)
        actrTransactionManager->flushGraphics();
    return result;
}
