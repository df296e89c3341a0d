#pragma once
// A report list whose cells are edited in place with ZEdit; column 0 holds
// stations, which it keeps strictly ordered along the alignment.

#include "win/ui.h"

class ZEdit;

// What the table needs of the dialog it sits in.
class ZTableOwner {
public:
    // While true, clicks only select rows.
    virtual bool CellsLocked() const = 0;
    // Column LeftLaneCount() + 2 separates the left lanes from the right ones
    // and is not editable, nor is column 1.
    virtual int LeftLaneCount() const = 0;
    // +1 when stations grow down the table, -1 when they fall.
    virtual double StationDirection() const = 0;
    virtual void MarkTableEdited() = 0;
    // Whether an edited cell takes the text; else the owner names the
    // refusal and the cell keeps what it held.
    virtual bool CellTaken(int column, const CString& text) = 0;

protected:
    ~ZTableOwner() = default;
};

class ZTable : public CListCtrl {
public:
    // Row and column under a point in client coordinates; -1 when none.
    int CellFromPoint(CPoint point, int* column);
    // Opens the editor over a cell; null when the cell cannot be edited there.
    ZEdit* EditCell(int row, int column);

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);

private:
    ZTableOwner* Owner() const;
    void TakeFocus();
    void KeepStationInOrder(int row);

    DECLARE_MESSAGE_MAP()
};
