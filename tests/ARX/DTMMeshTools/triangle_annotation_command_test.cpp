// DTMTRIANGLEANNOTATION: the surface is picked or chosen from the list, the
// dialog shows its settings and OK stores them.

#include "annotation_settings.h"
#include "dtm_test_support.h"
#include "win/ui/driver.h"

namespace {

using namespace dtm_test;
using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

std::wstring HandleOf(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return L"";
    AcDbHandle handle;
    entity->getAcDbHandle(handle);
    entity->close();
    ACHAR hex[32];
    handle.getIntoAsciiBuffer(hex);
    return std::wstring(L"#") + hex;
}

class TriangleAnnotationCommand : public DtmTest {
protected:
    void SetUp() override
    {
        DtmTest::SetUp();
        DialogDriver::Instance().Reset();
    }
    void TearDown() override
    {
        DialogDriver::Instance().Reset();
        DtmTest::TearDown();
    }
};

TEST_F(TriangleAnnotationCommand, PickedSurfaceShowsDefaultsAndOkStoresTheDialog)
{
    const AcDbObjectId surface = AddSurface(Hexagon());
    DialogDriver::Instance().QueueDialog(102, [](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"DGM Dreiecksbeschriftung");
        EXPECT_FALSE(user.Checked(100));
        EXPECT_FALSE(user.Checked(101));
        EXPECT_TRUE(user.Checked(102));
        EXPECT_FALSE(user.Checked(106));
        EXPECT_FALSE(user.Checked(107));
        EXPECT_EQ(std::stod(std::wstring(user.Text(103))), 3.5);
        EXPECT_EQ(std::stod(std::wstring(user.Text(104))), 2.5);
        user.Check(100, true);
        user.Check(107, true);
        user.Set(103, L"1001");  // out of range: the dialog stays open
        user.Ok();
        EXPECT_TRUE(user.IsOpen());
        user.Set(103, L"5");
        user.Ok();
    });
    DialogDriver::Instance().QueueMessage(IDOK);
    vantor::host::setInput({HandleOf(surface)});
    EXPECT_EQ(vantor::host::runCommand(L"DTMTRIANGLEANNOTATION"), vantor::host::CommandOutcome::kDone);
    EXPECT_NE(vantor::host::transcript().find(L"\nDGM wählen <Eingabetaste ruft Auswahlliste auf>: "),
              std::wstring::npos);
    TriangleAnnotationSettings s;
    ASSERT_EQ(ReadAnnotationSettings(s, surface, kAnnotationSettingsKey), 8);
    EXPECT_EQ(s.triangleNumbers, 1);
    EXPECT_EQ(s.coloured, 1);
    EXPECT_EQ(s.triangleHeight, 5);
    EXPECT_EQ(s.cornerHeight, 2.5);
    EXPECT_EQ(s.cornerElevations, 1);
}

TEST_F(TriangleAnnotationCommand, ListIsSortedByNameAndRowsKeepTheirSurface)
{
    AddSurface(Hexagon(), L"Zeta", L"", L"letzte");
    const AcDbObjectId alpha = AddSurface(Hexagon(), L"Alpha", L"", L"erste");
    DialogDriver::Instance().QueueDialog(103, [](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Trianguliertes DGM wählen...");
        user.DoubleClickRow(110, 0);  // the first row by name
    });
    DialogDriver::Instance().QueueDialog(102, [](DialogUser& user) { user.Ok(); });
    vantor::host::setInput({L""});
    vantor::host::runCommand(L"DTMTRIANGLEANNOTATION");
    EXPECT_NE(vantor::host::transcript().find(L"\nselected: Alpha"), std::wstring::npos);
    TriangleAnnotationSettings s;
    EXPECT_EQ(ReadAnnotationSettings(s, alpha, kAnnotationSettingsKey), 8);
}

// Another entity picked is no surface: the selection leaves it out, the list
// opens, and nothing is stored on the entity.
TEST_F(TriangleAnnotationCommand, APickOfAnotherEntityIsNoSurface)
{
    AddSurface(Hexagon());
    const AcDbObjectId lineId = AddLine();
    DialogDriver::Instance().QueueDialog(103, [](DialogUser& user) { user.Cancel(); });
    vantor::host::setInput({HandleOf(lineId)});
    vantor::host::runCommand(L"DTMTRIANGLEANNOTATION");
    TriangleAnnotationSettings s;
    EXPECT_EQ(ReadAnnotationSettings(s, lineId, kAnnotationSettingsKey), -1);
    ASSERT_EQ(DialogDriver::Instance().Dialogs().size(), 1u);
    EXPECT_EQ(DialogDriver::Instance().Dialogs()[0].templateId, 103);
}

TEST_F(TriangleAnnotationCommand, CancelledOrEmptyListEndsTheCommand)
{
    // No surface at all: the list opens empty; OK there chooses nothing.
    DialogDriver::Instance().QueueDialog(103, [](DialogUser& user) { user.Ok(); });
    vantor::host::setInput({L""});
    vantor::host::runCommand(L"DTMTRIANGLEANNOTATION");
    const AcDbObjectId surface = AddSurface(Hexagon());
    DialogDriver::Instance().QueueDialog(103, [](DialogUser& user) { user.Cancel(); });
    vantor::host::setInput({L""});
    vantor::host::runCommand(L"DTMTRIANGLEANNOTATION");
    TriangleAnnotationSettings s;
    EXPECT_EQ(ReadAnnotationSettings(s, surface, kAnnotationSettingsKey), -1);
    // Only the two lists opened: no settings dialog.
    EXPECT_EQ(DialogDriver::Instance().Dialogs().size(), 2u);
}

}  // namespace
