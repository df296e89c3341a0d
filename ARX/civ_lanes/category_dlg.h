#pragma once
// The frame of the road category dialogs: which checks are made, the site,
// alignment and profile to check, and the country's category area. The
// dialog works in place on the caller's site tree: a stored choice goes into
// the chosen alignment's record and marks the alignment (flag 1).

#include <vector>

#include "civ_records.h"
#include "site_dlg.h"
#include "win/ui.h"

// Bits of the check flags.
enum CheckFlag : unsigned {
    kCheckHorizontal = 0x01,
    kCheckVertical = 0x02,
    kCheckCrossFalls = 0x04,
    kCheckArcMinLength = 0x08,
    kCheckStraightMinLength = 0x10,
    kCheckStraightMaxLength = 0x20,
    kCheckReverseClothoid = 0x40,
};

class categoryBRIXDlg : public CDialog {
public:
    enum Action { kNoAction = 0, kCheck = 1, kPick = 2 };

    // The names preselect site, alignment and profile; sites is borrowed.
    categoryBRIXDlg(UINT templateId, const CString& siteName, const CString& alignmentName,
                    const CString& profileName, SiteArray* sites, CWnd* parent);

    CString siteName;
    CString alignmentName;
    CString profileName;
    int siteIndex = -1;
    int alignmentIndex = -1;
    int profileIndex = -1;
    int action = kNoAction;
    unsigned checkFlags = 0x7FFFFFFF;
    DesignParameterRecord ownRecord;  // the choice while no alignment is chosen
    CToolTipCtrl toolTip;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    struct ExtraCheck {
        int id;
        unsigned bit;
        int subject;  // message of what is checked
        int element;  // message of the element class
    };

    // What each country gives the frame.
    virtual int CaptionMessage() const = 0;
    virtual std::vector<ExtraCheck> ExtraChecks() const = 0;
    virtual int AlignmentListId() const { return 263; }
    virtual int ProfileListId() const { return 262; }
    virtual CString ParameterNote() const { return CString(); }
    virtual bool UpdatesChecksAtStartUp() const { return false; }
    virtual void FillCategoryLists() = 0;
    // Texts and lists of the category area, then LoadCategoryChoice.
    virtual void InitCategoryArea() = 0;
    // Shows the choice stored in the chosen alignment's record.
    virtual void LoadCategoryChoice() = 0;
    // The choice of the category area and its limits into record.
    virtual void ApplyCountryTable(DesignParameterRecord& record) = 0;

    // The chosen alignment's record, or null.
    DesignParameterRecord* ChosenRecord() const;
    // The category index the chosen alignment's record holds, from 0 to
    // last; a text that is none is named and the first entry, first, used.
    int StoredCategoryChoice(int last, const CString& first) const;
    void StoreCategoryChoice();

    void OnOK() override;
    void OnSelchangeSite();
    void OnSelchangeAlignment();
    void OnSelchangeProfile();
    // Lists 262 and 263 swap roles between the countries.
    void OnSelchange262();
    void OnSelchange263();
    void OnPickInDrawing();
    void OnShowParameters();
    void OnHelp();
    void OnCheckChanged();
    void OnDestroy();

    CComboBox& Combo(int id) const { return *static_cast<CComboBox*>(GetDlgItem(id)); }
    bool Checked(int id) const;

private:
    static constexpr int kSiteList = 261;
    CComboBox& SiteList() const { return Combo(kSiteList); }
    CComboBox& AlignmentList() const { return Combo(AlignmentListId()); }
    CComboBox& ProfileList() const { return Combo(ProfileListId()); }
    const tsite* Site() const;
    const talignment* ChosenAlignment() const;
    // Refills the alignment (or profile) list and takes entry 0 as the choice.
    void FillAlignments();
    void FillProfiles();
    int Preselect(CComboBox& list, const CStringArray& names, const CString& wanted) const;
    void UpdateCheckControls();
    void UpdateTips();

    SiteArray* m_sites;
    CBitmap m_pickPicture;
    CBitmap m_sitePicture;
    CBitmap m_alignmentPicture;
    CBitmap m_profilePicture;

    DECLARE_MESSAGE_MAP()
};
