/*
 * Stores a profile view as an entity: its texts, its location, the alignment it belongs to and the
 * set of profiles drawn in it. The setters pass their change to changeObject as a callback instead
 * of writing the field directly. The DWG and DXF methods come in pairs, and each reader must match
 * its writer: by the order of fields in DWG, by group code in DXF.
 */
#include "civil/profile_entities.h"

#include "db_change.h"
#include "dxf_items.h"

#include <algorithm>

ACRX_DXF_DEFINE_MEMBERS(AeccDbProfileView, AcDbEntity, 0, 0, 0, AECC_PROFILE_VIEW, AeccLand)

using namespace vantor::civil::detail;

Acad::ErrorStatus AeccDbProfileView::setName(const std::wstring& name) { return changeObject(this, [&] { name_ = name; }); }
Acad::ErrorStatus AeccDbProfileView::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { description_ = description; });
}
Acad::ErrorStatus AeccDbProfileView::setLocation(const AcGePoint3d& location) { return changeObject(this, [&] { location_ = location; }); }
Acad::ErrorStatus AeccDbProfileView::setStyle(const std::wstring& style) { return changeObject(this, [&] { style_ = style; }); }
Acad::ErrorStatus AeccDbProfileView::setBandSet(const std::wstring& bandSet) { return changeObject(this, [&] { bandSet_ = bandSet; }); }
Acad::ErrorStatus AeccDbProfileView::setAlignmentId(AcDbObjectId alignment) { return changeObject(this, [&] { alignment_ = alignment; }); }

// drawn_ holds the profiles switched on, so switching one on twice, or off when it is not there,
// leaves the set as it was. The casts give both branches one type.
Acad::ErrorStatus AeccDbProfileView::setDraws(AcDbObjectId profile, bool draw)
{
    if (profile.isNull())
        return Acad::eNullObjectId;
    return changeObject(this, [&] { draw ? (void)drawn_.insert(profile) : (void)drawn_.erase(profile); });
}

// Only the location is changed here; a rotation or scale in the matrix has no direction or size of
// the view to act on.
Acad::ErrorStatus AeccDbProfileView::transformBy(const AcGeMatrix3d& xform)
{
    return changeObject(this, [&] { location_.transformBy(xform); });
}

// The extents are the single point of the location, however much the view shows.
Acad::ErrorStatus AeccDbProfileView::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents(location_, location_);
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbProfileView::dwgOutFields(AcDbDwgFiler* filer) const
{
    AcDbEntity::dwgOutFields(filer);
    filer->writeString(name_.c_str());
    filer->writeString(description_.c_str());
    filer->writePoint3d(location_);
    filer->writeString(style_.c_str());
    filer->writeString(bandSet_.c_str());
    filer->writeSoftPointerId(alignment_);
    // The count goes ahead of the ids because dwgInFields needs it to know how many to read.
    filer->writeUInt32(static_cast<Adesk::UInt32>(drawn_.size()));
    for (const AcDbObjectId& id : drawn_)
        filer->writeSoftPointerId(id);
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbProfileView::dwgInFields(AcDbDwgFiler* filer)
{
    if (AcDbEntity::dwgInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    name_ = readText(filer);
    description_ = readText(filer);
    filer->readPoint3d(&location_);
    style_ = readText(filer);
    bandSet_ = readText(filer);
    filer->readSoftPointerId(&alignment_);
    Adesk::UInt32 count = 0;
    filer->readUInt32(&count);
    drawn_.clear();
    // Testing the status each time ends the loop at the first failed read, so a damaged count is
    // not run through to its full value.
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcDbObjectId id;
        filer->readSoftPointerId(&id);
        drawn_.insert(id);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbProfileView::dxfOutFields(AcDbDxfFiler* filer) const
{
    AcDbEntity::dxfOutFields(filer);
    filer->writeString(100, L"AeccDbProfileView");
    filer->writeString(1, name_.c_str());
    filer->writeString(3, description_.c_str());
    filer->writePoint3d(10, location_);
    filer->writeString(300, style_.c_str());
    filer->writeString(301, bandSet_.c_str());
    // A null or erased alignment is left out, and dxfInFields then sets a null id.
    if (alignment_.isValid() && !alignment_.isErased())
        filer->writeObjectId(340, alignment_);
    // Profiles drawn, in handle order so that the file does not depend on addresses.
    std::vector<AcDbObjectId> drawn;
    for (const AcDbObjectId& id : drawn_)
        if (id.isValid() && !id.isErased())
            drawn.push_back(id);
    std::sort(drawn.begin(), drawn.end(),
              [](const AcDbObjectId& a, const AcDbObjectId& b) { return a.handle() < b.handle(); });
    for (const AcDbObjectId& id : drawn)
        filer->writeObjectId(341, id);
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbProfileView::dxfInFields(AcDbDxfFiler* filer)
{
    if (AcDbEntity::dxfInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(filer, L"AeccDbProfileView", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    name_ = in.text(1);
    description_ = in.text(3);
    // Without a group 10 the location keeps its value, whereas a missing 340 resets the alignment
    // to null.
    if (const DxfItem* at = in.take(10))
        location_.set(at->point[0], at->point[1], at->point[2]);
    style_ = in.text(300);
    bandSet_ = in.text(301);
    alignment_ = in.at(340) ? in.take(340)->id : AcDbObjectId();
    // Cleared first so that reading into a used object replaces the set. Group 341 repeats, once
    // per profile, and the loop relies on take moving past the item it returns.
    drawn_.clear();
    while (in.at(341))
        drawn_.insert(in.take(341)->id);
    return vantor::civil::detail::dxfSectionResult(filer, in);
}
