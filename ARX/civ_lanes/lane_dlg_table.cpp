// The widening table of the lane dialog: rows from records and back, row
// deletion, its context menu and the copy to the clipboard.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "alignment_elements.h"
#include "checked_format.h"
#include "lane_dlg.h"
#include "lane_widening.h"
#include "lanes_msg.h"
#include "station_text.h"
#include "win/clipboard.h"
#include "win/codepage.h"
#include "win/global_memory.h"

namespace {

// Moves widening records into an editable list and back, one row per record and one column per
// lane. The layout is shared by filling, reading and copying: station, element, left lanes from
// the outermost inwards, an axis column, then right lanes outwards. With L left lanes, left lane n
// sits in column L + 1 - n and right lane n in column L + 3 + n, so a change to one loop must be
// made in the others too. Edited cells are checked one at a time in CellTaken, and reading back
// later parses the cell texts again. The lane counts must therefore still be those the columns
// were built with.
constexpr UINT kRowMark = LVIS_SELECTED | LVIS_FOCUSED;

// The arc number is shown counting from 1 and ArcIndexOfText takes the 1 off again. Element 4 with
// arcIndex 1 and radius 150 gives "[4] 2 (150.000m)"; a record without an arc gives just "[4]". An
// arcIndex past the end of the elements, or null elements, shows radius 0.
CString ElementText(const traz& record, const TaxelArray* elements)
{
    CString text;
    if (record.arcIndex >= 0) {
        double radius = 0.0;
        if (elements != nullptr && record.arcIndex < elements->GetSize())
            radius = std::fabs(elements->GetAt(record.arcIndex)->radius);
        text.Format(L"[%d] %d (%.3fm)", record.elementIndex, record.arcIndex + 1, radius);
    } else {
        text.Format(L"[%d]", record.elementIndex);
    }
    return text;
}

// The caller must make sure that lane is below values.length(). Three decimals are kept, so a
// value that goes through the table comes back rounded: 1.23456 returns as 1.235.
CString ValueText(const AcArray<double>& values, int lane)
{
    CString text;
    if (IsNoBreakpoint(values[lane]))
        text = L"NULL";
    else
        text.Format(L"%.3f", values[lane]);
    return text;
}

// Shared by CellTaken and CellValue, so that a width accepted while editing is judged by the same
// limits when the table is read.
constexpr FieldLimits kCellWidthLimits{FieldFloor::Zero, 50.0};

bool NoBreakpoint(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    return trimmed.IsEmpty() || trimmed == L"NULL";
}

// An empty cell is a lane without a breakpoint, as "NULL" is.
double CellValue(const CString& text)
{
    if (NoBreakpoint(text))
        return kNoBreakpoint;
    // Text that gives no finite number within the limits is stored as a lane without a breakpoint,
    // so no NaN gets into the records.
    const double width = FieldNumber(text, kCellWidthLimits);
    return std::isfinite(width) ? width : kNoBreakpoint;
}

// The arc number after the first "]" of an element text, less one; -1 when none.
int ArcIndexOfText(const CString& text)
{
    const int bracket = text.Find(L']');
    if (bracket < 0)
        return -1;
    // wcstol skips the blank after the bracket and stops at the next non-digit: "[4] 2 (150.000m)"
    // yields 2, hence index 1. For "[4]" nothing is converted, end stays at start, and the result
    // is -1.
    const wchar_t* start = static_cast<const wchar_t*>(text) + bracket + 1;
    wchar_t* end = nullptr;
    const long number = std::wcstol(start, &end, 10);
    if (end == start)
        return -1;
    return static_cast<int>(number) - 1;
}

// Text already at or beyond the width is returned whole, never cut; the same holds for PadRight.
CString PadLeft(const CString& text, int width)
{
    CString padded = text;
    while (padded.GetLength() < width)
        padded.Insert(0, L' ');
    return padded;
}

CString PadRight(const CString& text, int width)
{
    CString padded = text;
    while (padded.GetLength() < width)
        padded += L' ';
    return padded;
}

}  // namespace

void laneDlg::FillWideningTable(const TrazArray* records)
{
    wideningTable.DeleteAllItems();
    // DeleteColumn fails once no column is left, which ends the loop. The columns are built anew
    // because their number and titles follow the current lanes.
    while (wideningTable.DeleteColumn(0)) {
    }
    const int left = LeftLaneCount();
    const int right = RightLaneCount();
    int column = 0;
    wideningTable.InsertColumn(column++, GetMsg('D', 10117), LVCFMT_LEFT, 80);
    wideningTable.InsertColumn(column++, GetMsg('D', 10118), LVCFMT_LEFT, 120);
    // Counting down puts the outermost left lane first and lane 0 beside the axis column, as on
    // the road. A side with a single lane gets a general title and a wider column instead of the
    // lane's name.
    for (int lane = left - 1; lane >= 0; --lane) {
        if (left == 1)
            wideningTable.InsertColumn(column++, GetMsg('D', 10132), LVCFMT_LEFT, 200);
        else
            wideningTable.InsertColumn(column++, leftLanes[kLaneName][lane], LVCFMT_LEFT, 70);
    }
    wideningTable.InsertColumn(column++, GetMsg('D', 10119), LVCFMT_LEFT, 50);
    for (int lane = 0; lane < right; ++lane) {
        if (right == 1)
            wideningTable.InsertColumn(column++, GetMsg('D', 10133), LVCFMT_LEFT, 200);
        else
            wideningTable.InsertColumn(column++, rightLanes[kLaneName][lane], LVCFMT_LEFT, 70);
    }

    const int count = records != nullptr ? static_cast<int>(records->GetSize()) : 0;
    // The row at the current station is selected, within a tolerance because stations are doubles.
    // Without a match the first row is taken; among equal stations the last one wins.
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        if (std::fabs(currentStation - records->GetAt(i)->station) < 1e-6)
            selected = i;
    }
    for (int i = 0; i < count; ++i) {
        const traz& record = *records->GetAt(i);
        // The element index travels as item data, and ReadWideningTable takes it from there rather
        // than from the element text.
        wideningTable.InsertItem(LVIF_TEXT | LVIF_PARAM, i, FormatChainage(record.station), 0, 0,
                                 0, static_cast<LPARAM>(record.elementIndex));
        wideningTable.SetItemText(i, 1, ElementText(record, elements));
        for (int lane = left - 1; lane >= 0; --lane) {
            // A record may hold fewer values than there are lanes. Its missing cells stay blank
            // and are read back as lanes without a breakpoint.
            if (lane < record.leftValues.length())
                wideningTable.SetItemText(i, left + 1 - lane, ValueText(record.leftValues, lane));
        }
        for (int lane = 0; lane < right; ++lane) {
            if (lane < record.rightValues.length())
                wideningTable.SetItemText(i, left + 3 + lane, ValueText(record.rightValues, lane));
        }
    }
    wideningTable.SetSelectionMark(selected);
    wideningTable.SetItemState(selected, kRowMark, kRowMark);
}

bool laneDlg::CellTaken(int column, const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    // A station stays on the alignment; an emptied one stands at its start.
    double first = -kMostStation, last = kMostStation;
    const double length = elements != nullptr ? ElementStartDistance(elements, elements->GetSize()) : 0.0;
    if (length > 0.0) {
        // With a negative direction the stations fall along the alignment, so the start is the
        // upper bound: start 100, direction -1 and length 50 allow 50 to 100. Without a length the
        // wide default bounds stay.
        first = std::fmin(startStation, startStation + stationDirection * length);
        last = std::fmax(startStation, startStation + stationDirection * length);
    }
    bool taken = false;
    if (column == 0) {
        const double station = StationNumber(text);
        // A NaN fails both comparisons and is thus refused. The small tolerance admits the end
        // stations themselves despite rounding.
        taken = trimmed.IsEmpty() || (station >= first - 1e-6 && station <= last + 1e-6);
    } else {
        taken = NoBreakpoint(text) || std::isfinite(FieldNumber(text, kCellWidthLimits));
    }
    if (taken)
        return true;
    wchar_t header[128] = L"";
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = header;
    info.cchTextMax = 128;
    wideningTable.GetColumn(column, &info);
    CString reason = GetMsg('D', 10145);
    if (column == 0) {
        const wchar_t* const reference = L"Die Station muss eine Zahl oder km+m (1+234.500) von %s bis %s sein.";
        // The chainage texts are temporaries that live until the end of this statement, long
        // enough for Format to copy them.
        reason.Format(CheckedFormat(GetMsg('D', 10144), reference), FormatChainage(first).GetString(),
                      FormatChainage(last).GetString());
    }
    MessageBox(FieldRefusal(header, text, reason), GetMsg('D', 10121), MB_OK | MB_ICONERROR);
    return false;
}

// Replaces the contents of records, which must own its pointers: the old ones are deleted and new
// ones allocated for the rows. A null array leaves everything as it is.
void laneDlg::ReadWideningTable(TrazArray* records)
{
    if (records == nullptr)
        return;
    for (int i = 0; i < records->GetSize(); ++i)
        delete records->GetAt(i);
    records->RemoveAll();
    const int left = LeftLaneCount();
    const int right = RightLaneCount();
    for (int row = 0; row < wideningTable.GetItemCount(); ++row) {
        auto* record = new traz;
        const CString station = wideningTable.GetItemText(row, 0);
        // A row whose station was emptied stands at the alignment's start.
        record->station = station.IsEmpty() ? startStation : ReadStationText(station);
        record->elementIndex = static_cast<int>(wideningTable.GetItemData(row));
        record->arcIndex = ArcIndexOfText(wideningTable.GetItemText(row, 1));
        // Runs from the axis outwards, so lane 0 is appended first. With two left lanes, column 3
        // becomes value 0 and column 2 value 1.
        for (int column = left + 1; column >= 2; --column)
            record->leftValues.append(CellValue(wideningTable.GetItemText(row, column)));
        for (int column = left + 3; column <= left + right + 2; ++column)
            record->rightValues.append(CellValue(wideningTable.GetItemText(row, column)));
        records->Add(record);
    }
}

void laneDlg::OnDeleteRow()
{
    // Works on the selection mark, so one row goes even when several are selected.
    const int mark = wideningTable.GetSelectionMark();
    if (mark < 0 || mark >= wideningTable.GetItemCount())
        return;
    wideningTable.DeleteItem(mark);
    // The following row has moved up to this index, so marking it lets the user delete row after
    // row.
    wideningTable.SetSelectionMark(mark);
    wideningTable.SetItemState(mark, kRowMark, kRowMark);
    tableEdited = true;
}

void laneDlg::OnContextMenu(CWnd* wnd, CPoint point)
{
    if (wnd == nullptr || wnd->m_hWnd != wideningTable.m_hWnd) {
        CDialog::OnContextMenu(wnd, point);
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 32801, GetMsg('D', 9007));
    menu.AppendMenu(MF_STRING, 32802, GetMsg('D', 9008));
    menu.AppendMenu(MF_STRING, 32803, GetMsg('D', 9009));
    // The chosen command is sent to this dialog, as no return flag is given.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

void laneDlg::OnSelectAllRows()
{
    // The state mask leaves the focused row alone.
    for (int row = 0; row < wideningTable.GetItemCount(); ++row)
        wideningTable.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void laneDlg::OnSelectNoRows()
{
    for (int row = 0; row < wideningTable.GetItemCount(); ++row)
        wideningTable.SetItemState(row, 0, LVIS_SELECTED);
}

CString laneDlg::CopyText() const
{
    const int left = LeftLaneCount();
    const int right = RightLaneCount();
    const CString axis = GetMsg('D', 10119);
    // Indexed by table column, so the entries for station, element and axis stay unused. The
    // header loops set the lane widths, at least 12, and the rows below rely on them.
    std::vector<int> widths(static_cast<size_t>(left + right + 3), 0);

    CString text = PadRight(GetMsg('D', 10117), 15) + L" \t";
    text += PadLeft(GetMsg('D', 10118), 22) + L" \t";
    for (int column = 2; column <= left + 1; ++column) {
        const CString header = left == 1 ? GetMsg('D', 10132) : leftLanes[kLaneName][left + 1 - column];
        widths[column] = header.GetLength() < 12 ? 12 : header.GetLength();
        text += PadLeft(header, widths[column]) + L" \t";
    }
    text += axis + L" \t";
    for (int column = left + 3; column <= left + right + 2; ++column) {
        const CString header = right == 1 ? GetMsg('D', 10133) : rightLanes[kLaneName][column - left - 3];
        widths[column] = header.GetLength() < 12 ? 12 : header.GetLength();
        text += PadLeft(header, widths[column]) + L" ";
        if (column < left + right + 2)
            text += L"\t";
    }
    text += L"\r\n";

    // The cast is needed to call the list's non-const getters here; the table is only read.
    auto& table = const_cast<ZTable&>(wideningTable);
    for (int row = 0; row < table.GetItemCount(); ++row) {
        if ((table.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0)
            continue;
        text += PadRight(table.GetItemText(row, 0), 15) + L" \t";
        text += PadLeft(table.GetItemText(row, 1), 22) + L" \t";
        for (int column = 2; column <= left + 1; ++column)
            text += PadLeft(table.GetItemText(row, column), widths[column]) + L" \t";
        text += axis + L" \t";
        for (int column = left + 3; column <= left + right + 2; ++column) {
            text += PadLeft(table.GetItemText(row, column), widths[column]) + L" ";
            if (column < left + right + 2)
                text += L"\t";
        }
        text += L"\r\n";
    }

    wchar_t separator[1024] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 1024) > 0 &&
        CString(separator) != L".") {
        // A comma becomes the decimal mark, so the commas of names step aside.
        if (CString(separator) == L",")
            text.Replace(L",", L";");
        text.Replace(L".", separator);
    }
    return text;
}

void laneDlg::OnCopyRows()
{
    if (wideningTable.GetSelectedCount() == 0)
        return;
    // Characters without a Windows-1252 byte come out as '?'.
    const std::string bytes = vantor::win::WideToAnsi(static_cast<const wchar_t*>(CopyText()));
    const size_t length = bytes.size();
    // The clipboard needs a movable block, and CF_TEXT ends at a null byte, hence the extra byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    if (block == nullptr)
        return;
    auto* target = static_cast<char*>(GlobalLock(block));
    if (target == nullptr) {
        GlobalFree(block);
        return;
    }
    std::memcpy(target, bytes.c_str(), length + 1);
    GlobalUnlock(block);
    // Until SetClipboardData takes the block it belongs to this method, so it is freed when the
    // clipboard can't be opened. Afterwards the system owns it and it must not be freed here.
    if (!OpenClipboard()) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}
