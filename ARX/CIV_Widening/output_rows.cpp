/*
 * Fills and reads the output rows of a dialog. Rows of the site list follow the sites array, so a
 * row number also serves as an index into it; that is how the unnamed site is recognised behind
 * its display text. The array holds tsite pointers and may be null.
 */
#include "output_rows.h"

#include "civ_records.h"
#include "combo_width.h"

void SelectOrFirst(CComboBox* list, const CString& text)
{
    const int at = list->FindStringExact(-1, text);
    list->SetCurSel(at >= 0 ? at : 0);
}

void FillSiteList(CComboBox* list, const CPtrArray* sites, const CString& noSite, const CString& siteName)
{
    list->ResetContent();
    if (sites != nullptr)
        for (INT_PTR i = 0; i < sites->GetSize(); ++i) {
            const auto* site = static_cast<const tsite*>(sites->GetAt(i));
            list->AddString(site->name.IsEmpty() ? noSite : site->name);
        }
    FitComboDropWidth(list);
    if (siteName.IsEmpty()) {
        list->SetCurSel(0);
    } else {
        const int at = list->FindStringExact(-1, siteName);
        if (at >= 0)
            list->SetCurSel(at);
        else
            list->SetWindowText(siteName);
    }
}

CString ChosenSite(CComboBox* list, const CPtrArray* sites)
{
    CString name;
    list->GetWindowText(name);
    const int row = list->GetCurSel();
    // Typed text has row -1 and is returned as it stands, even if it equals the display text of
    // the unnamed site.
    if (row >= 0 && sites != nullptr && row < sites->GetSize() &&
        static_cast<const tsite*>(sites->GetAt(row))->name.IsEmpty())
        name.Empty();
    return name;
}

bool AlignmentNameFree(const CString& name, const CPtrArray* sites, bool editing, const CString& initialName)
{
    if (name.IsEmpty())
        return false;
    // Tested before the search, which would otherwise find the edited alignment itself and call
    // its own name taken.
    if (editing && name == initialName)
        return true;
    if (sites != nullptr)
        for (INT_PTR i = 0; i < sites->GetSize(); ++i) {
            const auto* site = static_cast<const tsite*>(sites->GetAt(i));
            for (INT_PTR a = 0; a < site->alignments.GetSize(); ++a)
                if (site->alignments.GetAt(a)->name == name)
                    return false;
        }
    return true;
}
