#include "report_picks.h"

#include <functional>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "acad/resbuf.h"
#include "civil/aecc_points.h"
#include "civil/aecc_surfaces.h"
#include "com_walk.h"
#include "entity_access.h"
#include "gls_report_dlg.h"
#include "picked_curve.h"
#include "points_report_dlg.h"
#include "report_msg.h"
#include "section_report_dlg.h"
#include "win/atlcom.h"

namespace {

// Asks for entities until one of the DXF name is picked (its handle goes to
// found) or the user gives no entity; wrong kinds get the error box, naming
// the entity.
void PickLoop(int prompt, const wchar_t* dxfName, int wrongKind, const std::function<void(const CString&)>& found)
{
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
        return;
    acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true);
    const CString promptText = GetMsg(kReportContext, prompt);
    for (;;) {
        acutPrintf(L"\n");
        ads_name entity = {0, 0};
        ads_point point = {0, 0, 0};
        if (acedEntSel(promptText, entity, point) != RTNORM)
            break;
        AcDbObjectId id;
        CString kind;
        GetEntityDxfName(id, kind, entity);
        if (id.isNull() || kind.IsEmpty())
            continue;
        if (kind != dxfName) {
            AfxMessageBox(PickRefusalText(GetMsg(kReportContext, wrongKind), PickedEntityName(id)),
                          MB_OK | MB_ICONERROR);
            continue;
        }
        found(EntityHandleText(id));
        break;
    }
    acDocManager->unlockDocument(document);
}

}  // namespace

void PickReportAlignment(CReportDialog& dialog)
{
    PickLoop(ReportMsg::kPickAlignment, L"AECC_ALIGNMENT", ReportMsg::kNotAnAlignment, [&](const CString& handle) {
        for (INT_PTR s = 0; s < dialog.sites.GetSize(); ++s) {
            const tsite& site = *dialog.sites.GetAt(s);
            for (INT_PTR a = 0; a < site.alignments.GetSize(); ++a) {
                if (site.alignments.GetAt(a)->handle == handle) {
                    dialog.chosenSite = site.name;
                    dialog.chosenAlignment = site.alignments.GetAt(a)->name;
                    return;
                }
            }
        }
    });
}

void PickReportProfile(CMyDialog3& dialog)
{
    PickLoop(ReportMsg::kPickProfileOrSurface, L"AECC_PROFILE", ReportMsg::kNotAProfile, [&](const CString& handle) {
        for (INT_PTR s = 0; s < dialog.sites.GetSize(); ++s) {
            const tsite& site = *dialog.sites.GetAt(s);
            for (INT_PTR a = 0; a < site.alignments.GetSize(); ++a) {
                const talignment& alignment = *site.alignments.GetAt(a);
                for (INT_PTR p = 0; p < alignment.profiles.GetSize(); ++p) {
                    if (alignment.profiles.GetAt(p)->handle == handle) {
                        dialog.chosenSite = site.name;
                        dialog.chosenAlignment = alignment.name;
                        dialog.chosenProfile = alignment.profiles.GetAt(p)->name;
                        return;
                    }
                }
            }
        }
    });
}

void PickReportSurface(CMyDialog1& dialog)
{
    PickLoop(ReportMsg::kPickProfileOrSurface, L"AECC_TIN_SURFACE", ReportMsg::kNotATinSurface,
             [&](const CString& handle) {
                 comwalk::ForEachItem<IAeccSurface>(dialog.surfaceCollection.p, [&](IAeccSurface* surface) {
                     if (CString(comwalk::TextOf(surface, &IAeccSurface::get_Handle).c_str()) != handle)
                         return true;
                     dialog.chosenSurface = comwalk::TextOf(surface, &IAeccSurface::get_Name).c_str();
                     return false;
                 });
             });
}

bool SelectReportPoints(CExportPointsDlg& dialog, CArray<int, int>& picked)
{
    picked.RemoveAll();
    resbuf* filter = acutNewRb(RTDXF0);
    filter->resval.rstring = acutNewString(L"AECC_COGO_POINT");
    const CString selectPrompt = GetMsg(kReportContext, ReportMsg::kSelectPoints);
    const CString removePrompt = GetMsg(kReportContext, ReportMsg::kRemovePoints);
    const wchar_t* prompts[2] = {selectPrompt, removePrompt};
    ads_name selection = {0, 0};
    bool readable = true;
    if (acedSSGet(L":$", prompts, nullptr, filter, selection) == RTNORM) {
        Adesk::Int32 count = 0;
        acedSSLength(selection, &count);
        for (Adesk::Int32 i = 0; i < count && readable; ++i) {
            ads_name entity = {0, 0};
            AcDbObjectId id;
            if (acedSSName(selection, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) {
                readable = false;
                break;
            }
            CComPtr<IDispatch> object;
            if (dialog.document == nullptr ||
                FAILED(dialog.document->ObjectIdToObject(id.asOldId(), &object)) || !object)
                continue;
            CComPtr<IAeccPoint> point;
            long number = 0;
            if (SUCCEEDED(object->QueryInterface(__uuidof(IAeccPoint), reinterpret_cast<void**>(&point))) &&
                point && SUCCEEDED(point->get_Number(&number)))
                picked.Add(static_cast<int>(number));
        }
        acedSSFree(selection);
    }
    acutRelRb(filter);
    if (dialog.pointGroups.GetSize() > 0)
        dialog.pointGroups.GetAt(dialog.pointGroups.GetSize() - 1)->pointCount = static_cast<int>(picked.GetSize());
    return readable;
}
