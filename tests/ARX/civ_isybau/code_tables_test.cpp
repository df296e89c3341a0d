/*
 * Checks the lookups between the exchange format's short codes and the plug-in's table indexes,
 * and the matching of drawing styles to categories. The plain lookups run on small case tables
 * that mix known codes with blank, unknown or out-of-range ones, since the result for those is
 * part of the contract. The category mapping is also run in both directions. The style test needs
 * a live session: it adds styles to the drawing, fetches them back through the automation
 * interfaces and passes those objects to the lookups.
 */
#include "code_tables.h"

#include "civil/aecc_interfaces.h"
#include "civil/aecc_pipes.h"
#include "civil/pipe_networks_drawing.h"
#include "civil_session.h"

#include "acad/acdocman.h"
#include "win/atlcom.h"

#include <gtest/gtest.h>

namespace {

using namespace isybau;

TEST(CodeTables, MaterialIndex)
{
    // Blanks around the code and its case do not matter, so " pehd " finds 13; an unknown, empty
    // or null text gives -1.
    struct Case {
        const wchar_t* text;
        int index;
    } cases[] = {{L" pehd ", 13}, {L"AZ", 0}, {L"MIX", 22}, {L"sb", 20}, {L"XY", -1}, {L"", -1}, {nullptr, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MaterialIndex(c.text), c.index) << (c.text ? c.text : L"(null)");
}

TEST(CodeTables, StructureShapeIndex)
{
    // Both letters count: E with a blank is 1, but E with r is 2. A pair that is not known, such
    // as r with x, falls back to 0 and not to -1.
    struct Case {
        wchar_t first, second;
        int index;
    } cases[] = {{L'R', L'E', 3}, {L'e', L' ', 1}, {L' ', L' ', 0}, {L'E', L'r', 2}, {L'r', L'x', 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StructureShapeIndex(c.first, c.second), c.index) << int(c.first) << "," << int(c.second);
}

TEST(CodeTables, CategoryFromStatusAndKind)
{
    // M takes 1 and 2, R 3 and 4, S 5 and 6. Statuses 1 and 2 give the odd number of the pair, 0,
    // 3 and 9 the even one; an unknown or blank kind gives 1.
    struct Case {
        int status;
        wchar_t kind;
        int category;
    } cases[] = {{2, L'S', 5}, {0, L'S', 6}, {1, L'x', 1}, {0, L'Q', 1}, {1, L'm', 1},
                 {3, L'M', 2}, {2, L'r', 3}, {9, L'R', 4}, {0, L' ', 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CategoryFromStatusAndKind(c.status, c.kind), c.category) << c.status << "," << int(c.kind);
}

TEST(CodeTables, StatusAndKindFromCategoryRoundTrips)
{
    const std::pair<int, wchar_t> expected[] = {{1, L' '}, {1, L'M'}, {0, L'M'}, {1, L'R'},
                                                {0, L'R'}, {1, L'S'}, {0, L'S'}, {1, L' '}};
    for (int category = 0; category <= 7; ++category) {
        // Start values that no category yields, so an output left unset is noticed.
        int status = -5;
        wchar_t kind = L'?';
        StatusAndKindFromCategory(category, status, kind);
        EXPECT_EQ(status, expected[category].first) << category;
        EXPECT_EQ(int(kind), int(expected[category].second)) << category;
        // 0 and 7 lie outside the range and come back as status 1 with a blank kind, which maps to
        // category 1, so they cannot make the round trip.
        if (category >= 1 && category <= 6) {
            EXPECT_EQ(CategoryFromStatusAndKind(status, kind), category);
        }
    }
}

TEST(CodeTables, ProfileNamesAndCandidateGaps)
{
    EXPECT_STREQ(ProfileName(4), L"KreisDoppelWandig");
    EXPECT_STREQ(ProfileName(5), L"???");
    EXPECT_STREQ(kPipeCandidates[1][7], L"");
    EXPECT_STREQ(kStructureCandidates[1][2], L"");
    EXPECT_STREQ(kMaterialCodes[kDefaultMaterial], L"SB");
}

class StyleCategories : public vantor::test::CivilSessionTest {};

TEST_F(StyleCategories, PipeAndStructureNamesAreSeparateTables)
{
    using vantor::civil::PartStyleKind;
    AcDbDatabase* db = acDocManager->curDocument()->database();
    AcDbObjectId id;
    // The same name goes into both style tables, so only the table searched can explain the
    // different results below.
    ASSERT_EQ(vantor::civil::addPartStyle(db, PartStyleKind::Pipe, L"MW geplant DL", id), Acad::eOk);
    ASSERT_EQ(vantor::civil::addPartStyle(db, PartStyleKind::Structure, L"MW geplant DL", id), Acad::eOk);

    CComPtr<IUnknown> app;
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(L"AutoCAD.Application.18", &clsid), S_OK);
    ASSERT_EQ(GetActiveObject(clsid, nullptr, &app), S_OK);
    CComPtr<IAcadApplication> acad;
    ASSERT_EQ(app->QueryInterface(&acad), S_OK);
    CComPtr<IDispatch> pipeObject;
    ASSERT_EQ(acad->GetInterfaceObject(CComBSTR(L"AeccXUiPipe.AeccPipeApplication.8.0"), &pipeObject), S_OK);
    CComQIPtr<IAeccApplication> pipeApp(pipeObject);
    ASSERT_TRUE(pipeApp);
    CComPtr<IAeccDocument> doc;
    ASSERT_EQ(pipeApp->get_ActiveDocument(&doc), S_OK);
    CComQIPtr<IAeccPipeDocument> pipeDoc(doc);
    ASSERT_TRUE(pipeDoc);

    CComPtr<IAeccPartStyles> pipeStyles, structureStyles;
    ASSERT_EQ(pipeDoc->get_PipeStyles(&pipeStyles), S_OK);
    ASSERT_EQ(pipeDoc->get_StructureStyles(&structureStyles), S_OK);
    CComPtr<IAeccPartStyle> standard, pipeStyle, structureStyle;
    // Item 0 is the style that was there before; the one added above is item 1.
    ASSERT_EQ(pipeStyles->Item(CComVariant(0L), &standard), S_OK);
    ASSERT_EQ(pipeStyles->Item(CComVariant(1L), &pipeStyle), S_OK);
    ASSERT_EQ(structureStyles->Item(CComVariant(1L), &structureStyle), S_OK);

    // The name is known for pipes but not for structures. With true as second argument a miss
    // becomes 0 in place of -1, for a null style as well.
    EXPECT_EQ(PipeStyleIndex(pipeStyle, false), 1);
    EXPECT_EQ(StructureStyleIndex(structureStyle, false), -1);
    EXPECT_EQ(StructureStyleIndex(structureStyle, true), 0);
    EXPECT_EQ(PipeStyleIndex(standard, false), -1);
    EXPECT_EQ(PipeStyleIndex(nullptr, false), -1);
    EXPECT_EQ(PipeStyleIndex(nullptr, true), 0);
}

}  // namespace
