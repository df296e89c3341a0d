// Answers of the driver: message boxes, file and colour dialogs, and what
// happens when nothing answers.
#include "ui_fixture.h"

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
  EXPECT_NE(Driver().Problems()[0].find("left open"), std::string::npos);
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
