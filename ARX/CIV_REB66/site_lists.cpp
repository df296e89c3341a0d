/*
 * Fills the dialogs' combo boxes with the names of sites, alignments and sample-line groups read
 * from the civil collections. The lists depend on each other only through text: the site name
 * selects the alignments, and site and alignment name together select the groups, so the objects
 * are looked up again on each call. The group list is emptied before filling, while the other two
 * functions append to what the combo already holds.
 */
#include "site_lists.h"

#include "alignment_lookup.h"
#include "civil/aecc_sample_lines.h"
#include "civil_connection.h"
#include "message_table.h"

namespace civreb66 {

namespace {

// A null collection counts as zero, so callers can pass the result of a failed getter and loop
// over nothing.
long Count(IAeccAlignments* alignments)
{
    long count = 0;
    if (alignments)
        alignments->get_Count(&count);
    return count;
}

}  // namespace

bool FillSiteCombo(CComboBox& sites)
{
    IAeccDatabase* database = CivilDatabase();
    CComPtr<IAeccSites> all;
    if (!database || FAILED(database->get_Sites(&all)) || !all)
        return false;
    CComPtr<IAeccAlignments> siteless;
    if (IAeccDocument* document = CivilDocument())
        document->get_AlignmentsSiteless(&siteless);
    if (Count(siteless) > 0)
        sites.AddString(GetMessageText(9));
    long count = 0;
    all->get_Count(&count);
    for (long i = 0; i < count; ++i) {
        // Pointers and name are declared inside the loop so that each pass starts empty; taking
        // the address of a CComPtr that still holds a reference asserts in debug builds.
        CComPtr<IAeccSite> site;
        CComPtr<IAeccAlignments> alignments;
        CComBSTR name;
        if (FAILED(all->Item(CComVariant(i), &site)) || !site)
            continue;
        site->get_Alignments(&alignments);
        site->get_Name(&name);
        if (Count(alignments) > 0)
            sites.AddString(BstrText(name));
    }
    return true;
}

void FillAlignmentCombo(CComboBox& combo, const CString& siteName)
{
    CComPtr<IAeccAlignments> alignments = AlignmentsOfSite(siteName);
    const long count = Count(alignments);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccAlignment> alignment;
        CComBSTR name;
        if (SUCCEEDED(alignments->Item(CComVariant(i), &alignment)) && alignment &&
            SUCCEEDED(alignment->get_Name(&name)))
            combo.AddString(BstrText(name));
    }
}

bool FillGroupCombo(CComboBox& combo, const CString& siteName, const CString& alignmentName)
{
    CComPtr<IAeccAlignment> alignment = FindAlignment(siteName, alignmentName);
    if (!alignment)
        return false;
    // Cleared only once the alignment is found, which keeps the old entries on a failed lookup.
    // From here on the result is true, even if the groups cannot be read and the list stays empty.
    combo.ResetContent();
    CComPtr<IAeccSampleLineGroups> groups;
    long count = 0;
    if (FAILED(alignment->get_SampleLineGroups(&groups)) || !groups)
        return true;
    groups->get_Count(&count);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccSampleLineGroup> group;
        CComBSTR name;
        if (SUCCEEDED(groups->Item(CComVariant(i), &group)) && group &&
            SUCCEEDED(group->get_Name(&name)))
            combo.AddString(BstrText(name));
    }
    return true;
}

}  // namespace civreb66
