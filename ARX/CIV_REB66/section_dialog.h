#pragma once
// What the plug-in's dialogs share: pictures with white shown as the button
// face, list tips, help, error boxes.

#include <initializer_list>

#include "win/ui.h"

namespace civreb66 {

class SectionDialog : public CDialog {
public:
    SectionDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

protected:
    static constexpr int kBitmapSlots = 8;

    void LoadBitmaps(std::initializer_list<const wchar_t*> names);
    void SetImage(int controlId, int slot);
    void SetText(int controlId, int message);

    void CreateTips(std::initializer_list<int> ids);
    void SetTip(int id, const CString& text);

    CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }
    CListBox* List(int id) { return static_cast<CListBox*>(GetDlgItem(id)); }
    CString ItemText(int id);
    // Empty when nothing is selected.
    CString SelectedText(int comboId);
    // The first entry beginning with prefix, or with an empty prefix the
    // first entry, whose text then goes into prefix.
    void SelectByPrefix(int comboId, CString& prefix, bool takeFirst = true);

    void ShowHelp(const wchar_t* topic);
    void ErrorBox(const CString& text);
    void ErrorBox(int message);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL DestroyWindow() override;

    CBitmap m_bitmaps[kBitmapSlots];
    CToolTipCtrl m_toolTip;
};

}  // namespace civreb66
