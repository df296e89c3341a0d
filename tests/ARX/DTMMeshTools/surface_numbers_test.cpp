// Elevation and depth numbers on the grid of the drawing limits, from the
// command, from LISP and from a vantor script.

#include "acad/acdocman.h"
#include "acad/dbblockref.h"
#include "acad/dbsymtb.h"
#include "acad/dbline.h"
#include "acad/dbtext.h"
#include "dtm_test_support.h"
#include "run_vantor.h"
#include "surface_numbers.h"
#include "win/ui/driver.h"

#include <cmath>

namespace {

using namespace dtm_test;

struct GridText {
    double x, y, height, rotation;
    int color;
    std::wstring text;
};

// The texts of every anonymous block referenced from model space, block by block.
std::vector<std::vector<GridText>> NumberBlocks()
{
    std::vector<std::vector<GridText>> blocks;
    AcDbBlockTable* table = nullptr;
    drawing()->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* model = nullptr;
    table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    model->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        if (auto* reference = AcDbBlockReference::cast(entity)) {
            EXPECT_EQ(reference->position(), AcGePoint3d(0, 0, 0));
            AcDbBlockTableRecord* block = nullptr;
            if (acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
                const ACHAR* name = nullptr;
                block->getName(name);
                EXPECT_EQ(std::wstring(name).rfind(L"*U", 0), 0u);
                std::vector<GridText> texts;
                AcDbBlockTableRecordIterator* inner = nullptr;
                block->newIterator(inner);
                for (; !inner->done(); inner->step()) {
                    AcDbEntity* e = nullptr;
                    if (inner->getEntity(e, AcDb::kForRead) != Acad::eOk)
                        continue;
                    if (auto* t = AcDbText::cast(e))
                        texts.push_back({t->position().x, t->position().y, t->height(), t->rotation(),
                                         t->colorIndex(), t->textString()});
                    e->close();
                }
                delete inner;
                block->close();
                blocks.push_back(texts);
            }
        }
        entity->close();
    }
    delete it;
    model->close();
    return blocks;
}

// Plane z = 10 - x / 10 - y / 10 over (0, 0)-(100, 50): elevations 10 .. -5.
AcDbObjectId Plane()
{
    return AddSurface(vantor::civil::surfaceFromFunction([](double x, double y) { return 10 - x / 10 - y / 10; }, 0,
                                                         0, 100, 50, 2, 1),
                      L"Ebene");
}

void SetLimits(double x1, double y1, double gx, double gy)
{
    SetPoint(L"LIMMIN", 0, 0);
    SetPoint(L"LIMMAX", x1, y1);
    SetPoint(L"GRIDUNIT", gx, gy);
}

TEST(GridNumberText, SignFollowsTheChoice)
{
    struct Case {
        double z;
        bool depth;
        const wchar_t* expected;
    };
    const Case cases[] = {{12.5, false, L"12.500"}, {-3.25, false, L"-3.250"}, {0, false, L"0.000"},
                          {12.5, true, L"+12.500"}, {-3.25, true, L"3.250"},   {0, true, L"0.000"}};
    for (const Case& c : cases)
        EXPECT_EQ(GridNumberText(c.z, c.depth, 3), c.expected) << c.z << " " << c.depth;
}

TEST(GridCounts, CutTowardZeroAndNoneForEmptyGrids)
{
    struct Case {
        double x1, y1, gx, gy;
        long long nx, ny;
    };
    const Case cases[] = {{100, 50, 10, 10, 10, 5}, {100, 50, 10, 0, 10, 0}, {0, 0, 10, 10, 0, 0},
                          {-100, 50, 10, 10, 0, 5}, {105, 59, 10, 10, 10, 5}, {5, 50, 10, 10, 0, 5}};
    for (const Case& c : cases) {
        const GridCounts n = GridCountsOf(0, 0, c.x1, c.y1, c.gx, c.gy);
        EXPECT_EQ(n.nx, c.nx) << c.x1 << "," << c.y1 << " / " << c.gx << "," << c.gy;
        EXPECT_EQ(n.ny, c.ny) << c.x1 << "," << c.y1 << " / " << c.gx << "," << c.gy;
    }
}

class SurfaceNumbers : public DtmTest {};

TEST_F(SurfaceNumbers, GridOfTheLimitsWithSettingsFromTheDrawing)
{
    const AcDbObjectId surface = Plane();
    AddRange(surface, 5, 10, 1);
    SetLimits(100, 50, 10, 10);
    SetShort(L"LUPREC", 3);
    SetReal(L"USERR1", 0.5);
    SetReal(L"SNAPANG", 0.1);
    SetReal(L"TEXTSIZE", 2.5);
    SetReal(L"CANNOSCALEVALUE", 2);
    vantor::host::clearTranscript();
    ASSERT_TRUE(WriteSurfaceNumbers(surface, 0));
    // Every grid point lies on the surface: none is said to lie outside.
    EXPECT_NE(vantor::host::transcript().find(L"50 Höhenzahlen auf 10 x 5 Rasterpunkten geschrieben."),
              std::wstring::npos)
        << Narrow(vantor::host::transcript());
    EXPECT_EQ(vantor::host::transcript().find(L"außerhalb"), std::wstring::npos) << Narrow(vantor::host::transcript());
    const auto blocks = NumberBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].size(), 50u);  // x 0..90, y 0..40
    // Each baseline 1.25 heights below its grid point in the text's
    // direction, clear of the corner elevation above right of the point.
    const double dx = 1.25 * 1.25 * std::sin(0.1), dy = -1.25 * 1.25 * std::cos(0.1);
    const GridText& first = blocks[0][0];
    EXPECT_DOUBLE_EQ(first.x, 0.5 + dx);
    EXPECT_DOUBLE_EQ(first.y, dy);
    EXPECT_EQ(first.text, L"10.000");
    EXPECT_DOUBLE_EQ(first.height, 1.25);
    EXPECT_DOUBLE_EQ(first.rotation, 0.1);
    const GridText& last = blocks[0].back();
    EXPECT_DOUBLE_EQ(last.x, 90.5 + dx);
    EXPECT_DOUBLE_EQ(last.y, 40 + dy);
    EXPECT_EQ(last.text, L"-3.000");
    EXPECT_EQ(last.color, 256);
    for (const GridText& t : blocks[0]) {
        const double z = 10 - (t.x - dx - 0.5) / 10 - (t.y - dy) / 10;
        EXPECT_EQ(t.color, z > 5 && z <= 10 ? 1 : 256) << Narrow(t.text);
    }
}

// Grid points beyond the surface get no number, and the count says why.
TEST_F(SurfaceNumbers, GridPointsOffTheSurfaceAreSaidToLieOutside)
{
    const AcDbObjectId surface = Plane();
    SetLimits(200, 50, 10, 10);
    vantor::host::clearTranscript();
    ASSERT_TRUE(WriteSurfaceNumbers(surface, 1));
    EXPECT_NE(vantor::host::transcript().find(
                  L"Tiefenzahlen auf 20 x 5 Rasterpunkten geschrieben (die übrigen liegen außerhalb des DGM)."),
              std::wstring::npos)
        << Narrow(vantor::host::transcript());
}

TEST_F(SurfaceNumbers, OversizedAndEmptyGridsMakeNoBlock)
{
    const AcDbObjectId surface = Plane();
    struct Case {
        double x1, y1, gx, gy;
        const wchar_t* message;
    };
    const Case cases[] = {{100, 5, 10, 10, L"Kein Rasterpunkt"},
                          {0, 0, 10, 10, L"Kein Rasterpunkt"},
                          {100, 50, 0.01, 0.01, L"Zu viele Rasterpunkte (10000 x 5000"}};
    for (const Case& c : cases) {
        SetLimits(c.x1, c.y1, c.gx, c.gy);
        vantor::host::clearTranscript();
        EXPECT_FALSE(WriteSurfaceNumbers(surface, 1));
        EXPECT_NE(vantor::host::transcript().find(c.message), std::wstring::npos) << Narrow(vantor::host::transcript());
    }
    EXPECT_TRUE(NumberBlocks().empty());
}

TEST_F(SurfaceNumbers, LispTakesTheSurfaceAndTheFlag)
{
    const AcDbObjectId surface = Plane();
    SetLimits(20, 10, 10, 10);
    SetShort(L"LUPREC", 1);
    AcDbHandle handle;
    {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, surface, AcDb::kForRead), Acad::eOk);
        entity->getAcDbHandle(handle);
        entity->close();
    }
    ACHAR hex[32];
    handle.getIntoAsciiBuffer(hex);
    const std::wstring name = std::wstring(L"#") + hex;
    AddLine().handle().getIntoAsciiBuffer(hex);
    const std::wstring lineName = std::wstring(L"#") + hex;

    struct Case {
        std::wstring call;
        std::vector<std::wstring> texts;  // empty: no block
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"(DtmDepth " + name + L" 1)", {L"+10.0", L"+9.0"}, nullptr},
        {L"(DtmDepth " + name + L")", {L"10.0", L"9.0"}, nullptr},
        {L"(DtmDepth " + name + L" 1.0)", {L"10.0", L"9.0"}, nullptr},
        {L"(DtmDepth \"DGM\" 1)", {}, L"First argument should be an entity name."},
        {L"(DtmDepth " + lineName + L" 1)", {}, L"kein trianguliertes DGM"},
        {L"(DtmDepth)", {}, nullptr},
    };
    for (const Case& c : cases) {
        vantor::host::clearTranscript();
        const auto before = NumberBlocks().size();
        const vantor::host::LispResult r = vantor::host::evaluateLisp(c.call);
        EXPECT_TRUE(r.ok) << Narrow(c.call);
        EXPECT_EQ(r.value, L"nil") << Narrow(c.call);
        const auto blocks = NumberBlocks();
        if (c.texts.empty()) {
            EXPECT_EQ(blocks.size(), before) << Narrow(c.call);
        } else {
            ASSERT_EQ(blocks.size(), before + 1) << Narrow(c.call);
            std::vector<std::wstring> texts;
            for (const auto& t : blocks.back())
                texts.push_back(t.text);
            EXPECT_EQ(texts, c.texts) << Narrow(c.call);
        }
        if (c.message) {
            EXPECT_NE(vantor::host::transcript().find(c.message), std::wstring::npos) << Narrow(c.call);
        }
    }
}

TEST_F(SurfaceNumbers, CommandAsksForTheKindAndEndsOnCancel)
{
    const AcDbObjectId surface = Plane();
    SetLimits(20, 10, 10, 10);
    SetShort(L"LUPREC", 0);
    AcDbHandle handle;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, surface, AcDb::kForRead), Acad::eOk);
    entity->getAcDbHandle(handle);
    entity->close();
    ACHAR hex[32];
    handle.getIntoAsciiBuffer(hex);
    struct Case {
        std::wstring answer;
        std::vector<std::wstring> texts;  // empty: no block
    };
    const Case cases[] = {{L"", {L"+10", L"+9"}}, {L"h", {L"10", L"9"}}, {L"Tiefenzahlen", {L"+10", L"+9"}},
                          {L"*cancel*", {}}};
    for (const Case& c : cases) {
        const auto before = NumberBlocks().size();
        vantor::host::setInput({std::wstring(L"#") + hex, c.answer});
        EXPECT_EQ(vantor::host::runCommand(L"DTMDEPTH"), vantor::host::CommandOutcome::kDone);
        const auto blocks = NumberBlocks();
        if (c.texts.empty()) {
            EXPECT_EQ(blocks.size(), before) << Narrow(c.answer);
            continue;
        }
        ASSERT_EQ(blocks.size(), before + 1) << Narrow(c.answer);
        std::vector<std::wstring> texts;
        for (const auto& t : blocks.back())
            texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts) << Narrow(c.answer);
    }
    EXPECT_NE(vantor::host::transcript().find(
                  L"\nBeschriftungsausgabe als [Höhenzahlen/Tiefenzahlen] <Tiefenzahlen>: "),
              std::wstring::npos);
}

}  // namespace
