// Answers of the driver: message boxes, file and colour dialogs, and what
// happens when nothing answers.
#include "ui_fixture.h"
#include "win/codepage.h"

#include <memory>

using vantor::win::ui::DialogUser;

namespace {

class DriverTest : public UiTest {};

TEST_F(DriverTest, MessageBoxAnswersAreRecorded) {
  struct Case {
    UINT type;
    int queued;     // 0: nothing queued
    int expected;   // what the caller gets
    bool answered;
  };
  const Case cases[] = {
      {MB_YESNO | MB_ICONQUESTION, IDYES, IDYES, true},
      {MB_YESNO | MB_ICONQUESTION, IDNO, IDNO, true},
      {MB_OK | MB_ICONERROR, IDOK, IDOK, true},
      {MB_OKCANCEL | MB_ICONWARNING, IDCANCEL, IDCANCEL, true},
      {MB_RETRYCANCEL | MB_ICONQUESTION, IDRETRY, IDRETRY, true},
      // Unanswered, or answered with a button the box lacks: the box's cancel.
      {MB_OKCANCEL, 0, IDCANCEL, false},
      {MB_YESNO, 0, IDNO, false},
      {MB_OK, 0, IDOK, false},
      {MB_YESNO, IDOK, IDNO, false},
  };
  for (const Case& c : cases) {
    Driver().Reset();
    if (c.queued) Driver().QueueMessage(c.queued);
    EXPECT_EQ(AfxMessageBox(L"Höhe fehlt", c.type), c.expected) << c.type;
    ASSERT_EQ(Driver().Messages().size(), 1u);
    const auto& m = Driver().Messages()[0];
    EXPECT_EQ(m.text, L"Höhe fehlt");
    EXPECT_EQ(m.caption, vantor::win::ui::ApplicationName());
    EXPECT_EQ(m.type, c.type);
    EXPECT_EQ(m.answered, c.answered);
    EXPECT_EQ(Driver().AllAnswered(), c.answered);
  }
}

TEST_F(DriverTest, MessageBoxOfAStringResourceAndOwnCaption) {
  Driver().QueueMessage(IDYES);
  EXPECT_EQ(AfxMessageBox(10120, MB_YESNO), IDYES);
  EXPECT_EQ(Driver().Messages().back().text, L"The table was edited by hand. Recompute it?");
  Driver().QueueMessage(IDOK);
  ::MessageBox(nullptr, L"text", L"Widenings", MB_OK);
  EXPECT_EQ(Driver().Messages().back().caption, L"Widenings");
}

TEST_F(DriverTest, UnansweredDialogEndsWithCancelAndIsReported) {
  CDialog dlg(300);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(Driver().Dialogs().size(), 1u);
  EXPECT_FALSE(Driver().Dialogs()[0].answered);
  EXPECT_EQ(Driver().Dialogs()[0].templateId, 300);
  EXPECT_EQ(Driver().Dialogs()[0].caption, L"Widening settings");
  ASSERT_EQ(Driver().Problems().size(), 1u);
  EXPECT_NE(Driver().Problems()[0].find("dialog 300"), std::string::npos);
  EXPECT_FALSE(IsWindow(dlg.m_hWnd));
}

TEST_F(DriverTest, AnswerForAnotherDialogIsNotTaken) {
  Driver().QueueDialog(214, [](DialogUser& user) { user.Ok(); });
  CDialog dlg(300);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Driver().Pending(), 1u);
  EXPECT_FALSE(Driver().AllAnswered());
}

TEST_F(DriverTest, AnswerThatLeavesTheDialogOpenCancelsIt) {
  Driver().QueueDialog(300, [](DialogUser& user) { user.Set(232, L"1"); });
  CDialog dlg(300);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(Driver().Problems().size(), 1u);
  EXPECT_NE(Driver().Problems()[0].find("left open by its answer; cancelled: its last line must close it"),
            std::string::npos)
      << Driver().Problems()[0];
}

// A box that a line of a block opens takes an answer queued before the block.
TEST_F(DriverTest, BoxOpenedByABlocksLineNamesWhereItsAnswerBelongs) {
  Driver().QueueDialog(300, [](DialogUser& user) {
    CFileDialog browse(TRUE);
    browse.DoModal();
    user.Cancel();
  });
  CDialog dlg(300);
  dlg.DoModal();
  ASSERT_EQ(Driver().Problems().size(), 1u);
  EXPECT_EQ(Driver().Problems()[0],
            "open file dialog unanswered: a [file] block must stand before the [dialog] block whose line opens it");
}

// A dialog whose button 1010 opens the dialog of the next template; it
// keeps what its fields held at OK. Field 1001 refuses "0" when it loses
// the focus and takes the focus back; box 1003 will not stay checked.
class OpeningDlg : public CDialog {
 public:
  OpeningDlg(int templateId, int last) : CDialog(templateId), templateId_(templateId), last_(last) {}
  CString value;
  INT_PTR opened = 0;
  std::unique_ptr<OpeningDlg> child;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == 1010 && code == BN_CLICKED && templateId_ < last_) {
      child = std::make_unique<OpeningDlg>(templateId_ + 1, last_);
      opened = child->DoModal();
      return TRUE;
    }
    if (id == 1001 && code == EN_KILLFOCUS) {
      CString text;
      GetDlgItemText(1001, text);
      if (text == L"0") GotoDlgCtrl(GetDlgItem(1001));
      return TRUE;
    }
    if (id == 1003 && code == BN_CLICKED) {
      CheckDlgButton(1003, BST_UNCHECKED);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {
    GetDlgItemText(1001, value);
    CDialog::OnOK();
  }

 private:
  int templateId_, last_;
};

// A dialog opened by a line of a block takes a block that stands before
// that block, to any depth; one standing right after the block still
// answers a dialog its lines open (as for one opened by its OK).
TEST_F(DriverTest, DialogsOpenedByABlocksLinesTakeTheBlocksBeforeIt) {
  struct Case {
    const char* script;
    const wchar_t *outer, *settings;  // what each kept at OK
    INT_PTR pictureResult;
  };
  const Case cases[] = {
      {"[dialog 322]\nok\n[dialog 321]\nset 1001 2.5\nclick 1010\nok\n[dialog 320]\nset 1001 a\nclick 1010\nok\n",
       L"a", L"2.5", IDOK},
      {"[dialog 321]\nset 1001 3\nok\n[dialog 320]\nclick 1010\nset 1001 b\nok\n", L"b", L"3", 0},
      {"[dialog 320]\nclick 1010\nok\n[dialog 321]\nset 1001 4\nok\n", L"", L"4", 0},
  };
  for (const Case& c : cases) {
    Driver().Reset();
    Driver().QueueScript(c.script);
    OpeningDlg outer(320, c.pictureResult ? 322 : 321);
    EXPECT_EQ(outer.DoModal(), IDOK) << c.script;
    EXPECT_EQ(outer.value, c.outer) << c.script;
    ASSERT_NE(outer.child, nullptr) << c.script;
    EXPECT_EQ(outer.opened, IDOK) << c.script;
    EXPECT_EQ(outer.child->value, c.settings) << c.script;
    EXPECT_EQ(outer.child->opened, c.pictureResult) << c.script;
    EXPECT_TRUE(Driver().AllAnswered()) << c.script << ": " << (Driver().Problems().empty() ? "" : Driver().Problems()[0]);
    EXPECT_EQ(Driver().Pending(), 0u) << c.script;
  }
}

// A block standing before a dialog's block for a dialog that never opened
// from it is reported at its line, and no later dialog takes it.
TEST_F(DriverTest, ABlockBeforeADialogThatOpensNothingIsReported) {
  std::vector<std::pair<std::string, int>> problems;
  Driver().SetProblemSink([&](const std::string& what, int line) { problems.emplace_back(what, line); });
  Driver().QueueScript("[dialog 321]\nok\n[dialog 320]\nok\n");
  OpeningDlg outer(320, 321);
  EXPECT_EQ(outer.DoModal(), IDCANCEL) << "found after its OK, the fault still ends the dialog with Cancel";
  CDialog later(321);
  EXPECT_EQ(later.DoModal(), IDCANCEL);
  Driver().SetProblemSink({});
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].first,
            "the answer [dialog 321] stands before the block of dialog 320 \"Outer\", yet no such dialog opened from it");
  EXPECT_EQ(problems[0].second, 1);
  EXPECT_EQ(problems[1].first, "dialog 321 \"Settings\" unanswered");

  // One level down, with a sink that stops the answering as a strict
  // script does: the dialogs end with Cancel, the rest goes unused.
  Driver().Reset();
  problems.clear();
  Driver().SetProblemSink([&](const std::string& what, int line) {
    problems.emplace_back(what, line);
    Driver().StopAnswering();
  });
  Driver().QueueScript("[dialog 322]\nok\n[dialog 321]\nok\n[dialog 320]\nclick 1010\nok\n");
  OpeningDlg stopped(320, 321);
  EXPECT_EQ(stopped.DoModal(), IDCANCEL);
  Driver().SetProblemSink({});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].first, "the answer [dialog 322] stands before the block of dialog 321 \"Settings\", yet no "
                               "such dialog opened from it");
  EXPECT_EQ(Driver().Pending(), 0u);
}

// Keys go to the focused control: a field the dialog keeps from the focus
// takes nothing, a box the dialog unticks again is not checked; either
// line fails its block, naming the control.
TEST_F(DriverTest, LinesTheDialogDoesNotTakeFailTheirBlock) {
  struct Case {
    const char* lines;
    std::string problem;
  };
  const Case cases[] = {
      {"set 1001 0\nset 1002 -5\nok\n", "dialog 320: set 1002: the field did not get the focus (it stayed on 1001)"},
      {"check 1003 1\nok\n", "dialog 320: check 1003: the box did not stay checked (the dialog's rule set it back)"},
      // A digit-only field would drop the rest: the text is refused, not cut.
      {"set 1004 2,0\nok\n", "dialog 320: set 1004: the field takes digits only, not \"2,0\""},
      {"set 1004 1e1\nok\n", "dialog 320: set 1004: the field takes digits only, not \"1e1\""},
      {"set 1004 12\ntype 2.5\nok\n", "dialog 320: type: the field takes digits only, not \"2.5\""},
  };
  for (const Case& c : cases) {
    Driver().Reset();
    Driver().QueueScript(std::string("[dialog 320]\n") + c.lines);
    OpeningDlg dlg(320, 320);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.lines;
    ASSERT_EQ(Driver().Problems().size(), 1u) << c.lines;
    EXPECT_EQ(Driver().Problems()[0], c.problem);
  }
  // Typed in an order the dialog takes, both fields keep their text.
  Driver().Reset();
  Driver().QueueScript("[dialog 320]\nset 1002 -5\nset 1001 1\nok\n");
  OpeningDlg dlg(320, 320);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.value, L"1");
  EXPECT_TRUE(Driver().AllAnswered());
}

// Every box goes to the transcript with its whole text, its buttons and the
// answer it got.
TEST_F(DriverTest, MessageBoxesAreWrittenWholeWithTheirAnswers) {
  std::wstring transcript;
  Driver().SetListingOutput([&](std::wstring_view t) { transcript += t; });
  std::vector<std::pair<std::string, int>> problems;
  Driver().SetProblemSink([&](const std::string& what, int line) { problems.emplace_back(what, line); });
  const std::wstring text = L"Surface difference is bigger than 0.0, the calculation is not valid";
  Driver().QueueScript("[message yes]\n\n[message yes]\n");
  ::MessageBox(nullptr, text.c_str(), L"Prism volumes", MB_YESNO);
  ::MessageBox(nullptr, text.c_str(), L"Prism volumes", MB_OKCANCEL);
  ::MessageBox(nullptr, L"Two\nlines", L"Prism volumes", MB_OK);
  Driver().SetListingOutput({});
  Driver().SetProblemSink({});
  EXPECT_EQ(transcript, L"\nMessage box \"Prism volumes\": " + text + L" [Yes/No]: Yes\n"
                        L"\nMessage box \"Prism volumes\": " + text +
                            L" [OK/Cancel]: Cancel (the answer Yes is none of its buttons)\n"
                            L"\nMessage box \"Prism volumes\": Two\nlines [OK]: OK (unanswered)\n");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].first, "message box \"" + vantor::win::WideToUtf8(text) +
                                   "\": the answer Yes is none of its buttons (OK, Cancel)");
  EXPECT_EQ(problems[0].second, 3) << "the [message] block's line";
  EXPECT_EQ(problems[1].first, "message box \"Two lines\" unanswered");
}

// A dialog with an editable combo box and lists of several choices, the
// way the import dialogs fill theirs.
class ChoicesDlg : public CDialog {
 public:
  ChoicesDlg() : CDialog(312) {}
  CListBox extended, multiple;
  int siteChosen = -2;
  CString siteText;
  std::vector<bool> chosen;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    auto* sites = static_cast<CComboBox*>(GetDlgItem(1003));
    sites->AddString(L"Alt");
    sites->AddString(L"Nord");
    sites->SetCurSel(0);
    extended.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, CRect(0, 40, 80, 90), this, 1004);
    extended.AddString(L"0");
    extended.SetSel(0, TRUE);
    multiple.Create(WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL, CRect(90, 40, 170, 90), this, 1005);
    multiple.AddString(L"A");
    multiple.AddString(L"B");
    return TRUE;
  }
  void OnOK() override {
    auto* sites = static_cast<CComboBox*>(GetDlgItem(1003));
    siteChosen = sites->GetCurSel();
    sites->GetWindowText(siteText);
    chosen = {extended.GetSel(0) > 0, multiple.GetSel(0) > 0, multiple.GetSel(1) > 0};
    CDialog::OnOK();
  }
};

// A line that fails leaves what the block meant unknown: the rest of the
// block is not run and the dialog ends with Cancel, also when nothing stops
// the script (exploring dialogs by hand).
TEST_F(DriverTest, ALineThatFailsEndsItsBlockWithCancel) {
  Driver().QueueScript("[dialog 312]\nselect 1003 Nothing\nset 1003 Neu\nok\n");
  ChoicesDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.siteChosen, -2) << "the lines after the failing one did not run";
  ASSERT_EQ(Driver().Problems().size(), 1u) << "the failing line alone is reported";
  EXPECT_NE(Driver().Problems()[0].find("select 1003: no entry"), std::string::npos) << Driver().Problems()[0];
}

TEST_F(DriverTest, ChoicesAreMadeAsOnTheHostsControls) {
  struct Case {
    const char* block;
    int siteChosen;
    const wchar_t* siteText;
    std::vector<bool> chosen;  // "0" of the extended list, "A" and "B" of the other
  };
  const Case cases[] = {
      // Typed text is the choice: the list has no entry chosen.
      {"set 1003 Neu", -1, L"Neu", {true, false, false}},
      {"set 1003 Neu\nselect 1003 Nord", 1, L"Nord", {true, false, false}},
      // Select chooses; a chosen entry stays chosen.
      {"select 1004 0\nselect 1005 A\nselect 1005 B\nselect 1005 A", 0, L"Alt", {true, true, true}},
      // Check unchooses a row of a list of several choices.
      {"check 1004 0 0\nselect 1005 #1\ncheck 1005 1 0\ncheck 1005 0 1", 0, L"Alt", {false, true, false}},
  };
  for (const Case& c : cases) {
    Driver().Reset();
    Driver().QueueScript(std::string("[dialog 312]\n") + c.block + "\nok\n");
    ChoicesDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.block;
    EXPECT_EQ(dlg.siteChosen, c.siteChosen) << c.block;
    EXPECT_EQ(dlg.siteText, c.siteText) << c.block;
    EXPECT_EQ(dlg.chosen, c.chosen) << c.block;
    EXPECT_TRUE(Driver().AllAnswered()) << c.block << ": " << (Driver().Problems().empty() ? "" : Driver().Problems()[0]);
  }
}

TEST_F(DriverTest, ActionsOnMissingHiddenOrDisabledControlsFail) {
  Driver().QueueDialog(0, [](DialogUser& user) {
    EXPECT_FALSE(user.Click(999));
    EXPECT_FALSE(user.Click(231));       // hidden
    EXPECT_FALSE(user.Set(273, L"80"));  // disabled
    EXPECT_FALSE(user.Select(282, L"none"));
    EXPECT_FALSE(user.ContextMenu(232, 1));  // nothing opens a menu there
    user.Cancel();
    EXPECT_FALSE(user.Click(IDOK));      // closed
  });
  CDialog dlg(300);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Driver().Problems().size(), 6u);
  EXPECT_EQ(Driver().Dialogs()[0].errors.size(), 6u);
}

TEST_F(DriverTest, FileDialogsAreAnsweredAndRecorded) {
  Driver().QueueScript("[file C:\\Projekte\\Bericht]\n[file cancel]\n");
  CFileDialog save(FALSE, L"TXT", L"Vorschlag.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   L"Text files (*.txt)|*.txt|All files (*.*)|*.*||");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), L"C:\\Projekte\\Bericht.TXT");
  EXPECT_EQ(save.GetFileName(), L"Bericht.TXT");
  EXPECT_EQ(save.GetFileExt(), L"TXT");
  EXPECT_STREQ(save.m_ofn.lpstrFile, L"C:\\Projekte\\Bericht.TXT");
  const auto& record = Driver().FileDialogs().at(0);
  EXPECT_FALSE(record.open);
  EXPECT_EQ(record.filter, L"Text files (*.txt)|*.txt|All files (*.*)|*.*||");
  EXPECT_EQ(record.defaultExtension, L"TXT");
  EXPECT_EQ(record.proposedName, L"Vorschlag.txt");
  EXPECT_TRUE(record.flags & OFN_OVERWRITEPROMPT);

  CFileDialog open(TRUE);
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_TRUE(Driver().FileDialogs().at(1).cancelled);
  EXPECT_TRUE(Driver().AllAnswered());

  CFileDialog unanswered(TRUE);
  EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
  EXPECT_FALSE(Driver().AllAnswered());
}

TEST_F(DriverTest, ColourDialogIsAnswered) {
  Driver().QueueColor(RGB(10, 20, 30));
  CColorDialog dlg(RGB(255, 0, 0));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));
  EXPECT_EQ(Driver().Colors().at(0).initial, static_cast<long>(RGB(255, 0, 0)));
}

}  // namespace
