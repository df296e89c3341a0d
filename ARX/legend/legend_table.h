#pragma once
// The legend's grid: a report list whose cells are edited in place, the block
// and layer cells with a drop-down list of choices, the others as text, and
// whose last row is the entry row that adds a new row when its block is
// chosen. Not the common ZTable: that grid edits only as text, asks its
// dialog which cells are locked and keeps its station column ordered, while
// this one picks cells from lists, keeps an entry row that only its first
// cell opens, and copies and deletes rows from its menu and keys.

#include "win/ui.h"

class LegendTable : public CListCtrl {
public:
    static constexpr UINT kDeleteRowCommand = 30001;
    static constexpr UINT kInsertCopyCommand = 30002;
    static constexpr UINT kEditorId = 500;
    static constexpr int kSpacingColumn = 3;

    explicit LegendTable(int columns);
    LegendTable(const LegendTable&) = delete;
    LegendTable& operator=(const LegendTable&) = delete;

    // Rows from parallel arrays in column order, then the entry row.
    void FillFromArrays(const CStringArray* const* arrays);
    // The cells of every row but the entry row into the arrays.
    void ReadIntoArrays(CStringArray* const* arrays) const;
    // True while the spacing of row is what FillFromArrays put there (also in
    // a copy of such a row): such a text is kept as read, a typed one is read.
    bool SpacingAsFilled(int row) const;
    void InsertRowCopy();
    void DeleteRow();
    // Row under a point in client coordinates (-1: none) and its column.
    int HitTestCell(CPoint point, int* column);
    bool GetCellRect(int row, int column, CRect& rect);
    void ShowCellCombo(int row, int column, const CStringList* choices);
    void ShowCellEdit(int row, int column);

    CMenu menu;
    // Per column the choices of its drop-down list; null: edited as text.
    const CStringList* choiceLists[4] = {};
    int columnCount;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);

private:
    void AppendEntryRow();
    int FirstSelectedRow() const;
    void TakeFocus();
    void CloseEditor();

    DECLARE_MESSAGE_MAP()
};
