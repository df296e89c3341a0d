#pragma once
// The island dialog (template 101): the property sheet of the four pages in
// the place of frame 253, OK with the name check, Cancel and Help. A pick
// button of a page ends it with the button's id.

#include "island_dialog.h"
#include "island_pages.h"

class CDialogIslands : public CDialog, public IslandDialog {
public:
    CDialogIslands(CWnd* parent, int islandType);

    INT_PTR DoModal() override { return CDialog::DoModal(); }
    CPropertySheetIslands& Sheet() override { return m_sheet; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnHelp();

private:
    // The name of an alignment the site tree already holds, other than the
    // island's own while it is edited.
    bool NameTaken(const CString& name, int page) const;

    CPropertySheetIslands m_sheet;
    // The civil names each page showed first: an edited island's own.
    CString m_ownNames[4];
    bool m_ownNamesTaken = false;

    DECLARE_MESSAGE_MAP()
};
