/*
 * Holds a profile as a database entity and files it to DWG and DXF. Setters change one member each
 * through changeObject, while addPvi tests the PVI first and then alters the geometry in place.
 * Both writers put the number of PVIs ahead of them, and both readers clear the geometry and
 * rebuild it through addPvi. DWG fields carry no tags, so reader and writer must keep the same
 * order; DXF values are taken by group code and checked as they are read.
 */
#include "civil/profile_entities.h"

#include "db_change.h"
#include "dxf_items.h"

#include <cmath>

// Ties the class to its parent AcDbEntity and to AECC_PROFILE, the name its entities bear in a DXF
// file.
ACRX_DXF_DEFINE_MEMBERS(AeccDbProfile, AcDbEntity, 0, 0, 0, AECC_PROFILE, AeccLand)

using namespace vantor::civil;
using namespace vantor::civil::detail;

Acad::ErrorStatus AeccDbProfile::setName(const std::wstring& name) { return changeObject(this, [&] { name_ = name; }); }
Acad::ErrorStatus AeccDbProfile::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { description_ = description; });
}
Acad::ErrorStatus AeccDbProfile::setStyle(const std::wstring& style) { return changeObject(this, [&] { style_ = style; }); }
Acad::ErrorStatus AeccDbProfile::setAlignmentId(AcDbObjectId alignment) { return changeObject(this, [&] { alignment_ = alignment; }); }
Acad::ErrorStatus AeccDbProfile::setGeometry(const ProfileGeometry& geometry) { return changeObject(this, [&] { geometry_ = geometry; }); }

Acad::ErrorStatus AeccDbProfile::setType(int type)
{
    // Only these two types are accepted; any other value is refused before the object is touched.
    if (type != static_cast<int>(AeccProfileType::Surface) && type != static_cast<int>(AeccProfileType::Layout))
        return Acad::eInvalidInput;
    return changeObject(this, [&] { type_ = type; });
}

int AeccDbProfile::addPvi(const Pvi& pvi)
{
    // Checked before the change, so a refused PVI notifies nobody; no copy
    // of the profile: a grade line of thousands of PVIs is built one at a time.
    if (!writeAllowed() || geometry_.insertionIndex(pvi) < 0)
        return -1;
    // Has to come before the geometry changes, since it records the state that undo goes back to.
    assertWriteEnabled();
    return geometry_.addPvi(pvi);
}

// The order of these calls is the file format: a field added, dropped or moved here needs the same
// change in dwgInFields.
Acad::ErrorStatus AeccDbProfile::dwgOutFields(AcDbDwgFiler* filer) const
{
    AcDbEntity::dwgOutFields(filer);
    filer->writeString(name_.c_str());
    filer->writeString(description_.c_str());
    filer->writeInt32(type_);
    filer->writeString(style_.c_str());
    // A soft pointer refers to the alignment without owning it.
    filer->writeSoftPointerId(alignment_);
    filer->writeUInt32(static_cast<Adesk::UInt32>(geometry_.count()));
    for (const Pvi& p : geometry_.pvis()) {
        filer->writeDouble(p.station);
        filer->writeDouble(p.elevation);
        filer->writeInt32(static_cast<Adesk::Int32>(p.curve));
        filer->writeDouble(p.curveParameter);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbProfile::dwgInFields(AcDbDwgFiler* filer)
{
    if (AcDbEntity::dwgInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    name_ = readText(filer);
    description_ = readText(filer);
    Adesk::Int32 type = 0;
    filer->readInt32(&type);
    type_ = type;
    style_ = readText(filer);
    filer->readSoftPointerId(&alignment_);
    Adesk::UInt32 count = 0;
    filer->readUInt32(&count);
    // Undo also reads its data back through this function, into an object that already has PVIs;
    // without the clear they would stay beside the filed ones.
    geometry_.clear();
    // The filer's status is tested on each pass, so a count larger than the data ends at the first
    // failed read.
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        Pvi p;
        p.station = readReal(filer);
        p.elevation = readReal(filer);
        Adesk::Int32 kind = 1;
        filer->readInt32(&kind);
        p.curve = static_cast<VerticalCurveKind>(kind);
        p.curveParameter = readReal(filer);
        geometry_.addPvi(p); // what was filed fitted when it was made
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbProfile::dxfOutFields(AcDbDxfFiler* filer) const
{
    AcDbEntity::dxfOutFields(filer);
    // The subclass marker under which dxfInFields looks for this section.
    filer->writeString(100, L"AeccDbProfile");
    filer->writeString(1, name_.c_str());
    filer->writeString(3, description_.c_str());
    filer->writeInt16(70, static_cast<Adesk::Int16>(type_));
    filer->writeString(300, style_.c_str());
    if (alignment_.isValid() && !alignment_.isErased()) // no pointer to what the file will not hold
        filer->writeObjectId(340, alignment_);
    // Group 90 announces how many times the run 40, 41, 71, 42 follows, one run for each PVI.
    filer->writeInt32(90, geometry_.count());
    for (const Pvi& p : geometry_.pvis()) {
        filer->writeDouble(40, p.station);
        filer->writeDouble(41, p.elevation);
        filer->writeInt16(71, static_cast<Adesk::Int16>(p.curve));
        filer->writeDouble(42, p.curveParameter);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbProfile::dxfInFields(AcDbDxfFiler* filer)
{
    if (AcDbEntity::dxfInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(filer, L"AeccDbProfile", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    name_ = in.text(1);
    description_ = in.text(3);
    const long type = in.integer(70);
    style_ = in.text(300);
    // The writer leaves group 340 out when the alignment is erased or not set, so its absence is
    // normal and gives a null id.
    alignment_ = in.at(340) ? in.take(340)->id : AcDbObjectId();
    const long count = in.integer(90);
    geometry_.clear();
    // A count larger than the groups present stops at the first value that cannot be taken.
    for (long i = 0; i < count && !in.failed(); ++i) {
        Pvi p;
        p.station = in.real(40);
        p.elevation = in.real(41);
        // Kept as a number until its range is checked: kinds run from 1 to 3, and for any other
        // the PVI is not added at all.
        const long kind = in.integer(71);
        p.curveParameter = in.real(42);
        p.curve = static_cast<VerticalCurveKind>(kind);
        // PVIs that do not fit make the drawing unreadable rather than
        // silently changing the profile.
        if (kind < 1 || kind > 3 || geometry_.addPvi(p) < 0)
            in.fail();
    }
    if (type != static_cast<int>(AeccProfileType::Surface) && type != static_cast<int>(AeccProfileType::Layout))
        in.fail();
    type_ = static_cast<int>(type);
    // A failure noted by the cursor at any point above comes out here as the result of the whole
    // section.
    return vantor::civil::detail::dxfSectionResult(filer, in);
}
