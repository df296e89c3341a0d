#pragma once
// Site and alignment lists of the connected drawing for the dialogs.

#include "win/ui.h"

namespace civreb66 {

// The entry of message 9 when alignments without a site exist, then every
// site with at least one alignment; false when the sites cannot be read.
bool FillSiteCombo(CComboBox& sites);
// The alignments of the site entry.
void FillAlignmentCombo(CComboBox& alignments, const CString& siteName);
// The sample-line groups of the alignment; false (list untouched) when the
// alignment is not there.
bool FillGroupCombo(CComboBox& groups, const CString& siteName, const CString& alignmentName);

}  // namespace civreb66
