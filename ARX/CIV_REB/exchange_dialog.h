#pragma once
// What the exchange dialogs of the plug-in share: button and field images,
// combo-box tips, file fields with picker and viewer, help, message boxes.

#include <initializer_list>

#include "win/ui.h"

namespace civreb {

class ExchangeDialog : public CDialog {
public:
    ExchangeDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    // The prism dialogs bind their template from the resource library later.
    ExchangeDialog() = default;

protected:
    static constexpr int kBitmapSlots = 16;

    // Loads the named pictures into the slots in order, white shown as the
    // button face.
    void LoadBitmaps(std::initializer_list<const wchar_t*> names);
    void SetImage(int controlId, int slot);
    void SetText(int controlId, int message);

    void CreateTips(std::initializer_list<int> comboIds);
    // The tip of a combo box shows its current text.
    void UpdateTip(int comboId);
    void UpdateTip(int comboId, const CString& text);

    CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }
    CString ItemText(int id);
    // The selected item's text, empty when nothing is selected.
    CString SelectedText(int comboId);
    // Selects the item equal to value ignoring case; not found or empty: the
    // first item, and value is cleared when it was not found.
    void Preselect(int comboId, CString& value);
    void FillCombo(int comboId, const CStringArray& items, CString& preselected);

    // Picker (open or save) for a file field, then the field holds the path.
    bool PickFile(int editId, bool open, const wchar_t* e1, const wchar_t* e2);
    // Shows the file of the field in Notepad when it can be read.
    void ViewFile(int editId);
    void ShowHelp(const wchar_t* topic);

    void ErrorBox(const CString& text);
    void ErrorBox(int message) { ErrorBox(MessageText(message)); }
    // Message 134 with the file and why it does not open.
    void UnreadableBox(const CString& path);
    // Asks before an existing file is overwritten; true to go on.
    bool ConfirmOverwrite(const CString& path);
    static bool FileReadable(const CString& path);
    static bool ValidLayerName(const CString& name);
    static CString MessageText(int message);

    BOOL PreTranslateMessage(MSG* msg) override;
    void DestroyTips();

    CBitmap m_bitmaps[kBitmapSlots];
    CToolTipCtrl m_toolTip;
};

}  // namespace civreb
