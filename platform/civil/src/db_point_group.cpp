/*
 * Stores a point group: its name and description, a query text that says which point numbers
 * belong to it, and two styles with a switch each. The group keeps no list of points, just the
 * text. That text has to parse as a PointNumberQuery, which is checked when it is set and again
 * when it comes from DXF. Binary and DXF filing are written out by hand, so a new member has to be
 * added to four methods.
 */
#include "civil/db_point_group.h"

#include "civil/point_numbers.h"
#include "db_change.h"
#include "dxf_items.h"

ACRX_DXF_DEFINE_MEMBERS(AeccDbPointGroup, AcDbObject, 0, 0, 0, AECC_POINT_GROUP, AeccLand)

using vantor::civil::detail::changeObject;
using vantor::civil::detail::DxfCursor;
using vantor::civil::detail::readDxfItems;

Acad::ErrorStatus AeccDbPointGroup::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}
Acad::ErrorStatus AeccDbPointGroup::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { m_description = description; });
}
// The parse serves as a test and its result is dropped; the text is kept exactly as typed. A text
// that does not parse leaves the earlier query in force.
Acad::ErrorStatus AeccDbPointGroup::setIncludeNumbers(const std::wstring& text)
{
    if (!vantor::civil::PointNumberQuery::parse(text))
        return Acad::eInvalidInput;
    return changeObject(this, [&] { m_includeNumbers = text; });
}
// Switch and style name are independent: turning the override off keeps the name for later, and
// setting a name does not turn the override on.
Acad::ErrorStatus AeccDbPointGroup::setPointStyleOverridden(bool on)
{
    return changeObject(this, [&] { m_pointStyleOverride = on; });
}
Acad::ErrorStatus AeccDbPointGroup::setLabelStyleOverridden(bool on)
{
    return changeObject(this, [&] { m_labelStyleOverride = on; });
}
Acad::ErrorStatus AeccDbPointGroup::setPointStyleName(const std::wstring& style)
{
    return changeObject(this, [&] { m_pointStyle = style; });
}
Acad::ErrorStatus AeccDbPointGroup::setLabelStyleName(const std::wstring& style)
{
    return changeObject(this, [&] { m_labelStyle = style; });
}

// Binary data is read back by position, so dwgInFields() has to follow this order exactly.
Acad::ErrorStatus AeccDbPointGroup::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbObject::dwgOutFields(f);
    f->writeString(m_name.c_str());
    f->writeString(m_description.c_str());
    f->writeString(m_includeNumbers.c_str());
    f->writeBool(m_pointStyleOverride);
    f->writeBool(m_labelStyleOverride);
    f->writeString(m_pointStyle.c_str());
    f->writeString(m_labelStyle.c_str());
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbPointGroup::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbObject::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    // readBool() fills an Adesk::Boolean, while the members are set from it by conversion
    // afterwards, hence the two locals.
    Adesk::Boolean pointOverride = false, labelOverride = false;
    f->readString(m_name);
    f->readString(m_description);
    f->readString(m_includeNumbers);
    f->readBool(&pointOverride);
    f->readBool(&labelOverride);
    f->readString(m_pointStyle);
    f->readString(m_labelStyle);
    m_pointStyleOverride = pointOverride;
    m_labelStyleOverride = labelOverride;
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbPointGroup::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbObject::dxfOutFields(f);
    // The marker opens this class's section, and readDxfSection() is asked for the same name when
    // reading.
    f->writeString(100, L"AeccDbPointGroup");
    f->writeString(1, m_name.c_str());
    f->writeString(3, m_description.c_str());
    f->writeString(4, m_includeNumbers.c_str());
    f->writeBool(290, m_pointStyleOverride);
    f->writeBool(291, m_labelStyleOverride);
    f->writeString(6, m_pointStyle.c_str());
    f->writeString(7, m_labelStyle.c_str());
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbPointGroup::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbObject::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbPointGroup", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    m_name = in.text(1);
    m_description = in.text(3);
    m_includeNumbers = in.text(4);
    m_pointStyleOverride = in.integer(290) != 0;
    m_labelStyleOverride = in.integer(291) != 0;
    m_pointStyle = in.text(6);
    m_labelStyle = in.text(7);
    // Asked before the query is parsed, so that a failed read is reported as such and not as a bad
    // query text.
    if (f->filerStatus() != Acad::eOk)
        return f->filerStatus();
    // A query text that does not parse would make the group's membership
    // undefined: the file is refused rather than read with a guess.
    if (!vantor::civil::PointNumberQuery::parse(m_includeNumbers))
        return Acad::eInvalidResBuf;
    return vantor::civil::detail::dxfSectionResult(f, in);
}
