/*
 * Turns a finished outline into the drawing element the record asks for, and a stored record back
 * into page data. WriteIslandOutline first settles what becomes of an old element: rewritten when
 * its kind matches drawAs, replaced when it does not, left alone when it is foreign. An outline
 * point carries x, y and in z the bulge of the segment that starts there, which each writer
 * translates for its target. LoadRecordIntoPages goes the other way and recreates the curves from
 * their handles; with a reference island, curve AL comes from LaneEdgeOfReferenceIsland, which
 * reads one side of that island's outline.
 */
#include "island_outline.h"

#include <algorithm>
#include <cmath>

#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "bulge_arc.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "civil/aecc_feature_lines.h"
#include "civil/aecc_ids.h"
#include "civil/aecc_interfaces.h"
#include "curve_conversion.h"
#include "curve_operations.h"
#include "drawing_helpers.h"
#include "fixed_arcs.h"
#include "island_build_output.h"
#include "island_curves.h"
#include "island_drawing.h"
#include "island_drop_parts.h"
#include "island_record.h"
#include "picked_crossing.h"
#include "win/atlcom.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// Added at the ends of a recreated curve, in drawing units, so that a curve stopping short of
// another can still meet it.
constexpr double kExtension = 200.0;

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The automation calls take a point as an array of three doubles, even where x and y alone matter.
VARIANT PointVariant(double x, double y, double z = 0.0)
{
    VARIANT v;
    VariantInit(&v);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    const double xyz[3] = {x, y, z};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&xyz[i]));
    v.vt = VT_ARRAY | VT_R8;
    v.parray = array;
    return v;
}

VARIANT IndexVariant(long index)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = index;
    return v;
}

double Normalised(double angle)
{
    // fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn: -90
    // degrees becomes 270.
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

double DirectionOf(double dx, double dy)
{
    if (std::fabs(dx) < 1e-9 && std::fabs(dy) < 1e-9)
        return 0.0;
    return Normalised(std::atan2(dy, dx));
}

// The automation object of a drawing object through a connection with the
// database; null when either is unavailable.
template <class Interface>
Interface* CivilObjectOf(AcDbObjectId id)
{
    IAeccDatabase* database = nullptr;
    if (kelua_c3d_getAeccObject(nullptr, &database) < 1)
        return nullptr;
    IDispatch* object = nullptr;
    Interface* out = nullptr;
    if (database != nullptr && SUCCEEDED(database->ObjectIdToObject(id.asOldId(), &object)) && object != nullptr) {
        if (FAILED(object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&out))))
            out = nullptr;
        // QueryInterface has given out a reference of its own, so object can go here. That
        // reference passes to the caller, who must release it.
        object->Release();
    }
    kelua_c3d_releaseAeccObject();
    return out;
}

bool SetLayer(IAcadEntity* entity, const CString& layer)
{
    CComBSTR name(layer);
    return SUCCEEDED(entity->put_Layer(name));
}

void Rename(IAeccAlignment* alignment, const CString& name)
{
    CComBSTR current;
    alignment->get_Name(&current);
    if (CString(current) != name)
        alignment->put_Name(CComBSTR(name));
}

void Rename(IAeccFeatureLine* line, const CString& name)
{
    CComBSTR current;
    line->get_Name(&current);
    if (CString(current) != name)
        line->put_Name(CComBSTR(name));
}

// Replaces the alignment's entities by the outline's: new ones first, then
// the old ones from the back.
AcDbObjectId WriteAlignmentEntities(IAeccAlignment* alignment, const AcGePoint3dArray& outline, const CString& name)
{
    Rename(alignment, name);
    CComPtr<IAeccAlignmentEntities> entities;
    if (FAILED(alignment->get_Entities(&entities)) || !entities)
        return AcDbObjectId();
    // Taken before anything is added: it marks where the old entities end, and the removal after
    // the loop relies on it.
    long oldCount = 0;
    entities->get_Count(&oldCount);
    long lastId = 0;
    double lastEnd = 0.0;
    bool lastWasLine = false;
    for (int i = 0; i + 1 < outline.length(); ++i) {
        const AcGePoint3d& p = outline[i];
        const AcGePoint3d& q = outline[i + 1];
        const double b = p.z;
        // Below this bulge the segment counts as straight, which also keeps 1 / b in the arc
        // branch from dividing by zero.
        const bool line = std::fabs(b) < 1e-6;
        double start = 0.0, radius = 0.0, arcLength = 0.0;
        if (line) {
            start = DirectionOf(q.x - p.x, q.y - p.y);
        } else {
            // The centre lies off the chord's midpoint, along its normal, by f half chords. From
            // (0, 0) to (10, 10) with bulge 0.4142, f is 1, the centre (0, 10), the radius 10, the
            // arc length 15.708 and the start direction 0, due east. The radius carries the sign
            // of the bulge: negative is clockwise.
            const double f = (1.0 / b - b) / 2.0;
            const double cx = ((p.x + q.x) - (q.y - p.y) * f) / 2.0;
            const double cy = ((p.y + q.y) + (q.x - p.x) * f) / 2.0;
            radius = std::hypot(p.x - cx, p.y - cy) * (b > 0.0 ? 1.0 : -1.0);
            arcLength = std::fabs(4.0 * std::atan(b)) * std::fabs(radius);
            start = Normalised(DirectionOf(p.x - cx, p.y - cy) + (radius > 0.0 ? kPi / 2.0 : -kPi / 2.0));
        }
        // A floating entity hangs on the end of the one before and continues its direction, so it
        // suits a tangential joint alone. The first entity has nothing to hang on, a line after a
        // line could not turn a corner, and a joint that bends by more than 0.0001 radians would
        // lose its kink: these are fixed by their own end points.
        bool fixed = i == 0 || (line && lastWasLine);
        if (!fixed) {
            // The cosine of the angle between the two directions, which needs no care for the jump
            // from 360 to 0 degrees. It is clamped because rounding can push it past 1, where acos
            // gives no number.
            const double c = std::clamp(std::cos(lastEnd) * std::cos(start) + std::sin(lastEnd) * std::sin(start),
                                        -1.0, 1.0);
            fixed = std::acos(c) > 1e-4;
        }
        const VARIANT_BOOL clockwise = radius <= 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
        CComPtr<IAeccAlignmentEntity> added;
        if (fixed) {
            CComVariant from(PointVariant(p.x, p.y)), to(PointVariant(q.x, q.y));
            if (line)
                entities->AddFixedLine(from, to, &added);
            else
                fixedarcs::AddFixedArcs(entities, AcGePoint2d(p.x, p.y), AcGePoint2d(q.x, q.y), radius, b, &added);
        } else if (line) {
            entities->AddFloatingLine(lastId, std::hypot(q.x - p.x, q.y - p.y), &added);
        } else {
            entities->AddFloatingArc(lastId, std::fabs(radius), 2, arcLength, clockwise, &added);
        }
        lastWasLine = line;
        if (added) {
            // The next floating entity hangs on this id, and the next joint is tested against the
            // direction the alignment really ends in, not the one computed from the outline.
            added->get_Id(&lastId);
            double bearing = 0.0;
            added->get_EndDirection(&bearing);
            // The bearing runs clockwise from north, the angles here counter-clockwise from east.
            // Due west is bearing 270 degrees: 90 - 270 = -180, lifted to 180.
            lastEnd = kPi / 2.0 - bearing;
            if (lastEnd < 0.0)
                lastEnd += kTwoPi;
            else if (lastEnd > kTwoPi)
                lastEnd -= kTwoPi;
        }
    }
    // From the back, so that a removal does not shift the indices still to come. The loop counts
    // on the new entities standing behind the old ones; adding first keeps the old geometry in
    // place until the new is there.
    for (long i = oldCount - 1; i >= 0; --i)
        entities->Remove(IndexVariant(i));
    LONG_PTR id = 0;
    alignment->get_ObjectID(&id);
    AcDbObjectId out;
    out.setFromOldId(id);
    return out;
}

AcDbObjectId WriteFeatureLinePoints(IAeccFeatureLine* line, const AcGePoint3dArray& outline, const CString& name)
{
    Rename(line, name);
    CComVariant points;
    // The points come as one flat array x, y, z, x, y, z, of which x and y are used; an incomplete
    // triple at the end is not read. The loop reads the array and not the line, so deleting points
    // does not disturb it.
    if (SUCCEEDED(line->GetPoints(1, &points)) && (points.vt & VT_ARRAY) && points.parray != nullptr &&
        SafeArrayGetDim(points.parray) == 1) {
        LONG low = 0, high = -1;
        SafeArrayGetLBound(points.parray, 1, &low);
        SafeArrayGetUBound(points.parray, 1, &high);
        const LONG count = high - low + 1;
        for (LONG i = 0; i + 2 < count; i += 3) {
            double x = 0.0, y = 0.0;
            LONG ix = low + i, iy = low + i + 1;
            SafeArrayGetElement(points.parray, &ix, &x);
            SafeArrayGetElement(points.parray, &iy, &y);
            CComVariant at(PointVariant(x, y));
            line->DeleteFeaturePoint(at);
        }
    }
    for (int i = 0; i < outline.length(); ++i) {
        CComVariant at(PointVariant(outline[i].x, outline[i].y));
        line->InsertFeaturePoint(at, 1);
        // The bulge is set by position, so its point must be on the line first.
        if (std::fabs(outline[i].z) > 1e-6)
            line->SetBulgeAtPoint(at, outline[i].z);
    }
    LONG_PTR id = 0;
    line->get_ObjectID(&id);
    AcDbObjectId out;
    out.setFromOldId(id);
    return out;
}

void RewritePolyline(AcDbPolyline* polyline, const AcGePoint3dArray& outline, const CString& layer)
{
    polyline->setLayer(layer);
    const unsigned old = polyline->numVerts();
    // Index 0 each time, as the remaining vertices move up after a removal.
    for (unsigned i = 0; i < old; ++i)
        polyline->removeVertexAt(0);
    // Inserted from index 0 on, the new vertices push a left-over one to the end.
    for (int i = 0; i < outline.length(); ++i)
        polyline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(outline[i].x, outline[i].y), outline[i].z, -1.0,
                              -1.0);
    // The host keeps a polyline's last vertex; the one left over goes last.
    if (polyline->numVerts() > static_cast<unsigned>(outline.length()))
        polyline->removeVertexAt(polyline->numVerts() - 1);
}

enum class OldElement { kNone, kGone, kAlignment, kFeatureLine, kPolylineRewritten, kErased, kForeign };

// Step through the old element: rewritten in place, erased for a new one, or
// left alone (foreign or not openable).
OldElement HandleOldElement(AcDbObjectId id, const AcGePoint3dArray& outline, const tisland& record)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return OldElement::kGone;
    const CString dxf = entity->isA()->dxfName() != nullptr ? CString(entity->isA()->dxfName()) : CString();
    // Foreign until shown otherwise: a failed upgradeOpen leaves this outcome, so the caller
    // writes nothing and the element stays as it was.
    OldElement outcome = OldElement::kForeign;
    bool erase = false;
    if (dxf == L"AECC_ALIGNMENT") {
        // Alignments and feature lines that match are merely recognised here; the caller writes
        // them through automation once this function has closed the entity.
        if (record.drawAs == 1)
            outcome = OldElement::kAlignment;
        else
            erase = true;
    } else if (dxf == L"AECC_FEATURE_LINE") {
        if (record.drawAs == 2)
            outcome = OldElement::kFeatureLine;
        else
            erase = true;
    } else if (entity->isA() == AcDbPolyline::desc()) {
        if (record.drawAs == 0) {
            if (entity->upgradeOpen() == Acad::eOk) {
                RewritePolyline(static_cast<AcDbPolyline*>(entity), outline, record.layer);
                entity->downgradeOpen();
                outcome = OldElement::kPolylineRewritten;
            }
        } else {
            erase = true;
        }
    } else if (CString(entity->isA()->name()) == L"AcDb2dPolyline") {
        // An AcDb2dPolyline is replaced whatever drawAs says, even when a polyline is wanted.
        erase = true;
    }
    if (erase && entity->upgradeOpen() == Acad::eOk) {
        entity->erase();
        entity->downgradeOpen();
        outcome = OldElement::kErased;
    }
    entity->close();
    return outcome;
}

AcDbObjectId CreateElement(const AcGePoint3dArray& outline, const tisland& record)
{
    AcDbObjectId id;
    switch (record.drawAs) {
    case 0:
        // 255 tells AppendPolyline to leave the colour alone.
        AppendPolyline(id, outline, record.layer, 255, false);
        return id;
    case 2: {
        if (kelua_c3d_getAeccObject(nullptr, nullptr) < 1)
            return id;
        // The call takes a pointer it could write through, so it gets a copy of the const outline.
        AcGePoint3dArray points = outline;
        AcDbObjectId made;
        if (kelua_c3d_createFeatureLine(record.site, record.nameMainElement, &points, record.featureLineStyle,
                                        record.layer, &made) == 1)
            id = made;
        kelua_c3d_releaseAeccObject();
        return id;
    }
    case 1: {
        if (kelua_c3d_getAeccObject(nullptr, nullptr) < 1)
            return id;
        CComPtr<IAeccAlignment> alignment;
        // A refused name would hand the lookup the alignment that bears it.
        if (kelua_c3d_createAlignment(record.site, record.nameMainElement, 0.0, record.style, record.labelStyle,
                                      record.layer) == 1)
            kelua_c3d_getAlignmentPtr(record.site, record.nameMainElement, &alignment);
        kelua_c3d_releaseAeccObject();
        if (alignment)
            id = WriteAlignmentEntities(alignment, outline, record.nameMainElement);
        return id;
    }
    default:
        return id;
    }
}

}  // namespace

// Returns the address of result, or null when no element came of it. An empty handle leads
// straight to a new element, while one that resolves to nothing is a refusal, so no new element is
// drawn in place of a lost one. An element of the matching kind is rewritten as the same object
// and keeps its handle; a replaced one gets a new handle, so the caller must store the new id.
AcDbObjectId* WriteIslandOutline(AcDbObjectId& result, const AcGePoint3dArray& outline, const tisland& record,
                                 const wchar_t* oldHandle)
{
    result = AcDbObjectId();
    const AcDbHandle handle = oldHandle != nullptr ? AcDbHandle(oldHandle) : AcDbHandle();
    if (!handle.isNull()) {
        AcDbObjectId old;
        if (WorkingDatabase()->getAcDbObjectId(old, false, handle) != Acad::eOk || old.isNull())
            return nullptr;
        switch (HandleOldElement(old, outline, record)) {
        case OldElement::kPolylineRewritten:
            result = old;
            return &result;
        case OldElement::kAlignment: {
            CComPtr<IAeccAlignment> alignment;
            // Assigned to p directly: the smart pointer takes over the reference that
            // CivilObjectOf returns, without adding another.
            alignment.p = CivilObjectOf<IAeccAlignment>(old);
            if (!alignment)
                return nullptr;
            SetLayer(alignment, record.layer);
            result = WriteAlignmentEntities(alignment, outline, record.nameMainElement);
            return result.isNull() ? nullptr : &result;
        }
        case OldElement::kFeatureLine: {
            CComPtr<IAeccFeatureLine> line;
            line.p = CivilObjectOf<IAeccFeatureLine>(old);
            if (!line)
                return nullptr;
            AddLayerIfMissing(record.layer, 7);
            SetLayer(line, record.layer);
            result = WriteFeatureLinePoints(line, outline, record.nameMainElement);
            return result.isNull() ? nullptr : &result;
        }
        case OldElement::kErased:
            break;
        default:
            return nullptr;
        }
    }
    result = CreateElement(outline, record);
    return result.isNull() ? nullptr : &result;
}

namespace {

// The curve of a stored handle as a new polyline, extended at both ends; null
// when the handle does not resolve or the entity does not open.
IslandCurve RecreateCurve(const AcDbHandle& handle)
{
    IslandCurve curve = DrawnCurve(handle);
    if (curve)
        ExtendPolylineEnds(curve.get(), 2, kExtension);
    return curve;
}

// Makes a second polyline because each page owns its curves; one pointer held by two owners would
// be deleted twice.
IslandCurve CopyCurve(const IslandCurve& curve)
{
    if (!curve)
        return nullptr;
    AcDbPolyline* copy = nullptr;
    EntityToPolyline(curve.get(), copy);
    return IslandCurve(copy);
}

void LoadSettings(const tisland& r, IslandPageSettings& page)
{
    page.drawHatch1 = r.drawHatch1;
    page.hatch1Type = r.hatch1Type;
    page.drawAs = r.drawAs;
    page.site = r.site;
    page.nameMainElement = r.nameMainElement;
    page.style = r.style;
    page.labelStyle = r.labelStyle;
    page.layer = r.layer;
    page.drawConstructElem = r.drawConstructElem;
    page.drawCharPoints = r.drawCharPoints;
}

void LoadType1(const tisland& r, CPropertyPage1& page)
{
    page.handleA = r.handleA;
    page.handleB = r.handleB;
    page.handleC = r.handleC;
    page.handleD = r.handleD;
    page.rc = r.rc;
    page.rd = r.rd;
    page.ra = r.ra;
}

}  // namespace

void LoadRecordIntoPages(const tisland& r, CPropertySheetIslands& sheet)
{
    CPropertyPage1& p1 = sheet.m_page1;
    CPropertyPage2& p2 = sheet.m_page2;
    CPropertyPage3& p3 = sheet.m_page3;
    CPropertyPage4& p4 = sheet.m_page4;
    LoadSettings(r, p1);
    LoadSettings(r, p2);
    LoadSettings(r, p3);

    LoadType1(r, p1);
    LoadType1(r, p2);
    p2.roadWidth = r.roadWidth;
    p2.rr = r.rr;
    p2.drawHatch2 = r.drawHatch2;
    p2.hatch2Type = r.hatch2Type;

    // A stored value other than 1 counts as -1, so the pages never receive 0. They receive a
    // direction only where curve A could be recreated, and otherwise keep the one they had.
    const int directionA = r.directionA == 1 ? 1 : -1;
    p1.curveA = RecreateCurve(r.handleA);
    if (p1.curveA) {
        p1.directionA = directionA;
        p2.directionA = directionA;
    }
    p1.curveB = RecreateCurve(r.handleB);
    p1.curveC = RecreateCurve(r.handleC);
    p1.curveD = RecreateCurve(r.handleD);
    // Page 2 takes page 1's finished curves as they are, not extended again.
    p2.curveA = CopyCurve(p1.curveA);
    p2.curveB = CopyCurve(p1.curveB);
    p2.curveC = CopyCurve(p1.curveC);
    p2.curveD = CopyCurve(p1.curveD);

    p3.handleAL = r.handleAL;
    p3.handleB = r.handleB;
    p3.handleBR = r.handleBR;
    p3.handleT = r.handleT;
    p3.handleAR = r.handleAR;
    p3.withRightEdgeRO = r.withRightEdgeRO;
    p3.typeOfReference = r.typeOfReference;
    p3.roadWidthExit = r.roadWidthExit;
    p3.roadWidthEntryLeftOut = r.roadWidthEntryLeftOut;
    p3.roadWidthEntryRightOut = r.roadWidthEntryRightOut;
    p3.radiusRA = r.radiusRA;
    p3.offset = r.offset;
    p3.lengthOfTransition = r.lengthOfTransition;
    p3.drawRightEdgeRO = r.drawRightEdgeRO;

    // A type-3 island placed by a reference island takes AL from the side
    // of that island's outline that leaves its nose.
    IslandCurve reference = RecreateCurve(r.handleT);
    // The recreated curve serves just as proof that the reference resolves; AL is read from the
    // entity itself, which also carries the island's own data. A reference that resolves outranks
    // the stored handle of AL.
    if (reference) {
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        if (WorkingDatabase()->getAcDbObjectId(id, false, r.handleT) == Acad::eOk &&
            acdbOpenAcDbEntity(entity, id, AcDb::kForRead) == Acad::eOk) {
            p3.curveAL = LaneEdgeOfReferenceIsland(entity);
            entity->close();
        }
    } else {
        p3.curveAL = RecreateCurve(r.handleAL);
    }
    if (p3.curveAL)
        p3.directionAL = r.directionAL == 1 ? 1 : -1;
    p3.curveB = RecreateCurve(r.handleB);
    p3.curveBR = RecreateCurve(r.handleBR);
    p3.curveAR = RecreateCurve(r.handleAR);

    LoadSettings(r, p4);
    p4.handleA = r.handleA;
    p4.handleB = r.handleB;
    p4.lengthM = r.lengthM;
    p4.offsetM1 = r.offsetM1;
    p4.offsetM2 = r.offsetM2;
    p4.lengthN = r.lengthN;
    p4.offsetN1 = r.offsetN1;
    p4.offsetN2 = r.offsetN2;
    p4.radiusRounding = r.radiusRounding;
    p4.radiusTriangularIslandSide = r.radiusTriangularIslandSide;
    p4.triangularIslandOrientation = r.triangularIslandOrientation;
    p4.curveA = RecreateCurve(r.handleA);
    if (p4.curveA)
        p4.chainageFlowAX = r.chainageFlowAX == 1 ? 1 : -1;
    p4.curveB = RecreateCurve(r.handleB);
    if (p4.curveB)
        p4.chainageFlowBX = r.chainageFlowBX == 1 ? 1 : -1;
}

namespace {

// One piece of a drop island's outline: its segments (from, to) in the walk,
// and for an arc its centre and radius (0 for a straight piece).
struct OutlinePart {
    // Both are positions in the segments list that OutlineParts fills, not in the walk. In a piece
    // that runs over the outline's start, from is greater than to.
    int from = 0, to = 0;
    AcGePoint2d centre;
    double radius = 0.0;
};

// The tolerance is relative to b but not below 1e-6: for 0.75 it is 0.000001, for 500 it is
// 0.0005.
bool SameRadius(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); }

// The walk's segments of some length gathered into pieces: neighbouring
// arcs about one centre with one radius are one piece (an arc the
// alignment split), the closing piece joined to the first where they are.
std::vector<OutlinePart> OutlineParts(const std::vector<bulge::Vertex>& walk, std::vector<int>& segments)
{
    std::vector<OutlinePart> parts;
    for (size_t i = 0; i + 1 < walk.size(); ++i) {
        const AcGePoint2d a(walk[i].x, walk[i].y), b(walk[i + 1].x, walk[i + 1].y);
        if (a.distanceTo(b) <= island_curves::kSamePoint)
            continue;
        OutlinePart part;
        part.from = part.to = static_cast<int>(segments.size());
        part.radius = std::fabs(bulge::ArcCentre(a, b, walk[i].bulge, part.centre));
        // Leads from a position in the list without zero-length segments back to the vertex in the
        // walk.
        segments.push_back(static_cast<int>(i));
        const auto same = [&part](const OutlinePart& other) {
            return part.radius > 0.0 && SameRadius(other.radius, part.radius) &&
                   other.centre.distanceTo(part.centre) <= 1e-6 * std::max(1.0, part.radius);
        };
        if (!parts.empty() && same(parts.back()))
            parts.back().to = part.to;
        else
            parts.push_back(part);
    }
    // An outline that starts in the middle of an arc has that arc at both ends of the list. With
    // five pieces of one segment each, the first then runs from 4 to 0 and the last is dropped.
    // Straight pieces are kept apart by the radius test, as they have no centre to compare.
    if (parts.size() > 2 && parts.back().radius > 0.0 && SameRadius(parts.back().radius, parts.front().radius) &&
        parts.back().centre.distanceTo(parts.front().centre) <= 1e-6 * std::max(1.0, parts.front().radius)) {
        parts.front().from = parts.back().from;
        parts.pop_back();
    }
    return parts;
}

// The drop island's nose radius and its main-road edge B as drawn, from its
// own data (type 1: the fixed rounding; type 2: its head radius Rr).
double NoseRadius(AcDbEntity* island, IslandCurve& edgeB)
{
    KeluaXdata xdata(island);
    int type = 0;
    CString rr;
    AcDbHandle handleB;
    if (xdata.IsValid()) {
        xdata.GetValue(island_key::kType, &type, 0);
        xdata.GetValue(island_key::kRr, &rr, 0);
        xdata.GetValue(island_key::kHandleB, &handleB, 0);
    }
    if (!handleB.isNull())
        edgeB = DrawnCurve(handleB);
    double radius = kDropRounding;
    // type counts from 0, so 1 is an island of type 2. Without a readable Rr the radius becomes 0,
    // which fits no real arc, and the caller falls back to the outline's first vertices.
    if (type == 1 && !ReadPositive(rr, radius))
        radius = 0.0;
    return radius;
}

}  // namespace

// Works on a polyline made from the island: finds the nose arc, follows the outline from there in
// its own direction and takes up to two segments before the tail. Null when the island gives no
// polyline; firstVertex is then untouched.
IslandCurve LaneEdgeOfReferenceIsland(AcDbEntity* island, AcGePoint3d* firstVertex)
{
    AcDbPolyline* source = nullptr;
    if (island == nullptr || !EntityToPolyline(island, source) || source == nullptr)
        return nullptr;
    const std::unique_ptr<AcDbPolyline> outline(source);
    std::vector<bulge::Vertex> path;
    for (unsigned i = 0; i < outline->numVerts(); ++i) {
        AcGePoint2d point;
        double bulge = 0.0;
        outline->getPointAt(i, point);
        outline->getBulgeAt(i, bulge);
        path.push_back({point.x, point.y, bulge});
    }
    const std::vector<bulge::Vertex> walk = bulge::Walk(path, outline->isClosed());

    // The lane edge starts where the nose ends and follows the island's side
    // up to the tail's rounding, two segments at most. The nose is the arc
    // of the island's nose radius nearest B (the tail of type 1 has the same
    // radius); without B, the one closing the outline.
    IslandCurve edgeB;
    const double nose = NoseRadius(island, edgeB);
    std::vector<int> segments;
    const std::vector<OutlinePart> parts = OutlineParts(walk, segments);
    // The search below goes round the outline, so one that does not return to its start skips it
    // and takes the fallback.
    const bool loop = walk.size() > 2 && AcGePoint2d(walk.front().x, walk.front().y)
                                                 .distanceTo(AcGePoint2d(walk.back().x, walk.back().y)) <=
                                             island_curves::kSamePoint;
    int noseAt = -1;
    double nearest = 0.0;
    for (size_t k = 0; loop && k < parts.size(); ++k) {
        if (!(parts[k].radius > 0.0) || !SameRadius(parts[k].radius, nose))
            continue;
        const AcGePoint3d centre(parts[k].centre.x, parts[k].centre.y, 0.0);
        // With B the score is the distance of the arc's centre from the curve. Without it later
        // pieces score lower: of six pieces the first scores 5 and the last 0, so the last arc
        // that fits wins.
        const double distance = edgeB ? island_curves::Closest(edgeB.get(), centre).distanceTo(centre)
                                      : static_cast<double>(parts.size() - 1 - k);
        if (noseAt < 0 || distance < nearest) {
            noseAt = static_cast<int>(k);
            nearest = distance;
        }
    }
    // Where each segment taken starts in the walk.
    std::vector<int> taken;
    if (noseAt >= 0) {
        const int n = static_cast<int>(parts.size()), count = static_cast<int>(segments.size());
        // Starts behind the nose and wraps round the end of the list, so it does not matter where
        // in the outline the nose stands. An arc of the tail's radius ends the edge.
        for (int k = 1; k < n && taken.size() < 2; ++k) {
            const OutlinePart& part = parts[(noseAt + k) % n];
            if (part.radius > 0.0 && SameRadius(part.radius, kDropRounding))
                break;
            // The modulo is needed for a piece that runs over the outline's start: with from 4, to
            // 0 and count 5 it visits 4, then 0.
            for (int j = part.from; taken.size() < 2; j = (j + 1) % count) {
                taken.push_back(segments[j]);
                if (j == part.to)
                    break;
            }
        }
    }
    std::vector<bulge::Vertex> edge;
    for (const int i : taken)
        edge.push_back(walk[i]);
    // The end point of the last segment taken closes the edge; its bulge is 0 because no segment
    // of the edge starts there.
    if (!taken.empty())
        edge.push_back({walk[taken.back() + 1].x, walk[taken.back() + 1].y, 0.0});
    if (edge.size() < 2) {
        // No nose found: the outline as the builds begin it, at the nose.
        edge.assign(path.begin(), path.begin() + std::min<size_t>(3, path.size()));
        if (!edge.empty())
            edge.back().bulge = 0.0;
    }
    auto al = std::make_unique<AcDbPolyline>();
    for (const bulge::Vertex& v : edge)
        al->addVertexAt(al->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
    // Given out before the extension, so the caller gets a point of the island itself and not the
    // one 200 units further out.
    if (firstVertex != nullptr && !edge.empty())
        *firstVertex = AcGePoint3d(edge.front().x, edge.front().y, 0.0);
    ExtendPolylineEnds(al.get(), 2, kExtension);
    return al;
}
