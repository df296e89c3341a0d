/*
 * Lets the user choose one TIN surface, either by picking it in the drawing or from a dialog list.
 * The pick comes first; the list, filled through the Civil COM interfaces, opens only when the
 * selection call returns RTERROR. Both ways end in an object id, which is null when nothing was
 * chosen.
 */
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "civil/aecc_surfaces.h"
#include "dtm_choose_dlg.h"
#include "dtm_commands.h"
#include "dtm_resources.h"
#include "land_application.h"

namespace {

struct ChainOwner {
    resbuf* chain;
    ~ChainOwner() { acutRelRb(chain); }
};

AcDbObjectId ChooseFromList()
{
    CDTMChooseDlg dialog;
    CComPtr<IAeccApplication> land = GetLandApplication();
    CComPtr<IAeccDocument> document;
    CComPtr<IAeccSurfaces> surfaces;
    // If any of these steps fails the dialog still opens, with an empty list.
    if (land && SUCCEEDED(land->get_ActiveDocument(&document)) && document &&
        SUCCEEDED(document->get_Surfaces(&surfaces)) && surfaces) {
        long count = 0;
        surfaces->get_Count(&count);
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccSurface> surface;
            if (FAILED(surfaces->Item(CComVariant(i), &surface)) || !surface)
                continue;
            AeccSurfaceType type = aeccGridSurface;
            if (FAILED(surface->get_Type(&type)) || type != aeccTinSurface)
                continue;
            CComBSTR name, description;
            surface->get_Name(&name);
            surface->get_Description(&description);
            auto entry = std::make_unique<SurfaceListEntry>();
            // The position in the full collection, not the row in the list. With a grid surface at
            // 0 and TINs at 1 and 2, the first entry holds 1, and that number is what Item needs
            // below.
            entry->index = i;
            entry->name = name.m_str ? name.m_str : L"";
            entry->description = description.m_str ? description.m_str : L"";
            dialog.entries.push_back(std::move(entry));
        }
    }
    if (dialog.DoModal() != IDOK || dialog.selectedIndex == -1 || !surfaces)
        return AcDbObjectId();
    CComPtr<IAeccSurface> chosen;
    CComPtr<IAeccTinSurface> tin;
    if (FAILED(surfaces->Item(CComVariant(dialog.selectedIndex), &chosen)) || !chosen ||
        FAILED(chosen->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin))) || !tin)
        return AcDbObjectId();
    CComBSTR name;
    tin->get_Name(&name);
    acutPrintf(L"\nselected: %s", name.m_str ? name.m_str : L"");
    LONG_PTR oldId = 0;
    tin->get_ObjectID(&oldId);
    AcDbObjectId id;
    // COM hands the id out as an integer, which has to be turned back into an AcDbObjectId.
    id.setFromOldId(oldId);
    return id;
}

}  // namespace

AcDbObjectId ChooseTinSurface(const wchar_t* selectPrompt, const wchar_t* removePrompt)
{
    // Lives until the function returns, so the dialog in ChooseFromList runs within it.
    DtmResourceScope resources;
    ChainOwner filter{acutBuildList(RTDXF0, L"AECC_TIN_SURFACE", 0)};
    const wchar_t* prompts[2] = {selectPrompt, removePrompt};
    ads_name set;
    // The mode string asks for a single selection with our own two prompts, and the filter admits
    // only TIN surfaces.
    const int rc = acedSSGet(L"_:S:$", prompts, nullptr, filter.chain, set);
    if (rc == RTNORM) {
        Adesk::Int32 length = 0;
        AcDbObjectId id;
        if (acedSSLength(set, &length) == RTNORM && length == 1) {
            ads_name entity;
            acedSSName(set, 0, entity);
            acdbGetObjectId(id, entity);
        }
        // The selection set is freed whether or not it held exactly one entity.
        acedSSFree(set);
        return id;
    }
    // Other results, such as a cancel, give a null id without showing the list.
    if (rc == RTERROR)
        return ChooseFromList();
    return AcDbObjectId();
}
