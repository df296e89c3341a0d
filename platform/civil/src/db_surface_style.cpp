/*
 * Keeps a surface style, a name plus its triangle display, and files it to DWG and DXF. Both
 * setters hand their assignment to changeObject as a lambda. Each writer and its reader have to go
 * through the same fields in the same order, because values are matched by position, not by name.
 * The DXF reader fills local copies and assigns them to the members only once the whole section
 * has matched.
 */
#include "civil/db_surface_style.h"

#include "db_change.h"
#include "dxf_items.h"

ACRX_DXF_DEFINE_MEMBERS(AeccDbSurfaceStyle, AcDbObject, 0, 0, 0, AECC_SURFACE_STYLE, AeccLand)

using vantor::civil::detail::changeObject;

Acad::ErrorStatus AeccDbSurfaceStyle::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}

Acad::ErrorStatus AeccDbSurfaceStyle::setTriangleDisplay(const AeccTriangleDisplay& display)
{
    return changeObject(this, [&] { m_triangles = display; });
}

Acad::ErrorStatus AeccDbSurfaceStyle::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbObject::dwgOutFields(f);
    // This order is the binary format: name, mode, elevation, factor, then visibility and layer
    // for plan and again for model. A field added here needs the same place in dwgInFields, or
    // every later value is read from the wrong position.
    f->writeString(m_name.c_str());
    f->writeInt32(m_triangles.mode);
    f->writeDouble(m_triangles.flattenElevation);
    f->writeDouble(m_triangles.exaggerationFactor);
    for (const AeccDisplaySetting* d : {&m_triangles.plan, &m_triangles.model}) {
        f->writeBool(d->visible);
        f->writeString(d->layer.c_str());
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSurfaceStyle::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbObject::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    f->readString(m_name);
    Adesk::Int32 mode = 1;
    f->readInt32(&mode);
    m_triangles.mode = mode;
    f->readDouble(&m_triangles.flattenElevation);
    f->readDouble(&m_triangles.exaggerationFactor);
    for (AeccDisplaySetting* d : {&m_triangles.plan, &m_triangles.model}) {
        Adesk::Boolean visible = true;
        f->readBool(&visible);
        d->visible = visible;
        f->readString(d->layer);
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSurfaceStyle::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbObject::dxfOutFields(f);
    f->writeString(100, L"AeccDbSurfaceStyle");
    f->writeString(1, m_name.c_str());
    f->writeInt16(70, static_cast<Adesk::Int16>(m_triangles.mode));
    f->writeDouble(40, m_triangles.flattenElevation);
    f->writeDouble(41, m_triangles.exaggerationFactor);
    // Codes 290 and 8 occur twice, first for plan and then for model, and only their order tells
    // the two apart.
    for (const AeccDisplaySetting* d : {&m_triangles.plan, &m_triangles.model}) {
        f->writeInt16(290, d->visible ? 1 : 0);
        f->writeString(8, d->layer.c_str());
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSurfaceStyle::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbObject::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbSurfaceStyle", items);
        es != Acad::eOk)
        return es;
    vantor::civil::detail::DxfCursor in(items);
    std::wstring name = in.text(1);
    AeccTriangleDisplay display;
    display.mode = static_cast<int>(in.integer(70));
    display.flattenElevation = in.real(40);
    display.exaggerationFactor = in.real(41);
    for (AeccDisplaySetting* d : {&display.plan, &display.model}) {
        d->visible = in.integer(290) != 0;
        d->layer = in.text(8);
    }
    // Catches both a missing and a surplus item. If the last 8 is absent, in.text(8) marks the
    // cursor failed, eInvalidResBuf is returned, and m_name and m_triangles keep their previous
    // values.
    if (in.failed() || !in.done())
        return Acad::eInvalidResBuf;
    m_name = std::move(name);
    m_triangles = display;
    return Acad::eOk;
}
