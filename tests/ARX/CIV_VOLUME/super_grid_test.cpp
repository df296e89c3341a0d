// The tree grid and its material tree on the headless list control.
#include <gtest/gtest.h>

#include "super_grid_ctrl.h"
#include "volume_dialog_support.h"
#include "volume_frame.h"
#include "volume_msg.h"

namespace {

using volume_test::Driver;

// Goes through a plain pointer to a std::wstring, which gtest compares and prints as text.
std::wstring Str(const CString& text)
{
    return static_cast<LPCWSTR>(text);
}

// Gives each test a popup parent and an empty list grid in it. The base class is set up first and
// torn down last, and the grid window goes before its parent.
class GridTest : public volume_test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(parent_.CreateEx(0, L"#32770", L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(grid_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 340, 200), &parent_, 1001));
    }
    void TearDown() override
    {
        grid_.DestroyWindow();
        parent_.DestroyWindow();
        DialogTest::TearDown();
    }
    // Makes an item on the heap with the given text, to be handed to one of the grid's insert
    // calls.
    static CItemInfo* Info(const wchar_t* text)
    {
        auto* info = new CItemInfo;
        info->SetItemText(text);
        return info;
    }
    // Joins the first column of the rows with bars. Nodes under a collapsed parent have no row and
    // so do not appear, which lets one string show order and visibility together.
    std::wstring Rows() const
    {
        std::wstring all;
        for (int row = 0; row < grid_.GetItemCount(); ++row) {
            if (row)
                all += L"|";
            all += static_cast<LPCWSTR>(grid_.GetItemText(row, 0));
        }
        return all;
    }
    // Imitates the end of a cell edit in the role column, as the list control would report it. The
    // node must be shown, because its row identifies the cell. The messages 150 to 153 are the
    // texts of roles 0 to 3.
    void SetRole(CTreeItem* node, int message)
    {
        LVITEMW item{};
        item.iItem = node->row;
        item.iSubItem = 1;
        CString text = GetMsg(message);
        item.pszText = text.GetBuffer();
        NMLVDISPINFO info{};
        info.item = item;
        grid_.ValidateCellEdit(info);
    }
    // Finds an entry through the tree, not through the rows, so it works for collapsed materials
    // too. Both numbers count from 0 and must exist, as a position that FindIndex does not find
    // cannot be passed to GetAt.
    CTreeItem* Entry(int material, int entry) const
    {
        CTreeItem* root = grid_.GetRootItem();
        auto* m = static_cast<CTreeItem*>(root->children.GetAt(root->children.FindIndex(material)));
        return static_cast<CTreeItem*>(m->children.GetAt(m->children.FindIndex(entry)));
    }
    // A list control reports keys to its parent, so the notification is sent there and MFC
    // reflects it to the grid. The handle and the id 1001 must be those given in SetUp.
    void PressKey(WORD key)
    {
        NMLVKEYDOWN notice{};
        notice.hdr.hwndFrom = grid_.m_hWnd;
        notice.hdr.idFrom = 1001;
        notice.hdr.code = LVN_KEYDOWN;
        notice.wVKey = key;
        parent_.SendMessage(WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&notice));
    }
    // The texts of the message boxes so far, in the order they came up.
    std::vector<std::wstring> MessageTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& m : Driver().Messages())
            texts.push_back(m.text);
        return texts;
    }

    // Declared before the grid, so it is destroyed after it.
    CWnd parent_;
    CSuperGridCtrl grid_;
};

TEST_F(GridTest, RowsFollowExpandAndCollapse)
{
    grid_.InsertColumn(0, L"Name", LVCFMT_LEFT, 200);
    CTreeItem* root = grid_.InsertRootItem(Info(L"R"));
    CTreeItem* a = grid_.InsertItem(root, Info(L"A"), true);
    CTreeItem* a1 = grid_.InsertItem(a, Info(L"A1"), true);
    CTreeItem* b = grid_.InsertItem(root, Info(L"B"), true);
    grid_.InsertItem(a1, Info(L"A1x"), true);
    EXPECT_EQ(Rows(), L"R|A|A1|A1x|B") << "a new child follows its parent's last shown descendant";

    grid_.Collapse(a);
    EXPECT_EQ(Rows(), L"R|A|B");
    EXPECT_EQ(a1->collapsed, 1) << "collapsing marks descendants with children collapsed";
    EXPECT_EQ(grid_.GetItemRow(a1), -1);
    EXPECT_EQ(b->row, 2);

    // The last argument says whether to add a row, so the caller must pass the parent's state.
    CTreeItem* a2 = grid_.InsertItem(a, Info(L"A2"), a->collapsed == 0);
    EXPECT_EQ(Rows(), L"R|A|B") << "under a collapsed parent no row is added";
    EXPECT_EQ(grid_.GetItemRow(a2), -1);

    // A stands at row 1, so A1 goes to row 2 and A2 to row 3.
    EXPECT_EQ(grid_.ExpandItem(a, a->row), 3) << "the last inserted row";
    EXPECT_EQ(Rows(), L"R|A|A1|A2|B") << "expanding shows the direct children only";
    // Icon 1 marks a closed node with children, 0 an open one and 2 a node without children.
    EXPECT_EQ(grid_.GetIcon(a1), 1);
    EXPECT_EQ(grid_.GetIcon(a), 0);
    EXPECT_EQ(grid_.GetIcon(a2), 2);
    // Inserting and removing rows shifts those below, and the row kept in each node has to follow.
    for (int row = 0; row < grid_.GetItemCount(); ++row)
        EXPECT_EQ(grid_.GetNode(row)->row, row);

    // A1x appears again only here, since ExpandAll opens the levels that ExpandItem leaves closed.
    int last = 0;
    grid_.ExpandAll(root, last);
    EXPECT_EQ(Rows(), L"R|A|A1|A1x|A2|B");
}

TEST_F(GridTest, DeleteKeySelectsTheRowAfterAndKeepsTheRoot)
{
    grid_.InsertColumn(0, L"Name", LVCFMT_LEFT, 200);
    CTreeItem* root = grid_.InsertRootItem(Info(L"R"));
    CTreeItem* a = grid_.InsertItem(root, Info(L"A"), true);
    grid_.InsertItem(a, Info(L"A1"), true);
    grid_.InsertItem(root, Info(L"B"), true);
    grid_.InsertItem(root, Info(L"C"), true);

    struct Case {
        const wchar_t* select;
        const wchar_t* rows;
        int selected;
    };
    const Case cases[] = {
        {L"A", L"R|B|C", 1},  // a middle row with its shown child; the next moves up
        {L"C", L"R|B", 1},    // the last row: the one above
        {L"R", L"R|B", 0},    // the root stays, or nothing could be added again
    };
    // The cases build on each other: each one starts from the rows the previous one left.
    for (const Case& c : cases) {
        for (int row = 0; row < grid_.GetItemCount(); ++row)
            if (grid_.GetItemText(row, 0) == c.select)
                grid_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        // For A, both A and A1 go, and B moves up to row 1. For C at row 2 there is no next row,
        // so the selection falls back to row 1.
        PressKey(VK_DELETE);
        EXPECT_EQ(Rows(), c.rows) << c.select;
        EXPECT_EQ(grid_.GetSelectedIndex(), c.selected) << c.select;
        // Row -1 addresses all rows, so no selection is carried into the next case.
        grid_.SetItemState(-1, 0, LVIS_SELECTED);
    }
}

TEST_F(GridTest, NumericPadKeysExpandAndCollapse)
{
    grid_.InsertColumn(0, L"Name", LVCFMT_LEFT, 200);
    CTreeItem* root = grid_.InsertRootItem(Info(L"R"));
    CTreeItem* a = grid_.InsertItem(root, Info(L"A"), true);
    CTreeItem* a1 = grid_.InsertItem(a, Info(L"A1"), true);
    grid_.InsertItem(a1, Info(L"A1x"), true);
    // The keys act on the selected row, here the root.
    grid_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    PressKey(0x6D);  // numeric-pad -
    EXPECT_EQ(Rows(), L"R");
    // Collapsing the root has marked A and A1 collapsed too, so one plus opens a single level.
    PressKey(0x6B);  // numeric-pad +
    EXPECT_EQ(Rows(), L"R|A");
    PressKey(0x6A);  // numeric-pad *
    EXPECT_EQ(Rows(), L"R|A|A1|A1x");
}

// The stored form of two materials. A name, then *t with the kind and *attr with an attribute; "="
// opens an entry and ";" ends the material. Kind 0 is the material itself, 1 a shape and 2 a
// surface. The attribute of a surface is its role here, and that of a shape stays empty.
const wchar_t* const kExample3 =
    L"Topsoil *t 0 *attr =EG *t 2 *attr 0=FG *t 2 *attr 1;Base *t 0 *attr =Pave1 *t 1 *attr ;";

TEST_F(GridTest, MaterialsBuiltByHandWriteTheStoredForm)
{
    grid_.InitMaterialTree(kProcedure21003);
    EXPECT_EQ(grid_.GetItemText(0, 0), GetMsg(200));
    EXPECT_EQ(grid_.GetColumnWidth(0), 220);
    EXPECT_EQ(grid_.GetColumnWidth(1), 100);

    // The result is the row of the new material, 1 because the root has row 0.
    const int topsoil = grid_.AddMaterial(L"Topsoil", kProcedure21003);
    EXPECT_EQ(topsoil, 1);
    EXPECT_EQ(grid_.AddMaterial(L"Topsoil", kProcedure21003), -1) << "a name the root has already";
    CTreeItem* material = grid_.GetNode(topsoil);
    // EG gets no role from the test, and the expected text shows it with 0, the role a new surface
    // starts with.
    EXPECT_EQ(grid_.AddMaterialEntry(material, L"EG", 2, kProcedure21003), 2);
    EXPECT_EQ(grid_.AddMaterialEntry(grid_.GetNode(2), L"FG", 2, kProcedure21003), 3)
        << "a selected entry stands for its material";
    // Changes FG to role 1, the second role in the expected text.
    SetRole(Entry(0, 1), 151);
    // Topsoil and its two entries take rows 1 to 3, so this one lands in row 4.
    const int base = grid_.AddMaterial(L"Base", kProcedure21003);
    grid_.AddMaterialEntry(grid_.GetNode(base), L"Pave1", 1, kProcedure21003);
    // Adding an entry leaves the material selected, so further entries go to the same one.
    EXPECT_EQ(grid_.GetSelectedIndex(), base);

    CString text;
    // The result is 1 when something was written; the tests below show 0 for nothing and negative
    // numbers for a refusal.
    EXPECT_EQ(grid_.TreeToMaterialString(text, kProcedure21003), 1);
    EXPECT_EQ(Str(text), kExample3);
    EXPECT_TRUE(Driver().Messages().empty());
}

TEST_F(GridTest, StoredStringsReadBackAndWriteAgainEqual)
{
    struct Case {
        int procedure;
        const wchar_t* stored;
        const wchar_t* written;
    };
    const Case cases[] = {
        {kProcedure21003, kExample3, kExample3},
        {kProcedure21033, L"Topsoil *t 0 *attr 0.250=EG *t 2 *attr =FG *t 2 *attr ;",
         L"Topsoil *t 0 *attr 0.250=EG *t 2 *attr =FG *t 2 *attr ;"},
        {kProcedure21003, L"A *t 0 *attr =S1 *t 2 *attr 1=S2 *t 2 *attr 3;",
         L"A *t 0 *attr =S1 *t 2 *attr 1=S2 *t 2 *attr 3;"},
        {kProcedure21003, L"Top  soil *t 0 *attr =S1 *t 2 *attr 0=S2 *t 2 *attr 1;",
         L"Top soil *t 0 *attr =S1 *t 2 *attr 0=S2 *t 2 *attr 1;"},
        {kProcedure21003, L"A *t 0 *attr =S1 *t 2 *attr 0", L""},  // no final ";": lost
        {kProcedure21003, L"Empty *t 0 *attr ;", L""},             // no entries: dropped on reading
    };
    // Each text goes into a fresh grid, so no material of an earlier case can appear in the
    // output. For 21.033 the number after the material's *attr is kept, and its surfaces have no
    // role. Runs of blanks in a name shrink to one.
    for (const Case& c : cases) {
        CSuperGridCtrl fresh;
        ASSERT_TRUE(fresh.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 340, 200), &parent_, 1002));
        fresh.InitMaterialTree(c.procedure);
        fresh.MaterialStringToTree(c.stored, c.procedure);
        CString text;
        fresh.TreeToMaterialString(text, c.procedure);
        EXPECT_EQ(Str(text), c.written) << c.stored;
        fresh.DestroyWindow();
    }
    // Even the two texts that are lost on reading bring up no message.
    EXPECT_TRUE(Driver().Messages().empty());
}

TEST_F(GridTest, RoleRulesAnswerInOrder)
{
    struct Case {
        const wchar_t* stored;
        int result;
    };
    const Case cases[] = {
        {L"A *t 0 *attr =S1 *t 2 *attr 0;B *t 0 *attr =S1 *t 2 *attr 0=S2 *t 2 *attr 0=S3 *t 2 *attr 0;", -1},
        {L"B *t 0 *attr =S1 *t 2 *attr 0=S2 *t 2 *attr 0=S3 *t 2 *attr 0;", -2},
        {L"B *t 0 *attr =S1 *t 2 *attr 1=S2 *t 2 *attr 1=S3 *t 2 *attr 1;", -3},
        {L"B *t 0 *attr =S1 *t 2 *attr 2=S2 *t 2 *attr 2;", -4},
        {L"B *t 0 *attr =S1 *t 2 *attr 3=S2 *t 2 *attr 3;", -5},
        {L"", 0},
    };
    // A material with a single surface gives -1, three surfaces of role 0 give -2, three of role 1
    // give -3, two of role 2 give -4 and two of role 3 give -5. The first text breaks two rules, A
    // with one surface and B with three of role 0, and the answer is -1. An empty text has nothing
    // to check and gives 0.
    for (const Case& c : cases) {
        CSuperGridCtrl grid;
        ASSERT_TRUE(grid.Create(WS_CHILD, CRect(0, 0, 340, 200), &parent_, 1003));
        grid.InitMaterialTree(kProcedure21003);
        grid.MaterialStringToTree(c.stored, kProcedure21003);
        CString text;
        EXPECT_EQ(grid.TreeToMaterialString(text, kProcedure21003), c.result) << c.stored;
        grid.DestroyWindow();
    }
}

TEST_F(GridTest, MaterialWithoutEntriesIsToldAndLeftOut)
{
    grid_.InitMaterialTree(kProcedure21033);
    grid_.AddMaterial(L"Lonely", kProcedure21033);
    // The answer is queued before the call, because the message box comes up inside it.
    Driver().QueueMessage(IDOK);
    CString text;
    // No material was left to write, which is no refusal: 0, not a negative number.
    EXPECT_EQ(grid_.TreeToMaterialString(text, kProcedure21033), 0);
    ASSERT_EQ(Driver().Messages().size(), 1u);
    EXPECT_NE(Driver().Messages()[0].text.find(L"Lonely"), std::wstring::npos)
        << "a message file text without one %s falls back to the checked form";
}

TEST_F(GridTest, CorridorShapeMaterialsShowGreyAndClosedIn21013)
{
    grid_.InitMaterialTree(kProcedure21013);
    // Topsoil holds surfaces and is open, while Base holds a shape and is locked. Its entry Pave1
    // therefore has no row, and Base is the last one, row 4.
    grid_.MaterialStringToTree(kExample3, kProcedure21013);
    EXPECT_EQ(Rows(), L"*200*|Topsoil|EG|FG|Base");
    CTreeItem* base = grid_.GetNode(4);
    EXPECT_EQ(base->info->locked, 1);
    EXPECT_EQ(base->info->itemColor, RGB(192, 192, 192));
    EXPECT_EQ(base->info->GetCellColor(0), RGB(192, 192, 192));
    // FALSE stops the expansion, so the locked material stays closed.
    EXPECT_FALSE(grid_.OnItemExpanding(base, 4));
    EXPECT_EQ(grid_.GetNode(1)->info->locked, 0);
    // Pave1 is not shown but still in the tree, so it must be written as well.
    CString text;
    grid_.TreeToMaterialString(text, kProcedure21013);
    EXPECT_EQ(Str(text), kExample3) << "written back for 21.003";
}

TEST_F(GridTest, UnknownStoredRoleLeavesTheEntryOut)
{
    grid_.InitMaterialTree(kProcedure21003);
    Driver().QueueMessage(IDOK);
    // Role 7 does not exist, so S9 is dropped with one message. The entries before and after it
    // stay.
    grid_.MaterialStringToTree(L"A *t 0 *attr =S1 *t 2 *attr 0=S9 *t 2 *attr 7=S2 *t 2 *attr 1;",
                               kProcedure21003);
    EXPECT_EQ(Rows(), L"*200*|A|S1|S2");
    EXPECT_EQ(Driver().Messages().size(), 1u);
    EXPECT_TRUE(Problems().empty()) << Problems();
}

// A role edited in the stored text is read as the index it is written as:
// no letters, decimals, "nan" or overflow taken as role 0 or 1. The entry is
// left out by name, and a material left with one surface is refused at OK,
// so no bill is made from it.
TEST_F(GridTest, StoredRoleThatIsNoIndexLeavesTheEntryOutAndTheMaterialRefused)
{
    for (const wchar_t* role : {L"abc", L"0,4", L"nan", L"1e309", L"-5", L"1.0", L"01x"}) {
        SCOPED_TRACE(std::wstring(role));
        // The driver keeps the messages of earlier rounds, so each round counts from here.
        const size_t before = Driver().Messages().size();
        CSuperGridCtrl grid;
        ASSERT_TRUE(grid.Create(WS_CHILD, CRect(0, 0, 340, 200), &parent_, 1004));
        grid.InitMaterialTree(kProcedure21003);
        Driver().QueueMessage(IDOK);
        // A reader that stops at the first unsuitable character would take "0,4" for 0 and "01x"
        // for 1. Planum has a good role, so it is the one surface that remains.
        grid.MaterialStringToTree((std::wstring(L"A *t 0 *attr =Gelaende *t 2 *attr ") + role +
                                   L"=Planum *t 2 *attr 0;").c_str(),
                                  kProcedure21003);
        ASSERT_EQ(Driver().Messages().size(), before + 1);
        EXPECT_NE(Driver().Messages().back().text.find(L"Gelaende"), std::wstring::npos)
            << Str(Driver().Messages().back().text.c_str());
        CString text;
        // A material needs at least two surfaces, so the loss of Gelaende makes the whole text
        // refused with -1.
        EXPECT_EQ(grid.TreeToMaterialString(text, kProcedure21003), -1) << "one surface left";
        grid.DestroyWindow();
    }
}

TEST_F(GridTest, EntriesRefusedWithTheirMessages)
{
    grid_.InitMaterialTree(kProcedure21003);
    CTreeItem* m = grid_.GetNode(grid_.AddMaterial(L"M", kProcedure21003));
    grid_.AddMaterialEntry(m, L"EG", 2, kProcedure21003);
    struct Case {
        const wchar_t* name;
        int kind;
        int message;
    };
    // Message 10 is for a name the material has already, and 11 for a shape in a material that
    // holds surfaces. Message 31 is for names the stored form cannot carry: ";" would end the
    // material, "=" would open a new entry, and blanks at the start or doubled would not come back
    // the same.
    const Case cases[] = {
        {L"EG", 2, 10},   {L"Pave", 1, 11}, {L"a;b", 2, 31},
        {L"a=b", 2, 31},  {L" EG2", 2, 31}, {L"E  G", 2, 31},
    };
    for (const Case& c : cases) {
        // Clears the previous case's message, so that the count of 1 and index 0 refer to this
        // one.
        Driver().Reset();
        Driver().QueueMessage(IDOK);
        EXPECT_EQ(grid_.AddMaterialEntry(m, c.name, c.kind, kProcedure21003), -2) << c.name;
        ASSERT_EQ(Driver().Messages().size(), 1u) << c.name;
        EXPECT_EQ(Driver().Messages()[0].text, std::wstring(GetMsg(c.message))) << c.name;
    }
    // Only EG from the start is left; no refused name was added.
    EXPECT_EQ(m->children.GetCount(), 1);

    CTreeItem* shapes = grid_.GetNode(grid_.AddMaterial(L"S", kProcedure21003));
    // Seven shapes go in without a queued answer, and the next one brings the message.
    for (int i = 1; i <= 7; ++i)
        grid_.AddMaterialEntry(shapes, CString(L"P") + CString(std::to_wstring(i).c_str()), 1, kProcedure21003);
    Driver().Reset();
    Driver().QueueMessage(IDOK);
    grid_.AddMaterialEntry(shapes, L"P8", 1, kProcedure21003);
    // Unlike the names above, which are refused with -2, the eighth shape only brings a message.
    EXPECT_EQ(shapes->children.GetCount(), 8) << "the eighth shape is added after the message";
    EXPECT_EQ(Driver().Messages().at(0).type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(GridTest, EditedTextsAreCheckedBeforeTheyAreStored)
{
    grid_.InitMaterialTree(kProcedure21003);
    // The material starts at its limits for two roles: S1 is the one left limit, and S2 and S3 are
    // the two lower lines allowed.
    grid_.MaterialStringToTree(L"M *t 0 *attr =S1 *t 2 *attr 2=S2 *t 2 *attr 0=S3 *t 2 *attr 0=S4 *t 2 *attr 1;",
                               kProcedure21003);
    Driver().QueueMessage(IDOK);
    SetRole(Entry(0, 3), 150);  // a third lower line
    // The refused edit leaves S4 with its old role, 1.
    EXPECT_EQ(Entry(0, 3)->info->GetSubItemText(0), GetMsg(151));
    Driver().QueueMessage(IDOK);
    SetRole(Entry(0, 1), 152);  // a second left limit
    EXPECT_EQ(grid_.GetItemText(Entry(0, 1)->row, 1), GetMsg(150));
    // Role 3 is still free, so S2 takes it without a message, both in the item and in the cell.
    SetRole(Entry(0, 1), 153);
    EXPECT_EQ(Entry(0, 1)->info->GetSubItemText(0), GetMsg(153));
    EXPECT_EQ(grid_.GetItemText(Entry(0, 1)->row, 1), GetMsg(153));

    Driver().QueueMessage(IDOK);
    // A zeroed structure means column 0, the name, and row 1 is the material.
    NMLVDISPINFO info{};
    info.item.iItem = 1;
    wchar_t name[] = L"Top:soil";
    info.item.pszText = name;
    grid_.ValidateCellEdit(info);
    EXPECT_EQ(grid_.GetItemText(1, 0), L"M");
    wchar_t good[] = L"Topsoil";
    info.item.pszText = good;
    grid_.ValidateCellEdit(info);
    EXPECT_EQ(grid_.GetNode(1)->info->GetItemText(), L"Topsoil");
    // A list control reports a cancelled edit with a null text, and the name must then stay as it
    // is.
    info.item.pszText = nullptr;  // cancelled
    grid_.ValidateCellEdit(info);
    EXPECT_EQ(grid_.GetItemText(1, 0), L"Topsoil");

    // One message for each refused edit, in order: the third lower line, the second left limit and
    // the colon in the name. The accepted edits and the cancelled one add none.
    std::vector<std::wstring> expected = {std::wstring(GetMsg(22)), std::wstring(GetMsg(24)),
                                          std::wstring(GetMsg(29))};
    EXPECT_EQ(MessageTexts(), expected);
}

}  // namespace
