/*
 * Keeps a name and a description as a database object and files them to DWG and DXF. Both setters
 * make their change through changeObject. The DWG fields carry no tags, so dwgInFields has to read
 * in exactly the order dwgOutFields writes, while DXF values are found by group code in the
 * section named AeccDbSite.
 */
#include "civil/db_site.h"

#include "db_change.h"
#include "dxf_items.h"

ACRX_DXF_DEFINE_MEMBERS(AeccDbSite, AcDbObject, 0, 0, 0, AECC_SITE, AeccLand)

using vantor::civil::detail::changeObject;

Acad::ErrorStatus AeccDbSite::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}

Acad::ErrorStatus AeccDbSite::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { m_description = description; });
}

Acad::ErrorStatus AeccDbSite::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbObject::dwgOutFields(f);
    f->writeString(m_name.c_str());
    f->writeString(m_description.c_str());
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSite::dwgInFields(AcDbDwgFiler* f)
{
    // When the base part fails to read, neither string is touched and the filer's own status is
    // handed back.
    if (AcDbObject::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    f->readString(m_name);
    f->readString(m_description);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSite::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbObject::dxfOutFields(f);
    f->writeString(100, L"AeccDbSite");
    f->writeString(1, m_name.c_str());
    f->writeString(3, m_description.c_str());
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSite::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbObject::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbSite", items);
        es != Acad::eOk)
        return es;
    vantor::civil::detail::DxfCursor in(items);
    // Codes 1 and 3 have to stay the ones dxfOutFields writes.
    m_name = in.text(1);
    m_description = in.text(3);
    return vantor::civil::detail::dxfSectionResult(f, in);
}
