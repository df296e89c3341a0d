/*
 * Keeps a tree of nodes and the rows of a list control in step. The tree owns the texts, editors,
 * choices and colours; the list holds copies of the texts for whatever is on show. Showing or
 * expanding nodes fills rows from the tree, collapsing drops rows but keeps the nodes, and
 * deleting removes both. Nodes cache their row number, so a change that shifts rows has to be
 * followed by ReindexRows before rows are looked up again. Key presses and finished edits run
 * through these same operations once a hook or check agrees.
 */
#include "super_grid_ctrl.h"

#include <algorithm>

const CString& CItemInfo::GetSubItemText(int index) const
{
    if (index < 0 || index >= static_cast<int>(subItems_.size()))
        AfxThrowInvalidArgException();
    return subItems_[static_cast<size_t>(index)];
}

// Grows the array on demand: index 3 on an array of one text resizes it to four and leaves 1 and 2
// empty. A negative index throws.
void CItemInfo::SetSubItemText(int index, const CString& text)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= static_cast<int>(subItems_.size()))
        subItems_.resize(static_cast<size_t>(index) + 1);
    subItems_[static_cast<size_t>(index)] = text;
}

// Returns false and leaves type untouched when no editor was set for the key.
bool CItemInfo::GetControlType(int key, CONTROLTYPE& type) const
{
    auto it = controls_.find(key);
    if (it == controls_.end())
        return false;
    type = it->second;
    return true;
}

void CItemInfo::SetListData(int key, const CStringList& choices)
{
    // The copy is complete before the list below is cleared, so choices may be the very list
    // GetListData returned for this key.
    std::vector<CString>& copy = choices_[key];
    copy.clear();
    for (POSITION pos = choices.GetHeadPosition(); pos;)
        copy.push_back(choices.GetNext(pos));
    CStringList& list = choiceLists_[key];
    list.RemoveAll();
    for (const CString& c : copy)
        list.AddTail(c);
}

const CStringList* CItemInfo::GetListData(int key) const
{
    // Null means the cell has no choices, which CountSiblingsWithText uses to pass over a sibling.
    // The map entries are not erased here, so a returned pointer outlives later SetListData calls,
    // though its contents change.
    auto it = choiceLists_.find(key);
    return it == choiceLists_.end() ? nullptr : &it->second;
}

COLORREF CItemInfo::GetCellColor(int key) const
{
    auto it = cellColors_.find(key);
    return it == cellColors_.end() ? kNoColor : it->second;
}

// Frees the whole subtree with its infos, but not the node's own info. Whoever deletes a node has
// to delete its info first, as RemoveItem, DeleteRootItem and the grid's destructor do.
CSuperGridCtrl::CTreeItem::~CTreeItem()
{
    for (POSITION pos = children.GetHeadPosition(); pos;) {
        CTreeItem* child = Child(pos);
        delete child->info;
        delete child;
    }
}

BEGIN_MESSAGE_MAP(CSuperGridCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, &CSuperGridCtrl::OnEndLabelEdit)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, &CSuperGridCtrl::OnKeyDownNotice)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CSuperGridCtrl::OnDoubleClick)
    ON_WM_LBUTTONDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSuperGridCtrl::CSuperGridCtrl()
    : treeLinePen_(PS_SOLID, 1, RGB(192, 192, 192)),
      buttonFramePen_(PS_SOLID, 1, RGB(198, 198, 198)),
      signPen_(PS_SOLID, 1, RGB(0, 0, 0)),
      buttonBrush_(RGB(255, 255, 255))
{
}

CSuperGridCtrl::~CSuperGridCtrl()
{
    for (POSITION pos = roots_.GetHeadPosition(); pos;) {
        auto* root = static_cast<CTreeItem*>(roots_.GetNext(pos));
        delete root->info;
        delete root;
    }
    roots_.RemoveAll();
}

BOOL CSuperGridCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Owner drawing routes painting to DrawItem and MeasureItem. LVS_SHAREIMAGELISTS leaves the
    // image list to images_, which would otherwise be destroyed by the control as well.
    style |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_OWNERDRAWFIXED;
    if (!CListCtrl::Create(style, rect, parent, id))
        return FALSE;
    if (!images_.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 0)) {
        DestroyWindow();
        return FALSE;
    }
    CBitmap strip;
    // A bitmap that does not load leaves the list without images, yet creation goes on. Cyan is
    // the colour masked out as transparent.
    if (strip.LoadBitmap(122))
        images_.Add(&strip, RGB(0, 255, 255));
    SetImageList(&images_, LVSIL_SMALL);
    CImageList* attached = GetImageList(LVSIL_SMALL);
    if (!attached || !attached->GetSafeHandle()) {
        DestroyWindow();
        return FALSE;
    }
    // The icon size also serves as the width of one tree level when rows are painted.
    CSize size = attached->GetIconSize();
    iconWidth_ = size.cx;
    iconHeight_ = size.cy;
    return TRUE;
}

void CSuperGridCtrl::InsertRow(int row, CTreeItem* node)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_INDENT;
    item.iItem = row;
    CString text = node->info->GetItemText();
    item.pszText = text.GetBuffer();
    // GetNode reads this pointer back, so the node has to outlive its row.
    item.lParam = reinterpret_cast<LPARAM>(node);
    item.iIndent = node->indent;
    const int at = CListCtrl::InsertItem(&item);
    // Sub-item i belongs in column i + 1, because column 0 holds the item text.
    for (int i = 0; i < node->info->GetItemCount(); ++i)
        SetItemText(at, i + 1, node->info->GetSubItemText(i));
}

CTreeItem* CSuperGridCtrl::InsertRootItem(CItemInfo* info)
{
    auto* node = new CTreeItem;
    // The node takes ownership of info, which must come from new and belong to no other node. Null
    // gets an empty one.
    node->info = info ? info : new CItemInfo;
    node->indent = 1;
    node->row = GetItemCount();
    InsertRow(node->row, node);
    roots_.AddTail(node);
    return node;
}

CTreeItem* CSuperGridCtrl::InsertItem(CTreeItem* parent, CItemInfo* info, bool show)
{
    if (!parent)
        return nullptr;
    auto* node = new CTreeItem;
    node->info = info ? info : new CItemInfo;
    node->indent = parent->indent + 1;
    node->parent = parent;
    // The child has to be in the list before its row is sought, since RowAfterLastChild takes the
    // tail as the new node and looks at the one before it.
    parent->children.AddTail(node);
    if (show) {
        const int row = RowAfterLastChild(parent, node);
        InsertRow(row, node);
        ReindexRows(row);
    } else {
        // Marks the parent collapsed so that a later ExpandItem creates the child's row.
        parent->collapsed = 1;
    }
    return node;
}

namespace {

// Counts shown rows in depth-first order up to the target.
bool CountRows(const CTreeItem* node, const CTreeItem* target, int& count)
{
    // The test comes before the count, so count ends as the target's zero-based row. With a root
    // and its children A and B, the root makes it 1, A makes it 2, and B is found at 2.
    if (node == target)
        return true;
    ++count;
    if (node->collapsed)
        return false;
    for (POSITION pos = node->children.GetHeadPosition(); pos;)
        if (CountRows(node->Child(pos), target, count))
            return true;
    return false;
}

}  // namespace

int CSuperGridCtrl::GetItemRow(const CTreeItem* node) const
{
    // A shown node's row field is current; only a hidden one needs the walk.
    if (node && node->row >= 0 && node->row < GetItemCount() && GetNode(node->row) == node)
        return node->row;
    // The count runs on from one root to the next. A node under a collapsed ancestor is not
    // reached, which gives -1.
    int count = 0;
    for (POSITION pos = roots_.GetHeadPosition(); pos;)
        if (CountRows(static_cast<const CTreeItem*>(roots_.GetNext(pos)), node, count))
            return count;
    return -1;
}

int CSuperGridCtrl::RowAfterLastChild(const CTreeItem* parent, const CTreeItem* child) const
{
    // The shown row fields are current, so the row follows the previous
    // sibling's last shown descendant without counting the whole tree.
    if (parent->row < 0 || GetNode(parent->row) != parent)
        return GetItemRow(child);
    // With the parent in row 2 and its previous child in row 3 showing two children of its own in
    // 4 and 5, last ends at row 5 and the new node goes to 6. Without a previous child it goes
    // right below the parent.
    const CTreeItem* last = parent;
    POSITION pos = parent->children.GetTailPosition();
    if (pos)
        parent->children.GetPrev(pos);  // the new child itself
    if (pos) {
        last = static_cast<const CTreeItem*>(parent->children.GetAt(pos));
        while (!last->collapsed && !last->children.IsEmpty())
            last = static_cast<const CTreeItem*>(last->children.GetTail());
    }
    // A cached row counts only if the list still has this node there; otherwise the full walk
    // finds the place.
    if (last->row < 0 || GetNode(last->row) != last)
        return GetItemRow(child);
    return last->row + 1;
}

void CSuperGridCtrl::ReindexRows(int from)
{
    const int rows = GetItemCount();
    for (int row = std::max(from, 0); row < rows; ++row)
        if (CTreeItem* node = GetNode(row))
            node->row = row;
}

// Returns the row of the last child inserted, or row unchanged when there was nothing to expand.
// The node must be on show at row.
int CSuperGridCtrl::ExpandItem(CTreeItem* node, int row)
{
    if (!node || !node->HasChildren() || !node->collapsed)
        return row;
    LVITEMW indent{};
    indent.mask = LVIF_INDENT;
    indent.iItem = row;
    indent.iIndent = node->indent;
    SetItem(&indent);
    node->collapsed = 0;
    int at = row;
    // Only direct children get rows. CollapseItem marks nested parents collapsed too, so their
    // children wait for an expansion of their own.
    for (POSITION pos = node->children.GetHeadPosition(); pos;)
        InsertRow(++at, node->Child(pos));
    ReindexRows();
    return at;
}

void CSuperGridCtrl::CollapseItem(CTreeItem* node, int flag, int firstChildRow)
{
    if (!node || node->collapsed || !node->HasChildren())
        return;
    node->collapsed = flag;
    // Rows move up after each deletion, so the next child is again at firstChildRow. With A in row
    // 3, its children in 4 and 5, and B in 6, the inner call deletes row 4 twice, then row 3 is
    // deleted for A and once more for B.
    for (POSITION pos = node->children.GetHeadPosition(); pos;) {
        CollapseItem(node->Child(pos), 1, firstChildRow + 1);
        DeleteItem(firstChildRow);
    }
}

void CSuperGridCtrl::Collapse(CTreeItem* node)
{
    if (!node || !node->HasChildren())
        return;
    SetRedraw(FALSE);
    // Collapsing works from the row below the node, so the node has to be on show. Cached rows are
    // stale until ReindexRows has run.
    CollapseItem(node, 1, GetItemRow(node) + 1);
    ReindexRows();
    SetRedraw(TRUE);
}

void CSuperGridCtrl::ExpandAll(CTreeItem* node, int& lastRow)
{
    if (!node || node->children.IsEmpty())
        return;
    // The row is looked up afresh for each node, because expanding an earlier sibling has pushed
    // the later ones down.
    lastRow = ExpandItem(node, GetItemRow(node));
    for (POSITION pos = node->children.GetHeadPosition(); pos;)
        ExpandAll(node->Child(pos), lastRow);
}

bool CSuperGridCtrl::FindPath(CTreeItem* top, CTreeItem* node, std::vector<CTreeItem*>& path) const
{
    // On success path runs from top down to node, both included. A branch without the node takes
    // itself off again, leaving path as it was.
    path.push_back(top);
    if (top == node)
        return true;
    for (POSITION pos = top->children.GetHeadPosition(); pos;)
        if (FindPath(top->Child(pos), node, path))
            return true;
    path.pop_back();
    return false;
}

void CSuperGridCtrl::ExpandPathTo(CTreeItem* top, CTreeItem* node)
{
    std::vector<CTreeItem*> path;
    if (!top || !FindPath(top, node, path))
        return;
    path.pop_back();  // the node itself
    // Outermost ancestors come first, so each one has a row by the time it is expanded. A root is
    // skipped here, as SelectItem expands it beforehand.
    for (CTreeItem* ancestor : path)
        if (ancestor->parent && ancestor->collapsed)
            ExpandItem(ancestor, GetItemRow(ancestor));
}

int CSuperGridCtrl::SelectItem(CTreeItem* node)
{
    if (!node)
        return -1;
    // Row 0 is taken as the root's, here and in the expansion below, which relies on the node
    // belonging to the first root.
    if (!node->parent) {
        SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return 0;
    }
    SetRedraw(FALSE);
    // Climbs to the ancestor directly below the root, where the path search starts.
    CTreeItem* top = node;
    while (top->parent && top->parent->parent)
        top = top->parent;
    CTreeItem* root = top->parent;
    if (root->collapsed)
        ExpandItem(root, 0);
    ExpandPathTo(top, node);
    const int row = GetItemRow(node);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetRedraw(TRUE);
    EnsureVisible(row, FALSE);
    return row;
}

void CSuperGridCtrl::DeleteTreeItem(CTreeItem* node, int row)
{
    if (!node)
        return;
    SetRedraw(FALSE);
    // The node's own row goes first, so its children then begin at row, which is the value
    // CollapseItem gets. The node is freed only after its descendants' rows are gone, as they
    // still point into the subtree.
    DeleteItem(row);
    CollapseItem(node, 1, row);
    if (node->parent)
        RemoveItem(node, true);
    else
        DeleteRootItem(node);
    ReindexRows();
    if (row >= 1) {
        // Selects the row that moved up into the gap, or the one above if the last was deleted:
        // with four rows left, deleting row 4 selects row 3.
        const int select = row < GetItemCount() ? row : row - 1;
        SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
}

bool CSuperGridCtrl::Unlink(CTreeItem* top, CTreeItem* node)
{
    for (POSITION pos = top->children.GetHeadPosition(); pos;) {
        // Child moves pos on to the next entry, so the position to remove is saved first.
        POSITION at = pos;
        CTreeItem* child = top->Child(pos);
        if (child == node) {
            top->children.RemoveAt(at);
            return true;
        }
        if (Unlink(child, node))
            return true;
    }
    return false;
}

// Finds nodes below the roots, not roots themselves, and leaves the list rows alone, so these must
// be removed beforehand. With deleteIt false the caller takes over the node and its info.
bool CSuperGridCtrl::RemoveItem(CTreeItem* node, bool deleteIt)
{
    for (POSITION pos = roots_.GetHeadPosition(); pos;) {
        if (Unlink(static_cast<CTreeItem*>(roots_.GetNext(pos)), node)) {
            if (deleteIt) {
                delete node->info;
                delete node;
            }
            return true;
        }
    }
    return false;
}

void CSuperGridCtrl::DeleteRootItem(CTreeItem* node)
{
    POSITION pos = roots_.Find(node);
    if (!pos)
        return;
    delete node->info;
    delete node;
    roots_.RemoveAt(pos);
}

bool CSuperGridCtrl::HasChildNamed(const CTreeItem* node, const CString& text) const
{
    if (!node)
        return false;
    for (POSITION pos = node->children.GetHeadPosition(); pos;)
        if (node->Child(pos)->info->GetItemText() == text)
            return true;
    return false;
}

int CSuperGridCtrl::GetSelectedIndex() const
{
    return GetNextItem(-1, LVNI_SELECTED);
}

CTreeItem* CSuperGridCtrl::GetRootItem() const
{
    return roots_.IsEmpty() ? nullptr : static_cast<CTreeItem*>(roots_.GetHead());
}

int CSuperGridCtrl::GetIcon(const CTreeItem* node) const
{
    if (!node)
        return 0;
    // A kind other than -1 is used as the image index itself. Otherwise a leaf gets 2, a collapsed
    // parent 1 and an expanded one 0.
    if (node->info && node->info->kind != -1)
        return node->info->kind;
    if (!node->HasChildren())
        return 2;
    return node->collapsed ? 1 : 0;
}

// Writes both the tree and the list. With the list alone, the old text would return when the row
// is next rebuilt by InsertRow.
void CSuperGridCtrl::SetCellText(CTreeItem* node, const LVITEMW& item)
{
    const CString text = item.pszText ? item.pszText : L"";
    if (item.iSubItem == 0)
        node->info->SetItemText(text);
    else
        node->info->SetSubItemText(item.iSubItem - 1, text);
    SetItemText(item.iItem, item.iSubItem, text);
}

int CSuperGridCtrl::CountSiblingsWithText(const CTreeItem* node, const LVITEMW& item) const
{
    if (!node || !node->parent)
        return 0;
    const CString text = item.pszText ? item.pszText : L"";
    int count = 0;
    // The node itself is among those compared, so its own text can add one to the count.
    for (POSITION pos = node->parent->children.GetHeadPosition(); pos;) {
        CTreeItem* sibling = node->parent->Child(pos);
        if (!sibling->info->GetListData(item.iSubItem - 1))
            continue;
        // A hidden sibling shows its stored text.
        const CString shown = sibling->row >= 0 && GetNode(sibling->row) == sibling
                                  ? GetItemText(sibling->row, item.iSubItem)
                                  : (item.iSubItem == 0 ? sibling->info->GetItemText()
                                     : item.iSubItem - 1 < sibling->info->GetItemCount()
                                         ? sibling->info->GetSubItemText(item.iSubItem - 1)
                                         : CString());
        if (shown == text)
            ++count;
    }
    return count;
}

bool CSuperGridCtrl::OnDeleteKey(CTreeItem* node, int row)
{
    (void)row;
    // Without its root the tree could take no material again.
    return node && node->parent;
}

void CSuperGridCtrl::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    // The result of 0 keeps the list from storing the text itself, leaving that to SetCellText
    // once the check has passed.
    ValidateCellEdit(*reinterpret_cast<NMLVDISPINFO*>(header));
    *result = 0;
}

void CSuperGridCtrl::ValidateCellEdit(const NMLVDISPINFO& info)
{
    // The text is null after a cancelled edit. An empty one is ignored too, so the cell keeps its
    // former text.
    if (!info.item.pszText || !*info.item.pszText)
        return;
    if (info.item.iItem < 0)
        return;
    CTreeItem* node = GetNode(info.item.iItem);
    if (!node)
        return;
    if (!AcceptCellText(node, info.item))
        return;
    SetCellText(node, info.item);
}

void CSuperGridCtrl::OnKeyDownNotice(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(header);
    const int row = GetSelectedIndex();
    if (row < 0)
        return;
    CTreeItem* node = GetNode(row);
    if (!node)
        return;
    switch (key->wVKey) {
    case VK_DELETE:
        if (OnDeleteKey(node, row))
            DeleteTreeItem(node, row);
        break;
    case VK_MULTIPLY: {
            SetRedraw(FALSE);
        // Starts at the selected row, so a node without children simply stays in view.
        int last = row;
        if (OnExpandAllKey(node, row))
            ExpandAll(node, last);
        SetRedraw(TRUE);
        EnsureVisible(last, FALSE);
        break;
    }
    case VK_ADD: {
            int shown = 0;
        if (OnExpandKey(node, row))
            shown = ExpandItem(node, row);
        EnsureVisible(shown, FALSE);
        break;
    }
    case VK_SUBTRACT: {
            if (OnCollapseKey(node, row))
            Collapse(node);
        break;
    }
    default:
        break;
    }
}
