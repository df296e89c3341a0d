// The texts a TIN surface is drawn with, read from what the host draws.

#include <algorithm>
#include <map>

#include "acad/aced.h"
#include "acad/edcommand.h"
#include "annotation_settings.h"
#include "dtm_test_support.h"
#include "test_output.h"
#include "triangle_annotation.h"

namespace {

using namespace dtm_test;

std::vector<vantor::gi::Text> Texts() { return vantor::display::drawModelSpace(drawing()).texts; }

std::vector<std::wstring> Strings(const std::vector<vantor::gi::Text>& texts)
{
    std::vector<std::wstring> out;
    for (const auto& t : texts)
        out.push_back(t.text);
    return out;
}

void Store(AcDbObjectId surface, const TriangleAnnotationSettings& settings)
{
    ASSERT_EQ(WriteAnnotationSettings(settings, surface, kAnnotationSettingsKey), 1);
}

TriangleAnnotationSettings Settings(int cornerNumbers, int cornerElevations, int triangleNumbers, int okstra,
                                    int coloured = 0)
{
    TriangleAnnotationSettings s;
    s.cornerNumbers = cornerNumbers;
    s.cornerElevations = cornerElevations;
    s.triangleNumbers = triangleNumbers;
    s.okstraNumbering = okstra;
    s.coloured = coloured;
    return s;
}

class TriangleAnnotation : public DtmTest {};

TEST_F(TriangleAnnotation, WithoutSettingsEachCornerShowsItsElevationOnceByLayer)
{
    AddStyle(L"Dreiecke", [] {
        AeccTriangleDisplay d;
        d.plan.layer = L"DGM-Dreiecke";
        return d;
    }());
    AddSurface(Hexagon(), L"DGM", L"Dreiecke");
    SetShort(L"LUPREC", 2);
    vantor::host::clearTranscript();
    const auto texts = Texts();
    EXPECT_NE(vantor::host::transcript().find(L"\nDGM-Beschriftung wird neu erstellt"), std::wstring::npos);
    // The shared centre is labelled once, with the six ring corners: first
    // appearance in the triangle list, since nothing is stored.
    ASSERT_EQ(texts.size(), 7u);
    std::vector<std::wstring> strings = Strings(texts);
    std::sort(strings.begin(), strings.end());
    EXPECT_EQ(strings, (std::vector<std::wstring>{L"10.00", L"11.00", L"12.00", L"13.00", L"14.00", L"15.00",
                                                  L"16.00"}));
    for (const auto& t : texts) {
        EXPECT_EQ(t.traits.color, 256);
        EXPECT_EQ(t.traits.layer, L"DGM-Dreiecke");
        EXPECT_EQ(t.attachment, 7);
        EXPECT_DOUBLE_EQ(t.height, 2.5);
        EXPECT_DOUBLE_EQ(t.position.z, std::stod(t.text));
    }
}

TEST_F(TriangleAnnotation, CornerNumbersFollowTheChosenOrder)
{
    const AcDbObjectId surface = AddSurface(Hexagon());
    SetShort(L"LUPREC", 1);
    struct Case {
        int okstra;
        std::vector<std::wstring> expected;
    };
    // Default order: by x, then y. REB/OKSTRA: first appearance in the
    // triangle list, the centre first. Each label's number above its height.
    const Case cases[] = {
        {0, {L"1\n14.0", L"2\n15.0", L"3\n13.0", L"4\n10.0", L"5\n16.0", L"6\n12.0", L"7\n11.0"}},
        {1, {L"1\n10.0", L"2\n11.0", L"3\n12.0", L"4\n13.0", L"5\n14.0", L"6\n15.0", L"7\n16.0"}},
    };
    for (const Case& c : cases) {
        Store(surface, Settings(1, 1, 0, c.okstra));
        EXPECT_EQ(Strings(Texts()), c.expected) << "okstra " << c.okstra;
    }
}

TEST_F(TriangleAnnotation, NumbersAloneAndTriangleNumbersAtCentroids)
{
    const AcDbObjectId surface = AddSurface(Hexagon());
    Store(surface, Settings(1, 0, 1, 1));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 7u + 6u);
    EXPECT_EQ(texts[0].text, L"1");
    EXPECT_EQ(texts[6].text, L"7");
    for (int k = 0; k < 6; ++k) {
        const auto& t = texts[7 + k];
        EXPECT_EQ(t.text, std::to_wstring(k + 1));
        EXPECT_EQ(t.attachment, 5);
        EXPECT_DOUBLE_EQ(t.height, 3.5);
        EXPECT_NEAR(t.position.x, (kRing[k][0] + kRing[(k + 1) % 6][0]) / 3, 1e-9);
        EXPECT_NEAR(t.position.y, (kRing[k][1] + kRing[(k + 1) % 6][1]) / 3, 1e-9);
        EXPECT_NEAR(t.position.z, (10 + 11 + k + 11 + (k + 1) % 6) / 3.0, 1e-9);
    }
}

TEST_F(TriangleAnnotation, StyleSetsDisplayElevationAndVisibility)
{
    struct Case {
        const wchar_t* style;
        int mode;
        double flatten, factor;
        bool visible;
        double expectedZ10;  // where the corner of elevation 10 is drawn; < 0: nothing drawn
    };
    const Case cases[] = {{L"Flach", 2, 100, 1, true, 100},
                          {L"Doppelt", 4, 0, 2, true, 20},
                          {L"Eigen", 1, 100, 2, true, 10},
                          {L"Aus", 1, 0, 1, false, -1}};
    for (const Case& c : cases) {
        AeccTriangleDisplay d;
        d.mode = c.mode;
        d.flattenElevation = c.flatten;
        d.exaggerationFactor = c.factor;
        d.plan.visible = c.visible;
        AddStyle(c.style, d);
        const AcDbObjectId surface = AddSurface(Hexagon(), c.style, c.style);
        const auto texts = Texts();
        if (c.expectedZ10 < 0) {
            EXPECT_TRUE(texts.empty()) << Narrow(c.style);
        } else {
            const auto centre = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == L"10.0000"; });
            ASSERT_NE(centre, texts.end()) << Narrow(c.style);
            EXPECT_DOUBLE_EQ(centre->position.z, c.expectedZ10) << Narrow(c.style);
        }
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, surface, AcDb::kForWrite), Acad::eOk);
        entity->erase();
        entity->close();
    }
}

TEST_F(TriangleAnnotation, ColouredElevationsTakeTheRangeAboveItsMinimum)
{
    const AcDbObjectId surface = AddSurface(Hexagon());
    // 10 equals the first range's minimum: not in it; 16 lies in no range.
    AddRange(surface, 10, 12, 1);
    AddRange(surface, 12, 15, 3);
    Store(surface, Settings(0, 1, 0, 1, 1));
    SetShort(L"LUPREC", 0);
    std::map<std::wstring, int> colours;
    for (const auto& t : Texts())
        colours[t.text] = t.traits.color;
    const std::map<std::wstring, int> expected{{L"10", 256}, {L"11", 1}, {L"12", 1}, {L"13", 3},
                                               {L"14", 3},   {L"15", 3}, {L"16", 256}};
    EXPECT_EQ(colours, expected);
}

TEST_F(TriangleAnnotation, AnnotationScaleDividesTheHeights)
{
    const AcDbObjectId surface = AddSurface(Hexagon());
    Store(surface, Settings(0, 1, 1, 0));
    SetReal(L"CANNOSCALEVALUE", 2);
    for (const auto& t : Texts())
        EXPECT_DOUBLE_EQ(t.height, t.attachment == 7 ? 1.25 : 1.75) << Narrow(t.text);
}

bool g_viewerDrew = false;
std::size_t g_viewerTexts = 0;

TEST_F(TriangleAnnotation, NothingWhileTheObjectViewerRuns)
{
    AddSurface(Hexagon());
    acedRegCmds->addCommand(L"TEST_VIEWER", L"AECOBJECTVIEWER", L"AECOBJECTVIEWER", 0, [] {
        g_viewerTexts = vantor::display::drawModelSpace(drawing()).texts.size();
        g_viewerDrew = true;
    });
    vantor::host::clearTranscript();
    EXPECT_EQ(vantor::host::runCommand(L"AECOBJECTVIEWER"), vantor::host::CommandOutcome::kDone);
    acedRegCmds->removeGroup(L"TEST_VIEWER");
    EXPECT_TRUE(g_viewerDrew);
    EXPECT_EQ(g_viewerTexts, 0u);
    EXPECT_EQ(vantor::host::transcript().find(L"DGM-Beschriftung"), std::wstring::npos);
    EXPECT_EQ(Texts().size(), 7u);  // outside the viewer the surface is annotated again
}

TEST_F(TriangleAnnotation, CallbackAnswers)
{
    // Invisible display: false; no TIN surface: true, nothing drawn.
    AeccTriangleDisplay hidden;
    hidden.plan.visible = false;
    AddStyle(L"Aus", hidden);
    const AcDbObjectId surface = AddSurface(Hexagon(), L"DGM", L"Aus");
    std::int32_t kind = 1;
    CComPtr<IAeccTinSurface> tin = TinSurfaceOf(surface);
    EXPECT_FALSE(DrawTriangleAnnotation(&kind, tin, nullptr));
    EXPECT_TRUE(DrawTriangleAnnotation(&kind, nullptr, nullptr));
}

TEST_F(TriangleAnnotation, SampleSurfaceRenderedToPng)
{
    const AcDbObjectId surface = AddSurface(vantor::civil::surfaceFromFunction(
        [](double x, double y) { return 100 + x / 10 + y / 20; }, 0, 0, 40, 20, 4, 2));
    Store(surface, Settings(1, 1, 1, 0));
    const auto picture = vantor::display::drawModelSpace(drawing());
    EXPECT_EQ(picture.texts.size(), 15u + 16u);
    const std::string file = vantor::test::outputPath("annotated_surface.png");
    vantor::display::writePng(picture, vantor::display::layerColors(drawing()), file, 1200);
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
