// DTMMeshTools as a user runs it: vantor opens the sample road, a terrain is
// made, both commands choose it from the list, and the saved drawing holds
// the settings and the depth numbers.

#include <cstdlib>
#include <string>

#include "acad/dbblockref.h"
#include "acad/dbdict.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "acad/dbxrecord.h"
#include "annotation_settings.h"
#include "civil/surface_drawing.h"
#include "dtm_test_support.h"
#include "dxf_filing.h"
#include "run_vantor.h"
#include "test_output.h"

namespace {

using namespace dtm_test;

std::string SampleDrawing()
{
    const std::string path = vantor::test::outputPath("sample_road.dxf");
    const std::string command = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                "/samples/make_sample/sample_road.txt " + path;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return path;
}

// The texts of the anonymous blocks referenced from model space.
std::vector<std::wstring> NumberTexts()
{
    std::vector<std::wstring> texts;
    AcDbBlockTable* table = nullptr;
    drawing()->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbBlockTableRecord* block = nullptr;
        if (it->getRecord(block, AcDb::kForRead) != Acad::eOk)
            continue;
        const ACHAR* name = nullptr;
        block->getName(name);
        if (std::wstring(name).rfind(L"*U", 0) == 0) {
            AcDbBlockTableRecordIterator* inner = nullptr;
            block->newIterator(inner);
            for (; !inner->done(); inner->step()) {
                AcDbEntity* e = nullptr;
                if (inner->getEntity(e, AcDb::kForRead) != Acad::eOk)
                    continue;
                if (auto* t = AcDbText::cast(e))
                    texts.push_back(t->textString());
                e->close();
            }
            delete inner;
        }
        block->close();
    }
    delete it;
    table->close();
    return texts;
}

class ScriptedDtm : public vantor::test::CivilSessionTest {};

TEST_F(ScriptedDtm, AnnotationAndDepthNumbersOnTheSampleTerrain)
{
    const char* target = vantor::test::outsideReaderTarget();
    const std::string saved = target ? target : vantor::test::outputPath("sample_dtm.dxf");
    const std::string script =
        "CIVSURFACE\nGelaende\n" VANTOR_SOURCE_DIR "/samples/vantor/terrain.txt\n"
        "ARXLOAD DTMMeshTools\n"
        "DTMTRIANGLEANNOTATION\n"
        "\n"
        "[dialog 103]\n"
        "select 110 Gelaende\n"
        "ok\n"
        "[dialog 102]\n"
        "check 101 1\n"
        "check 106 1\n"
        "set 104 2\n"
        "ok\n"
        "SETVAR LIMMIN 3445800,5540800\n"
        "SETVAR LIMMAX 3446800,5541800\n"
        "SETVAR GRIDUNIT 100,100\n"
        "SETVAR LUPREC 2\n"
        "DTMDEPTH\n"
        "\n"
        "[dialog 103]\n"
        "select 110 Gelaende\n"
        "ok\n"
        "\n";
    const vantor::test::Outcome outcome =
        vantor::test::runVantorWithScript("--open " + SampleDrawing() + " --save " + saved, script);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("selected: Gelaende"), std::string::npos) << outcome.out;

    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
    const std::vector<AcDbObjectId> surfaces = vantor::civil::surfacesOf(drawing());
    ASSERT_EQ(surfaces.size(), 1u);
    TriangleAnnotationSettings settings;
    EXPECT_EQ(ReadAnnotationSettings(settings, surfaces[0], kAnnotationSettingsKey), 8);
    EXPECT_EQ(settings.cornerNumbers, 1);
    EXPECT_EQ(settings.cornerElevations, 1);
    EXPECT_EQ(settings.okstraNumbering, 1);
    EXPECT_EQ(settings.cornerHeight, 2);
    // The terrain covers the limits: 10 x 10 grid points, depth numbers.
    const std::vector<std::wstring> texts = NumberTexts();
    ASSERT_EQ(texts.size(), 100u);
    EXPECT_EQ(texts.front(), L"+97.00");
}

}  // namespace
