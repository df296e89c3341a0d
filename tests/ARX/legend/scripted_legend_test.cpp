// c3d_legendmanager as a user runs it: vantor opens the sample road, the
// script answers the grid and the corner; a second run on the saved drawing
// copies no symbol again.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/dbblockref.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbgroup.h"
#include "acad/dbmtext.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "legend_test_support.h"
#include "run_vantor.h"
#include "win/codepage.h"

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

// The entities of a group, in its order (none when there is no such group).
AcDbObjectIdArray GroupMembers(const wchar_t* name)
{
    AcDbObjectIdArray ids;
    AcDbDictionary* groups = nullptr;
    if (acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk)
        return ids;
    AcDbObject* object = nullptr;
    if (groups->getAt(name, object, AcDb::kForRead) == Acad::eOk) {
        AcDbGroup::cast(object)->allEntityIds(ids);
        object->close();
    }
    groups->close();
    return ids;
}

// The drawn legend's rows as "block: description", in the group's order
// (each symbol is followed by its text).
std::string DrawnRows(const wchar_t* name)
{
    const AcDbObjectIdArray ids = GroupMembers(name);
    std::wstring rows;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        if (auto* reference = AcDbBlockReference::cast(entity)) {
            AcDbBlockTableRecord* block = nullptr;
            if (acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
                const ACHAR* blockName = nullptr;
                block->getName(blockName);
                rows += std::wstring(blockName) + L": ";
                block->close();
            }
        } else if (auto* text = AcDbMText::cast(entity); text != nullptr && !rows.empty() && rows.back() == L' ') {
            ACHAR* contents = text->contents();
            rows += std::wstring(contents) + L"\n";
            acutDelString(contents);
        }
        entity->close();
    }
    return vantor::win::WideToUtf8(rows);
}

// Where the drawn legend's symbols stand, in the group's order.
std::vector<AcGePoint3d> SymbolPositions(const wchar_t* name)
{
    std::vector<AcGePoint3d> out;
    const AcDbObjectIdArray ids = GroupMembers(name);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbBlockReference* reference = nullptr;
        if (acdbOpenObject(reference, ids[i], AcDb::kForRead) != Acad::eOk)
            continue;
        out.push_back(reference->position());
        reference->close();
    }
    return out;
}

class ScriptedLegend : public LegendTest {};

// Delete pressed while a block cell's drop-down is open is the drop-down's
// key (Enter then takes its block); the row menu's delete first lets the
// drop-down commit into its own row. Either way every row keeps its block, in the file and in the legend.
TEST_F(ScriptedLegend, DeleteWithAnOpenDropDownLeavesEveryRowItsBlock)
{
    struct Case {
        const char* lines;
        const char* drawn;
    };
    const Case cases[] = {
        {"key delete\nkey enter\n", "RE85 Baum: Baum\nRE85 Schacht: Schacht\nRE85 Hydrant: Hydrant\n"},
        {"menu 100 30001\n", "RE85 Schacht: Schacht\nRE85 Hydrant: Hydrant\n"},
    };
    const std::string support = " --support " + scratch.string() + " --support " VANTOR_SOURCE_DIR "/ARX/legend";
    for (const Case& c : cases) {
        Copy("../../../ARX/legend/c3d_brix_legendenmanager.xml", "c3d_brix_legendenmanager.xml");
        const std::string saved = vantor::test::outputPath("legend_open_drop_down.dxf");
        // The first row's block cell: a click focuses the row, the second
        // opens its drop-down.
        const std::string script = std::string("ARXLOAD legend\nc3d_legendmanager\n[dialog 102]\n"
                                               "cell 100 0 0\ncell 100 0 0\n") +
                                   c.lines + "ok\n3445980,5541000\n";
        const vantor::test::Outcome outcome =
            vantor::test::runVantorWithScript("--open " + SampleDrawing() + support + " --save " + saved, script);
        ASSERT_EQ(outcome.status, 0) << c.lines << outcome.out;
        const std::string definition = ReadBytes(scratch / "c3d_brix_legendenmanager.xml");
        for (const char* row : {"desc=\"Schacht\" spacing=\"1\" >RE85 Schacht<", "desc=\"Hydrant\" spacing=\"1\" >RE85 Hydrant<"})
            EXPECT_NE(definition.find(row), std::string::npos) << c.lines << definition;
        EXPECT_EQ(definition.find("RE85 Baum") != std::string::npos, std::string(c.drawn).find("Baum") != std::string::npos)
            << c.lines << definition;
        ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
        EXPECT_EQ(DrawnRows(L"Legende000"), c.drawn) << c.lines;
    }
}

// A spacing typed into the grid is a number of 0 or more (a decimal comma
// read as the point) or it is refused by row and text, nothing drawn; a
// file's "2mm" the user leaves alone is drawn as before.
TEST_F(ScriptedLegend, TypedSpacingIsANumberOrRefusedByName)
{
    // The last row's spacing as the file holds it: below the last symbol, it moves none.
    const auto fileWith = [](const std::string& last) {
        return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Legend>\r\n"
               "\t<Table textstyle=\"Standard\" >\r\n"
               "\t\t<Block layer=\"0\" desc=\"Baum\" spacing=\"1\" >RE85 Baum</Block>\r\n"
               "\t\t<Block layer=\"0\" desc=\"Schacht\" spacing=\"2mm\" >RE85 Schacht</Block>\r\n"
               "\t\t<Block layer=\"0\" desc=\"Hydrant\" spacing=\"" +
               last + "\" >RE85 Hydrant</Block>\r\n\t</Table>\r\n</Legend>\r\n";
    };
    const std::string support = " --support " + scratch.string() + " --support " VANTOR_SOURCE_DIR "/ARX/legend";
    const std::string sample = SampleDrawing();
    // The first row's spacing typed (a click focuses the row, the second
    // opens the cell), then the second row's when given.
    auto typed = [](const char* first, const char* second) {
        std::string lines = std::string("cell 100 0 3\ncell 100 0 3\ntype ") + first + "\nkey enter\n";
        if (second != nullptr)
            lines += std::string("cell 100 1 3\ncell 100 1 3\ntype ") + second + "\nkey enter\n";
        return lines;
    };
    struct Case {
        const char* first;
        const char* second;
        bool refused;
        const char* last = "1";
    };
    const Case cases[] = {
        {"3,5", nullptr, false}, {"3.5", nullptr, false}, {"3.5", "2", false}, {"4m", nullptr, true},
        {"12abc", nullptr, true}, {"nan", nullptr, true},  {"1e309", nullptr, true}, {"-2", nullptr, true},
        {"1,000.5", nullptr, true}, {"1e-320", nullptr, true},
        // Typed as a text the file holds elsewhere: read as typed all the same.
        {"3,5", nullptr, false, "3,5"}, {"2mm", nullptr, true},
    };
    std::vector<AcGePoint3d> drawn;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", file " << c.last);
        const std::string file = fileWith(c.last);
        WriteBytes(scratch / "c3d_brix_legendenmanager.xml", file);
        const std::string saved = vantor::test::outputPath("legend_typed_spacing.dxf");
        // A refusal's box is answered and the dialog, still open, cancelled.
        const std::string script = std::string("ARXLOAD legend\nc3d_legendmanager\n") +
                                   (c.refused ? "[message ok]\n" : "") + "[dialog 102]\n" + typed(c.first, c.second) +
                                   "ok\n" + (c.refused ? "cancel\n" : "3445980,5541000\n");
        const vantor::test::Outcome outcome =
            vantor::test::runVantorWithScript("--open " + sample + support + " --save " + saved, script);
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        const std::string definition = ReadBytes(scratch / "c3d_brix_legendenmanager.xml");
        ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
        if (c.refused) {
            EXPECT_TRUE(vantor::test::has(outcome.out, std::string("Zeile 1, Abstand \"") + c.first +
                                                           "\": bitte eine Zahl ab 0 eingeben."))
                << outcome.out;
            EXPECT_EQ(GroupSize(L"Legende000"), -1) << "nothing is drawn";
            EXPECT_EQ(definition, file);
            continue;
        }
        // "3,5" is drawn and written as 3.5; the untouched "2mm" as 2 (the
        // same legend as with 2 typed in its place).
        EXPECT_NE(definition.find("desc=\"Baum\" spacing=\"3.5\""), std::string::npos) << definition;
        EXPECT_NE(definition.find(std::string("desc=\"Hydrant\" spacing=\"") + c.last + "\""), std::string::npos)
            << "kept as read\n" << definition;
        const std::vector<AcGePoint3d> symbols = SymbolPositions(L"Legende000");
        ASSERT_EQ(symbols.size(), 3u);
        if (drawn.empty()) {
            EXPECT_NE(definition.find("spacing=\"2mm\""), std::string::npos) << definition;
            drawn = symbols;
        }
        // The rows stand as with 3.5 typed; a longer last gap moves the
        // legend as a whole from its picked corner, not its rows apart.
        for (size_t i = 0; i < symbols.size(); ++i)
            EXPECT_NEAR((symbols[i] - symbols[0]).length(), (drawn[i] - drawn[0]).length(), 1e-9) << "symbol " << i;
        if (std::string(c.last) == "1") {
            for (size_t i = 0; i < symbols.size(); ++i)
                EXPECT_NEAR(symbols[i].distanceTo(drawn[i]), 0.0, 1e-9) << "symbol " << i;
        }
    }
}

// A definition declared UTF-8 (as an XML editor saves it) is drawn with its
// umlauts and written back in UTF-8.
TEST_F(ScriptedLegend, ADefinitionDeclaredUtf8IsDrawnWithItsUmlauts)
{
    const std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Legend>\r\n"
                             "\t<Table textstyle=\"Standard\" >\r\n"
                             "\t\t<Block layer=\"0\" desc=\"Stra\xC3\x9F" "e \xC3\x9C" "bergang\" spacing=\"1\" >RE85 Baum</Block>\r\n"
                             "\t</Table>\r\n</Legend>\r\n";
    WriteBytes(scratch / "c3d_brix_legendenmanager.xml", file);
    const std::string support = " --support " + scratch.string() + " --support " VANTOR_SOURCE_DIR "/ARX/legend";
    const std::string saved = vantor::test::outputPath("legend_utf8.dxf");
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + SampleDrawing() + support + " --save " + saved,
        "ARXLOAD legend\nc3d_legendmanager\n[dialog 102]\nok\n3445980,5541000\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
    EXPECT_EQ(DrawnRows(L"Legende000"), "RE85 Baum: Stra\xC3\x9F" "e \xC3\x9C" "bergang\n");
    EXPECT_EQ(ReadBytes(scratch / "c3d_brix_legendenmanager.xml"), file);
}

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
