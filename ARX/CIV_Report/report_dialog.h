#pragma once
// What the three report dialogs share: the site and alignment lists loaded
// once per command while one use of the civil connection is held, the
// remembered choices, the output path with its chooser and tool tip, the
// three output check boxes, OK and Help. Each dialog adds its own lists.

#include "civ_records.h"
#include "civil/aecc_interfaces.h"
#include "image_button_with_style.h"
#include "report_records.h"
#include "win/ui.h"

using SiteList = CTypedPtrArray<CPtrArray, tsite*>;
using AlignmentList = CTypedPtrArray<CPtrArray, talignment2*>;

namespace ReportControl {
constexpr int kPath = 100;
constexpr int kSelectionGroup = 228;
constexpr int kOutputGroup = 230;
constexpr int kSiteLabel = 264;
constexpr int kSitePicture = 270;
constexpr int kSiteList = 261;
constexpr int kAlignmentLabel = 265;
constexpr int kAlignmentPicture = 271;
constexpr int kAlignmentList = 263;
constexpr int kSampleLineGroupList = 262;
constexpr int kPickAlignment = 126;
constexpr int kOutputButton = 233;
constexpr int kText = 274;
constexpr int kWorkbook = 275;
constexpr int kHtml = 276;
constexpr int kHelp = 9;
}  // namespace ReportControl

// Results a report dialog ends with besides OK and Cancel.
constexpr int kPickAlignmentResult = 126;
constexpr int kPickProfileResult = 125;
constexpr int kPickSecondResult = 232;

class CReportDialog : public CDialog {
public:
    // The dialog's fixed texts and pictures.
    struct Look {
        int titleMessage;
        int selectionGroupMessage;
        int secondPickResult;                // 125 or 232
        const wchar_t* helpTopic;
        const wchar_t* objectBitmaps[4];     // recoloured: white shows as button face
        const wchar_t* extraBitmap;          // the GLS dialog's corridor picture, else null
        int objectPictures[4];               // the bitmap labels of the object bitmaps
        int extraPicture;
        bool pathChangeDisablesOk;
    };

    CReportDialog(UINT templateId, const Look& look, CWnd* parent);
    ~CReportDialog() override;

    int listsLoaded = 0;
    IAeccDocument* document = nullptr;  // borrowed from the civil connection
    IAeccDatabase* database = nullptr;
    SiteList sites;
    AlignmentList alignments;
    CString chosenSite;
    CString chosenAlignment;
    int siteIndex = -1;
    int alignmentIndex = -1;
    CString outputPath;
    short outputText = 0;
    short outputWorkbook = 0;
    short outputHtml = 0;
    CToolTipCtrl toolTip;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // First loading: CanLoad, once the connection is there, may refuse it
    // (the next opening tries again); LoadOwnLists runs after the site tree
    // and the alignments. Derived dialogs free their own lists in their
    // destructors, before the connection use is given back here.
    virtual bool CanLoad() { return true; }
    virtual void LoadOwnLists() {}
    // The dialog's own lists at every opening, after site and alignment.
    virtual void FillOwnLists() = 0;
    // The lists that depend on the site, after a site change.
    virtual void FillAfterSiteChange() = 0;
    virtual bool OkRuleHolds() const = 0;
    // The dialog's own OK steps before the check boxes are read.
    virtual void OwnOkSteps() {}

    CComboBox& Combo(int id) const;
    static CString SelectedText(const CComboBox& combo);
    // Selects the last line equal to remembered, else the first; -1 when
    // the list is empty. remembered takes the selected line's text.
    static int SelectRemembered(CComboBox& combo, CString& remembered);
    // The site-tree record of the alignment selected in list 263.
    const talignment* SelectedAlignment() const;
    // Sample-line groups of the selected alignment (matched by handle) into
    // list 262; no line selected.
    void FillSampleLineGroups();
    void EnableOkWhenRuleHolds();

    void OnSiteChanged();
    void OnPathChanged();
    void OnBrowse();
    void OnPickAlignment();
    void OnPickSecond();
    void OnHelp();

    CImageButtonWithStyle pickAlignmentButton;
    CImageButtonWithStyle pickSecondButton;
    CImageButtonWithStyle outputButton;

private:
    void FirstLoading();
    void FillSites();
    void FillAlignments();
    void LoadBitmaps();

    Look m_look;
    CBitmap m_objectBitmaps[4];
    CBitmap m_extraBitmap;
    CBitmap m_pickBitmap;
    CBitmap m_saveBitmap;
    bool m_filling = false;

    DECLARE_MESSAGE_MAP()
};
