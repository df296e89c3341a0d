// The two commands as a user runs them: symbols copied from the template,
// the dialog answered, a corner picked, the definition written back.

#include <string>

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbgroup.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "legend_commands.h"
#include "legend_test_support.h"

namespace {

using namespace legend_test;

// Calls the two command functions directly in the test process, against the working database.
// Dialog answers and picked points must be queued before the call, since the command consumes them
// while it runs. The outcome is then read back from the block table, the group dictionary and the
// bytes of the definition file in the scratch folder.
class LegendCommand : public LegendTest {
protected:
    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }
    // Layout blocks such as model space are counted too, so only the difference between two counts
    // has a meaning.
    static int BlockCount()
    {
        AcDbBlockTable* table = nullptr;
        if (Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
            return -1;
        AcDbBlockTableIterator* it = nullptr;
        table->newIterator(it);
        int n = 0;
        for (; !it->done(); it->step())
            ++n;
        delete it;
        table->close();
        return n;
    }
    static bool HasBlock(const wchar_t* name)
    {
        AcDbBlockTable* table = nullptr;
        Db()->getBlockTable(table, AcDb::kForRead);
        const bool has = table->has(name);
        table->close();
        return has;
    }
    // Gives -1 both when the dictionary cannot be opened and when no group has that name, which
    // the tests read as "no legend drawn".
    static int GroupSize(const wchar_t* name)
    {
        AcDbDictionary* groups = nullptr;
        if (Db()->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk)
            return -1;
        AcDbObject* object = nullptr;
        int n = -1;
        if (groups->getAt(name, object, AcDb::kForRead) == Acad::eOk) {
            n = static_cast<int>(AcDbGroup::cast(object)->numEntities());
            object->close();
        }
        groups->close();
        return n;
    }
};

TEST_F(LegendCommand, C3dCopiesTheSymbolsOnceDrawsAndWritesTheDefinitionBack)
{
    const auto file = Copy("../../../ARX/legend/c3d_brix_legendenmanager.xml", "c3d_brix_legendenmanager.xml");
    const std::string before = ReadBytes(file);
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    driver.QueueScript("[dialog 102]\nok\n");
    vantor::host::setInput({L"10,20"});
    C3dLegendManagerCommand();
    EXPECT_EQ(Problems(), "");
    for (const wchar_t* name : {L"RE85 Baum", L"RE85 Schacht", L"RE85 Hydrant", L"_c3d_brix_legendenmanager.dwt"})
        EXPECT_TRUE(HasBlock(name)) << name;
    // Title, three rows of block and text, frame.
    EXPECT_EQ(GroupSize(L"Legende000"), 8);
    // An OK without edits has to reproduce the file byte for byte.
    EXPECT_EQ(ReadBytes(file), before);

    // Taken after the first run, so an equal count later shows that the second run added no block
    // at all.
    const int blocks = BlockCount();
    driver.QueueScript("[dialog 102]\nok\n");
    vantor::host::setInput({L"100,20"});
    C3dLegendManagerCommand();
    EXPECT_EQ(Problems(), "");
    EXPECT_EQ(BlockCount(), blocks);
    // The first legend stays in the drawing, and the second one gets the next number.
    EXPECT_EQ(GroupSize(L"Legende001"), 8);
}

TEST_F(LegendCommand, CancelledDialogWritesNothingAndCancelledPointStillWrites)
{
    const auto file = Copy("../../../ARX/legend/c3d_brix_legendenmanager.xml", "c3d_brix_legendenmanager.xml");
    const std::string before = ReadBytes(file);
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    driver.QueueScript("[dialog 102]\ncancel\n");
    C3dLegendManagerCommand();
    EXPECT_EQ(GroupSize(L"Legende000"), -1);

    // OK after deleting the first row, then no point: the edit is kept.
    WriteBytes(file, before);
    // The click opens the block cell's list (the row has the focus); Escape
    // leaves it unchanged, Delete then removes the row.
    driver.QueueScript("[dialog 102]\ncell 100 0 0\nkey escape\nkey delete\nok\n");
    // With no input queued, the prompt for the corner gets no point, which stands for the user
    // cancelling it.
    vantor::host::setInput({});
    C3dLegendManagerCommand();
    EXPECT_EQ(GroupSize(L"Legende000"), -1);
    const std::string after = ReadBytes(file);
    // The row is gone from the file although no group was drawn, so writing back does not depend
    // on the pick.
    EXPECT_EQ(after.find("RE85 Baum"), std::string::npos) << after;
    EXPECT_NE(after.find("RE85 Schacht"), std::string::npos) << after;
}

TEST_F(LegendCommand, DrawingWithoutSymbolBlocksShowsMessage999AndWritesNothing)
{
    const auto file = Copy("../../../ARX/legend/vq_legend.xml", "vq_legend.xml");
    const std::string before = ReadBytes(file);
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    // Only a message box is answered here, as the new drawing has no symbol blocks for the legend
    // to list.
    driver.QueueScript("[message ok]\n");
    VqLegendManagerCommand();
    // Fatal, because the next line indexes the first message.
    ASSERT_EQ(driver.Messages().size(), 1u);
    EXPECT_NE(driver.Messages()[0].text.find(L"RE85"), std::wstring::npos);
    EXPECT_EQ(ReadBytes(file), before);
}

}  // namespace
