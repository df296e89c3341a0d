/*
 * Drives the settings dialog and the rebuild question through a simulated user and checks what
 * reaches the drawing's record. The user's actions are queued as a function before DoModal, which
 * runs them while the dialog is open and returns once they press OK or Cancel. Afterwards the
 * tests look at the dialog's members and at the stored texts. AllAnswered shows that the queued
 * dialogs really came up.
 */
#include <gtest/gtest.h>

#include "KeluaXrecord.h"
#include "material_defs_record.h"
#include "rebuild_dlg.h"
#include "settings_dlg.h"
#include "volume_dialog_support.h"

namespace {

using vantor::win::ui::DialogUser;
using volume_test::DialogTest;
using volume_test::Driver;

class SettingsDialog : public DialogTest {};

// Screen coordinates, so only rectangles taken while the same dialog is open can be compared.
CRect RectOf(DialogUser& user, int id)
{
    CRect rect;
    user.Item(id)->GetWindowRect(&rect);
    return rect;
}

// Values a key holds in the record (group-1 texts).
int ValuesOf(const wchar_t* key)
{
    // A count of 0 means the key was not stored, and more than 1 that storing added a value
    // instead of replacing it.
    KeluaXrecord record(kMaterialDefsRecord, AcDb::kForRead);
    CStringArray values;
    record.Get(key, 1, values);
    return static_cast<int>(values.GetSize());
}

TEST_F(SettingsDialog, LayoutPerProcedure)
{
    // KOAZ is shown for 13 only and KWRW for 3 and 33, so the two never show together and can
    // share one place. For 33 the KWF edit stays but its label reads KWS.
    const struct {
        int procedure;
        bool koaz, koel, kwrw;
        const wchar_t* kwfLabel;
    } cases[] = {
        {3, false, true, true, L"KWF:"},
        {13, true, true, false, L"KWF:"},
        {33, false, false, true, L"KWS:"},
    };
    for (const auto& c : cases) {
        Driver().QueueDialog(Settings::IDD, [&](DialogUser& u) {
            EXPECT_EQ(u.Visible(160), c.koaz) << c.procedure;
            EXPECT_EQ(u.Visible(167), c.koaz);
            EXPECT_EQ(u.Visible(164), c.koel);
            EXPECT_EQ(u.Visible(168), c.koel);
            EXPECT_EQ(u.Visible(161), c.kwrw);
            EXPECT_EQ(u.Visible(169), c.kwrw);
            EXPECT_EQ(u.Text(165), c.kwfLabel);
            for (int id : {155, 156, 157, 158, 159})
                EXPECT_TRUE(u.Visible(id));
            if (c.procedure != 13) {
                // KWRW stands where KOAZ stands for 21.013.
                EXPECT_EQ(RectOf(u, 161), RectOf(u, 160));
                const CRect label = RectOf(u, 169);
                const CRect koaz = RectOf(u, 167);
                EXPECT_EQ(label.left, koaz.left);
                EXPECT_EQ(label.top, koaz.top);
                EXPECT_EQ(label.Width(), koaz.Width() + 5);
            }
            // Message texts appear here as their number between asterisks.
            EXPECT_EQ(u.Caption(), L"*300*");
            EXPECT_EQ(u.Text(2), L"*12*");
            EXPECT_EQ(u.Text(9), L"*13*");
            u.Cancel();
        });
        Settings dialog;
        dialog.m_procedure = c.procedure;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(SettingsDialog, OkWritesAllEightKeysHiddenOnesIncludedOnceEach)
{
    // The second round stores over the first. If a store added values, the counts below would be
    // 2.
    for (int round = 0; round < 2; ++round) {
        Driver().QueueDialog(Settings::IDD, [&](DialogUser& u) {
            u.Set(155, L"2.5");
            u.Set(161, L"1");
            u.Set(158, L"1,5");  // stored with a point
            u.Ok();
        });
        Settings dialog;
        dialog.m_procedure = 33;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_kwx, L"2.5");
        EXPECT_EQ(dialog.m_kwf, L"1.5");
        EXPECT_EQ(dialog.m_kwrw, L"1");
    }
    for (const wchar_t* key : kControlKeys)
        EXPECT_EQ(ValuesOf(key), 1) << CString(key).GetString();
    EXPECT_EQ(LoadRecordText(L"KWX"), L"2.5");
    // KOAZ is hidden for 33 and was left empty, yet it is stored as an empty text and counted
    // above.
    EXPECT_EQ(LoadRecordText(L"KOAZ"), L"");
    EXPECT_EQ(LoadRecordText(L"KWRW"), L"1");
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(SettingsDialog, StoredTextsFillTheEditsHiddenOnesToo)
{
    const wchar_t* keys[] = {L"KOAZ", L"KWF"};
    const CString texts[] = {L"0.7", L"3"};
    // Stored beforehand, since the dialog fills its edits from the record when it opens.
    StoreRecordTexts(keys, texts, 2);
    Driver().QueueDialog(Settings::IDD, [&](DialogUser& u) {
        EXPECT_EQ(u.Text(160), L"0.7");
        EXPECT_EQ(u.Text(158), L"3");
        EXPECT_EQ(u.Text(155), L"");
        u.Ok();
    });
    Settings dialog;
    dialog.m_procedure = 3;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_koaz, L"0.7");  // the hidden edit is taken over as well
    EXPECT_EQ(LoadRecordText(L"KOAZ"), L"0.7");
}

TEST_F(SettingsDialog, CancelStoresNothing)
{
    Driver().QueueDialog(Settings::IDD, [&](DialogUser& u) {
        u.Set(155, L"9");
        u.Cancel();
    });
    Settings dialog;
    // Set beforehand to show that Cancel does not copy the edits into the members.
    dialog.m_kwx = L"keep";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_kwx, L"keep");
    EXPECT_EQ(ValuesOf(L"KWX"), 0);
}

TEST_F(SettingsDialog, MaterialDefinitionsShared3And13And33OnItsOwn)
{
    CString defs;
    LoadMaterialDefs(defs, 3);
    EXPECT_EQ(defs, L"");
    // Stored under 13 and read under 3 below. The text for 33 comes between the two stores and
    // must survive the second one.
    StoreMaterialDefs(L"A *t 0 *attr =S1 *t 2 *attr 1;", 13);
    StoreMaterialDefs(L"B *t 0 *attr 0.250=S1 *t 2 *attr ;", 33);
    StoreMaterialDefs(L"A *t 0 *attr =S1 *t 2 *attr 0;", 13);
    LoadMaterialDefs(defs, 3);
    EXPECT_EQ(defs, L"A *t 0 *attr =S1 *t 2 *attr 0;");
    LoadMaterialDefs(defs, 33);
    EXPECT_EQ(defs, L"B *t 0 *attr 0.250=S1 *t 2 *attr ;");
    EXPECT_EQ(ValuesOf(L"data1"), 1);
}

TEST_F(SettingsDialog, RebuildQuestionTextsAndAnswers)
{
    for (bool ok : {true, false}) {
        Driver().QueueDialog(RebuildDlg::IDD, [&](DialogUser& u) {
            EXPECT_EQ(u.Caption(), L"*27*");
            EXPECT_EQ(u.Text(1000), L"*26*");
            EXPECT_EQ(u.Text(2), L"*28*");
            EXPECT_EQ(u.Text(9), L"*13*");
            // The answer must come back as the dialog's result in both cases.
            ok ? u.Ok() : u.Cancel();
        });
        RebuildDlg dialog;
        EXPECT_EQ(dialog.DoModal(), ok ? IDOK : IDCANCEL);
    }
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

}  // namespace
