/*
 * Runs the point and surface import dialog, which takes three separate files or one combined file.
 * Every change of a path goes through OnPathChange to ReadFiles, which copies the four paths into
 * members, reads the files through m_reads as needed, refills the list of horizon codes and
 * enables the controls that apply. OnOK checks the input and leaves the outcome in the members,
 * mainly m_importFlags, m_selectedCodes and the paths. A combined path takes precedence there: it
 * is copied over the three separate ones before the checks.
 */
#include "reb045_dlg.h"

#include "combo_width.h"
#include "file_messages.h"
#include "reb/surface_records.h"
#include "reb_file_fields.h"

namespace civreb {

namespace {

// CStringArray cannot be assigned, so the texts go over one by one. The target is emptied first,
// so the two must be different arrays.
void CopyList(CStringArray& to, const CStringArray& from)
{
    to.RemoveAll();
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        to.Add(from[i]);
}

// The comparison is exact, case included, so "a1" and "A1" are different codes.
bool Contains(const CStringArray& list, const CString& text)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text)
            return true;
    return false;
}

// Horizon codes in order of first appearance.
template <class Records>
void AddCodes(const Records& records, CStringArray& codes)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (!Contains(codes, records[i]->code))
            codes.Add(records[i]->code);
}

}  // namespace

BEGIN_MESSAGE_MAP(reb045Dlg, ExchangeDialog)
    ON_EN_CHANGE(201, &reb045Dlg::OnPathChange)
    ON_EN_CHANGE(213, &reb045Dlg::OnPathChange)
    ON_EN_CHANGE(219, &reb045Dlg::OnPathChange)
    ON_EN_CHANGE(235, &reb045Dlg::OnPathChange)
    ON_BN_CLICKED(222, &reb045Dlg::OnDrawPoints)
    ON_BN_CLICKED(220, &reb045Dlg::OnHelp)
    ON_BN_CLICKED(200, &reb045Dlg::OnPickPoints)
    ON_BN_CLICKED(203, &reb045Dlg::OnPickTriangles)
    ON_BN_CLICKED(215, &reb045Dlg::OnPickBreaklines)
    ON_BN_CLICKED(234, &reb045Dlg::OnPickCombined)
    ON_BN_CLICKED(202, &reb045Dlg::OnViewPoints)
    ON_BN_CLICKED(216, &reb045Dlg::OnViewTriangles)
    ON_BN_CLICKED(221, &reb045Dlg::OnViewBreaklines)
    ON_BN_CLICKED(236, &reb045Dlg::OnViewCombined)
    ON_CBN_SELCHANGE(209, &reb045Dlg::OnPointStyleChange)
    ON_CBN_SELCHANGE(212, &reb045Dlg::OnLabelStyleChange)
    ON_CBN_SELCHANGE(218, &reb045Dlg::OnSurfaceStyleChange)
    ON_CBN_SELCHANGE(230, &reb045Dlg::OnPointLayerChange)
    ON_CBN_EDITCHANGE(230, &reb045Dlg::OnPointLayerEdit)
    ON_CBN_SELCHANGE(229, &reb045Dlg::OnSurfaceLayerChange)
    ON_CBN_EDITCHANGE(229, &reb045Dlg::OnSurfaceLayerEdit)
    ON_CBN_SELCHANGE(233, &reb045Dlg::OnBreaklineLayerChange)
    ON_CBN_EDITCHANGE(233, &reb045Dlg::OnBreaklineLayerEdit)
END_MESSAGE_MAP()

reb045Dlg::reb045Dlg(const reb::PointGroupArray* pointGroups, const CString& pointGroupName,
                     const SurfaceArray* surfaces, const CStringArray& pointStyles,
                     const CString& pointStyle, const CStringArray& pointLabelStyles,
                     const CString& pointLabelStyle, const CStringArray& surfaceStyles,
                     const CString& surfaceStyle, const CStringArray& layerNames,
                     const CString& pointLayer, const CString& surfaceLayer,
                     const CString& breaklineLayer, CWnd* parent)
    : ExchangeDialog(IDD, parent), m_pointGroupName(pointGroupName), m_pointStyle(pointStyle),
      m_pointLabelStyle(pointLabelStyle), m_surfaceStyle(surfaceStyle), m_pointLayer(pointLayer),
      m_surfaceLayer(surfaceLayer), m_breaklineLayer(breaklineLayer), m_pointGroups(pointGroups),
      m_surfaces(surfaces)
{
    // The style and layer lists are copied, but the point groups and surfaces stay pointers, so
    // the caller must keep those two alive while the dialog runs.
    CopyList(m_pointStyles, pointStyles);
    CopyList(m_pointLabelStyles, pointLabelStyles);
    CopyList(m_surfaceStyles, surfaceStyles);
    CopyList(m_layerNames, layerNames);
}

BOOL reb045Dlg::OnInitDialog()
{
    ExchangeDialog::OnInitDialog();
    SetWindowText(MessageText(141));
    // SetImage refers to these bitmaps by their position here, from 0 for the open symbol to 7 for
    // the layer symbol, so a new one belongs at the end.
    LoadBitmaps({L"IDB_KELUC3D_OPEN", L"IDB_KELUC3D_PREVIEW", L"IDB_KELUC3D_SURFACE",
                 L"IDB_KELUC3D_SURFACESTYLE", L"IDB_KELUC3D_POINTGROUP",
                 L"IDB_KELUC3D_POINTSTYLE", L"IDB_KELUC3D_POINTLABELSTYLE",
                 L"IDB_KELUC3D_LAYER"});
    SetText(2, 7);
    for (int id : {234, 200, 203, 215})
        SetImage(id, 0);
    for (int id : {236, 202, 216, 221})
        SetImage(id, 1);
    SetImage(239, 2);
    SetImage(240, 3);
    SetImage(242, 4);
    SetImage(243, 5);
    SetImage(244, 6);
    for (int id : {241, 245, 246})
        SetImage(id, 7);
    SetText(220, 130);
    const std::pair<int, int> texts[] = {{208, 101}, {248, 199}, {249, 200}, {226, 169},
                                         {227, 170}, {228, 171}, {206, 143}, {217, 192},
                                         {211, 148}, {225, 202}, {222, 168}, {205, 142},
                                         {207, 193}, {210, 145}, {214, 146}, {223, 202},
                                         {231, 220}, {232, 202}};
    for (const auto& [id, message] : texts)
        SetText(id, message);
    CreateTips({209, 212, 218, 230, 229, 233});

    CheckDlgButton(222, BST_UNCHECKED);
    // Setting a field's text sends EN_CHANGE at once. Without the flag, filling field 201 would
    // run ReadFiles, which would overwrite m_fileDA58, m_fileDA49 and m_fileREB with the texts of
    // fields not filled yet. Instead the files are read once, after all four are set.
    m_reading = true;
    SetDlgItemText(201, m_fileDA45);
    SetDlgItemText(213, m_fileDA58);
    SetDlgItemText(219, m_fileDA49);
    SetDlgItemText(235, m_fileREB);
    m_reading = false;
    ReadFiles();
    SetDlgItemText(204, m_pointGroupName);
    FillCombo(209, m_pointStyles, m_pointStyle);
    FillCombo(212, m_pointLabelStyles, m_pointLabelStyle);
    FillCombo(218, m_surfaceStyles, m_surfaceStyle);
    FillCombo(230, m_layerNames, m_pointLayer);
    FillCombo(229, m_layerNames, m_surfaceLayer);
    FillCombo(233, m_layerNames, m_breaklineLayer);
    for (int id : {209, 212, 218, 230, 229, 233})
        FitComboDropWidth(Combo(id));
    return TRUE;
}

void reb045Dlg::OnPickPoints()
{
    // Points come as DA45 or DA30 records, so all four extensions share one entry.
    PickFileIntoField(*this, 201, GroupFileFilter(MessageText, {L"045", L"030", L"D45", L"D30"}),
                      L"045", false, this);
}

void reb045Dlg::Enable(std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

// Keeps the two ways of input apart. With all fields empty both groups are open; text in 201, 213
// or 219 locks the combined group; text in 235 alone locks the separate group. If both hold text,
// the separate group stays enabled, so there is no state with everything locked.
void reb045Dlg::ApplyExclusion()
{
    const bool separateEmpty =
        ItemText(201).IsEmpty() && ItemText(213).IsEmpty() && ItemText(219).IsEmpty();
    const bool combinedEmpty = ItemText(235).IsEmpty();
    Enable({200, 201, 202, 203, 213, 216, 215, 219, 221}, !separateEmpty || combinedEmpty);
    Enable({234, 235, 236}, separateEmpty);
}

void reb045Dlg::OnPathChange()
{
    if (!m_reading)
        ReadFiles();
}

void reb045Dlg::ReadFiles()
{
    ApplyExclusion();
    Codes()->ResetContent();
    m_fileDA45 = ItemText(201);
    m_fileDA58 = ItemText(213);
    m_fileDA49 = ItemText(219);
    m_fileREB = ItemText(235);
    const bool drawPoints = IsDlgButtonChecked(222) == BST_CHECKED;
    // These defaults hold for a points file alone, for no file, and for a combined file without
    // triangles and breaklines: the point controls are open whatever box 222 says, and no codes
    // are listed.
    bool points = true, triangles = false, breaklines = false, listCodes = false;
    bool breaklinesRead = true;
    // Each file is read once as long as it stays as it is: the list follows
    // every character typed into a path.
    const reb::CompactTriangles& triangleData = m_reads.TriangleData();
    const reb::BreaklineArray& breaklineData = m_reads.BreaklineData();
    if (m_fileREB.IsEmpty()) {
        if (!m_fileDA58.IsEmpty() || !m_fileDA49.IsEmpty()) {
            points = drawPoints;
            triangles = !m_fileDA58.IsEmpty();
            breaklines = !m_fileDA49.IsEmpty();
            // With points and triangles present, the triangles supply the codes and the breakline
            // file is not read here. The flag then keeps the listing below from using breaklines
            // that an earlier path left in m_reads.
            breaklinesRead = false;
            if (m_reads.Points(m_fileDA45) >= 1) {
                if (m_reads.Triangles(m_fileDA58) >= 1) {
                    listCodes = true;
                } else {
                    listCodes = m_reads.Breaklines(m_fileDA49) != 0;
                    breaklinesRead = true;
                }
            }
        }
    } else {
        // One path serves all three readers, and the contents decide what is offered: a combined
        // file with triangles but no breaklines enables 218 and 229 and leaves 233 disabled.
        m_reads.Points(m_fileREB);
        m_reads.Triangles(m_fileREB);
        m_reads.Breaklines(m_fileREB);
        if (!triangleData.triangles.empty() || !breaklineData.IsEmpty()) {
            points = drawPoints;
            triangles = !triangleData.triangles.empty();
            breaklines = !breaklineData.IsEmpty();
            listCodes = !m_reads.PointData().empty();
        }
    }
    if (listCodes) {
        CStringArray codes;
        if (!triangleData.triangles.empty()) {
            for (const CString& code : triangleData.codes)
                codes.Add(code);
        } else if (breaklinesRead) {
            AddCodes(breaklineData, codes);
        }
        // AddString returns the index where the text landed, so the right item gets selected even
        // if the list box sorts.
        for (INT_PTR i = 0; i < codes.GetSize(); ++i)
            Codes()->SetSel(Codes()->AddString(codes[i]), TRUE);
    }

    // With only a DA45 path the point controls are open and box 222 is disabled. Adding a DA58
    // path enables 222, which from then on decides whether the point controls are open.
    Enable({205, 207, 210, 214, 223, 242, 243, 244, 245, 204, 209, 212, 230}, points);
    Enable({222, 206, 217, 239, 224}, triangles || breaklines);
    Enable({211, 225, 240, 241, 218, 229}, triangles);
    Enable({232, 246, 233}, breaklines);
}

void reb045Dlg::OnDrawPoints()
{
    // ReadFiles works out which controls apply, but it also refills the list with every code
    // selected. The selection is therefore saved by text and restored afterwards: with 10, 20 and
    // 30 listed and only 20 selected, only 20 is selected again.
    m_selectedCodes.RemoveAll();
    CListBox* codes = Codes();
    for (int i = 0; i < codes->GetCount(); ++i)
        if (codes->GetSel(i) > 0) {
            CString code;
            codes->GetText(i, code);
            m_selectedCodes.Add(code);
        }
    ReadFiles();
    for (int i = 0; i < codes->GetCount(); ++i) {
        CString code;
        codes->GetText(i, code);
        codes->SetSel(i, Contains(m_selectedCodes, code) ? TRUE : FALSE);
    }
}

// Why the files list no horizon: the reader's own message for the file
// that holds no points or no triangles, or that stopped at a line.
CString reb045Dlg::SurfaceFilesProblem()
{
    // Stops at the first trouble, so an unusable points file is reported before a bad triangle
    // file. OnOK has already copied a combined path into both members, so this serves both ways of
    // input.
    CString problem;
    int result = m_reads.Points(m_fileDA45);
    if (result <= 0) {
        problem = ReaderErrorText(result, m_fileDA45);
    } else {
        result = m_reads.Triangles(m_fileDA58);
        if (result <= 0)
            problem = ReaderErrorText(result, m_fileDA58);
        else if (m_reads.TriangleData().triangles.empty())
            problem = MessageText(150);
    }
    return problem.IsEmpty() ? MessageText(150) : problem;
}

bool reb045Dlg::GroupExists() const
{
    // A null array counts as holding no groups, so every name is then free.
    for (INT_PTR i = 0; m_pointGroups && i < m_pointGroups->GetSize(); ++i)
        if ((*m_pointGroups)[i]->name == m_pointGroupName)
            return true;
    return false;
}

void reb045Dlg::OnOK()
{
    // Stays 0 on every early return below; the flags reach the member only after the last check.
    m_importFlags = 0;
    m_fileDA45 = ItemText(201);
    m_fileDA58 = ItemText(213);
    m_fileDA49 = ItemText(219);
    m_fileREB = ItemText(235);
    // The combined file now stands for all three, so it runs through the last branch below: codes
    // must be selected, and breaklines are always among the flags.
    if (!m_fileREB.IsEmpty())
        m_fileDA45 = m_fileDA58 = m_fileDA49 = m_fileREB;
    m_pointGroupName = ItemText(204);
    m_selectedCodes.RemoveAll();
    CListBox* codes = Codes();
    for (int i = 0; i < codes->GetCount(); ++i)
        if (codes->GetSel(i) > 0) {
            CString code;
            codes->GetText(i, code);
            m_selectedCodes.Add(code);
        }
    m_pointLayer = ItemText(230);
    m_surfaceLayer = ItemText(229);
    m_breaklineLayer = ItemText(233);
    const bool layersValid = ValidLayerName(m_pointLayer) && ValidLayerName(m_surfaceLayer) &&
                             ValidLayerName(m_breaklineLayer);
    m_pointStyle = SelectedText(209);
    m_pointLabelStyle = SelectedText(212);
    m_surfaceStyle = SelectedText(218);
    const bool drawPoints = IsDlgButtonChecked(222) == BST_CHECKED;

    if (m_fileDA45.IsEmpty())
        return ErrorBox(MessageText(111) + L"DA45");
    if (!FileReadable(m_fileDA45))
        return UnreadableBox(m_fileDA45);
    UINT flags = 0;
    // For points alone the group is the whole result, so its name is required and must be new,
    // whatever box 222 says.
    if (m_fileDA58.IsEmpty() && m_fileDA49.IsEmpty()) {
        if (m_pointGroupName.IsEmpty())
            return ErrorBox(194);
        if (GroupExists())
            return ErrorBox(151);
        flags = kImportPointGroup;
    } else if (m_fileDA58.IsEmpty()) {
        if (!FileReadable(m_fileDA49))
            return UnreadableBox(m_fileDA49);
        if (drawPoints && m_pointGroupName.IsEmpty())
            return ErrorBox(194);
        if (drawPoints && GroupExists())
            return ErrorBox(151);
        flags = kImportBreaklines + (drawPoints ? kImportPointGroup : 0);
    } else {
        if (!FileReadable(m_fileDA58))
            return UnreadableBox(m_fileDA58);
        if (!m_fileDA49.IsEmpty() && !FileReadable(m_fileDA49))
            return UnreadableBox(m_fileDA49);
        if (drawPoints && m_pointGroupName.IsEmpty())
            return ErrorBox(194);
        // The count tells the causes apart: an empty list points to the files, a filled one to a
        // selection the user cleared.
        if (m_selectedCodes.IsEmpty())
            return ErrorBox(codes->GetCount() == 0 ? SurfaceFilesProblem() : MessageText(150));
        if (drawPoints && GroupExists())
            return ErrorBox(151);
        // Surfaces with points and breaklines give 2 + 1 + 4 = 7.
        flags = kImportSurfaces + (drawPoints ? kImportPointGroup : 0) +
                (m_fileDA49.IsEmpty() ? 0 : kImportBreaklines);
    }
    if (!layersValid)
        return ErrorBox(10);
    m_importFlags = flags;
    EndDialog(IDOK);
}

BOOL reb045Dlg::DestroyWindow()
{
    DestroyTips();
    return ExchangeDialog::DestroyWindow();
}

}  // namespace civreb
