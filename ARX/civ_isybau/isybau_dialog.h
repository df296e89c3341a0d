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
    // The text height typed in field 219; false, after a box naming the
    // field (label 210) and what was typed, when it is none.
    bool TakeTextHeight(double& height);
};

// The largest text height taken, in plotted millimetres.
inline constexpr double kLargestTextHeight = 100.0;

// The text height the text is: one number above 0 and at most
// kLargestTextHeight, with a decimal point; NaN for anything else.
double TextHeightOf(const CString& text);

}  // namespace isybau
