#pragma once
// The output rows the widening and bus-stop dialogs share: the site list,
// the site it names and whether an alignment name is free.

#include "win/mfc.h"
#include "win/ui.h"

// Selects the entry text, or the first entry when the list lacks it.
void SelectOrFirst(CComboBox* list, const CString& text);

// Fills list with the sites' names (noSite for the alignments without a
// site) and shows siteName: its entry, the first entry when empty, else as
// typed text.
void FillSiteList(CComboBox* list, const CPtrArray* sites, const CString& noSite, const CString& siteName);

// The site the list names: its text, or empty for the entry that stands for
// the alignments without a site.
CString ChosenSite(CComboBox* list, const CPtrArray* sites);

// False for an empty name and for the name of any alignment of the sites,
// except the element's own name (initialName) while it is edited.
bool AlignmentNameFree(const CString& name, const CPtrArray* sites, bool editing, const CString& initialName);
