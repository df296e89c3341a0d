/*
 * Gathers the choices from the drawing, shows the legend definition in a grid and takes it back on
 * OK. The constructor reads block, layer and text style names, so the symbol blocks must be in the
 * drawing before the dialog object is made. OnInitDialog moves the definition arrays into the
 * grid, and OnOK reads them back in the same column order and checks the spacings before it
 * accepts anything else. The ready flag holds back the sizing handlers until the starting sizes
 * are known.
 */
#include "cb_list_dlg.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <utility>

#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"
#include "checked_format.h"
#include "leading_number.h"
#include "legend_msg.h"
#include "win/shell.h"

namespace {

// The trailing space is part of the match, and the comparison is case-sensitive.
constexpr const wchar_t* kSymbolPrefix = L"RE85 ";
constexpr const wchar_t* kHelpFile = L"AutoCAD Vantor.chm";
constexpr const wchar_t* kHelpTopic = L"::/project-resources/C3D_014.html";

// Controls that follow the lower right corner, the list first (it grows).
constexpr int kMovedControls[] = {100, 103, 105, 106, 107, 108, 109, 102, IDOK, IDCANCEL, 5};

// Names of a symbol table's records in table order (erased ones skipped).
template <class Table, class Iterator>
void CollectNames(Acad::ErrorStatus (AcDbDatabase::*open)(Table*&, AcDb::OpenMode), const wchar_t* prefix,
                  void (*add)(void*, const wchar_t*), void* target)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    Table* table = nullptr;
    if (db == nullptr || (db->*open)(table, AcDb::kForRead) != Acad::eOk)
        return;
    Iterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, AcDb::kForRead) != Acad::eOk)
                continue;
            const ACHAR* name = nullptr;
            record->getName(name);
            // Names beginning with an asterisk belong to the anonymous blocks and layout spaces,
            // which the user cannot sensibly pick.
            if (name != nullptr && name[0] != L'*' &&
                (prefix == nullptr || std::wcsncmp(name, prefix, std::wcslen(prefix)) == 0))
                add(target, name);
            record->close();
        }
        delete it;
    }
    // Record, iterator and table are each released here; a table left open for read could not be
    // opened for write later.
    table->close();
}

// The void pointer must be exactly the list type cast to here; the compiler cannot check the
// pairing of callback and target in the Collect methods.
void AddToList(void* list, const wchar_t* name) { static_cast<CStringList*>(list)->AddTail(name); }
void AddToArray(void* array, const wchar_t* name) { static_cast<CStringArray*>(array)->Add(name); }

}  // namespace

BEGIN_MESSAGE_MAP(CCbListDlg, CDialog)
    ON_BN_CLICKED(5, &CCbListDlg::OnHelp)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CCbListDlg::CCbListDlg(CWnd* parent) : CDialog(IDD, parent), grid(4)
{
    for (int i = 0; i < 4; ++i)
        headings[i] = GetMsg(1001 + i);
    CollectSymbolBlocks();
    CollectLayers();
    CollectTextStyles();
    snapCorner = 0;
    grid.menu.AppendMenu(MF_STRING, LegendTable::kDeleteRowCommand, GetMsg(1131));
    grid.menu.AppendMenu(MF_STRING, LegendTable::kInsertCopyCommand, GetMsg(1132));
    // Windows sends size messages while the dialog is being created, before OnInitDialog has
    // measured it.
    ready = 0;
}

void CCbListDlg::CollectSymbolBlocks()
{
    choiceLists[0].RemoveAll();
    CollectNames<AcDbBlockTable, AcDbBlockTableIterator>(&AcDbDatabase::getBlockTable, kSymbolPrefix, AddToList,
                                                         &choiceLists[0]);
}

void CCbListDlg::CollectLayers()
{
    choiceLists[1].RemoveAll();
    CollectNames<AcDbLayerTable, AcDbLayerTableIterator>(&AcDbDatabase::getLayerTable, nullptr, AddToList,
                                                         &choiceLists[1]);
}

void CCbListDlg::CollectTextStyles()
{
    textStyleNames.RemoveAll();
    CollectNames<AcDbTextStyleTable, AcDbTextStyleTableIterator>(&AcDbDatabase::getTextStyleTable, nullptr,
                                                                 AddToArray, &textStyleNames);
}

BOOL CCbListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    grid.SubclassDlgItem(100, this);
    SetWindowText(GetMsg(1000));
    const std::pair<int, int> texts[] = {{IDCANCEL, 201}, {5, 202},    {103, 1101}, {105, 1110},
                                         {106, 1111},     {107, 1112}, {108, 1113}, {109, 1114}};
    for (const auto& [id, number] : texts)
        SetDlgItemText(id, GetMsg(number));

    // Without symbol blocks there is nothing to choose. The dialog ends as cancelled, so the
    // caller neither draws nor saves.
    if (choiceLists[0].IsEmpty()) {
        EndDialog(IDCANCEL);
        AfxMessageBox(GetMsg(999), MB_OK);
        return TRUE;
    }

    const double widths[4] = {150, 150, 150, 60};
    for (int i = 0; i < 4; ++i) {
        columnWidths[i] = widths[i];
        grid.InsertColumn(i, headings[i], LVCFMT_LEFT, static_cast<int>(columnWidths[i]));
    }
    grid.choiceLists[0] = &choiceLists[0];
    grid.choiceLists[1] = &choiceLists[1];
    // The order is that of the grid's columns and must match the array list in OnOK, or the
    // columns would come back swapped.
    const CStringArray* arrays[4] = {&blockNames, &layers, &descriptions, &spacings};
    grid.FillFromArrays(arrays);

    auto* styles = static_cast<CComboBox*>(GetDlgItem(102));
    for (int i = 0; i < textStyleNames.GetSize(); ++i)
        styles->AddString(textStyleNames[i]);
    const int match = styles->FindString(-1, textStyle);
    styles->SetCurSel(match != CB_ERR ? match : 0);

    // Corner values are bits: 1 for the top edge, 2 for the right edge. So 106 is top left, 109
    // bottom right, 108 top right and 107, also used for other values, bottom left.
    const int radio = snapCorner == 1 ? 106 : snapCorner == 2 ? 109 : snapCorner == 3 ? 108 : 107;
    CheckRadioButton(106, 109, radio);

    CRect client, window;
    GetClientRect(&client);
    GetWindowRect(&window);
    clientWidth = client.Width();
    clientHeight = client.Height();
    minTrackWidth = window.Width();
    // The dialog may be made lower but not narrower than it opens: 500 pixels of height allow 300.
    minTrackHeight = window.Height() * 3 / 5;
    ready = 1;
    return TRUE;
}

void CCbListDlg::OnOK()
{
    CStringArray* arrays[4] = {&blockNames, &layers, &descriptions, &spacings};
    grid.ReadIntoArrays(arrays);
    // Returning without the base call keeps the dialog open, so the user can correct the spacing.
    if (RefusedSpacing())
        return;
    GetDlgItemText(102, textStyle);
    legendLayer = GetMsg(1320);
    title = GetMsg(1300);
    rowTextHeight = 2.0;
    titleHeight = 4.0;
    gap = 2.0;
    if (IsDlgButtonChecked(106))
        snapCorner = 1;
    else if (IsDlgButtonChecked(108))
        snapCorner = 3;
    else if (IsDlgButtonChecked(109))
        snapCorner = 2;
    else
        snapCorner = 0;
    CDialog::OnOK();
}

bool CCbListDlg::RefusedSpacing()
{
    for (int r = 0; r < spacings.GetSize(); ++r) {
        // A copy, trimmed only for the empty test, so the message quotes the text as it was typed.
        // An empty spacing is accepted.
        CString text = spacings[r];
        // A text the dialog was filled with stays as the file had it ("2mm"
        // from another office's file); only typed spacings must be numbers,
        // and are read as typed whatever the file holds elsewhere.
        if (grid.SpacingAsFilled(r) || CString(text).Trim().IsEmpty())
            continue;
        // A finite result means the text was taken as a number of 0 or more. A typed \"12,5\" is
        // then stored as \"12.5\".
        if (std::isfinite(FieldNumber(text, {FieldFloor::Zero, std::numeric_limits<double>::max()}))) {
            // The drawing and the definition file read the point.
            spacings[r].Replace(L',', L'.');
            continue;
        }
        CString refusal;
        // Rows are counted from 1 for the user. Checking stops at the first refused row, so one
        // message appears per click on OK.
        refusal.Format(CheckedFormat(GetMsg(1205), L"Row %d, spacing \"%s\": please type a number of 0 or more."),
                       r + 1, text.GetString());
        AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
        return true;
    }
    return false;
}

void CCbListDlg::OnHelp()
{
    wchar_t found[1024];
    // The help file is looked up along the host's support path; when it is missing, the button
    // does nothing.
    if (acedFindFile(kHelpFile, found, 1024) != RTNORM)
        return;
    CString topic = found;
    topic += kHelpTopic;
    HtmlHelp(m_hWnd, topic, HH_DISPLAY_TOPIC, 0);
}

BOOL CCbListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam marks a menu or accelerator command rather than a control's notification. The
    // two commands come from the grid's context menu, filled in the constructor.
    if (lParam == 0) {
        if (LOWORD(wParam) == LegendTable::kDeleteRowCommand)
            grid.DeleteRow();
        else if (LOWORD(wParam) == LegendTable::kInsertCopyCommand)
            grid.InsertRowCopy();
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CCbListDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    if (!ready)
        return;
    // The change since the last size message, not since opening: a client width going from 400 to
    // 450 moves the controls by 50.
    const int dx = cx - clientWidth, dy = cy - clientHeight;
    for (int id : kMovedControls) {
        CWnd* control = GetDlgItem(id);
        if (control == nullptr)
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        rect.right += dx;
        rect.bottom += dy;
        // The list keeps its upper left corner and grows; the other controls have both edges
        // shifted and keep their size.
        if (id != 100) {
            rect.left += dx;
            rect.top += dy;
        }
        control->MoveWindow(&rect, TRUE);
    }
    for (int i = 0; i < 4; ++i) {
        if (clientWidth > 0)
            columnWidths[i] = static_cast<double>(cx) / clientWidth * columnWidths[i];
        grid.SetColumnWidth(i, static_cast<int>(columnWidths[i]));
    }
    clientWidth = cx;
    clientHeight = cy;
    Invalidate(TRUE);
    UpdateWindow();
}

void CCbListDlg::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // Before the dialog is measured both minimums are still 0, so the system's own limits are left
    // in place.
    if (ready) {
        info->ptMinTrackSize.x = minTrackWidth;
        info->ptMinTrackSize.y = minTrackHeight;
    }
}
