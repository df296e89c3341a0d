/*
 * Lists the entries as rows and turns the selected row back into a surface index. The caller fills
 * entries before the dialog runs and reads selectedIndex afterwards; clicks, double clicks and OK
 * all refresh it through FirstSelected.
 */
#include "dtm_choose_dlg.h"

BEGIN_MESSAGE_MAP(CDTMChooseDlg, CAcUiDialog)
    ON_NOTIFY(NM_CLICK, 110, &CDTMChooseDlg::OnListClick)
    ON_NOTIFY(NM_DBLCLK, 110, &CDTMChooseDlg::OnListDoubleClick)
END_MESSAGE_MAP()

CDTMChooseDlg::CDTMChooseDlg(CWnd* parent) : CAcUiDialog(IDD, parent) {}

void CDTMChooseDlg::DoDataExchange(CDataExchange* pDX)
{
    CAcUiDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 110, m_list);
}

BOOL CDTMChooseDlg::OnInitDialog()
{
    // The base call runs the data exchange that binds m_list; before it the list has no window to
    // fill.
    CAcUiDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_images.Create(16, 16, ILC_COLOR24, 0, 1);
    if (m_picture.LoadBitmap(104))
        m_images.Add(&m_picture, RGB(0, 0, 0));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    CRect rect;
    m_list.GetWindowRect(&rect);
    m_list.InsertColumn(0, L"DGM Name", LVCFMT_LEFT, rect.Width() / 2 - 6);
    m_list.InsertColumn(1, L"Beschreibung", LVCFMT_LEFT, rect.Width() / 2);
    for (const auto& entry : entries) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), entry->name, 0);
        m_list.SetItemText(row, 1, entry->description);
        m_list.SetItemData(row, static_cast<DWORD_PTR>(entry->index));
    }
    m_list.SetFocus();
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // FALSE keeps the focus set above; TRUE would let the framework move it to the first control.
    return FALSE;
}

long CDTMChooseDlg::FirstSelected() const
{
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    if (!pos)
        return -1;
    return static_cast<long>(m_list.GetItemData(m_list.GetNextSelectedItem(pos)));
}

void CDTMChooseDlg::OnListClick(NMHDR*, LRESULT* result)
{
    selectedIndex = FirstSelected();
    *result = 0;
}

void CDTMChooseDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    // EndDialog bypasses OnOK, so the index must be stored first; a double click that leaves no
    // row selected yields -1 and keeps the dialog open.
    selectedIndex = FirstSelected();
    *result = 0;
    if (selectedIndex >= 0)
        EndDialog(IDOK);
}

void CDTMChooseDlg::OnOK()
{
    selectedIndex = FirstSelected();
    CAcUiDialog::OnOK();
}
