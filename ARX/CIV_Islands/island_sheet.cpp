/*
 * Runs the islands' property sheet with its four pages: it gathers the styles, label style sets,
 * sites and layers once, captions the tabs and turns the user back from disabled pages. One page
 * index, 0 to 3, links the order of adding, IslandPage, the captions and the map of disabled
 * pages, so a change to one must be made in all. Sites stay held after loading until ReleaseSites,
 * which the destructor calls.
 */
#include "civ_lib.h"
#include "civ_records.h"
#include "civil/aecc_styles.h"
#include "civil/aecc_interfaces.h"
#include "com_walk.h"
#include "island_pages.h"
#include "islands_frame.h"
#include "islands_msg.h"
#include "layer_names.h"

namespace {

// Room in characters, with the closing zero, for a caption read back from a tab; a longer one is
// cut.
constexpr int kTabCaptionRoom = 100;

// Appends without clearing names first; the callback's true keeps the walk going.
void StyleNames(IAeccStyles* styles, CStringArray& names)
{
    comwalk::ForEachItem<IAeccStyle>(styles, [&](IAeccStyle* style) {
        names.Add(comwalk::TextOf(style, &IAeccStyle::get_Name).c_str());
        return true;
    });
}

}  // namespace

CPropertySheetIslands::CPropertySheetIslands(int currentPage) : m_selectedPage(currentPage)
{
    // The sheet keeps pointers to the pages, not copies, so they must live as long as it does.
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
    AddPage(&m_page4);
}

CPropertySheetIslands::~CPropertySheetIslands() { ReleaseSites(); }

void CPropertySheetIslands::ReleaseSites()
{
    // The list is emptied after the release, so a second call, such as the destructor's, releases
    // nothing twice.
    if (m_sites.GetSize() > 0)
        kelua_c3d_relsites(&m_sites);
    m_sites.RemoveAll();
}

// Gives null for an index outside 0 to 3, which the caller has to check.
CIslandPage* CPropertySheetIslands::IslandPage(int index)
{
    switch (index) {
    case 0: return &m_page1;
    case 1: return &m_page2;
    case 2: return &m_page3;
    case 3: return &m_page4;
    default: return nullptr;
    }
}

void CPropertySheetIslands::LoadLists()
{
    if (m_listsLoaded)
        return;
    // Set before the work, so a failed attempt is not repeated, and a call arriving while the
    // message box is open returns at once.
    m_listsLoaded = true;
    if (IslandsCivilAvailable() != 0) {
        IAeccDocument* document = nullptr;
        IAeccDatabase* database = nullptr;
        if (kelua_c3d_getAeccObject(&document, &database) < 1) {
            SetIslandsCivilAvailable(0);
            AfxMessageBox(GetIslandMsg(42052), MB_OK | MB_ICONERROR);
        } else {
            // A collection that cannot be had leaves its own list empty and does not stop the
            // others.
            CComPtr<IAeccStyles> styles;
            if (database != nullptr && SUCCEEDED(database->get_AlignmentStyles(&styles)))
                StyleNames(styles, m_alignmentStyles);
            CComPtr<IAeccStyles> featureLineStyles;
            if (database != nullptr && SUCCEEDED(database->get_FeatureLineStyles(&featureLineStyles)))
                StyleNames(featureLineStyles, m_featureLineStyles);
            CComPtr<IAeccStyles> labelStyleSets;
            if (database != nullptr && SUCCEEDED(database->get_AlignmentLabelStyleSets(&labelStyleSets)))
                StyleNames(labelStyleSets, m_labelStyleSets);
            kelua_c3d_getsites(&m_sites);
            kelua_c3d_releaseAeccObject();
        }
    }
    // Layers come from outside the Civil branch, so they are listed without it too.
    CollectLayerNames(&m_layers);
}

BOOL CPropertySheetIslands::OnInitDialog()
{
    // The base call comes first, because the tab control is filled there.
    CPropertySheet::OnInitDialog();
    const int selected = m_selectedPage;
    CTabCtrl* tab = GetTabControl();
    static const int kCaptions[4] = {45002, 45003, 45004, 45118};
    for (int page = 0; page < 4 && tab != nullptr; ++page) {
        CString caption = GetIslandMsg(kCaptions[page]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.GetBuffer();
        tab->SetItem(page, &item);
        caption.ReleaseBuffer();
    }
    for (int page = 0; page < 4 && tab != nullptr; ++page) {
        if (IslandPageEnabled(page))
            continue;
        // The page stays in the sheet; this entry is what OnNotify looks up to turn the user back.
        m_disabledPages[page] = page;
        wchar_t text[kTabCaptionRoom] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = kTabCaptionRoom;
        tab->GetItem(page, &item);
        CString caption(text);
        caption += L" - Disabled";
        item.pszText = caption.GetBuffer();
        tab->SetItem(page, &item);
        caption.ReleaseBuffer();
    }
    SetActivePage(selected);
    m_selectedPage = selected;
    return TRUE;
}

BOOL CPropertySheetIslands::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    CTabCtrl* tab = GetTabControl();
    if (header != nullptr && tab != nullptr && header->hwndFrom == tab->m_hWnd) {
        if (header->code == static_cast<UINT>(TCN_SELCHANGING)) {
            // Sent before the change, so the active index is still the page being left. Going from
            // page 0 to a disabled page 2 stores 0 here, and the next notice posts a return to 0.
            m_lastActivePage = GetActiveIndex();
        } else if (header->code == static_cast<UINT>(TCN_SELCHANGE)) {
            int disabled = 0;
            // A disabled page is shown for a moment, then the last one again.
            if (m_disabledPages.Lookup(tab->GetCurSel(), disabled))
                PostMessage(PSM_SETCURSEL, static_cast<WPARAM>(m_lastActivePage), 0);
        }
    }
    return CPropertySheet::OnNotify(wParam, lParam, result);
}
