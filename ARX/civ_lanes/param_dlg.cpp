/*
 * Fills a read-only dialog with the design limits of one record. A table ties each limit to its
 * label, edit field, record index and unit, and OnInitDialog walks it once to set the texts. The
 * record is read through a borrowed pointer, so it has to stay alive until the dialog has been
 * initialised.
 */
#include "param_dlg.h"

#include "design_parameters.h"
#include "lanes_msg.h"

namespace {

enum class Unit { kMetres, kSquareMetres, kPercent };

struct Row {
    int label;
    int edit;
    int field;
    int message;
    Unit unit;
};

// A new limit needs its row here and both controls in the dialog template, since OnInitDialog uses
// the result of GetDlgItem without a test.
const Row kRows[] = {
    {216, 232, kRmin, 17671, Unit::kMetres},     {221, 235, kLrmin, 17678, Unit::kMetres},
    {222, 234, kAmin, 17673, Unit::kSquareMetres}, {218, 233, kLmin, 17675, Unit::kMetres},
    {248, 268, kLlmin, 17679, Unit::kMetres},    {227, 236, kLlmax, 17680, Unit::kMetres},
    {247, 239, kSmax, 17686, Unit::kPercent},    {223, 240, kSmin, 17709, Unit::kPercent},
    {228, 237, kRminconv, 17688, Unit::kMetres}, {230, 238, kRminconc, 17690, Unit::kMetres},
};

constexpr int kNote = 270;

// Builds the name with its unit in brackets. Square metres are the text for metres followed by a
// 2, so "m" would give "[m2]".
CString Label(const Row& row)
{
    const CString name = GetMsg('D', row.message);
    switch (row.unit) {
    case Unit::kMetres:
        return name + L" [" + GetMsg('D', 19441) + L"]";
    case Unit::kSquareMetres:
        return name + L" [" + GetMsg('D', 19441) + L"2]";
    case Unit::kPercent:
        break;
    }
    return name + L" [%]";
}

}  // namespace

paramDlg::paramDlg(const DesignParameterRecord* record, const CString& note, CWnd* parent)
    : CDialog(IDD, parent), m_record(record), m_note(note)
{
}

BOOL paramDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetMsg('D', 19438));
    SetDlgItemText(IDCANCEL, GetMsg('D', 9005));
    SetDlgItemText(kNote, m_note);
    for (const Row& row : kRows) {
        SetDlgItemText(row.label, Label(row));
        GetDlgItem(row.edit)->EnableWindow(FALSE);
        // Without a record every value is empty, so all rows are hidden and the note remains.
        const CString value = m_record != nullptr ? (*m_record)[row.field] : CString();
        if (value.IsEmpty()) {
            GetDlgItem(row.label)->ShowWindow(SW_HIDE);
            GetDlgItem(row.edit)->ShowWindow(SW_HIDE);
        }
        SetDlgItemText(row.edit, value);
    }
    return TRUE;
}
