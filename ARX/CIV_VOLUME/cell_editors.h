#pragma once
// Editors that edit one cell of a list in place. Each takes the focus, and
// when it loses it reports to the list's parent with the list's
// end-of-label-editing notice and destroys (and deletes) itself. The choice
// list is the CComboInListView the legend shares; it closes on the next turn
// of the message loop.

#include "combo_in_list_view.h"
#include "leading_number.h"
#include "win/mfc.h"
#include "win/ui.h"

class CListEditCtrl : public CEdit {
public:
    CListEditCtrl(int row, int column, const CString& text);
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override { delete this; }
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next);
    // Makes room for the whole text, never past the parent's right edge.
    void WidenToText();
    void SendEndEdit(const CString* text);
    DECLARE_MESSAGE_MAP()

    int row_;
    int column_;
    CString initial_;
    int cancelled_ = 0;
    // The whole text selected at the start, so that typing replaces it.
    bool selectAll_ = false;
};

// Takes only a number read whole, written back with three decimals. It
// opens with its text selected: a number typed replaces the one shown
// rather than running into it ("0.25" before "0.000").
class CNumEditCtrl : public CListEditCtrl {
public:
    CNumEditCtrl(int row, int column, const CString& text) : CListEditCtrl(row, column, text) { selectAll_ = true; }

protected:
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()
};

// A number cell holds a thickness: 0 to 1000 m.
constexpr FieldLimits kCellNumberLimits{FieldFloor::Zero, 1000.0};

// The number of a cell's text, read as a number field's (FieldNumber); false
// and value untouched when the text is none within kCellNumberLimits.
bool ReadCellNumber(const CString& text, double& value);
