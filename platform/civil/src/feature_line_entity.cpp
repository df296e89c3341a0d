/*
 * Stores a feature line as a database entity: a name, a style name, the id of its site and a
 * geometry of points with bulges. Changes go through the setters, geometryForWrite() or
 * transformBy(), while the filing methods replace the fields when a drawing is read. The DWG pair
 * depends on an identical order of fields, and the DXF pair on group codes. A free function at the
 * end turns a polyline into the same kind of points.
 */
#include "civil/feature_line_entity.h"
#include "civil/entity_display.h"

#include "db_change.h"
#include "dxf_items.h"

#include "acad/world_curve.h"

#include <cmath>
#include <optional>

ACRX_DXF_DEFINE_MEMBERS(AeccDbFeatureLine, AcDbEntity, 0, 0, 0, AECC_FEATURE_LINE, AeccLand)

using namespace vantor::civil;
using namespace vantor::civil::detail;

Acad::ErrorStatus AeccDbFeatureLine::setName(const std::wstring& name) { return changeObject(this, [&] { name_ = name; }); }
Acad::ErrorStatus AeccDbFeatureLine::setStyle(const std::wstring& style) { return changeObject(this, [&] { style_ = style; }); }
Acad::ErrorStatus AeccDbFeatureLine::setSiteId(AcDbObjectId site) { return changeObject(this, [&] { site_ = site; }); }

// Gives null when the object may not be written. The change is announced before the pointer is
// handed out, so a caller should have checked its edit by then: even an edit given up afterwards
// counts as a change.
FeatureLineGeometry* AeccDbFeatureLine::geometryForWrite()
{
    if (!writeAllowed())
        return nullptr;
    assertWriteEnabled();
    return &geometry_;
}

Acad::ErrorStatus AeccDbFeatureLine::transformBy(const AcGeMatrix3d& xform)
{
    if (!writeAllowed())
        return Acad::eNotOpenForWrite;
    // Bulges keep their meaning only under similarities that keep the sense of turning.
    AcGeVector3d x = AcGeVector3d::kXAxis;
    AcGeVector3d y = AcGeVector3d::kYAxis;
    x.transformBy(xform);
    y.transformBy(xform);
    // The cross product of the transformed axes is negative when the plan is mirrored. Mirroring
    // in the y axis sends x to (-1, 0) and leaves y at (0, 1), which gives -1.
    const bool mirrored = x.x * y.y - x.y * y.x < 0.0;
    assertWriteEnabled();
    std::vector<FeatureLinePoint> points = geometry_.points();
    for (FeatureLinePoint& p : points) {
        AcGePoint3d q(p.x, p.y, p.z);
        q.transformBy(xform);
        // A mirrored arc turns the other way, so its bulge changes sign; the size stays, as it
        // depends on the swept angle alone.
        p = {q.x, q.y, q.z, mirrored ? -p.bulge : p.bulge};
    }
    geometry_ = FeatureLineGeometry(std::move(points));
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbFeatureLine::getGeomExtents(AcDbExtents& extents) const
{
    // A line without points has no extents, and the caller's value is then left as it was.
    if (geometry_.count() == 0)
        return Acad::eNotApplicable;
    extents = AcDbExtents();
    for (const FeatureLinePoint& p : geometry_.points())
        extents.addPoint(AcGePoint3d(p.x, p.y, p.z));
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbFeatureLine::dwgOutFields(AcDbDwgFiler* filer) const
{
    AcDbEntity::dwgOutFields(filer);
    filer->writeString(name_.c_str());
    filer->writeString(style_.c_str());
    filer->writeSoftPointerId(site_);
    // The count goes before the points because dwgInFields needs it to know where they end. A
    // change of order or type here must be made there too, or every later field is misread.
    filer->writeUInt32(static_cast<Adesk::UInt32>(geometry_.count()));
    for (const FeatureLinePoint& p : geometry_.points()) {
        filer->writePoint3d(AcGePoint3d(p.x, p.y, p.z));
        filer->writeDouble(p.bulge);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbFeatureLine::dwgInFields(AcDbDwgFiler* filer)
{
    if (AcDbEntity::dwgInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    name_ = readText(filer);
    style_ = readText(filer);
    filer->readSoftPointerId(&site_);
    Adesk::UInt32 count = 0;
    filer->readUInt32(&count);
    std::vector<FeatureLinePoint> points;
    // The count comes from the file, so the filer's status is tested on each turn; a count larger
    // than the data ends at the first failed read.
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcGePoint3d q;
        filer->readPoint3d(&q);
        points.push_back({q.x, q.y, q.z, readReal(filer)});
    }
    geometry_ = FeatureLineGeometry(std::move(points));
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbFeatureLine::dxfOutFields(AcDbDxfFiler* filer) const
{
    AcDbEntity::dxfOutFields(filer);
    vantor::civil::writeProxyGraphics(filer, *this);
    filer->writeString(100, L"AeccDbFeatureLine");
    filer->writeString(1, name_.c_str());
    filer->writeString(300, style_.c_str());
    // A null or erased site is left out, and dxfInFields turns the absent group 340 into a null
    // id.
    if (site_.isValid() && !site_.isErased())
        filer->writeObjectId(340, site_);
    filer->writeInt32(90, geometry_.count());
    for (const FeatureLinePoint& p : geometry_.points()) {
        filer->writePoint3d(10, AcGePoint3d(p.x, p.y, p.z));
        filer->writeDouble(42, p.bulge);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbFeatureLine::dxfInFields(AcDbDxfFiler* filer)
{
    if (AcDbEntity::dxfInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(filer, L"AeccDbFeatureLine", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    name_ = in.text(1);
    style_ = in.text(300);
    site_ = in.at(340) ? in.take(340)->id : AcDbObjectId();
    const long count = in.integer(90);
    std::vector<FeatureLinePoint> points;
    // Stops as soon as the cursor has failed, so a count that promises more points than the
    // section holds does not run on.
    for (long i = 0; i < count && !in.failed(); ++i) {
        const DxfItem* at = in.take(10);
        const double bulge = in.real(42);
        if (at)
            points.push_back({at->point[0], at->point[1], at->point[2], bulge});
    }
    geometry_ = FeatureLineGeometry(std::move(points));
    return vantor::civil::detail::dxfSectionResult(filer, in);
}

// Gives an empty list when the entity has no world path. The vertices are taken as they come,
// without a closing point, which AddFromPolyline adds for closed polylines.
std::vector<FeatureLinePoint> vantor::civil::featureLinePointsOf(const AcDbEntity& polyline)
{
    std::vector<FeatureLinePoint> points;
    if (const std::optional<vantor::curves::WorldPath> path = vantor::curves::worldPathOf(&polyline))
        for (const vantor::curves::WorldVertex& v : path->vertices)
            points.push_back({v.point.x, v.point.y, v.point.z, v.bulge});
    return points;
}
