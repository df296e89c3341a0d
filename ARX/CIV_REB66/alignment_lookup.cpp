/*
 * Finds alignments by site and name through the COM interfaces of the open connection.
 * FindAlignment first gets the collection from AlignmentsOfSite, then asks it for the name; a
 * failed step gives a null pointer, not an error message.
 */
#include "alignment_lookup.h"

#include "civil_connection.h"

namespace civreb66 {

CString BstrText(BSTR text)
{
    return CString(text ? text : L"");
}

bool IsNoSiteEntry(const CString& siteName)
{
    // The test for empty comes first, so the first character is read only when there is one.
    return siteName.IsEmpty() || siteName[0] == L'*';
}

CComPtr<IAeccAlignments> AlignmentsOfSite(const CString& siteName)
{
    CComPtr<IAeccAlignments> alignments;
    if (IsNoSiteEntry(siteName)) {
        if (IAeccDocument* document = CivilDocument())
            document->get_AlignmentsSiteless(&alignments);
        return alignments;
    }
    IAeccDatabase* database = CivilDatabase();
    CComPtr<IAeccSites> sites;
    if (!database || FAILED(database->get_Sites(&sites)) || !sites)
        return alignments;
    CComPtr<IAeccSite> site;
    // A call that succeeds but hands back no site counts as not found too.
    if (FAILED(sites->Item(CComVariant(siteName.GetString()), &site)) || !site)
        return alignments;
    site->get_Alignments(&alignments);
    return alignments;
}

CComPtr<IAeccAlignment> FindAlignment(const CString& siteName, const CString& alignmentName)
{
    CComPtr<IAeccAlignment> alignment;
    CComPtr<IAeccAlignments> alignments = AlignmentsOfSite(siteName);
    if (!alignments || alignmentName.IsEmpty())
        return alignment;
    if (FAILED(alignments->Item(CComVariant(alignmentName.GetString()), &alignment)))
        alignment = nullptr;
    return alignment;
}

}  // namespace civreb66
