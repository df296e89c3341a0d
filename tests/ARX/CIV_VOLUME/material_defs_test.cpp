/*
 * Feeds material texts to ParseMaterialDefs and compares the positions it puts into a
 * VolumeContext with expected values. The same text gives different positions by procedure number:
 * 3 takes surfaces and shapes, 13 drops the shapes, and 33 reads a thickness and leaves the roles
 * empty. Refusals and skipped surfaces show up in the host transcript, which is shared state, so
 * the tests that search it clear it first. ParseMaterialPart, the reading of a single part, is
 * tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acad/hostsession.h"
#include "material_defs.h"

namespace {

// What one position must hold after parsing. The default thickness lets rows without one leave it
// out.
struct Expected {
    const wchar_t* name;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> surfaces;  // name, role
    std::vector<const wchar_t*> shapes;
    double thickness = 0.0;
};

TEST(ParseMaterialDefs, PositionsPerProcedure)
{
    // Parts are split at "=" and materials end at ";". The kind after *t is 0 for the material
    // itself, 2 for a surface and 1 for a shape; what follows *attr belongs to the name before it.
    // So EG gets role 0, FG role 1, and Pave1 becomes a shape of Base.
    const wchar_t* example =
        L"Topsoil *t 0 *attr =EG *t 2 *attr 0=FG *t 2 *attr 1;Base *t 0 *attr =Pave1 *t 1 *attr ;";
    const struct {
        const wchar_t* text;
        int procedure;
        std::vector<Expected> positions;
    } cases[] = {
        {example, 3, {{L"Topsoil", {{L"EG", L"0"}, {L"FG", L"1"}}, {}}, {L"Base", {}, {L"Pave1"}}}},
        // 21.013 counts surfaces only: the shape material is dropped.
        {example, 13, {{L"Topsoil", {{L"EG", L"0"}, {L"FG", L"1"}}, {}}}},
        {L"Topsoil *t 0 *attr 0.250=EG *t 2 *attr =FG *t 2 *attr ;", 33,
         {{L"Topsoil", {{L"EG", L""}, {L"FG", L""}}, {}, 0.25}}},
        {L"Layer *t 0 *attr =EG *t 2 *attr ;", 33, {{L"Layer", {{L"EG", L""}}, {}, 0.0}}},
        // Blanks collapse, markers inside a name are words of the name.
        {L"Top  soil *t 0 *attr =my *t x *t 2 *attr 3;", 3, {{L"Top soil", {{L"my *t x", L"3"}}, {}}}},
        // Empty materials and a material without its final ";" are dropped.
        {L"Empty *t 0 *attr ;A *t 0 *attr =S *t 2 *attr 2;Lost *t 0 *attr =S *t 2 *attr 1", 3,
         {{L"A", {{L"S", L"2"}}, {}}}},
        {L"", 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.procedure << " " << std::wstring(c.text).size());
        VolumeContext context;
        // True is expected even for the empty text and for dropped materials; a drop shows in the
        // count checked next.
        EXPECT_TRUE(ParseMaterialDefs(c.text, c.procedure, context));
        ASSERT_EQ(context.positions.GetSize(), static_cast<INT_PTR>(c.positions.size()));
        for (size_t i = 0; i < c.positions.size(); ++i) {
            const tPosition& p = *context.positions[static_cast<INT_PTR>(i)];
            const Expected& e = c.positions[i];
            EXPECT_EQ(p.name, e.name);
            EXPECT_EQ(p.startValue, 0.0);
            EXPECT_DOUBLE_EQ(p.thickness, e.thickness);
            ASSERT_EQ(p.surfaces.GetSize(), static_cast<INT_PTR>(e.surfaces.size()));
            for (size_t k = 0; k < e.surfaces.size(); ++k) {
                EXPECT_EQ(p.surfaces[static_cast<INT_PTR>(k)]->name, e.surfaces[k].first);
                EXPECT_EQ(p.surfaces[static_cast<INT_PTR>(k)]->role, e.surfaces[k].second);
            }
            ASSERT_EQ(p.shapes.GetSize(), static_cast<INT_PTR>(e.shapes.size()));
            for (size_t k = 0; k < e.shapes.size(); ++k) {
                EXPECT_EQ(p.shapes[static_cast<INT_PTR>(k)]->code, e.shapes[k]);
                EXPECT_TRUE(p.shapes[static_cast<INT_PTR>(k)]->values.empty());
            }
        }
    }
}

TEST(ParseMaterialDefs, RolelessSurfaceIsSkippedWithAMessageTheRestComputed)
{
    vantor::host::clearTranscript();
    VolumeContext context;
    // S1 has nothing after its *attr and so no role. A keeps S2 and stays a position, and the
    // parse still returns true.
    EXPECT_TRUE(ParseMaterialDefs(L"A *t 0 *attr =S1 *t 2 *attr =S2 *t 2 *attr 1;B *t 0 *attr =S3 *t 2 *attr 0;",
                                  13, context));
    ASSERT_EQ(context.positions.GetSize(), 2);
    ASSERT_EQ(context.positions[0]->surfaces.GetSize(), 1);
    EXPECT_EQ(context.positions[0]->surfaces[0]->name, L"S2");
    EXPECT_EQ(context.positions[1]->surfaces[0]->name, L"S3");
    const std::wstring transcript = vantor::host::transcript();
    EXPECT_NE(transcript.find(L"S1"), std::wstring::npos) << transcript;
}

// A 21.033 thickness as a hand or another program stored it: read as the
// thickness cell reads it ("0,25" is 0.25); any other text refuses the run
// by name, never a layer of thickness 0.
TEST(ParseMaterialDefs, StoredThicknessIsReadAsTypedOrRefusesTheRun)
{
    // Just the first text is valid. "nan" and "1e309" can pass for numbers, yet one is no number
    // and the other is too large for a double; "0.25m" starts with a number but has a rest.
    for (const wchar_t* thickness : {L"0,25", L"abc", L"nan", L"1e309", L"-5", L"0.25m"}) {
        SCOPED_TRACE(std::wstring(thickness));
        vantor::host::clearTranscript();
        VolumeContext context;
        const bool taken = ParseMaterialDefs(
            (std::wstring(L"Topsoil *t 0 *attr ") + thickness + L"=EG *t 2 *attr =FG *t 2 *attr ;").c_str(), 33,
            context);
        const bool meant = std::wstring(thickness) == L"0,25";
        EXPECT_EQ(taken, meant);
        const std::wstring said = vantor::host::transcript();
        // Compares two truths: the message must be there exactly when the text was refused.
        EXPECT_EQ(said.find(L"Material Topsoil: Dicke \"" + std::wstring(thickness) + L"\"") != std::wstring::npos,
                  !meant)
            << std::string(said.begin(), said.end());
        if (meant) {
            ASSERT_EQ(context.positions.GetSize(), 1);
            EXPECT_DOUBLE_EQ(context.positions[0]->thickness, 0.25);
        }
    }
}

TEST(ParseMaterialPart, NameKindAndAttributes)
{
    MaterialPart part;
    // The kind is the word after *t, and the blank after *attr splits "1 x" into two attributes.
    ParseMaterialPart(L"  Base  course *t 2 *attr 1 x ", part);
    EXPECT_EQ(part.name, L"Base course");
    EXPECT_EQ(part.kind, L"2");
    ASSERT_EQ(part.attributes.GetSize(), 2);
    EXPECT_EQ(part.attributes[1], L"x");
    // Parses into the same part again, so this also checks that name, kind and attributes of the
    // first call are cleared.
    ParseMaterialPart(L"", part);
    EXPECT_EQ(part.name, L"");
    EXPECT_EQ(part.kind, L"");
    EXPECT_EQ(part.attributes.GetSize(), 0);
}

}  // namespace
