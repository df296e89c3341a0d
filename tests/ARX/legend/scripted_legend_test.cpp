// c3d_legendmanager as a user runs it: vantor opens the sample road, the
// script answers the grid and the corner; a second run on the saved drawing
// copies no symbol again.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbgroup.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "legend_test_support.h"
#include "run_vantor.h"

namespace {

using namespace legend_test;

std::string SampleDrawing()
{
    const std::string path = vantor::test::outputPath("sample_road.dxf");
    const std::string command = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                "/samples/make_sample/sample_road.txt " + path;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return path;
}

int BlockCount()
{
    AcDbBlockTable* table = nullptr;
    if (acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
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

int GroupSize(const wchar_t* name)
{
    AcDbDictionary* groups = nullptr;
    if (acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk)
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

class ScriptedLegend : public LegendTest {};

TEST_F(ScriptedLegend, C3dLegendManagerOnTheSampleRoad)
{
    Copy("../../../ARX/legend/c3d_brix_legendenmanager.xml", "c3d_brix_legendenmanager.xml");
    const char* target = vantor::test::outsideReaderTarget();
    const std::string saved = target ? target : vantor::test::outputPath("sample_legend.dxf");
    const std::string support = " --support " + scratch.string() + " --support " VANTOR_SOURCE_DIR "/ARX/legend";
    // The entry row gets the pipe symbol; the picked point is the top right.
    const std::string script =
        "ARXLOAD legend\n"
        "c3d_legendmanager\n"
        "[dialog 102]\n"
        "cell 100 3 0\n"
        "cell 100 3 0\n"
        "select 500 RE85 Leitung\n"
        "check 108 1\n"
        "ok\n"
        "3445980,5541000\n";
    vantor::test::Outcome outcome =
        vantor::test::runVantorWithScript("--open " + SampleDrawing() + support + " --save " + saved, script);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::string definition = ReadBytes(scratch / "c3d_brix_legendenmanager.xml");
    EXPECT_NE(definition.find(">RE85 Leitung</Block>"), std::string::npos) << definition;

    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
    // Title, four rows of symbol and text, frame.
    EXPECT_EQ(GroupSize(L"Legende000"), 10);
    const int blocks = BlockCount();

    const std::string again = vantor::test::outputPath("sample_legend_again.dxf");
    outcome = vantor::test::runVantorWithScript("--open " + saved + support + " --save " + again,
                                                "ARXLOAD legend\nc3d_legendmanager\n[dialog 102]\nok\n3445900,5541000\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(again), nullptr);
    EXPECT_EQ(BlockCount(), blocks);
    EXPECT_EQ(GroupSize(L"Legende001"), 10);
}

}  // namespace
