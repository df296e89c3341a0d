/*
 * Keeps the drawing's pipe settings, a scale and the parts lists that pipes and structures are
 * picked from, and a small named style object for parts. The lists are nested: a list holds
 * families, a family holds sizes, and a size holds its data fields. family() looks through all
 * lists by id. A single fileFields() template walks that nesting for both file formats, reading
 * and writing, while the style files its one name by hand.
 */
#include "civil/db_pipe_settings.h"

#include "db_change.h"
#include "field_filing.h"
#include "part_data_filing.h"

#include <cmath>

ACRX_DXF_DEFINE_MEMBERS(AeccDbPipeSettings, AcDbObject, 0, 0, 0, AECC_PIPE_SETTINGS, AeccPipe)
ACRX_DXF_DEFINE_MEMBERS(AeccDbPartStyle, AcDbObject, 0, 0, 0, AECC_PART_STYLE, AeccPipe)

using namespace vantor::civil;
using vantor::civil::detail::changeObject;
using vantor::civil::detail::fileList;

Acad::ErrorStatus AeccDbPipeSettings::addPartsList(PipePartsList list)
{
    return changeObject(this, [&] { m_lists.push_back(std::move(list)); });
}

Acad::ErrorStatus AeccDbPipeSettings::setDrawingScale(double scale)
{
    // The negated comparison would refuse NaN as well; zero and negative scales are refused with
    // it, and infinity by the first test.
    if (!std::isfinite(scale) || !(scale > 0.0))
        return Acad::eInvalidInput;
    return changeObject(this, [&] { m_scale = scale; });
}

// If several lists hold the same id, the list added first wins. The pointer leads into m_lists, so
// fetch it again after a list is added or the settings are read.
const PartFamily* AeccDbPipeSettings::family(const std::wstring& id) const
{
    for (const PipePartsList& list : m_lists)
        for (const PartFamily& f : list.families)
            if (f.id == id)
                return &f;
    return nullptr;
}

// Each level files its own count, 90 for lists, 91 for families and 94 for sizes, ahead of its
// entries. Codes such as 1 to 4 come back for each entry, so in DXF the order of the items carries
// the structure.
template <class Filer>
void AeccDbPipeSettings::fileFields(Filer& f)
{
    f.real(40, m_scale);
    fileList(f, 90, m_lists, [&](PipePartsList& list) {
        f.text(1, list.name);
        fileList(f, 91, list.families, [&](PartFamily& family) {
            f.text(2, family.id);
            f.text(3, family.description);
            long domain = static_cast<long>(family.domain);
            f.integer(92, domain);
            // The enum travels as a number. When reading, 2 gives a structure and whatever else
            // stands there gives a pipe, so no value outside the two domains gets in.
            family.domain = domain == 2 ? PartDomain::Structure : PartDomain::Pipe;
            f.integer(93, family.shape);
            f.text(300, family.material);
            fileList(f, 94, family.sizes, [&](PartSize& size) {
                f.text(4, size.name);
                vantor::civil::detail::filePartDataFields(f, size.fields);
            });
        });
    });
}

Acad::ErrorStatus AeccDbPipeSettings::dwgOutFields(AcDbDwgFiler* f) const
{
    return vantor::civil::detail::dwgOut<AeccDbPipeSettings, AcDbObject>(*this, f);
}
Acad::ErrorStatus AeccDbPipeSettings::dwgInFields(AcDbDwgFiler* f)
{
    return vantor::civil::detail::dwgIn<AeccDbPipeSettings, AcDbObject>(*this, f);
}
Acad::ErrorStatus AeccDbPipeSettings::dxfOutFields(AcDbDxfFiler* f) const
{
    return vantor::civil::detail::dxfOut<AeccDbPipeSettings, AcDbObject>(*this, f, L"AeccDbPipeSettings");
}
Acad::ErrorStatus AeccDbPipeSettings::dxfInFields(AcDbDxfFiler* f)
{
    return vantor::civil::detail::dxfIn<AeccDbPipeSettings, AcDbObject>(*this, f, L"AeccDbPipeSettings");
}

Acad::ErrorStatus AeccDbPartStyle::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}

Acad::ErrorStatus AeccDbPartStyle::dwgOutFields(AcDbDwgFiler* filer) const
{
    AcDbObject::dwgOutFields(filer);
    filer->writeString(m_name.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbPartStyle::dwgInFields(AcDbDwgFiler* filer)
{
    // If the base part failed, the filer is not at the style's data, so the name is left
    // untouched.
    if (AcDbObject::dwgInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    filer->readString(m_name);
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbPartStyle::dxfOutFields(AcDbDxfFiler* filer) const
{
    AcDbObject::dxfOutFields(filer);
    filer->writeString(100, L"AeccDbPartStyle");
    filer->writeString(1, m_name.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbPartStyle::dxfInFields(AcDbDxfFiler* filer)
{
    if (AcDbObject::dxfInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(filer, L"AeccDbPartStyle", items);
        es != Acad::eOk)
        return es;
    vantor::civil::detail::DxfCursor in(items);
    m_name = in.text(1);
    return vantor::civil::detail::dxfSectionResult(filer, in);
}
