// The legend dialog driven as a user: cell clicks, typing, Enter, Escape,
// combo choices, Insert, Delete, the context menu, resizing and OK.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"
#include "cb_list_dlg.h"
#include "drawing_helpers.h"
#include "legend_test_support.h"

namespace {

using namespace legend_test;
using vantor::win::ui::DialogUser;

void DefineEmptyBlock(const wchar_t* name)
{
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(table->add(block), Acad::eOk);
    table->close();
    block->close();
}

class LegendDialog : public LegendTest {
protected:
    void SetUp() override
    {
        LegendTest::SetUp();
        for (const wchar_t* name : {L"RE85 Baum", L"RE85 Schacht", L"Nordpfeil"})
            DefineEmptyBlock(name);
        EnsureLayer(L"Symbole", 3);
    }
    // Runs the dialog on rows (block, layer, description, spacing) with the
    // user's actions; the dialog's result.
    INT_PTR Run(std::initializer_list<std::array<const wchar_t*, 4>> rows, std::function<void(DialogUser&)> user)
    {
        dialog = std::make_unique<CCbListDlg>();
        for (const auto& row : rows) {
            dialog->blockNames.Add(row[0]);
            dialog->layers.Add(row[1]);
            dialog->descriptions.Add(row[2]);
            dialog->spacings.Add(row[3]);
        }
        vantor::win::ui::DialogDriver::Instance().QueueDialog(102, std::move(user));
        return dialog->DoModal();
    }
    static CCbListDlg& Dlg(DialogUser& u) { return *u.As<CCbListDlg>(); }
    static std::wstring Cells(DialogUser& u)
    {
        std::wstring all;
        LegendTable& grid = Dlg(u).grid;
        for (int r = 0; r < grid.GetItemCount(); ++r) {
            for (int c = 0; c < 4; ++c)
                all += std::wstring(grid.GetItemText(r, c)) + (c < 3 ? L"," : L"");
            all += L";";
        }
        return all;
    }
    // A click that opens the cell's editor: the first click focuses the row.
    static void Open(DialogUser& u, int row, int column)
    {
        LegendTable& grid = Dlg(u).grid;
        if ((grid.GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) == 0)
            u.ClickCell(100, row, column);
        u.ClickCell(100, row, column);
    }

    std::unique_ptr<CCbListDlg> dialog;
};

TEST_F(LegendDialog, ChoosingABlockInTheEntryRowAddsARowWithTheFirstLayer)
{
    const INT_PTR result = Run({{L"RE85 Baum", L"Symbole", L"Baum", L"1"}}, [](DialogUser& u) {
        EXPECT_EQ(Cells(u), L"RE85 Baum,Symbole,Baum,1;<neu>,,,;");
        // Only the symbol blocks are offered.
        EXPECT_EQ(Dlg(u).choiceLists[0].GetCount(), 2);
        Open(u, 1, 0);
        ASSERT_NE(u.Item(500), nullptr);
        // Choosing closes the list, which ends the edit.
        EXPECT_TRUE(u.Select(500, L"RE85 Schacht"));
        EXPECT_EQ(u.Item(500), nullptr);
        EXPECT_EQ(Cells(u), L"RE85 Baum,Symbole,Baum,1;RE85 Schacht,0,,;<neu>,,,;");
        u.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Problems(), "");
    ASSERT_EQ(dialog->blockNames.GetSize(), 2);
    EXPECT_EQ(dialog->layers[1], L"0");
    EXPECT_EQ(dialog->spacings[1], L"");
}

TEST_F(LegendDialog, TypedCellsEscapeAndAnUnknownBlockName)
{
    Run({{L"RE85 Unbekannt", L"0", L"", L""}}, [](DialogUser& u) {
        // No choice begins with the name: nothing selected, leaving keeps it.
        Open(u, 0, 0);
        auto* combo = static_cast<CComboBox*>(u.Item(500));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetCurSel(), CB_ERR);
        u.Key(VK_RETURN);
        EXPECT_EQ(Cells(u), L"RE85 Unbekannt,0,,;<neu>,,,;");
        // A description typed and taken with Enter, a spacing typed and
        // dropped with Escape.
        Open(u, 0, 2);
        u.Type(L"Rohr|neu");
        u.Key(VK_RETURN);
        Open(u, 0, 3);
        u.Type(L"5");
        u.Key(VK_ESCAPE);
        EXPECT_EQ(Cells(u), L"RE85 Unbekannt,0,Rohr|neu,;<neu>,,,;");
        // In the entry row only the block cell opens.
        u.ClickCell(100, 1, 2);
        u.ClickCell(100, 1, 2);
        EXPECT_EQ(u.Item(500), nullptr);
        u.Ok();
    });
    EXPECT_EQ(Problems(), "");
    ASSERT_EQ(dialog->descriptions.GetSize(), 1);
    EXPECT_EQ(dialog->descriptions[0], L"Rohr|neu");
    EXPECT_EQ(dialog->blockNames[0], L"RE85 Unbekannt");
}

TEST_F(LegendDialog, InsertDeleteAndTheMenuSpareTheEntryRow)
{
    Run({{L"RE85 Baum", L"Symbole", L"a", L"1"}, {L"RE85 Schacht", L"0", L"b", L"2"}}, [](DialogUser& u) {
        LegendTable& grid = Dlg(u).grid;
        // A row chosen in the grid, which has the keyboard.
        auto choose = [&](int row) {
            grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            grid.SetFocus();
        };
        // The entry row: no delete, no copy, no menu.
        choose(2);
        u.Key(VK_DELETE);
        u.Key(VK_INSERT);
        EXPECT_EQ(grid.GetItemCount(), 3);
        EXPECT_TRUE(vantor::win::ui::DialogDriver::Instance().Menus().empty());

        // A copy of the second row goes above it, its block's drop-down open.
        choose(1);
        u.Key(VK_INSERT);
        EXPECT_EQ(Cells(u), L"RE85 Baum,Symbole,a,1;RE85 Schacht,0,b,2;RE85 Schacht,0,b,2;<neu>,,,;");
        ASSERT_NE(u.Item(500), nullptr);
        // Keys are the open drop-down's: Delete takes no row away; Escape
        // closes it and the keys are the grid's again.
        u.Key(VK_DELETE);
        EXPECT_EQ(grid.GetItemCount(), 4);
        u.Key(VK_ESCAPE);

        // A copy by the menu.
        choose(0);
        u.ContextMenu(100, LegendTable::kInsertCopyCommand);
        EXPECT_EQ(grid.GetItemCount(), 5);
        EXPECT_EQ(grid.GetItemText(1, 2), L"a");

        // Delete by the menu while the copy's drop-down is open, then by key.
        ASSERT_NE(u.Item(500), nullptr);
        u.ContextMenu(100, LegendTable::kDeleteRowCommand);
        choose(1);
        u.Key(VK_DELETE);
        EXPECT_EQ(Cells(u), L"RE85 Baum,Symbole,a,1;RE85 Schacht,0,b,2;<neu>,,,;");
        u.Cancel();
    });
    EXPECT_EQ(Problems(), "");
}

TEST_F(LegendDialog, ColumnsScaleFromTheirStoredWidthsAndTheSizeHasAMinimum)
{
    Run({}, [](DialogUser& u) {
        CCbListDlg& d = Dlg(u);
        CRect client;
        d.GetClientRect(&client);
        CRect window;
        d.GetWindowRect(&window);
        CRect list;
        d.grid.GetWindowRect(&list);
        CRect ok;
        d.GetDlgItem(IDOK)->GetWindowRect(&ok);
        // A dragged divider does not count: the stored width is scaled.
        d.grid.SetColumnWidth(0, 300);
        d.SetWindowPos(nullptr, 0, 0, window.Width() + client.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(d.grid.GetColumnWidth(0), 300);
        EXPECT_EQ(d.grid.GetColumnWidth(3), 120);
        // The list grows, the buttons move along.
        CRect listAfter, okAfter;
        d.grid.GetWindowRect(&listAfter);
        d.GetDlgItem(IDOK)->GetWindowRect(&okAfter);
        EXPECT_EQ(listAfter.Width(), list.Width() + client.Width());
        EXPECT_EQ(okAfter.Width(), ok.Width());
        EXPECT_EQ(okAfter.left, ok.left + client.Width());
        MINMAXINFO info{};
        d.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, window.Width());
        EXPECT_EQ(info.ptMinTrackSize.y, window.Height() * 3 / 5);
        u.Cancel();
    });
}

TEST_F(LegendDialog, OkTakesStyleCornerAndFixedSizes)
{
    const struct {
        int radio, corner;
    } cases[] = {{106, 1}, {107, 0}, {108, 3}, {109, 2}};
    for (const auto& c : cases) {
        const INT_PTR result = Run({}, [&](DialogUser& u) {
            // Every run starts with bottom left.
            EXPECT_TRUE(u.Checked(107));
            u.Check(c.radio, true);
            u.Ok();
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog->snapCorner, c.corner) << c.radio;
    }
    EXPECT_EQ(dialog->textStyle, L"Standard");
    EXPECT_EQ(dialog->legendLayer, L"Legende");
    EXPECT_EQ(dialog->title, L"Legende");
    EXPECT_EQ(dialog->titleHeight, 4.0);
    EXPECT_EQ(dialog->rowTextHeight, 2.0);
    EXPECT_EQ(dialog->gap, 2.0);
    EXPECT_EQ(Problems(), "");
}

}  // namespace
