#pragma once
// The one-cell editor that a list control opens over a cell: Enter keeps the
// text, Esc discards it, losing the focus ends the edit and reports it to the
// list as the end of a label edit. It deletes itself with its window.

#include "win/ui.h"

class ZEdit : public CEdit {
public:
    static constexpr UINT kControlId = 500;

    ZEdit(int row, int column, const CString& text);

    int Row() const { return m_row; }
    int Column() const { return m_column; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT OnCreateWindow(WPARAM wParam, LPARAM lParam);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newWnd);
    void PostNcDestroy() override;

private:
    void WidenToText();

    int m_row;
    int m_column;
    CString m_initialText;
    bool m_cancelled = false;

    DECLARE_MESSAGE_MAP()
};
