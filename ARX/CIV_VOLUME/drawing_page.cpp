/*
 * Runs the dialog page on which the site, alignment, sample line group, range of sample lines and
 * materials are chosen for procedures 21.003, 21.013 and 21.033; 21.003 adds a corridor and its
 * shapes. The lists form a chain: a fill method chooses the remembered name, holds the matching
 * object in m_selection and then fills the lists that depend on it, so a change refreshes
 * everything below it. m_selection and m_corridors own COM references, which are exchanged through
 * Hold and released in the destructor. CheckAndStore tests the input first, builds the material
 * string from the tree, takes the control values through PageOk and stores the choices last.
 */
#include "drawing_page.h"

#include <cmath>
#include <string>

#include "com_walk.h"
#include "acad/acutads.h"
#include "checked_format.h"
#include "face_bitmap.h"
#include "material_defs.h"
#include "material_defs_record.h"
#include "reb_file_fields.h"
#include "roadway_connection.h"
#include "settings_dlg.h"
#include "volume_frame.h"
#include "volume_msg.h"
#include "win/ui/commdlg.h"

namespace {

// Control ids of the dialog templates. The message map and DoDataExchange repeat several of them
// as plain numbers, so a changed id must be changed there too.
constexpr int kSiteList = 119;
constexpr int kAlignmentList = 117;
constexpr int kGroupList = 118;
constexpr int kCorridorList = 122;
constexpr int kShapeList = 120;
constexpr int kSurfaceList = 121;
constexpr int kStartList = 123;
constexpr int kEndList = 124;
constexpr int kStartStation = 151;
constexpr int kEndStation = 156;
constexpr int kNameEdit = 114;
constexpr int kVolEdit = 113;
constexpr int kCombinedEdit = 116;
constexpr int kBaseEdit = 173;
constexpr int kTreeFrame = 135;
// The tree is created at run time and is in no template, so its id has to stay clear of the
// template's ids.
constexpr int kTreeId = 4097;
// Shown in place of a station when no sample line is held or its station cannot be read.
constexpr const wchar_t* kNoStation = L"0+000.000";

// Replaces what a slot of the selection holds, releasing the old object.
template <class T>
void Hold(T*& slot, T* object)
{
    if (slot)
        slot->Release();
    // The slot takes over the caller's reference without AddRef. Pass only a pointer whose
    // reference may be given away, or null to empty the slot; a borrowed pointer would be released
    // once too often.
    slot = object;
}

CString Text(const std::wstring& text)
{
    return CString(text.c_str());
}

// Works for each interface with a get_Name getter, so sites, alignments, groups, corridors and
// surfaces share it.
template <class Item>
CString NameOf(Item* item)
{
    return Text(comwalk::TextOf(item, &Item::get_Name));
}

// The first entry whose whole text equals text without regard to case.
int FindEntry(CComboBox& combo, const CString& text)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString entry;
        combo.GetLBText(i, entry);
        if (entry.CompareNoCase(text) == 0)
            return i;
    }
    // CB_ERR is -1, which SetCurSel takes as "select nothing", so callers can pass the result on
    // unchecked.
    return CB_ERR;
}

// The comparison ignores case, so "Base" and "BASE" make one entry, spelled as the first one met.
void AddUnlessListed(CComboBox& combo, const CString& text)
{
    if (FindEntry(combo, text) == CB_ERR)
        combo.AddString(text);
}

// Chooses the remembered entry (the first when none is remembered); the
// chosen text becomes the remembered one, empty when nothing is chosen.
void ChooseRemembered(CComboBox& combo, CString& remembered)
{
    // With entries A and B, an empty remembered text gives index 0 and A; "b" gives index 1 and
    // the text becomes "B"; "C" gives CB_ERR. In the last case nothing is selected and the
    // remembered text is emptied, so the next fill starts with the first entry.
    const int index = remembered.IsEmpty() ? (combo.GetCount() > 0 ? 0 : CB_ERR)
                                           : FindEntry(combo, remembered);
    combo.SetCurSel(index);
    // Emptied only after the search above has used it; GetLBText then puts in the list's own
    // spelling.
    remembered.Empty();
    if (index != CB_ERR)
        combo.GetLBText(index, remembered);
}

// Reads the text from the list by index. While CBN_SELCHANGE is handled, the window text of a
// combo box can still be the previous choice, so GetWindowText would not do here.
CString ChosenText(CComboBox& combo)
{
    CString text;
    const int index = combo.GetCurSel();
    if (index != CB_ERR)
        combo.GetLBText(index, text);
    return text;
}

// A control value as stored; one that is no number counts as 0, as an
// empty one does.
double ControlValue(const CString& text)
{
    const double value = FieldNumber(text, kControlValueLimits);
    // Infinity and NaN must not pass, because some callers cast the result to int, which is
    // undefined for them.
    return std::isfinite(value) ? value : 0.0;
}

// Compares object ids, not pointers, since COM may hand out different interface pointers for one
// drawing object. A null pointer or an id that cannot be read counts as not the same.
bool SameObject(IAeccAlignment* a, IAeccAlignment* b)
{
    LONG_PTR idA = 0, idB = 0;
    return a && b && SUCCEEDED(a->get_ObjectID(&idA)) && SUCCEEDED(b->get_ObjectID(&idB)) &&
           idA == idB;
}

bool OnAlignment(IAeccBaseline* baseline, IAeccAlignment* alignment)
{
    CComPtr<IAeccAlignment> own;
    return SUCCEEDED(baseline->get_Alignment(&own)) && SameObject(own, alignment);
}

// Characters a material name may not hold.
constexpr const wchar_t* kRefusedInName = L"<>/\\\":;=|,*?`";

// The button does not take over the bitmap, so the CBitmap has to live as long as the button; that
// is why the images are members of the page. An id without a control is passed over.
void SetButtonImage(CWnd& page, int id, CBitmap& bitmap)
{
    if (auto* button = static_cast<CButton*>(page.GetDlgItem(id)))
        button->SetBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
}

void SetPicture(CWnd& page, int id, CBitmap& bitmap)
{
    if (auto* picture = static_cast<CStatic*>(page.GetDlgItem(id)))
        picture->SetBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
}

}  // namespace

DrawingPage::DrawingPage(int procedure, UINT templateId)
    : CDialog(templateId, nullptr), m_procedure(procedure)
{
}

// m_corridors is not part of m_selection, so it needs a release of its own.
DrawingPage::~DrawingPage()
{
    ReleaseDrawingSelection(m_selection);
    Hold(m_corridors, static_cast<IAeccCorridors*>(nullptr));
}

// The numbers are the list ids declared at the top: 119 site, 117 alignment, 118 group, 122
// corridor, 123 start, 124 end.
BEGIN_MESSAGE_MAP(DrawingPage, CDialog)
    ON_CBN_SELCHANGE(119, &DrawingPage::OnSiteChanged)
    ON_CBN_SELCHANGE(117, &DrawingPage::OnAlignmentChanged)
    ON_CBN_SELCHANGE(118, &DrawingPage::OnGroupChanged)
    ON_CBN_SELCHANGE(122, &DrawingPage::OnCorridorChanged)
    ON_CBN_SELCHANGE(123, &DrawingPage::OnStartChanged)
    ON_CBN_SELCHANGE(124, &DrawingPage::OnEndChanged)
    ON_BN_CLICKED(100, &DrawingPage::OnAddMaterial)
    ON_BN_CLICKED(101, &DrawingPage::OnAddShape)
    ON_BN_CLICKED(103, &DrawingPage::OnAddSurface)
    ON_BN_CLICKED(102, &DrawingPage::OnRemove)
    ON_BN_CLICKED(163, &DrawingPage::OnSettings)
    ON_BN_CLICKED(112, &DrawingPage::OnPickVol)
    ON_BN_CLICKED(115, &DrawingPage::OnPickCombined)
    ON_BN_CLICKED(176, &DrawingPage::OnPickBase)
END_MESSAGE_MAP()

void DrawingPage::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // DDX_Control fails on a control that the template lacks, so the shape list and its button are
    // bound for 21.003 only.
    if (m_procedure == kProcedure21003)
        DDX_Control(dx, kShapeList, m_shapes);
    DDX_Control(dx, kNameEdit, m_name);
    DDX_Control(dx, kTreeFrame, m_frame);
    DDX_Control(dx, kSurfaceList, m_surfaces);
    DDX_Control(dx, 100, m_add);
    if (m_procedure == kProcedure21003)
        DDX_Control(dx, 101, m_addShape);
    DDX_Control(dx, 103, m_addSurface);
    DDX_Control(dx, 102, m_remove);
    DDX_Control(dx, 163, m_settings);
}

BOOL DrawingPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool corridors = m_procedure == kProcedure21003;
    // Pairs of control id and message number. Ids that the template of the current procedure lacks
    // are skipped, so one table serves all procedures.
    const struct {
        int id, message;
    } texts[] = {{138, 104}, {139, 129}, {137, 103}, {148, 105}, {145, 121}, {141, 130}, {142, 131},
                 {143, 132}, {144, 133}, {140, 250}, {150, 80},  {149, 81},  {157, 82}};
    for (const auto& t : texts)
        if (CWnd* item = GetDlgItem(t.id))
            item->SetWindowText(GetMsg(t.message));

    m_plus.LoadBitmap(128);
    m_cross.LoadBitmap(131);
    m_disk.LoadBitmap(110);
    SetButtonImage(*this, 100, m_plus);
    SetButtonImage(*this, 103, m_plus);
    if (corridors)
        SetButtonImage(*this, 101, m_plus);
    SetButtonImage(*this, 102, m_cross);
    for (int id : {112, 115, 176})
        SetButtonImage(*this, id, m_disk);
    m_site.LoadBitmap(133);
    m_alignment.LoadBitmap(135);
    m_group.LoadBitmap(134);
    // Recoloured before the handles go to the picture controls below, so that white areas take the
    // colour of the dialog.
    ReplaceWhiteWithButtonFace(m_site);
    ReplaceWhiteWithButtonFace(m_alignment);
    ReplaceWhiteWithButtonFace(m_group);
    SetPicture(*this, 152, m_site);
    SetPicture(*this, 153, m_alignment);
    SetPicture(*this, 154, m_group);
    if (corridors) {
        m_corridorPicture.LoadBitmap(137);
        SetPicture(*this, 155, m_corridorPicture);
    }

    CRect frame;
    // The frame control only marks the place of the tree. Its rectangle comes in screen
    // coordinates and must be converted to client coordinates before the tree is created there;
    // the frame itself is then hidden.
    m_frame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    m_frame.ShowWindow(SW_HIDE);
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, frame, this, kTreeId);
    m_tree.SetExtendedStyle(0);
    m_tree.InitMaterialTree(m_procedure);
    m_tree.ModifyStyleEx(0, WS_EX_CLIENTEDGE);

    // The remembered names must be loaded before FillSiteList, whose chain of fills looks them up
    // and replaces them with what was really chosen.
    m_siteName = LoadRecordText(L"site");
    m_alignmentName = LoadRecordText(L"alignment");
    m_groupName = LoadRecordText(L"slGroup");
    if (corridors)
        m_corridorName = LoadRecordText(L"corridor");

    FillSiteList();
    FillSurfaceList();

    CString stored;
    // Needs the tree created and initialised above, because the stored materials are put straight
    // into it.
    LoadMaterialDefs(stored, m_procedure);
    if (!stored.IsEmpty())
        m_tree.MaterialStringToTree(CString(stored), m_procedure);

    // Start values. OnSettings can replace them, and PageOk puts stored record texts over them.
    m_kwx = m_kwy = m_kwz = m_kwf = m_koay = m_koaz = m_koel = 0;
    m_kwrw = 0;
    m_settings.SetWindowText(GetMsg(301));
    return TRUE;
}

void DrawingPage::FillSiteList()
{
    CComboBox& list = *Combo(kSiteList);
    list.ResetContent();
    CComPtr<IAeccSites> sites;
    IAeccDatabase* database = VolumeDatabase();
    if (!database || FAILED(database->get_Sites(&sites)) || !sites)
        return;
    // This entry stands for alignments that belong to no site. The code knows it by a leading '*',
    // so the message text has to begin with one.
    list.AddString(GetMsg(7));
    comwalk::ForEachItem<IAeccSite>(sites.p, [&](IAeccSite* site) {
        list.AddString(NameOf(site));
        return true;
    });
    ChooseRemembered(list, m_siteName);
    IAeccSite* site = nullptr;
    // The '*' entry is no site object, so the selection then holds none and FillAlignmentList goes
    // by the name alone.
    if (!m_siteName.IsEmpty() && m_siteName[0] != L'*')
        site = comwalk::FirstNamed<IAeccSite>(sites.p, std::wstring(m_siteName.GetString()));
    Hold(m_selection.site, site);
    FillAlignmentList();
}

// Takes the alignments of the held site, or the siteless ones of the document when the site name
// begins with '*'. Without a site name the alignment is released and the lists below are emptied
// by the same calls.
void DrawingPage::FillAlignmentList()
{
    CComboBox& list = *Combo(kAlignmentList);
    list.ResetContent();
    IAeccAlignment* alignment = nullptr;
    if (!m_siteName.IsEmpty()) {
        CComPtr<IAeccAlignments> alignments;
        if (m_siteName[0] == L'*') {
            if (IAeccDocument* document = VolumeDocument())
                document->get_AlignmentsSiteless(&alignments);
        } else if (m_selection.site) {
            m_selection.site->get_Alignments(&alignments);
        }
        comwalk::ForEachItem<IAeccAlignment>(alignments.p, [&](IAeccAlignment* item) {
            list.AddString(NameOf(item));
            return true;
        });
        ChooseRemembered(list, m_alignmentName);
        if (!m_alignmentName.IsEmpty())
            alignment = comwalk::FirstNamed<IAeccAlignment>(alignments.p,
                                                            std::wstring(m_alignmentName.GetString()));
    }
    Hold(m_selection.alignment, alignment);
    // The order matters for 21.003: the group step fills the shape list while the previous
    // corridor is still held, and FillCorridorList then chooses the corridor for the new alignment
    // and fills the shapes again.
    FillSampleLineGroupList();
    if (m_procedure == kProcedure21003)
        FillCorridorList();
}

void DrawingPage::FillSampleLineGroupList()
{
    CComboBox& list = *Combo(kGroupList);
    list.ResetContent();
    CComPtr<IAeccSampleLineGroups> groups;
    // Without an alignment groups stays null, so the list is empty, the group is released and the
    // sample line lists are cleared in turn.
    if (m_selection.alignment)
        m_selection.alignment->get_SampleLineGroups(&groups);
    comwalk::ForEachItem<IAeccSampleLineGroup>(groups.p, [&](IAeccSampleLineGroup* group) {
        list.AddString(NameOf(group));
        return true;
    });
    ChooseRemembered(list, m_groupName);
    IAeccSampleLineGroup* group = nullptr;
    if (groups && !m_groupName.IsEmpty())
        group = comwalk::FirstNamed<IAeccSampleLineGroup>(groups.p, std::wstring(m_groupName.GetString()));
    Hold(m_selection.group, group);
    if (m_procedure == kProcedure21003)
        FillCorridorShapeList();
    FillSampleLineLists();
}

// Looks the name up in the held group; null without a group or a name. The result goes to Hold,
// which releases it later, so the reference belongs to the caller.
IAeccSampleLine* DrawingPage::SampleLineNamed(const CString& name) const
{
    if (!m_selection.group || name.IsEmpty())
        return nullptr;
    CComPtr<IAeccSampleLines> lines;
    m_selection.group->get_SampleLines(&lines);
    return comwalk::FirstNamed<IAeccSampleLine>(lines.p, std::wstring(name.GetString()));
}

// Both lists get the same names in the same order, so their indexes can be compared to tell
// whether Start lies before End.
void DrawingPage::FillSampleLineLists()
{
    CComboBox& start = *Combo(kStartList);
    CComboBox& end = *Combo(kEndList);
    start.ResetContent();
    end.ResetContent();
    if (!m_selection.group) {
        Hold(m_selection.firstLine, static_cast<IAeccSampleLine*>(nullptr));
        Hold(m_selection.lastLine, static_cast<IAeccSampleLine*>(nullptr));
        ShowStationRange();
        return;
    }
    CComPtr<IAeccSampleLines> lines;
    m_selection.group->get_SampleLines(&lines);
    comwalk::ForEachItem<IAeccSampleLine>(lines.p, [&](IAeccSampleLine* line) {
        const CString name = NameOf(line);
        start.AddString(name);
        end.AddString(name);
        return true;
    });
    if (start.GetCount() > 0) {
        // A name that is not in this group falls back to the widest range: with 12 sample lines
        // and no remembered names, Start becomes index 0 and End index 11.
        int first = m_firstName.IsEmpty() ? CB_ERR : FindEntry(start, m_firstName);
        if (first == CB_ERR)
            first = 0;
        start.SetCurSel(first);
        start.GetLBText(first, m_firstName);
        int last = m_lastName.IsEmpty() ? CB_ERR : FindEntry(end, m_lastName);
        if (last == CB_ERR)
            last = end.GetCount() - 1;
        end.SetCurSel(last);
        end.GetLBText(last, m_lastName);
    }
    // Runs after the names have been replaced by the chosen entries, so the held lines match what
    // the lists show.
    Hold(m_selection.firstLine, SampleLineNamed(m_firstName));
    Hold(m_selection.lastLine, SampleLineNamed(m_lastName));
    ShowStationRange();
}

// Writes the stations of the held lines beside the lists and notes the list positions in
// m_selection. It has to follow each change of firstLine or lastLine.
void DrawingPage::ShowStationRange()
{
    double station = 0.0;
    if (m_selection.firstLine && SUCCEEDED(m_selection.firstLine->get_Station(&station))) {
        SetDlgItemText(kStartStation, FormatStation(station));
        m_selection.firstIndex = Combo(kStartList)->GetCurSel();
    } else {
        SetDlgItemText(kStartStation, kNoStation);
    }
    if (m_selection.lastLine && SUCCEEDED(m_selection.lastLine->get_Station(&station))) {
        SetDlgItemText(kEndStation, FormatStation(station));
        m_selection.lastIndex = Combo(kEndList)->GetCurSel();
    } else {
        SetDlgItemText(kEndStation, kNoStation);
    }
}

// Lists the corridors that have a baseline on the chosen alignment, chooses the remembered one and
// passes on to the shape list.
void DrawingPage::FillCorridorList()
{
    CComboBox& list = *Combo(kCorridorList);
    list.ResetContent();
    // get_Corridors below writes straight into the raw pointer without releasing what it held, so
    // the old collection must go first.
    Hold(m_corridors, static_cast<IAeccCorridors*>(nullptr));
    if (ConnectRoadwayApplication() == 1) {
        CComPtr<IAeccRoadwayDocument> roadway;
        if (IAeccDocument* document = RoadwayDocument())
            document->QueryInterface(__uuidof(IAeccRoadwayDocument), reinterpret_cast<void**>(&roadway));
        if (roadway)
            roadway->get_Corridors(&m_corridors);
        // Ends the connection made above, and only when it succeeded. The collection in
        // m_corridors keeps its own reference and is still used after this.
        ReleaseRoadwayApplication();
    }
    if (m_selection.alignment && m_corridors)
        comwalk::ForEachItem<IAeccCorridor>(m_corridors, [&](IAeccCorridor* corridor) {
            CComPtr<IAeccBaselines> baselines;
            corridor->get_Baselines(&baselines);
            const CString name = NameOf(corridor);
            comwalk::ForEachItem<IAeccBaseline>(baselines.p, [&](IAeccBaseline* baseline) {
                if (OnAlignment(baseline, m_selection.alignment))
                    list.AddString(name);
                return true;
            });
            return true;
        });
    ChooseRemembered(list, m_corridorName);
    IAeccCorridor* corridor = nullptr;
    if (!m_corridorName.IsEmpty() && m_corridors)
        corridor = comwalk::FirstNamed<IAeccCorridor>(m_corridors, std::wstring(m_corridorName.GetString()));
    Hold(m_selection.corridor, corridor);
    FillCorridorShapeList();
}

// Gathers the shape codes that the corridor yields at the stations of the sample lines. It needs
// alignment, corridor and group; if one is missing the list stays empty.
void DrawingPage::FillCorridorShapeList()
{
    CComboBox& list = *Combo(kShapeList);
    list.ResetContent();
    if (!m_selection.alignment || !m_selection.corridor)
        return;
    CComPtr<IAeccBaselines> baselines;
    CComPtr<IAeccBaseline> baseline;
    m_selection.corridor->get_Baselines(&baselines);
    comwalk::ForEachItem<IAeccBaseline>(baselines.p, [&](IAeccBaseline* item) {
        if (!OnAlignment(item, m_selection.alignment))
            return true;
        baseline = item;
        // Returning false ends the walk, so the first baseline on the alignment is taken;
        // returning true goes on to the next item.
        return false;
    });
    if (!baseline || !m_selection.group)
        return;
    CComPtr<IAeccSampleLines> lines;
    m_selection.group->get_SampleLines(&lines);
    comwalk::ForEachItem<IAeccSampleLine>(lines.p, [&](IAeccSampleLine* line) {
        double station = 0.0;
        if (FAILED(line->get_Station(&station)))
            return true;
        // A VT_R8 variant holds the station by value, so no VariantClear is needed afterwards.
        VARIANT at;
        VariantInit(&at);
        at.vt = VT_R8;
        at.dblVal = station;
        CComPtr<IAeccAppliedAssembly> assembly;
        // A station without an applied assembly is skipped, and the walk goes on with the next
        // sample line.
        if (FAILED(baseline->GetAppliedAssemblyAtStation(at, &assembly)) || !assembly)
            return true;
        CComPtr<IAeccAppliedSubassemblies> subassemblies;
        assembly->get_AppliedSubassemblies(&subassemblies);
        comwalk::ForEachItem<IAeccAppliedSubassembly>(subassemblies.p, [&](IAeccAppliedSubassembly* sub) {
            CComPtr<IAeccCalculatedShapes> shapes;
            sub->get_CalculatedShapes(&shapes);
            comwalk::ForEachItem<IAeccCalculatedShape>(shapes.p, [&](IAeccCalculatedShape* shape) {
                CComPtr<IAeccCorridorCodes> codes;
                long count = 0;
                if (FAILED(shape->get_CorridorCodes(&codes)) || !codes || FAILED(codes->get_Count(&count)))
                    return true;
                for (long i = 0; i < count; ++i) {
                    BSTR code = nullptr;
                    // Neighbouring stations mostly repeat the same codes: a code found at ten
                    // stations still gives one entry.
                    if (SUCCEEDED(codes->Item(comwalk::IndexVariant(i), &code)) && code)
                        AddUnlessListed(list, CString(code));
                    // Each code is a string of its own that the caller must free. CString has
                    // copied it by now, and SysFreeString accepts null.
                    SysFreeString(code);
                }
                return true;
            });
            return true;
        });
        return true;
    });
    list.SetCurSel(0);
}

// Surfaces depend on no other choice, so the list is filled once, when the dialog opens, and stays
// out of the chain of fills.
void DrawingPage::FillSurfaceList()
{
    CComboBox& list = *Combo(kSurfaceList);
    CComPtr<IAeccSurfaces> surfaces;
    if (IAeccDocument* document = VolumeDocument())
        document->get_Surfaces(&surfaces);
    comwalk::ForEachItem<IAeccSurface>(surfaces.p, [&](IAeccSurface* surface) {
        AddUnlessListed(list, NameOf(surface));
        return true;
    });
    list.SetCurSel(0);
}

void DrawingPage::OnSiteChanged()
{
    CComboBox& list = *Combo(kSiteList);
    if (list.GetCurSel() != CB_ERR)
        m_siteName = ChosenText(list);
    // The names below the site are emptied so that the fills take the first entry of each new
    // list. Kept names would select nothing where the new site lacks them.
    m_alignmentName.Empty();
    m_groupName.Empty();
    m_corridorName.Empty();
    FillSiteList();
}

void DrawingPage::OnAlignmentChanged()
{
    // The site stays; only the names that hang on the alignment are emptied before the refill.
    m_alignmentName = ChosenText(*Combo(kAlignmentList));
    m_groupName.Empty();
    m_corridorName.Empty();
    FillAlignmentList();
}

void DrawingPage::OnGroupChanged()
{
    m_groupName = ChosenText(*Combo(kGroupList));
    FillSampleLineGroupList();
    FillSampleLineLists();
}

void DrawingPage::OnCorridorChanged()
{
    // The refill finds the corridor again by this name, holds it and fills the shapes that belong
    // to it.
    m_corridorName = ChosenText(*Combo(kCorridorList));
    FillCorridorList();
}

void DrawingPage::OnStartChanged()
{
    CComboBox& start = *Combo(kStartList);
    const int end = Combo(kEndList)->GetCurSel();
    // 21.003 keeps Start before End; the other pages take any pair and
    // refuse a reversed range at OK.
    if (m_procedure == kProcedure21003 && (end == CB_ERR || start.GetCurSel() >= end)) {
        // With End at index 5, Start may move to 4, but a choice of 5 returns to the entry in
        // m_firstName. SetCurSel sends no CBN_SELCHANGE, so this handler is not entered again.
        start.SetCurSel(FindEntry(start, m_firstName));
        return;
    }
    m_firstName = ChosenText(start);
    if (m_selection.group)
        Hold(m_selection.firstLine, SampleLineNamed(m_firstName));
    ShowStationRange();
}

void DrawingPage::OnEndChanged()
{
    CComboBox& end = *Combo(kEndList);
    if (m_procedure == kProcedure21003 && end.GetCurSel() < Combo(kStartList)->GetCurSel()) {
        // Puts back the entry still named in m_lastName, for example when End is set to index 2
        // while Start is at 3. The held line and the shown station are left as they were.
        end.SetCurSel(FindEntry(end, m_lastName));
        return;
    }
    m_lastName = ChosenText(end);
    if (m_selection.group)
        Hold(m_selection.lastLine, SampleLineNamed(m_lastName));
    ShowStationRange();
}

void DrawingPage::OnAddMaterial()
{
    if (!m_tree.GetSafeHwnd())
        return;
    CString name;
    m_name.GetWindowText(name);
    if (name.IsEmpty())
        return;
    // FindOneOf gives the position of the first refused character, which may be 0, or -1 when
    // there is none.
    if (name.FindOneOf(kRefusedInName) >= 0) {
        AfxMessageBox(GetMsg(29), MB_ICONEXCLAMATION);
        return;
    }
    m_tree.AddMaterial(name, m_procedure);
}

// kind 1 takes the text of the shape list, any other kind that of the surface list; kind is also
// passed on to the tree with the entry.
void DrawingPage::AddChosenEntry(int kind)
{
    if (!m_tree.GetSafeHwnd())
        return;
    CString text;
    (kind == 1 ? m_shapes : m_surfaces).GetWindowText(text);
    // -1 means that no row is selected, and row 0 takes no entries, so a row below it has to be
    // selected first. OnRemove spares row 0 in the same way.
    const int row = m_tree.GetSelectedIndex();
    if (row > 0 && !text.IsEmpty())
        m_tree.AddMaterialEntry(m_tree.GetNode(row), text, kind, m_procedure);
}

void DrawingPage::OnAddShape()
{
    AddChosenEntry(1);
}

void DrawingPage::OnAddSurface()
{
    AddChosenEntry(2);
}

void DrawingPage::OnRemove()
{
    if (!m_tree.GetSafeHwnd())
        return;
    const int row = m_tree.GetSelectedIndex();
    if (row != -1 && row != 0)
        m_tree.DeleteTreeItem(m_tree.GetNode(row), row);
}

// Takes over the control values when the settings dialog ends with OK; Cancel leaves them as they
// are. KOAZ is read for 21.013 only, KOEL not for 21.033 and KWRW not for 21.013, the same split
// as in PageOk.
void DrawingPage::OnSettings()
{
    Settings settings(this);
    settings.m_procedure = m_procedure;
    if (settings.DoModal() != IDOK)
        return;
    m_kwx = ControlValue(settings.m_kwx);
    m_kwy = ControlValue(settings.m_kwy);
    m_kwz = ControlValue(settings.m_kwz);
    m_kwf = ControlValue(settings.m_kwf);
    m_koay = ControlValue(settings.m_koay);
    if (m_procedure == kProcedure21013)
        m_koaz = ControlValue(settings.m_koaz);
    if (m_procedure != kProcedure21033)
        m_koel = ControlValue(settings.m_koel);
    // The cast drops the decimals, so 2.9 becomes 2.
    if (m_procedure != kProcedure21013)
        m_kwrw = static_cast<int>(ControlValue(settings.m_kwrw));
}

void DrawingPage::OnPickVol()
{
    PickPairFileIntoField(*this, kVolEdit, GetMsg, L"VOL", L"VOL", true, nullptr);
}

void DrawingPage::OnPickCombined()
{
    // The file extension follows the procedure: 6D for 21.013, 7D for 21.033 and 13D for 21.003.
    const wchar_t* extension = m_procedure == kProcedure21013   ? L"6D"
                               : m_procedure == kProcedure21033 ? L"7D"
                                                                : L"13D";
    PickPairFileIntoField(*this, kCombinedEdit, GetMsg, extension, extension, true, nullptr);
}

void DrawingPage::OnPickBase()
{
    PickPairFileIntoField(*this, kBaseEdit, GetMsg, L"", L"", true, nullptr);
}

int DrawingPage::MakeMaterialString()
{
    // Emptied first so that nothing from an earlier call is left in the string. The return value
    // is the status that CheckAndStore turns into a message.
    m_materials.Empty();
    return m_tree.TreeToMaterialString(m_materials, m_procedure);
}

// Puts the stored record texts over the control values and reads the three file names into
// members. A key without a text leaves its value alone, so that one keeps its start value or what
// OnSettings gave it.
void DrawingPage::PageOk()
{
    struct {
        const wchar_t* key;
        double* value;
    } numbers[] = {{L"KWX", &m_kwx}, {L"KWY", &m_kwy}, {L"KWZ", &m_kwz}, {L"KWF", &m_kwf},
                   {L"KOAY", &m_koay}, {L"KOAZ", &m_koaz}, {L"KOEL", &m_koel}};
    for (const auto& n : numbers) {
        // As a CString the key is compared by its text; with plain pointers == would compare
        // addresses.
        const CString key = n.key;
        if ((key == L"KOAZ" && m_procedure != kProcedure21013) ||
            (key == L"KOEL" && m_procedure == kProcedure21033))
            continue;
        const CString text = LoadRecordText(n.key);
        if (!text.IsEmpty())
            *n.value = ControlValue(text);
    }
    if (m_procedure != kProcedure21013) {
        const CString text = LoadRecordText(L"KWRW");
        if (!text.IsEmpty())
            m_kwrw = static_cast<int>(ControlValue(text));
    }
    GetDlgItemText(kVolEdit, m_volName);
    GetDlgItemText(kCombinedEdit, m_combinedName);
    GetDlgItemText(kBaseEdit, m_baseName);
}

// Tests the first part of each material, which holds its name, and stops at the first one refused.
// "Gravel" passes with six characters, "Concrete" fails with eight, and "Sand 1" fails for its
// blank.
static bool CheckMaterialNames(const CString& materials)
{
    // The REB records hold a position's name in seven columns as one word:
    // a longer name or one with a blank would refuse every record file.
    CStringArray list;
    SplitMaterials(materials, list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        CStringArray parts;
        SplitMaterialParts(list[i], parts);
        if (parts.GetSize() == 0)
            continue;
        MaterialPart part;
        ParseMaterialPart(parts[0], part);
        if (part.name.GetLength() <= 7 && part.name.Find(L' ') < 0)
            continue;
        CString message;
        message.Format(CheckedFormat(GetMsg(34), L"Material %s: more than seven characters or a blank."),
                       part.name.GetString());
        // The message also goes to the command line, where it can still be read after the box is
        // closed.
        acutPrintf(L"\n%s", message.GetString());
        AfxMessageBox(message, MB_ICONERROR);
        return false;
    }
    return true;
}

// Returns false after a message when an input is refused, and nothing is stored in that case.
// materials is set only once all checks have passed.
bool DrawingPage::CheckAndStore(CString& materials)
{
    // Shows the message and returns false, so that a failed check can end the method in one
    // statement.
    auto refuse = [](int message) {
        AfxMessageBox(GetMsg(message), MB_ICONERROR);
        return false;
    };
    CString vol, combined;
    GetDlgItemText(kVolEdit, vol);
    GetDlgItemText(kCombinedEdit, combined);
    // One of the two file names is enough; only when both are empty is the input refused.
    if (vol.IsEmpty() && combined.IsEmpty())
        return refuse(109);
    const struct {
        int id, message;
    } lists[] = {{kSiteList, 14}, {kAlignmentList, 15}, {kGroupList, 16}, {kStartList, 16}, {kEndList, 16}};
    for (const auto& l : lists) {
        CString text;
        GetDlgItemText(l.id, text);
        if (text.IsEmpty())
            return refuse(l.message);
    }
    // A last sample line before the first would give a run without
    // stations and empty files.
    if (Combo(kEndList)->GetCurSel() < Combo(kStartList)->GetCurSel())
        return refuse(33);
    // 0 gives message 18, and -1 to -5 give messages 21 to 25: for -3, 20 - (-3) = 23.
    const int made = MakeMaterialString();
    if (made == 0)
        return refuse(18);
    if (made <= -1 && made >= -5)
        return refuse(20 - made);
    if (!CheckMaterialNames(m_materials))
        return false;
    materials = m_materials;
    // Called after the last check, so a refused input leaves the control values and file names of
    // the page untouched.
    PageOk();

    CString site, alignment, group, corridor;
    GetDlgItemText(kSiteList, site);
    GetDlgItemText(kAlignmentList, alignment);
    GetDlgItemText(kGroupList, group);
    const wchar_t* keys[] = {L"site", L"alignment", L"slGroup", L"corridor"};
    CString texts[4] = {site, alignment, group, CString()};
    // Keys and texts go in pairs by index. With a count of 3 the fourth pair, the corridor, is
    // left out, so for 21.013 and 21.033 no corridor text is handed over.
    int count = 3;
    if (m_procedure == kProcedure21003) {
        GetDlgItemText(kCorridorList, texts[3]);
        count = 4;
    }
    StoreRecordTexts(keys, texts, count);
    StoreMaterialDefs(m_materials, m_procedure);
    return true;
}
