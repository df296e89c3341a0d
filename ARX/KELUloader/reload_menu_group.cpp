/*
 * Swaps a partial menu for a fresh copy through the running host's COM objects. The application
 * object and a file found by the host's search are both needed before a group is touched; then the
 * groups matching the file's stem are unloaded and the file is loaded. Outcomes go to the command
 * line alone, so a caller gets no result to test.
 */
#include "reload_menu_group.h"

#include <cwchar>
#include <string>
#include <vector>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "civil/aecc_ids.h"
#include "civil/aecc_interfaces.h"
#include "civil/aecc_menu_groups.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/cstring.h"

namespace {

CComPtr<IAcadApplication> HostApplication()
{
    CComPtr<IAcadApplication> acad;
    CLSID clsid;
    CComPtr<IUnknown> running;
    // GetActiveObject attaches to an instance that is already running and starts none. When a step
    // fails, acad stays null and the caller has to test for it.
    if (SUCCEEDED(CLSIDFromProgID(vantor::civil::kAcadProgIds[0], &clsid)) &&
        SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running)
        running->QueryInterface(vantor::civil::IID_IAcadApplication, reinterpret_cast<void**>(&acad));
    return acad;
}

// The file name without its last four characters, in upper case.
CString GroupStem(const wchar_t* menuFile)
{
    CString stem(menuFile);
    // "C3D_Vantor.cui" gives "C3D_VANTOR"; a name of four characters or fewer gives an empty stem.
    stem = stem.Left(stem.GetLength() > 4 ? stem.GetLength() - 4 : 0);
    stem.MakeUpper();
    return stem;
}

}  // namespace

void ReloadMenuGroup(const wchar_t* menuFile)
{
    CComPtr<IAcadApplication> acad = HostApplication();
    std::vector<wchar_t> found(1024);
    if (!acad || acedFindFile(menuFile, found.data(), found.size()) != RTNORM) {
        acutPrintf(L"\nError... %s missing.\n", menuFile);
        return;
    }
    CComPtr<IAcadMenuGroups> groups;
    if (FAILED(acad->get_MenuGroups(&groups)) || !groups) {
        acutPrintf(L"\nError... %s missing.\n", menuFile);
        return;
    }
    long count = 0;
    groups->get_Count(&count);
    const CString stem = GroupStem(menuFile);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAcadMenuGroup> group;
        if (FAILED(groups->Item(CComVariant(i), &group)) || !group)
            continue;
        CComBSTR name;
        group->get_Name(&name);
        // CString comparison is case-sensitive, so a group whose name is not in upper case is left
        // loaded.
        if (name.m_str && stem == name.m_str) {
            const HRESULT hr = group->Unload();
            acutPrintf(L"\nUnloading... %s%s", name.m_str, hr == S_OK ? L" -> OK" : L" -> NOK");
        }
    }
    VARIANT base;
    VariantInit(&base);
    base.vt = VT_BOOL;
    base.boolVal = VARIANT_FALSE;
    CComPtr<IAcadMenuGroup> loaded;
    const HRESULT hr = groups->Load(CComBSTR(found.data()), base, &loaded);
    acutPrintf(L"\nLoading... %s%s", menuFile, hr == S_OK ? L" -> OK" : L" -> NOK");
}

void CmdVantorRibbon() { ReloadMenuGroup(kProductMenuFile); }
