// A plug-in style dialog driven through set-up, edits, notifications and OK,
// from C++ and from the text form of the driver.
#include "ui_fixture.h"
#include "widening_dialog.h"

using vantor::win::ui::DialogUser;

namespace {

class DialogTest : public UiTest {};

TEST_F(DialogTest, SetUpEditsNotificationsAndOk) {
  WideningDlg dlg;
  // The block only waits here; it runs inside DoModal below, while the dialog's windows exist.
  Driver().QueueDialog(300, [&](DialogUser& user) {
    EXPECT_EQ(user.Caption(), L"Widening settings");
    // Set-up: data exchange filled the controls, the combo sorted its entries.
    EXPECT_EQ(user.Text(232), L"3.5");
    EXPECT_EQ(user.Text(282), L"Standard");
    auto* combo = static_cast<CComboBox*>(user.Item(282));
    CString first;
    combo->GetLBText(0, first);
    EXPECT_EQ(first, L"Basic");
    EXPECT_FALSE(user.Enabled(273));
    EXPECT_FALSE(user.Visible(231));
    EXPECT_EQ(dlg.table.GetItemCount(), 3);

    // Filling the field during set-up may itself raise EN_CHANGE, so only the difference is
    // checked: 4.25 has four characters.
    const int changesAtStart = dlg.widthChanges;
    EXPECT_TRUE(user.Set(232, L"4.25"));
    EXPECT_EQ(dlg.widthChanges - changesAtStart, 4) << "one EN_CHANGE per typed character";
    EXPECT_EQ(dlg.recomputes, 0) << "the edit keeps the focus until the user moves on";

    // The check box takes the focus: the edit's focus-loss handler runs first.
    EXPECT_TRUE(user.Check(236, true));
    EXPECT_EQ(dlg.recomputes, 1);
    EXPECT_EQ(dlg.table.GetItemText(2, 1), L"4.25");
    EXPECT_TRUE(user.Enabled(273));
    EXPECT_FALSE(user.Enabled(232));
    // This refusal is deliberate and leaves the single problem counted after the dialog has
    // closed.
    EXPECT_FALSE(user.Set(232, L"9")) << "a disabled field takes no typing";

    EXPECT_TRUE(user.Select(282, L"zebra"));  // exact match, ignoring case
    EXPECT_EQ(dlg.styleChanges, 1);
    EXPECT_TRUE(user.Hover(282));
    EXPECT_EQ(dlg.toolTip.ShownText(), L"Zebra");

    EXPECT_TRUE(user.ContextMenu(226, 32801));
    // The menu command selects all three rows; the cell click that follows brings the selection
    // back to one.
    EXPECT_EQ(dlg.table.GetSelectedCount(), 3u);
    EXPECT_TRUE(user.ClickCell(226, 1, 2));
    EXPECT_EQ(dlg.clickedRow, 1);
    EXPECT_EQ(dlg.table.GetSelectedCount(), 1u);
    EXPECT_EQ(dlg.table.GetSelectionMark(), 1);

    // The answer has to be queued before Ok, because the question opens while OK is still being
    // handled and would otherwise go unanswered.
    Driver().QueueMessage(IDYES);
    EXPECT_TRUE(user.Ok());
    EXPECT_FALSE(user.IsOpen());
  });

  EXPECT_EQ(dlg.DoModal(), IDOK);
  // OK copied the controls into the members, so they can be read although the windows are gone.
  EXPECT_DOUBLE_EQ(dlg.width, 4.25);
  EXPECT_EQ(dlg.compute, BST_CHECKED);
  EXPECT_EQ(dlg.style, L"Zebra");
  EXPECT_TRUE(dlg.recomputeConfirmed);
  EXPECT_EQ(dlg.table.m_hWnd, nullptr) << "the subclassed control is released with the window";
  ASSERT_EQ(Driver().Menus().size(), 1u);
  EXPECT_EQ(Driver().Menus()[0].items[1].text, L"Copy");
  ASSERT_EQ(Driver().Messages().size(), 1u);
  EXPECT_EQ(Driver().Messages()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(Driver().Messages()[0].answer, IDYES);
  ASSERT_EQ(Driver().Problems().size(), 1u) << "only the refused typing";
  EXPECT_NE(Driver().Problems()[0].find("disabled"), std::string::npos);
}

TEST_F(DialogTest, ShowingTheSameObjectAgainRunsTheSetUpAgain) {
  WideningDlg dlg;
  Driver().QueueDialog(300, [](DialogUser& user) {
    user.Set(232, L"7");
    user.Ok();
  });
  // The second showing starts from the 7 the first one stored. Its list is a new window, so it
  // holds 3 rows again and not 6, and Cancel leaves the stored width as it was.
  Driver().QueueDialog(300, [](DialogUser& user) {
    EXPECT_EQ(user.Text(232), L"7");
    EXPECT_EQ(user.Item(226)->SendMessage(LVM_GETITEMCOUNT), 3);
    user.Cancel();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.initCount, 2);
  EXPECT_DOUBLE_EQ(dlg.width, 7.0);
  EXPECT_TRUE(Driver().AllAnswered());
}

TEST_F(DialogTest, ValidationKeepsTheDialogOpenWithTheFrameworksPrompt) {
  struct Case {
    const wchar_t* typed;
    const wchar_t* prompt;
  };
  const Case cases[] = {{L"abc", L"Please enter a number."},
                        {L"", L"Please enter a number."},
                        {L"12.5", L"Please enter a number between 0.5 and 10."},
                        {L"3x", L"Please enter a number."}};
  for (const Case& c : cases) {
    // Each case starts with an empty record, so that the single message counted below is its own.
    Driver().Reset();
    WideningDlg dlg;
    Driver().QueueDialog(300, [&](DialogUser& user) {
      user.Set(232, c.typed);
      // Queued for the prompt the first Ok raises. The dialog stays open, and the block must then
      // type a valid width and close it, as a block that leaves its dialog open is cancelled.
      Driver().QueueMessage(IDOK);
      user.Ok();
      EXPECT_TRUE(user.IsOpen()) << "refused: " << c.typed;
      EXPECT_EQ(CWnd::GetFocus(), user.Item(232)) << "the focus goes back to the field";
      user.Set(232, L"2");
      user.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.width, 2.0);
    // Exactly one box also shows that the second OK, with 2 in the field, raised no prompt.
    ASSERT_EQ(Driver().Messages().size(), 1u);
    EXPECT_EQ(Driver().Messages()[0].text, c.prompt);
    EXPECT_TRUE(Driver().AllAnswered());
  }
}

TEST_F(DialogTest, TextScriptDrivesTheSameDialog) {
  // Clicking 1 is OK, and the question it raises takes the [message] block standing after the
  // dialog's block.
  Driver().QueueScript(
      "# the lane dialog's answer\n"
      "[dialog 300]\n"
      "set 232 6.5\n"
      "check 236 1\n"
      "select 282 Basic\n"
      "menu 226 32801\n"
      "menu 226 32803\n"
      "cell 226 2 0\n"
      "click 1\n"
      "\n"
      "[message yes]\n");
  // Blocks are counted, not lines: the dialog and the message.
  EXPECT_EQ(Driver().Pending(), 2u);
  WideningDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(dlg.width, 6.5);
  EXPECT_EQ(dlg.compute, 1);
  EXPECT_EQ(dlg.style, L"Basic");
  EXPECT_EQ(dlg.clickedRow, 2);
  EXPECT_TRUE(dlg.recomputeConfirmed);
  EXPECT_EQ(Driver().Pending(), 0u);
  EXPECT_TRUE(Driver().AllAnswered());
}

TEST_F(DialogTest, ScriptErrorsNameTheirLine) {
  // One fault each: an unknown action, a line outside any block, a check without its state, an
  // unknown answer, and a dialog and a control id that are not numbers.
  const char* const bad[] = {"[dialog 300]\nfrobnicate 3\n", "set 232 1\n", "[dialog 300]\ncheck 236\n",
                             "[message maybe]\n", "[dialog x]\n", "[dialog 300]\nset abc 1\n"};
  for (const char* script : bad) {
    Driver().Reset();
    // The script is refused while it is being queued, before any dialog has opened.
    EXPECT_THROW(Driver().QueueScript(script), vantor::win::ui::DialogScriptError) << script;
  }
  Driver().Reset();
  try {
    Driver().QueueScript("[dialog 300]\nok\nkey nowhere-key\n");
    FAIL();
  } catch (const vantor::win::ui::DialogScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
}

TEST_F(DialogTest, ScriptLinesAreRecognised) {
  using vantor::win::ui::DialogDriver;
  EXPECT_TRUE(DialogDriver::IsScriptLine(L"[dialog 214]"));
  // Leading blanks do not matter; a command name or an empty line is no part of a script.
  EXPECT_TRUE(DialogDriver::IsScriptLine(L"  select 282 Standard"));
  EXPECT_FALSE(DialogDriver::IsScriptLine(L"CIV_LANES"));
  EXPECT_FALSE(DialogDriver::IsScriptLine(L""));
}

}  // namespace
