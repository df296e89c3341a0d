#pragma once
// What the ISYBAU dialogs share: texts from the message table, pictures on
// the button face, help topics, the text-height field.

#include "win/ui.h"

namespace isybau {

class IsybauDialog : public CDialog {
public:
    IsybauDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

protected:
    void SetText(int controlId, int message);
    CString ItemText(int controlId);
    CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }
    // Loads the picture with white on the button face and shows it in the control.
    void ShowImage(CBitmap& bitmap, const wchar_t* name, int controlId);
    void FillCombo(int id, const CStringArray& names, bool selectFirst);
    // The help topic of page 1-5 of the exchange chapter, when the help file is found.
    void ShowHelp(int page);
};

// The number in the text; 1.0 when that is 0 or less or no number.
double TextHeightOf(const CString& text);

}  // namespace isybau
