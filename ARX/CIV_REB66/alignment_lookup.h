#pragma once
// Alignments of the connected drawing by the names the dialogs show.

#include "civil/aecc_interfaces.h"
#include "win/atlcom.h"
#include "win/cstring.h"

namespace civreb66 {

// A site text that is empty or begins with "*" (message 9's entry) stands
// for the alignments without a site.
bool IsNoSiteEntry(const CString& siteName);

// The alignment of that name in the site (or among those without a site);
// null when the site or the alignment is not there.
CComPtr<IAeccAlignment> FindAlignment(const CString& siteName, const CString& alignmentName);

// The alignments of the site entry; null when the site is not there.
CComPtr<IAeccAlignments> AlignmentsOfSite(const CString& siteName);

CString BstrText(BSTR text);

}  // namespace civreb66
