// The material operations of the tree grid: the columns, adding materials
// and their entries, the checks on edited cells and the material string.
#include "checked_format.h"
#include "material_defs.h"
#include "stored_number.h"
#include "super_grid_ctrl.h"
#include "volume_frame.h"
#include "volume_msg.h"

namespace {

// The position in this array is the role number in the material string: message 150 is role 0 and
// message 153 is role 3. The choice list is filled in this order and the limits on roles are
// indexed by it, so reordering the messages would change the meaning of strings already stored in
// drawings.
constexpr int kRoleMessages[4] = {150, 151, 152, 153};
constexpr COLORREF kLockedGrey = RGB(192, 192, 192);

bool HasRoles(int procedure)
{
    return procedure != kProcedure21033;
}

// Names from the drawing that would not read back as themselves.
bool StorableEntryName(const CString& name)
{
    if (name.IsEmpty())
        return false;
    // Either character would cut the name apart on reading: ";" ends a material and "=" starts the
    // next part.
    if (name.Find(L';') >= 0 || name.Find(L'=') >= 0)
        return false;
    if (name[0] == L' ' || name[name.GetLength() - 1] == L' ')
        return false;
    return name.Find(L"  ") < 0;
}

}  // namespace

bool HoldsForbiddenNameCharacter(const CString& name)
{
    return name.FindOneOf(L"<>/\\\":;=|,*?`") >= 0;
}

// Has to run before materials are added or a string is loaded, because they hang below the root
// made here. Without a root, AddMaterial gives -1 and TreeToMaterialString gives 0.
CTreeItem* CSuperGridCtrl::InitMaterialTree(int procedure)
{
    SetExtendedStyle(LVS_EX_GRIDLINES);
    InsertColumn(0, GetMsg(136), LVCFMT_LEFT, 220);
    InsertColumn(1, GetMsg(HasRoles(procedure) ? 137 : 138), LVCFMT_LEFT, 100);
    auto* info = new CItemInfo;
    info->kind = kMaterialKind;
    info->SetItemText(GetMsg(200));
    // Sub-items are numbered one below the grid's columns: -1 is the name column and 0 the column
    // for the role or thickness.
    info->SetControlType(-1, kEditText);
    return InsertRootItem(info);
}

// Gives the row of the new material, or -1 without a message when there is no root or the name is
// already taken. Loading a string relies on this to pass over a repeated material.
int CSuperGridCtrl::AddMaterial(const CString& name, int procedure)
{
    CTreeItem* root = GetRootItem();
    if (!root || HasChildNamed(root, name))
        return -1;
    SetRedraw(FALSE);
    auto* info = new CItemInfo;
    info->kind = kMaterialKind;
    info->SetItemText(name);
    if (procedure == kProcedure21033) {
        info->AddSubItemText(L"0.000");
        info->SetControlType(0, kEditNumber);
    } else {
        info->AddSubItemText(L"");
        info->SetControlType(-1, kEditText);
    }
    CTreeItem* material = InsertItem(root, info, root->collapsed == 0);
    const int row = SelectItem(material);
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
    return row;
}

// Gives the entry's row, -1 when it was added below a collapsed material and so has no row, or -2
// when it was refused. A caller that takes every negative result for a refusal would lose track of
// hidden entries.
int CSuperGridCtrl::AddMaterialEntry(CTreeItem* node, const CString& name, int kind, int procedure)
{
    if (!node || !node->parent)
        return -2;
    // The node may be a material or one of its entries; only an entry has a grandparent, and then
    // its parent is the material meant. The root was turned away above.
    CTreeItem* material = node->parent->parent ? node->parent : node;
    if (HasChildNamed(material, name)) {
        AfxMessageBox(GetMsg(kind == kCorridorShapeKind ? 9 : 10), MB_OK);
        return -2;
    }
    // A material holds either shapes or surfaces. Looking at the first child is enough, since each
    // later one had to match it to get in.
    if (!material->children.IsEmpty()) {
        auto* first = static_cast<CTreeItem*>(material->children.GetHead());
        if (first->info->kind != kind) {
            AfxMessageBox(GetMsg(kind == kCorridorShapeKind ? 11 : 8), MB_OK);
            return -2;
        }
    }
    if (!StorableEntryName(name)) {
        AfxMessageBox(GetMsg(31), MB_OK | MB_ICONEXCLAMATION);
        return -2;
    }
    if (kind == kCorridorShapeKind && material->children.GetCount() >= 7)
        AfxMessageBox(GetMsg(20), MB_OK | MB_ICONERROR);

    SetRedraw(FALSE);
    auto* info = new CItemInfo;
    info->SetItemText(name);
    info->kind = kind;
    if (kind == kSurfaceKind && HasRoles(procedure)) {
        info->AddSubItemText(GetMsg(kRoleMessages[0]));
        info->SetControlType(0, kEditChoice);
        CStringList roles;
        for (int message : kRoleMessages)
            roles.AddTail(GetMsg(message));
        info->SetListData(0, roles);
    }
    CTreeItem* entry = InsertItem(material, info, material->collapsed == 0);
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
    return material->collapsed ? -1 : GetItemRow(entry);
}

namespace {

// A text that is not in the list throws, so no invented role number reaches the string; the return
// after the throw only satisfies the function's type.
int IndexOf(const CStringList& list, const CString& text)
{
    int index = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++index)
        if (list.GetNext(pos) == text)
            return index;
    AfxThrowInvalidArgException();
    return -1;
}

}  // namespace

// Appends to text, so the caller passes it empty. A material "Fill" with surfaces A in role 0 and
// B in role 1 becomes "Fill *t 0 *attr =A *t 2 *attr 0=B *t 2 *attr 1;". On a negative result text
// already holds the refused material and must not be stored.
int CSuperGridCtrl::TreeToMaterialString(CString& text, int procedure)
{
    CTreeItem* root = GetRootItem();
    if (!root)
        return 0;
    for (POSITION pos = root->children.GetHeadPosition(); pos;) {
        CTreeItem* material = root->Child(pos);
        CItemInfo* info = material->info;
        if (material->children.IsEmpty()) {
            // The message file's text is a format: only one "%s" may reach it.
            CString message;
            message.Format(CheckedFormat(GetMsg(19), L"Material %s has no entries and is left out."),
                           static_cast<LPCWSTR>(info->GetItemText()));
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        text += info->GetItemText();
        text += L" *t 0 *attr ";
        if (info->GetItemCount() > 0)
            text += info->GetSubItemText(0);
        int surfaces = 0;
        int roles[4] = {0, 0, 0, 0};
        for (POSITION at = material->children.GetHeadPosition(); at;) {
            CItemInfo* entry = material->Child(at)->info;
            CString part;
            part.Format(L"=%s *t %d *attr ", static_cast<LPCWSTR>(entry->GetItemText()), entry->kind);
            CString attributes;
            for (int m = 0; m < entry->GetItemCount(); ++m) {
                CString attribute;
                // A cell with a choice list is stored as the number of its choice, not its words,
                // so the string does not depend on the wording of the message file.
                if (const CStringList* choices = entry->GetListData(m))
                    attribute.Format(L"%d ", IndexOf(*choices, entry->GetSubItemText(m)));
                else
                    attribute.Format(L"%s ", static_cast<LPCWSTR>(entry->GetSubItemText(m)));
                attributes += attribute;
            }
            // The blank after "*attr" stays even when no attribute follows.
            attributes.TrimRight(L' ');
            text += part + attributes;
            if (entry->kind == kSurfaceKind) {
                ++surfaces;
                if (entry->GetItemCount() > 0)
                    for (int r = 0; r < 4; ++r)
                        if (entry->GetSubItemText(0) == GetMsg(kRoleMessages[r]))
                            ++roles[r];
            }
        }
        text += L";";
        // Roles 0 and 1 may occur twice, roles 2 and 3 once. AcceptCellText watches edits, but
        // AddMaterialEntry gives each new surface role 0 unasked: three surfaces left as added
        // make roles[0] 3 and the result -2.
        if (HasRoles(procedure)) {
            if (surfaces == 1)
                return -1;
            if (roles[0] > 2)
                return -2;
            if (roles[1] > 2)
                return -3;
            if (roles[2] > 1)
                return -4;
            if (roles[3] > 1)
                return -5;
        }
    }
    return text.IsEmpty() ? 0 : 1;
}

// Adds stored materials through AddMaterial and AddMaterialEntry, so stored entries meet the same
// checks on duplicates, kinds and names as newly chosen ones, message boxes included. Materials
// already in the tree stay; a stored one of the same name is skipped with its entries.
void CSuperGridCtrl::MaterialStringToTree(const CString& text, int procedure)
{
    CStringArray materials;
    SplitMaterials(text, materials);
    CTreeItem* root = GetRootItem();
    for (INT_PTR i = 0; i < materials.GetSize(); ++i) {
        CStringArray parts;
        SplitMaterialParts(materials[i], parts);
        if (parts.GetSize() == 0)
            continue;
        MaterialPart head;
        ParseMaterialPart(parts[0], head);
        const int row = AddMaterial(head.name, procedure);
        if (row < 0 || !root)
            continue;
        CTreeItem* material = GetNode(row);
        if (head.attributes.GetSize() > 0) {
            LVITEMW item{};
            item.iItem = row;
            item.iSubItem = 1;
            CString value = head.attributes[0];
            item.pszText = value.GetBuffer();
            SetCellText(material, item);
        }
        MaterialPart entry;
        for (INT_PTR p = 1; p < parts.GetSize(); ++p) {
            ParseMaterialPart(parts[p], entry);
            int kind = kMaterialKind;
            if (!StoredEntryKind(entry, head.name, kind))
                continue;
            const int entryRow = AddMaterialEntry(material, entry.name, kind, procedure);
            // Only -2 means refused; -1 is an entry that was added but is hidden.
            if (entryRow < -1)
                continue;
            // Taken from the end of the children and not by row, because a hidden entry has no row
            // to look up.
            CTreeItem* added = static_cast<CTreeItem*>(material->children.GetTail());
            bool usable = true;
            // A role list with no stored role: left out as the run leaves it
            // out, never shown as the list's first role.
            if (entry.attributes.GetSize() == 0 && kind == kSurfaceKind && added->info->GetListData(0) != nullptr) {
                NameSurfaceWithoutRole(entry.name, head.name);
                // A shown entry has to leave the grid along with the tree; a hidden one is removed
                // from the tree alone.
                const int shown = GetItemRow(added);
                if (shown >= 0)
                    DeleteTreeItem(added, shown);
                else
                    RemoveItem(added, true);
                continue;
            }
            for (INT_PTR m = 0; m < entry.attributes.GetSize() && usable; ++m) {
                CString value = entry.attributes[m];
                if (const CStringList* choices = added->info->GetListData(static_cast<int>(m))) {
                    // The role's number as written: "abc", "0,4" or "1e309"
                    // is no role, not the first one or 1.
                    long long index = -1;
                    // With the four roles, "2" finds the third choice, message 152, while "4" lies
                    // past the last index 3 and leaves the entry unusable.
                    POSITION at = WholeNumber(value, 0, choices->GetCount() - 1, index)
                                      ? choices->FindIndex(static_cast<INT_PTR>(index))
                                      : nullptr;
                    usable = at != nullptr;
                    if (usable)
                        value = choices->GetAt(at);
                }
                if (!usable)
                    break;
                added->info->SetSubItemText(static_cast<int>(m), value);
                // The grid is touched only if that row really shows this entry; otherwise the text
                // would land on another node's row.
                if (added->row >= 0 && GetNode(added->row) == added)
                    SetItemText(added->row, static_cast<int>(m) + 1, value);
            }
            if (!usable) {
                // A role the list does not hold: the entry is left out, not the run.
                CString message;
                message.Format(CheckedFormat(GetMsg(32), L"The stored role of %s is unknown; the entry is left out."),
                               static_cast<LPCWSTR>(entry.name));
                AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
                const int shown = GetItemRow(added);
                if (shown >= 0)
                    DeleteTreeItem(added, shown);
                else
                    RemoveItem(added, true);
            }
        }
        const int materialRow = GetItemRow(material);
        // Once its entries have all been left out, the material goes too; kept, it would bring up
        // the message about missing entries when the string is made.
        if (material->children.IsEmpty()) {
            DeleteTreeItem(material, materialRow);
            continue;
        }
        // Corridor shapes are computed in 21.003 only, but 21.013 loads the same stored string.
        // Such a material stays in the tree, collapsed, grey and locked, so that it is still
        // written back with its shapes. The test looks at the last part read.
        if (procedure == kProcedure21013 && entry.kind == L"1") {
            SetRedraw(FALSE);
            Collapse(material);
            SetRedraw(TRUE);
            material->info->locked = 1;
            material->info->itemColor = kLockedGrey;
            CHeaderCtrl* header = GetHeaderCtrl();
            const int columns = header ? header->GetItemCount() : 2;
            for (int column = 1; column < columns; ++column)
                material->info->SetCellColor(column - 1, kLockedGrey);
        } else {
            material->info->locked = 0;
        }
    }
}

bool CSuperGridCtrl::AcceptCellText(const CTreeItem* node, const LVITEMW& item)
{
    const CString text = item.pszText ? item.pszText : L"";
    if (node->info->kind == kMaterialKind) {
        if (HoldsForbiddenNameCharacter(text)) {
            AfxMessageBox(GetMsg(29), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        return true;
    }
    if (node->info->kind == kSurfaceKind) {
        constexpr int kLimits[4] = {2, 2, 1, 1};
        for (int r = 0; r < 4; ++r) {
            // The count of siblings holding the role is held against its limit: two with the first
            // role give 2 >= 2 and message 22, and one with the fourth gives 1 >= 1 and message
            // 25.
            if (text == GetMsg(kRoleMessages[r]) && CountSiblingsWithText(node, item) >= kLimits[r]) {
                AfxMessageBox(GetMsg(22 + r), MB_OK | MB_ICONERROR);
                return false;
            }
        }
    }
    return true;
}
