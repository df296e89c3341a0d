#pragma once
// CSuperGridCtrl: a tree in the first column of an owner-drawn report list.
// The tree lives beside the list; a row exists for each node whose
// ancestors are all expanded and carries the node as its item data.

#include <map>
#include <vector>

#include "win/mfc.h"
#include "win/ui.h"

// Editors a column can open; other values open none.
enum CONTROLTYPE { kEditText = 0, kEditChoice = 1, kEditNumber = 5 };

constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

class CItemInfo {
public:
    void SetItemText(const CString& text) { itemText_ = text; }
    const CString& GetItemText() const { return itemText_; }
    void AddSubItemText(const CString& text) { subItems_.push_back(text); }
    // Throws the framework's invalid-argument error outside the array.
    const CString& GetSubItemText(int index) const;
    void SetSubItemText(int index, const CString& text);
    int GetItemCount() const { return static_cast<int>(subItems_.size()); }

    // Keys are column index - 1 (-1 = the first column).
    void SetControlType(int key, CONTROLTYPE type) { controls_[key] = type; }
    bool GetControlType(int key, CONTROLTYPE& type) const;
    void SetListData(int key, const CStringList& choices);
    const CStringList* GetListData(int key) const;
    void SetCellColor(int key, COLORREF color) { cellColors_[key] = color; }
    COLORREF GetCellColor(int key) const;

    int locked = 0;
    int kind = -1;
    COLORREF itemColor = kNoColor;

private:
    std::map<int, CONTROLTYPE> controls_;
    std::map<int, COLORREF> cellColors_;
    std::map<int, std::vector<CString>> choices_;
    mutable std::map<int, CStringList> choiceLists_;
    CString itemText_;
    std::vector<CString> subItems_;
};

class CSuperGridCtrl : public CListCtrl {
public:
    class CTreeItem : public CObject {
    public:
        ~CTreeItem() override;
        CPtrList children{10};
        CTreeItem* parent = nullptr;
        CItemInfo* info = nullptr;
        int collapsed = 0;
        int row = -1;
        int indent = -1;
        int childrenFlag = -1;

        bool HasChildren() const { return childrenFlag != -1 || !children.IsEmpty(); }
        CTreeItem* Child(POSITION& pos) const { return static_cast<CTreeItem*>(children.GetNext(pos)); }
    };

    CSuperGridCtrl();
    ~CSuperGridCtrl() override;

    // Node operations.
    CTreeItem* InsertRootItem(CItemInfo* info);
    CTreeItem* InsertItem(CTreeItem* parent, CItemInfo* info, bool show);
    int GetItemRow(const CTreeItem* node) const;
    // Rows above from keep their indices, so only the rest are written.
    void ReindexRows(int from = 0);
    int ExpandItem(CTreeItem* node, int row);
    void CollapseItem(CTreeItem* node, int flag, int firstChildRow);
    void Collapse(CTreeItem* node);
    void ExpandAll(CTreeItem* node, int& lastRow);
    void ExpandPathTo(CTreeItem* top, CTreeItem* node);
    int SelectItem(CTreeItem* node);
    void DeleteTreeItem(CTreeItem* node, int row);
    bool RemoveItem(CTreeItem* node, bool deleteIt);
    void DeleteRootItem(CTreeItem* node);
    bool HasChildNamed(const CTreeItem* node, const CString& text) const;
    int GetSelectedIndex() const;
    CTreeItem* GetNode(int row) const { return reinterpret_cast<CTreeItem*>(GetItemData(row)); }
    CTreeItem* GetRootItem() const;
    const CPtrList& RootItems() const { return roots_; }

    // Hooks an owner may override.
    virtual CItemInfo* CopyItemInfo(CItemInfo* info) { (void)info; return nullptr; }
    virtual int GetIcon(const CTreeItem* node) const;
    virtual COLORREF GetCellColor() const { return 0xC0; }
    virtual void SetCellText(CTreeItem* node, const LVITEMW& item);
    virtual int CountSiblingsWithText(const CTreeItem* node, const LVITEMW& item) const;
    virtual bool OnItemExpanding(CTreeItem* node, int row) { (void)row; return !(node->info && node->info->locked); }
    virtual void OnItemExpanded(CTreeItem* node, int row) { (void)node; (void)row; }
    virtual bool OnItemCollapsing(CTreeItem* node) { (void)node; return true; }
    virtual void OnItemCollapsed(CTreeItem* node) { (void)node; }
    virtual bool OnDeleteKey(CTreeItem* node, int row);
    virtual bool OnExpandAllKey(CTreeItem* node, int row) { (void)node; (void)row; return true; }
    virtual bool OnCollapseKey(CTreeItem* node, int row) { (void)node; (void)row; return true; }
    virtual bool OnExpandKey(CTreeItem* node, int row) { (void)node; (void)row; return true; }
    virtual bool OnReturnKey() { return false; }
    virtual void OnCellClick(UINT flags, CPoint point, const LVHITTESTINFO& hit, bool wasSelected);
    virtual bool OnItemClick(const LVHITTESTINFO& hit) { (void)hit; return true; }

    // Input and in-place editing.
    void EditSubItem(int row, int column);
    void ShowInPlaceCombo(int row, int column, const CStringList* choices);
    void MakeColumnVisible(int column);
    int GetColumnPosition(int column) const;
    int ComboDropWidth(const CStringList* choices);
    bool HitTestOnSign(CPoint point, const LVHITTESTINFO& hit) const;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Painting.
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawTreeItem(CDC* dc, const CTreeItem* node, const CRect& bounds);
    // The text as it fits width with margin, shortened and ended by "..."
    // when it does not.
    static CString FitCellText(CDC* dc, const CString& text, int width, int margin);

    // Material tree of the volume procedures (3, 13, 33).
    CTreeItem* InitMaterialTree(int procedure);
    int AddMaterial(const CString& name, int procedure);
    int AddMaterialEntry(CTreeItem* node, const CString& name, int kind, int procedure);
    int TreeToMaterialString(CString& text, int procedure);
    void MaterialStringToTree(const CString& text, int procedure);
    // Whether an edited text may be stored in the row's cell; refusals are
    // told in a message box.
    bool AcceptCellText(const CTreeItem* node, const LVITEMW& item);
    // The end of an in-place edit: checks, then stores the text.
    void ValidateCellEdit(const NMLVDISPINFO& info);

    // Adds the grid's own styles; fails without its image list.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

protected:
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnKeyDownNotice(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void InsertRow(int row, CTreeItem* node);
    void DeleteNode(CTreeItem* node);
    bool FindPath(CTreeItem* top, CTreeItem* node, std::vector<CTreeItem*>& path) const;
    bool Unlink(CTreeItem* top, CTreeItem* node);
    // Opens the editor of a cell's own kind; whether one was opened.
    bool OpenCellEditor(int row, int column, bool onEnter);
    CRect WidenedLabel(int row) const;
    // Expands or collapses a node as its button does; the row to show.
    bool Toggle(CTreeItem* node, int row, int& shown);
    int ColumnAt(int position) const;
    // Where a new last child of a shown, expanded parent goes.
    int RowAfterLastChild(const CTreeItem* parent, const CTreeItem* child) const;

    CPtrList roots_{10};
    CImageList images_;
    int iconWidth_ = 16;
    int iconHeight_ = 16;
public:
    int currentColumn = 0;
private:
    CPen treeLinePen_;
    CPen buttonFramePen_;
    CPen signPen_;
    CBrush buttonBrush_;
};

using CTreeItem = CSuperGridCtrl::CTreeItem;

// Material names may not hold these characters.
bool HoldsForbiddenNameCharacter(const CString& name);
