// Answers of the driver: message boxes, file and colour dialogs, and what
// happens when nothing answers.
#include "ui_fixture.h"
#include "win/codepage.h"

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
