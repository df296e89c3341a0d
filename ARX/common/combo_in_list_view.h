#pragma once
// A drop-down list over one cell of a list control: the chosen entry goes to
// the list as its end-of-label-editing notice when the box loses the focus;
// leaving without a choice, or with Escape, sends nothing.

#include "win/ui.h"

class CComboInListView : public CComboBox {
public:
    CComboInListView(int row, int column, const CStringList* choices);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT OnCreateWindow(WPARAM wParam, LPARAM lParam);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newWnd);
    void OnCloseUp();
    void PostNcDestroy() override;

private:
    int m_row;
    int m_column;
    CStringList m_choices;
    int m_cancelled = 0;

    DECLARE_MESSAGE_MAP()
};
