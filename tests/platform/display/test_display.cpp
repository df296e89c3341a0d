// The host's display of model space: what each entity draws, the pictures,
// and the custom-draw module called for TIN surfaces.
#include "civil_session.h"
#include "run_vantor.h"
#include "test_output.h"

#include "display/AeccCustomDraw.h"
#include "display/model_space_display.h"

#include "civil/aecc_interfaces.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/db_surface_style.h"
#include "civil/civil_fixtures.h"
#include "civil/db_pipe_network.h"
#include "civil/drawing_settings.h"
#include "civil/pipe_networks_drawing.h"
#include "civil/points_drawing.h"
#include "civil/sample_lines_drawing.h"
#include "civil/surface_drawing.h"

#include "acad/arx.h"
#include "acad/dbblockref.h"
#include "acad/dbcircle.h"
#include "acad/dbhatch.h"
#include "acad/dbline.h"
#include "acad/dbmtext.h"
#include "acad/dbarc.h"
#include "acad/dbsolid.h"
#include "acad/dbsortents.h"
#include "acad/plan_index.h"
#include "acad/rxdlinkr.h"
#include "win/atlcom.h"
#include "win/codepage.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <numbers>
#include <tuple>

using vantor::test::outputPath;

namespace {

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbObjectId append(AcDbEntity* entity)
{
    AcDbBlockTable* table = nullptr;
    drawing()->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    space->close();
    entity->close();
    return id;
}

AcDbObjectId addSurface(const std::wstring& style)
{
    AcDbObjectId id;
    vantor::civil::NewSurface spec{L"DGM", L"", style, L""};
    EXPECT_EQ(vantor::civil::addTinSurface(
                  drawing(), spec,
                  vantor::civil::surfaceFromFunction([](double x, double y) { return 100 + x / 10 + y / 20; }, 0, 0,
                                                     20, 10, 2, 1),
                  id),
              Acad::eOk);
    return id;
}

void setStyle(const std::wstring& name, const AeccTriangleDisplay& display)
{
    AcDbObjectId id;
    ASSERT_EQ(vantor::civil::addSurfaceStyle(drawing(), name, id), Acad::eOk);
    AeccDbSurfaceStyle* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, id, AcDb::kForWrite), Acad::eOk);
    style->setTriangleDisplay(display);
    style->close();
}

// What a surface-annotation plug-in registers: it names each surface drawn.
struct Received {
    int calls = 0;
    std::int32_t kind = 0;
    std::wstring surface;
} g_received;

bool annotate(std::int32_t* kind, IDispatch* object, IDispatch* context)
{
    ++g_received.calls;
    g_received.kind = *kind;
    CComPtr<IAeccTinSurface> surface;
    if (!object || FAILED(object->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&surface))))
        return true;
    CComBSTR name;
    surface->get_Name(&name);
    g_received.surface = name.m_str;
    CComPtr<IAeccCustomDrawContext> draw;
    context->QueryInterface(__uuidof(IAeccCustomDrawContext), reinterpret_cast<void**>(&draw));
    VARIANT position;
    VariantInit(&position);
    position.vt = VT_ARRAY | VT_R8;
    position.parray = SafeArrayCreateVector(VT_R8, 0, 3);
    const double xyz[3] = {10, 5, 100};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(position.parray, &i, const_cast<double*>(&xyz[i]));
    CComPtr<IAeccCustomDrawText> text;
    const std::wstring label = std::wstring(name.m_str) + L"\\P101.50";
    if (SUCCEEDED(draw->AddMText(position, 1.25, CComBSTR(label.c_str()), &text))) {
        text->put_Color(3);
        text->put_Layer(CComBSTR(L"DGM-Text"));
        text->put_Height(1.25);
        text->put_AttachmentPoint(7);
    }
    VariantClear(&position);
    VARIANT wrong;
    VariantInit(&wrong);
    CComPtr<IAeccCustomDrawText> refused;
    EXPECT_LT(draw->AddMText(wrong, 1, CComBSTR(L"x"), &refused), 0);
    return true;
}

class Display : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        CivilSessionTest::SetUp();
        vantor::display::startDisplay();
        g_received = {};
    }
    void TearDown() override
    {
        vantor::display::stopDisplay();
        CivilSessionTest::TearDown();
    }
};

TEST_F(Display, EntitiesDrawWithTheirLayersAndStyles)
{
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(30, 0, 0)));
    append(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
    AcDbObjectId alignment;
    vantor::civil::NewAlignment spec;
    spec.name = L"Achse 1";
    ASSERT_EQ(vantor::civil::addAlignmentFromElements(drawing(), spec, {0, 0}, 0,
                                                      {vantor::civil::lineSpec(10), vantor::civil::arcSpec(20, 15)},
                                                      alignment),
              Acad::eOk);
    AeccTriangleDisplay flat;
    flat.mode = 2;
    flat.flattenElevation = 50;
    flat.plan.layer = L"DGM-Dreiecke";
    setStyle(L"Flach", flat);
    addSurface(L"Flach");

    const vantor::gi::Picture picture = vantor::display::drawModelSpace(drawing());
    ASSERT_EQ(picture.polylines.size(), 3u); // line, circle, alignment
    EXPECT_EQ(picture.polylines[0].points.size(), 2u);
    EXPECT_TRUE(picture.polylines[1].closed);
    // The alignment ends on its arc, 15 m on from the end of the line.
    const AcGePoint3d end = picture.polylines[2].points.back();
    EXPECT_NEAR(std::hypot(end.x - 10, end.y - 20), 20, 1e-9);
    ASSERT_EQ(picture.shells.size(), 1u);
    const vantor::gi::Shell& shell = picture.shells[0];
    EXPECT_EQ(shell.faces.size(), 4u * 3u);
    EXPECT_EQ(shell.traits.layer, L"DGM-Dreiecke");
    for (const AcGePoint3d& p : shell.vertices)
        EXPECT_EQ(p.z, 50);
}

TEST_F(Display, InvisibleTrianglesDrawNothing)
{
    AeccTriangleDisplay hidden;
    hidden.plan.visible = false;
    setStyle(L"Aus", hidden);
    addSurface(L"Aus");
    EXPECT_TRUE(vantor::display::drawModelSpace(drawing()).shells.empty());
}

TEST_F(Display, CustomDrawCallbackIsCalledForEachSurfaceDrawn)
{
    // The module loads only while the civil layer runs.
    ASSERT_TRUE(acrxLoadModule(L"AeccCustomDraw50", false));
    AeccCustomDrawApp app;
    AeccCustomDrawAppCreate(&app, L"DTM_TOOLS_App");
    ASSERT_TRUE(AeccCustomDrawAppRegisterCallback(&app, &annotate));
    addSurface(L"");
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));

    for (int draw = 1; draw <= 2; ++draw) {
        const vantor::gi::Picture picture = vantor::display::drawModelSpace(drawing());
        EXPECT_EQ(g_received.calls, draw);
        EXPECT_EQ(g_received.kind, kAeccCustomDrawPlan);
        EXPECT_EQ(g_received.surface, L"DGM");
        ASSERT_EQ(picture.texts.size(), 1u);
        const vantor::gi::Text& text = picture.texts[0];
        EXPECT_EQ(text.text, L"DGM\n101.50");
        EXPECT_EQ(text.traits.layer, L"DGM-Text");
        EXPECT_EQ(text.traits.color, 3);
        EXPECT_EQ(text.attachment, 7);
        EXPECT_EQ(text.position, AcGePoint3d(10, 5, 100));
    }

    AeccCustomDrawAppUnregisterCallback(&app);
    EXPECT_TRUE(vantor::display::drawModelSpace(drawing()).texts.empty());
    EXPECT_EQ(g_received.calls, 2);
    AeccCustomDrawAppDestroy(&app);
    EXPECT_FALSE(AeccCustomDrawAppRegisterCallback(&app, &annotate));

    vantor::display::stopDisplay();
    vantor::civil::stopCivilLayer();
    vantor::display::startDisplay();
    acrxUnloadModule(L"AeccCustomDraw50");
    EXPECT_FALSE(acrxLoadModule(L"AeccCustomDraw50", false));
    vantor::civil::startCivilLayer();
}

TEST_F(Display, PicturesAreWritten)
{
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(30, 10, 0)));
    AcDbMText* text = new AcDbMText();
    text->setLocation(AcGePoint3d(5, 5, 0));
    text->setTextHeight(2);
    text->setContents(L"Stra\u00dfe <1> & \\PZeile 2");
    append(text);
    addSurface(L"");
    const auto picture = vantor::display::drawModelSpace(drawing());
    const auto layers = vantor::display::layerColors(drawing());
    const std::string svg = outputPath("picture.svg");
    const std::string png = outputPath("picture.png");
    vantor::display::writeSvg(picture, layers, svg, 400);
    vantor::display::writePng(picture, layers, png, 400);
    std::ifstream in(svg);
    const std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(s.find("width=\"400\""), std::string::npos);
    EXPECT_NE(s.find("Straße &lt;1&gt; &amp; </text><text"), std::string::npos);
    std::ifstream image(png, std::ios::binary);
    char signature[8] = {};
    image.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_THROW(vantor::display::writePng(picture, layers, outputPath("no/such/folder.png")), std::runtime_error);
}

// A SOLID fills the outline of its corners, taken 0, 1, 3, 2 (a bow tie
// otherwise), or its triangle when the last two corners coincide.
TEST_F(Display, SolidsFillTheirCorners)
{
    struct Case {
        AcGePoint3d corners[4];
        std::vector<AcGePoint3d> outline;
    };
    for (const AcGeVector3d shift : {AcGeVector3d(0, 0, 0), AcGeVector3d(32500000, 5600000, 0)}) {
        const Case cases[] = {
            {{{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}}, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}},
            {{{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {5, 5, 0}}, {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}}},
        };
        for (const Case& c : cases) {
            vantor::host::resetSession();
            vantor::host::newDrawing();
            append(new AcDbSolid(c.corners[0] + shift, c.corners[1] + shift, c.corners[2] + shift, c.corners[3] + shift));
            const auto picture = vantor::display::drawModelSpace(drawing());
            ASSERT_EQ(picture.fills.size(), 1u);
            ASSERT_EQ(picture.fills[0].loops.size(), 1u);
            const auto& loop = picture.fills[0].loops[0];
            ASSERT_EQ(loop.size(), c.outline.size());
            for (size_t k = 0; k < loop.size(); ++k)
                EXPECT_TRUE(loop[k].isEqualTo(c.outline[k] + shift)) << k;
        }
    }
}

// Pipes and structures show in plan: a pipe its centre line inside its outer
// walls, a box structure its inner width and length turned by its rotation,
// and each its name through its label.
TEST_F(Display, PipesAndStructuresShowInPlan)
{
    const std::filesystem::path catalog = std::filesystem::path(VANTOR_SOURCE_DIR) / "platform/civil/catalog/Pipes Catalog";
    const wchar_t* const egg = L"D50E539E-B32B-4A30-81A5-B90E6AD260C4";
    const wchar_t* const box = L"90B682F7-A8F8-4B8D-A0DC-99150E3DD73E";
    for (const AcGeVector3d shift : {AcGeVector3d(0, 0, 0), AcGeVector3d(32500000, 5600000, 0)}) {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        ASSERT_EQ(vantor::civil::addPartsList(drawing(), L"Kanal",
                                              {catalog / "Vantor Pipes.xml", catalog / "Vantor Structures.xml"}),
                  Acad::eOk);
        AcDbObjectId network, structure, pipe;
        ASSERT_EQ(vantor::civil::addPipeNetwork(drawing(), L"Kanal (MW)", network), Acad::eOk);
        const AcGePoint3d at = AcGePoint3d(10, 20, 101.5) + shift;
        ASSERT_EQ(vantor::civil::addStructure(network, box, L"1000x1200", at, std::numbers::pi / 2, structure), Acad::eOk);
        ASSERT_EQ(vantor::civil::addPipe(network, egg, L"Ei 500/750", AcGePoint3d(10, 20, 99) + shift,
                                         AcGePoint3d(40, 20, 98.8) + shift, pipe),
                  Acad::eOk);
        double outer = 0;
        {
            AeccDbPipe* p = nullptr;
            ASSERT_EQ(acdbOpenObject(p, pipe, AcDb::kForRead), Acad::eOk);
            outer = p->outerWidth();
            p->close();
        }
        ASSERT_GT(outer, 0.5);
        const auto picture = vantor::display::drawModelSpace(drawing());
        bool boxShown = false, wallsShown = false, centreShown = false;
        for (const auto& line : picture.polylines) {
            const auto& q = line.points;
            if (q.size() == 2 && q[0].isEqualTo(AcGePoint3d(10, 20, 99) + shift))
                centreShown = true;
            if (!line.closed || q.size() != 4)
                continue;
            auto plan = [](const AcGePoint3d& u, const AcGePoint3d& v) { return std::hypot(u.x - v.x, u.y - v.y); };
            const double a = plan(q[0], q[1]), b = plan(q[1], q[2]);
            const AcGePoint3d middle((q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2, 0);
            // Turned a quarter: its length of 1.2 runs north.
            if (std::abs(a - 1.2) < 1e-6 && std::abs(b - 1.0) < 1e-6 &&
                middle.distanceTo(AcGePoint3d(at.x, at.y, 0)) < 1e-6 && std::abs(q[0].y - q[1].y) > 1.19)
                boxShown = true;
            if (std::abs(a - 30) < 1e-6 && std::abs(b - outer) < 1e-6)
                wallsShown = true;
        }
        EXPECT_TRUE(boxShown);
        EXPECT_TRUE(wallsShown);
        EXPECT_TRUE(centreShown);
        // Their labels show their names: the pipe's beside its middle on the
        // left of its direction (north of a pipe running east), clear of the
        // walls; the structure's above right of it.
        std::wstring pipeName, structureName;
        for (const auto& [id, name] : {std::pair{pipe, &pipeName}, std::pair{structure, &structureName}}) {
            AeccDbNetworkPart* part = nullptr;
            ASSERT_EQ(acdbOpenObject(part, id, AcDb::kForRead), Acad::eOk);
            *name = part->name();
            part->close();
        }
        bool pipeNamed = false, structureNamed = false;
        for (const auto& text : picture.texts) {
            if (text.text == pipeName && std::abs(text.position.x - (25 + shift.x)) < 1e-6 &&
                text.position.y > 20 + shift.y + outer / 2 && text.attachment == 8 && text.height > 0)
                pipeNamed = true;
            if (text.text == structureName && text.position.x > at.x && text.position.y > at.y)
                structureNamed = true;
        }
        EXPECT_TRUE(pipeNamed) << vantor::win::WideToUtf8(pipeName);
        EXPECT_TRUE(structureNamed) << vantor::win::WideToUtf8(structureName);
    }
}

// A text breaks into lines where its extents count them: at "\P" and at a
// line feed (a CR LF pair is one break, no box glyph), each line a text of
// its own, the lines as far apart as the extents make them.
TEST_F(Display, MultiLineTextsBreakWhereTheirExtentsDo)
{
    const std::wstring contents[] = {L"Schacht\\PDN 1000", L"Schacht\r\nDN 1000", L"Schacht\nDN 1000"};
    for (const std::wstring& text : contents) {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        auto* mtext = new AcDbMText();
        mtext->setLocation(AcGePoint3d(0, 0, 0));
        mtext->setTextHeight(2);
        mtext->setAttachment(AcDbMText::kTopLeft);
        mtext->setContents(text.c_str());
        AcDbExtents extents;
        ASSERT_EQ(mtext->getGeomExtents(extents), Acad::eOk);
        append(mtext);
        const auto picture = vantor::display::drawModelSpace(drawing());
        const std::string svg = outputPath("two_lines.svg");
        vantor::display::writeSvg(picture, vantor::display::layerColors(drawing()), svg, 400,
                                  vantor::display::Frame{0, extents.minPoint().y, 20, 0});
        std::ifstream in(svg);
        const std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(s.find(">Schacht</text>"), std::string::npos) << s;
        EXPECT_NE(s.find(">DN 1000</text>"), std::string::npos) << s;
        EXPECT_EQ(s.find('\r'), std::string::npos);
        // Two lines of height 2, 5/3 of the height apart: 2 + 10/3 high.
        EXPECT_NEAR(extents.minPoint().y, -(2 + 10.0 / 3), 1e-9);
    }
}

} // namespace

namespace {

// The drawing ezdxf decodes (Display.ProxyGraphicsInEzdxf): an alignment and
// a surface whose style shows its triangles on their own layer.
TEST_F(Display, ProxyGraphicsAreWrittenForOutsideReaders)
{
    const char* target = std::getenv("VANTOR_DXF_OUT");
    if (!target)
        GTEST_SKIP() << "run by ezdxf_audit.py";
    AcDbObjectId alignment;
    vantor::civil::NewAlignment spec;
    spec.name = L"Achse 1";
    ASSERT_EQ(vantor::civil::addAlignmentFromElements(drawing(), spec, {0, 0}, 0,
                                                      {vantor::civil::lineSpec(10), vantor::civil::arcSpec(20, 15)},
                                                      alignment),
              Acad::eOk);
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(drawing()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(L"DGM-Dreiecke");
    ASSERT_EQ(layers->add(layer), Acad::eOk);
    layer->close();
    layers->close();
    AeccTriangleDisplay display;
    display.plan.layer = L"DGM-Dreiecke";
    setStyle(L"Dreiecke", display);
    addSurface(L"Dreiecke");
    // A new point goes on the points' object layer of the drawing settings.
    AcDbObjectId settingsId;
    ASSERT_EQ(vantor::civil::drawingSettingsId(drawing(), settingsId), Acad::eOk);
    AeccDbDrawingSettings* settings = nullptr;
    ASSERT_EQ(acdbOpenObject(settings, settingsId, AcDb::kForWrite), Acad::eOk);
    settings->setSetting(vantor::civil::DrawingSetting::PointLayer, L"C-Punkte");
    settings->close();
    AcDbObjectId point;
    ASSERT_EQ(vantor::civil::addPoint(drawing(), AcGePoint3d(5, 5, 101), point), Acad::eOk);
    AcDbObjectId site;
    ASSERT_EQ(vantor::civil::addSite(drawing(), L"Baufeld", site), Acad::eOk);
    // A straight run, then a half circle to the left (bulge 1) and down again.
    ASSERT_FALSE(vantor::civil::addFeatureLine(site, L"Bordstein",
                                               {{30, 0, 100, 0}, {40, 0, 101, 1}, {40, 10, 102, 0}})
                     .isNull());
    AcDbObjectId group, sampleLine;
    ASSERT_EQ(vantor::civil::addSampleLineGroup(alignment, L"Querprofile", group), Acad::eOk);
    ASSERT_EQ(vantor::civil::addSampleLineAtStation(group, L"0+005", 5, 7, 3, sampleLine), Acad::eOk);
    const std::string path = target;
    ASSERT_EQ(drawing()->dxfOut(std::wstring(path.begin(), path.end()).c_str()), Acad::eOk);
}

} // namespace

namespace {

TEST(DisplayCommand, DrawsTheDrawingIntoPictureFiles)
{
    const std::string svg = outputPath("command.svg");
    const std::string png = outputPath("command.png");
    std::filesystem::remove(svg);
    std::filesystem::remove(png);
    const auto run = vantor::test::runVantorWithScript(
        "", "CIVALIGN\nAchse 1\n\n0,0\n0\n\nL 100, A 200 50, L 30\nDISPLAYIMAGE " + svg + "\nDISPLAYIMAGE " + png + "\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(vantor::test::has(run.out, svg + " written."));
    EXPECT_GT(std::filesystem::file_size(svg), 0u);
    EXPECT_GT(std::filesystem::file_size(png), 0u);

    const auto refused = vantor::test::runVantorWithScript("", "DISPLAYIMAGE " + outputPath("picture.bmp") + "\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(vantor::test::has(refused.out, "must end in .svg or .png")) << refused.out;
}

// A window (two corners) or handles frame the picture instead of the
// extents, so a stray object far off leaves the road readable: the longer
// side 1600 pixels, the frame's proportions give the other (margins of 4 %
// of 1600), so a tall window shows nothing beside it. Near the origin and at
// national-grid coordinates.
TEST(DisplayCommand, FramesAWindowOrTheGivenEntities)
{
    const std::string svg = outputPath("framed.svg");
    for (const long long x : {0LL, 32500000LL}) {
        const long long y = x == 0 ? 0 : 5600000;
        auto at = [&](long long dx, long long dy) { return std::to_string(x + dx) + "," + std::to_string(y + dy); };
        // A road east, a side road north across it, a stray stub 5 km east.
        const std::string drawn = "CIVALIGN\nAchse 1\n\n" + at(0, 0) + "\n0\n\nL 100\nCIVALIGN\nQuer\n\n" +
                                  at(50, -200) + "\n90\n\nL 400\nCIVALIGN\nWeit\n\n" + at(5000, 0) + "\n0\n\nL 10\n";
        struct Case {
            std::string frame;
            int width, height;
        };
        const Case cases[] = {
            {"", 1600, 246},                             // the extents: 5010 x 400
            {at(0, -10) + " " + at(46, 13), 1600, 864},  // 46 x 23: 32 pixels a unit
            {at(0, 0) + " " + at(60, 80), 1232, 1600},   // 60 x 80: 18.4 pixels a unit
            {"#1D #1E", 496, 1600},                      // the two roads: 100 x 400
        };
        for (const Case& c : cases) {
            std::filesystem::remove(svg);
            const auto run = vantor::test::runVantorWithScript(
                "", drawn + "DISPLAYIMAGE " + svg + (c.frame.empty() ? "" : " " + c.frame) + "\n");
            ASSERT_EQ(run.status, 0) << run.out;
            std::ifstream in(svg);
            const std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_NE(s.find("width=\"" + std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) + "\""),
                      std::string::npos)
                << x << " " << c.frame << "\n" << s.substr(0, 200);
        }
    }
    const auto refused = vantor::test::runVantorWithScript("", "DISPLAYIMAGE " + svg + " #FFFF\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(vantor::test::has(refused.out, "No entity #FFFF to frame.")) << refused.out;
}

// A window corner that is no finite number in a drawing's range is refused
// by name, as every prompt refuses one, before the picture is computed: NaN
// and infinity in any coordinate of either corner (the script fuzzer's
// finding), and 1e308, whose window's size and scale would overflow.
TEST(DisplayCommand, AWindowCornerOfNoFiniteNumberIsRefusedByName)
{
    const std::string png = outputPath("no_number.png");
    const std::string corners[4] = {"2500270", "5600000", "2500330", "5600020"};
    const struct {
        const char* typed;
        const char* why;
    } values[] = {
        {"nan", "not a number (NaN)"},
        {"NaN", "not a number (NaN)"},
        {"inf", "not a finite number (infinite)"},
        {"-inf", "not a finite number (infinite)"},
        {"1e308", "out of range"},
    };
    for (const auto& value : values) {
        for (int k = 0; k < 4; ++k) {
            std::string typed[4] = {corners[0], corners[1], corners[2], corners[3]};
            typed[k] = value.typed;
            const std::string a = typed[0] + "," + typed[1], b = typed[2] + "," + typed[3];
            SCOPED_TRACE(a + " " + b);
            std::filesystem::remove(png);
            const auto run = vantor::test::runVantorWithScript(
                "", "LINE\n2500280,5600005\n2500320,5600015\n\nDISPLAYIMAGE " + png + " " + a + " " + b + "\n");
            EXPECT_EQ(run.status, 1) << run.out;
            const std::string& corner = k < 2 ? a : b;
            const std::string axis = k % 2 == 0 ? "x" : "y";
            EXPECT_TRUE(vantor::test::has(run.out, "Window corner " + corner + ": " + axis + " is " + value.why))
                << run.out;
            EXPECT_FALSE(std::filesystem::exists(png));
        }
    }
    // Words after the picture file that are no window are named as the window.
    const struct {
        const char* typed;
        const char* named;
    } mistypedWindows[] = {{"3,5", "3,5"}, {"letters", "letters"}, {"0,0 10,10 20,20", "0,0"}};
    for (const auto& w : mistypedWindows) {
        const auto mistyped = vantor::test::runVantorWithScript("", "DISPLAYIMAGE " + png + " " + w.typed + "\n");
        EXPECT_EQ(mistyped.status, 1) << mistyped.out;
        EXPECT_TRUE(vantor::test::has(mistyped.out, std::string("A window is two corners x,y x,y or #handles after "
                                                                "the picture file: ") + w.named + "\n"))
            << mistyped.out;
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    // The fuzzer's script as it was found.
    const auto found = vantor::test::runVantorWithScript(
        "", "LINE\n0,0\n10,10\n\nDISPLAYIMAGE " + png + " 2500270,nan 2500330,5600020\n");
    EXPECT_EQ(found.status, 1) << found.out;
    EXPECT_TRUE(vantor::test::has(found.out, "Window corner 2500270,nan: y is not a number (NaN).")) << found.out;
    // The same window with numbers gives the picture.
    const auto drawn = vantor::test::runVantorWithScript(
        "", "LINE\n2500280,5600005\n2500320,5600015\n\nDISPLAYIMAGE " + png + " 2500270,5600000 2500330,5600020\n");
    EXPECT_EQ(drawn.status, 0) << drawn.out;
    EXPECT_TRUE(std::filesystem::exists(png));
}

} // namespace

namespace {

// New civil objects without a layer of their own go on their kind's object
// layer of the drawing settings, which the display and outside readers show.
TEST_F(Display, NewCivilObjectsTakeTheirObjectLayers)
{
    AcDbObjectId settingsId;
    ASSERT_EQ(vantor::civil::drawingSettingsId(drawing(), settingsId), Acad::eOk);
    AeccDbDrawingSettings* settings = nullptr;
    ASSERT_EQ(acdbOpenObject(settings, settingsId, AcDb::kForWrite), Acad::eOk);
    settings->setSetting(vantor::civil::DrawingSetting::AlignmentLayer, L"C-ACHSE");
    settings->setSetting(vantor::civil::DrawingSetting::SurfaceLayer, L"C-DGM");
    settings->close();

    const auto layerOf = [](AcDbObjectId id) {
        AcDbEntity* e = nullptr;
        EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
        ACHAR* name = e->layer();
        std::wstring out = name;
        acutDelString(name);
        e->close();
        return out;
    };
    vantor::civil::NewAlignment spec;
    spec.name = L"Achse 1";
    AcDbObjectId onObjectLayer, onOwnLayer;
    ASSERT_EQ(vantor::civil::addAlignment(drawing(), spec, onObjectLayer), Acad::eOk);
    spec.name = L"Achse 2";
    spec.layer = L"Eigene";
    ASSERT_EQ(vantor::civil::addAlignment(drawing(), spec, onOwnLayer), Acad::eOk);
    EXPECT_EQ(layerOf(onObjectLayer), L"C-ACHSE");
    EXPECT_EQ(layerOf(onOwnLayer), L"Eigene");
    EXPECT_EQ(layerOf(addSurface(L"")), L"C-DGM");
}

} // namespace

namespace {

// A grid of n x n cells of 10 m at national-grid coordinates, drawn by a
// script: a labelled text in each cell, a polyline along each row's foot and
// a terrain under all of it.
std::string GridDrawing(int n, const std::filesystem::path& points)
{
    constexpr long long x0 = 32500000, y0 = 5600000;
    std::ofstream terrain(points);
    terrain.precision(3);
    terrain << std::fixed;
    int number = 0;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            terrain << ++number << ' ' << x0 + 10 * j + (i % 2) * 0.3 << ' ' << y0 + 10 * i << ' '
                    << 100 + 0.1 * i + 0.05 * j << '\n';
    std::string script = "CIVSURFACE\nDGM\n" + points.string() + "\n";
    for (int i = 0; i < n; ++i) {
        script += "PLINE\n";
        for (int j = 0; j <= n; ++j)
            script += std::to_string(x0 + 10 * j) + "," + std::to_string(y0 + 10 * i) + "\n";
        script += "\n";
        for (int j = 0; j < n; ++j)
            script += "TEXT\n" + std::to_string(x0 + 10 * j + 2) + "," + std::to_string(y0 + 10 * i + 2) +
                      "\n1\n0\nR" + std::to_string(i) + "C" + std::to_string(j) + "\n";
    }
    // A street name from the third cell on along row 5, through the fifth.
    return script + "TEXT\n" + std::to_string(x0 + 30) + "," + std::to_string(y0 + 55) +
           "\n1\n0\nHauptstrasse durch das ganze Baugebiet\n";
}

// The window's corners around cells from..to (0-based, both included) of
// row and column alike.
std::string Corners(int from, int to)
{
    constexpr long long x0 = 32500000, y0 = 5600000;
    return std::to_string(x0 + 10 * from) + "," + std::to_string(y0 + 10 * from) + " " +
           std::to_string(x0 + 10 * (to + 1)) + "," + std::to_string(y0 + 10 * (to + 1));
}

std::string Labels(const std::string& svg)
{
    std::string labels;
    for (size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1))
        labels += svg.substr(svg.find('>', at) + 1, svg.find('<', at + 1) - svg.find('>', at) - 1) + " ";
    return labels;
}

// The picture of a window holds what can be seen in it and nothing else,
// however large the drawing: the same window of a drawing of 100 and of
// 2,500 cells gives the same texts and lines, and the terrain only its
// edges near the window.
TEST(DisplayCommand, APictureOfAWindowHoldsWhatTheWindowShows)
{
    const auto dir = vantor::test::outputDir() / "window_pictures";
    std::filesystem::create_directories(dir);
    struct Window {
        const char* what;
        int from, to;
        const char* labels;  // the window's cells' and the street name reaching into it
    };
    const Window windows[] = {
        {"one cell", 5, 5, "R5C5 Hauptstrasse durch das ganze Baugebiet "},
        {"three cells a side", 4, 6,
         "R4C4 R4C5 R4C6 R5C4 R5C5 R5C6 R6C4 R6C5 R6C6 Hauptstrasse durch das ganze Baugebiet "},
    };
    std::map<std::string, std::string> pictures;
    for (const int n : {10, 50}) {
        std::string script = GridDrawing(n, dir / ("terrain" + std::to_string(n) + ".txt"));
        const auto whole = dir / ("whole" + std::to_string(n) + ".svg");
        script += "DISPLAYIMAGE " + whole.string() + "\n";
        for (const Window& w : windows)
            script += "DISPLAYIMAGE " + (dir / (std::string(w.what) + std::to_string(n) + ".svg")).string() + " " +
                      Corners(w.from, w.to) + "\n";
        const auto run = vantor::test::runVantorWithScript("", script, dir);
        ASSERT_EQ(run.status, 0) << run.out.substr(run.out.size() - std::min<size_t>(run.out.size(), 2000));
        const std::string all = vantor::test::fileBytes(whole);
        EXPECT_EQ(vantor::test::occurrences(all, "<text "), static_cast<size_t>(n * n + 1));
        for (const Window& w : windows) {
            SCOPED_TRACE(testing::Message() << w.what << " of " << n << " x " << n << " cells");
            const std::string svg = vantor::test::fileBytes(dir / (std::string(w.what) + std::to_string(n) + ".svg"));
            EXPECT_EQ(Labels(svg), w.labels);
            // The terrain's edges (of 2 n^2 triangles) near the window only.
            const size_t shell = svg.find("stroke-width=\"0.5\"");
            ASSERT_NE(shell, std::string::npos);
            const std::string edges = svg.substr(shell, svg.find('\n', shell) - shell);
            const int cells = w.to - w.from + 1;
            EXPECT_LE(vantor::test::occurrences(edges, "M"), static_cast<size_t>(3 * (cells + 2) * (cells + 2) + 4));
            EXPECT_GE(vantor::test::occurrences(edges, "M"), static_cast<size_t>(3 * cells * cells));
            // Without the terrain, the same file whatever the drawing's size.
            const std::string rest = svg.substr(0, shell) + svg.substr(svg.find('\n', shell));
            const auto [it, first] = pictures.emplace(w.what, rest);
            if (!first) {
                EXPECT_EQ(rest, it->second);
            }
            std::printf("%-20s of %2d x %2d cells: %7zu bytes (whole drawing %8zu bytes)\n", w.what, n, n,
                        svg.size(), all.size());
        }
    }
}

} // namespace

namespace {

// A block of the drawing holding the entities (closed by it).
AcDbObjectId addBlock(const std::wstring& name, std::initializer_list<AcDbEntity*> entities)
{
    AcDbBlockTable* table = nullptr;
    drawing()->getBlockTable(table, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord();
    block->setName(name.c_str());
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, block), Acad::eOk);
    for (AcDbEntity* e : entities) {
        AcDbObjectId inner;
        block->appendAcDbEntity(inner, e);
        e->close();
    }
    block->close();
    table->close();
    return id;
}

AcDbBlockReference* reference(const AcGePoint3d& at, AcDbObjectId block, const AcGeScale3d& scale, double rotation)
{
    auto* ref = new AcDbBlockReference(at, block);
    ref->setScaleFactors(scale);
    ref->setRotation(rotation);
    return ref;
}

// Around a window of 100 x 80 units at (x0, y0): entities inside it, across
// its edges, outside it and its margin but reaching in (an arc's bulge, a
// long text, the lines of a multi-line text, a hatch's arc edge, a text in a
// block stretched ten times along its baseline, references turned, mirrored,
// seen from below or off their block's base point), and far away.
void drawAroundAWindow(double x0, double y0)
{
    const std::wstring named = std::to_wstring(static_cast<long long>(x0));
    const auto at = [&](double x, double y, double z = 0) { return AcGePoint3d(x0 + x, y0 + y, z); };
    append(new AcDbLine(at(10, 10), at(50, 40)));
    append(new AcDbLine(at(-50, 40), at(50, 42)));
    append(new AcDbLine(at(-20, 40), at(-10, 40)));
    append(new AcDbCircle(at(-8, 40), AcGeVector3d::kZAxis, 5));
    append(new AcDbArc(at(120, 40), 18, 100 * std::numbers::pi / 180, 260 * std::numbers::pi / 180));
    const auto bulged = [&](double x, double bulge, const AcGeVector3d& normal, double sign, double elevation) {
        auto* pl = new AcDbPolyline();
        pl->setNormal(normal);
        pl->setElevation(elevation);
        pl->addVertexAt(0, AcGePoint2d(sign * (x0 + x), y0 - 20), bulge);
        pl->addVertexAt(1, AcGePoint2d(sign * (x0 + x), y0 + 100), 0);
        append(pl);
    };
    bulged(150, -1, AcGeVector3d::kZAxis, 1, 0);         // its arc's far side reaches x = 90
    bulged(150, 1, -AcGeVector3d::kZAxis, -1, 0);        // mirrored: the same arc
    bulged(-70, -1, AcGeVector3d::kZAxis, 1, 100);      // at an elevation, reaching x = -10 only
    append(new AcDbText(at(-60, 20), L"Hauptstrasse durch das ganze Baugebiet", AcDbObjectId(), 2.5, 0));
    append(new AcDbText(at(130, 10), L"Kabel 20 kV", AcDbObjectId(), 1.5, std::numbers::pi / 2));
    auto* right = new AcDbText(at(-6, 50), L"Ende", AcDbObjectId(), 1, 0);
    right->setHorizontalMode(AcDb::kTextRight);
    right->setAlignmentPoint(at(-6, 50));
    append(right);
    auto* lines = new AcDbMText();
    lines->setLocation(at(50, -10));
    lines->setTextHeight(2);
    lines->setAttachment(AcDbMText::kBottomLeft);
    lines->setContents(L"Gemarkung\\PFlur 3\\PFlurstueck 12");
    append(lines);
    auto* hatch = new AcDbHatch();
    hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    AcGePoint2dArray loop;
    AcGeDoubleArray bulges;
    for (auto [x, y, b] : {std::tuple{-50.0, 30.0, 0.0}, {-20.0, 30.0, 2.0}, {-20.0, 50.0, 0.0}, {-50.0, 50.0, 0.0}}) {
        loop.append(AcGePoint2d(x0 + x, y0 + y));
        bulges.append(b);
    }
    hatch->appendLoop(AcDbHatch::kExternal, loop, bulges);
    append(hatch);
    append(new AcDbSolid(at(90, 70), at(130, 70), at(90, 90), at(130, 90)));
    append(new AcDbSolid(at(300, 70), at(330, 70), at(300, 90)));
    const AcDbObjectId tag = addBlock(L"TAG" + named, {new AcDbText(AcGePoint3d(0, 0, 0), L"Schacht 12", AcDbObjectId(), 1, 0),
                                               new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    append(reference(at(-40, 60), tag, AcGeScale3d(10, 1, 1), 0));
    append(reference(at(300, 300), tag, AcGeScale3d(1, 1, 1), std::numbers::pi / 2));
    const AcDbObjectId pair = addBlock(L"PAIR" + named, {reference(AcGePoint3d(0, 0, 0), tag, AcGeScale3d(1, 1, 1), 0),
                                                 reference(AcGePoint3d(5, 0, 0), tag, AcGeScale3d(2, 2, 2), 0)});
    append(reference(at(500, -400), pair, AcGeScale3d(1, 1, 1), 0));
    append(reference(at(-30, -3), pair, AcGeScale3d(1, 1, 1), 0));
    // Bars placed outside that reach in only when turned, mirrored, seen from
    // below or shifted by their block's base point as the host places them.
    const AcDbObjectId bar = addBlock(L"BAR" + named, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0))});
    append(reference(at(120, 60), bar, AcGeScale3d(1, 1, 1), std::numbers::pi));
    append(reference(at(60, -30), bar, AcGeScale3d(1, 1, 1), std::numbers::pi / 2));
    append(reference(at(130, 20), bar, AcGeScale3d(-1, 1, 1), 0));
    const AcDbObjectId post = addBlock(L"POST" + named, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 40, 0))});
    append(reference(at(130, 40), post, AcGeScale3d(1, 1, 1), std::numbers::pi / 2));
    AcDbBlockReference* below = reference(at(110, 70), bar, AcGeScale3d(1, 1, 1), 0);
    below->setNormal(-AcGeVector3d::kZAxis);
    append(below);
    const AcDbObjectId based = addBlock(L"BASED" + named, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(30, 0, 0))});
    {
        AcDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(acdbOpenObject(block, based, AcDb::kForWrite), Acad::eOk);
        block->setOrigin(AcGePoint3d(-30, 0, 0));
        block->close();
    }
    append(reference(at(-40, 70), based, AcGeScale3d(1, 1, 1), 0));
    for (int i = 0; i < 50; ++i) {
        append(new AcDbLine(at(5000 + i, 5000), at(5001 + i, 5001)));
        append(new AcDbText(at(5000 + i, 5010), L"101.25", AcDbObjectId(), 0.3, 0));
        append(reference(at(5000 + i, 5020), pair, AcGeScale3d(1, 1, 1), 0));
    }
}

size_t primitives(const vantor::gi::Picture& p)
{
    return p.polylines.size() + p.fills.size() + p.shells.size() + p.texts.size();
}

// A window's picture passes over what lies wholly outside it and its margin,
// and its file is byte for byte the file of the whole drawing's picture cut
// to the window, as SVG and as PNG, near the origin and at national-grid
// coordinates.
TEST_F(Display, AWindowsPictureDrawsOnlyWhatMayShowAndWritesTheSameFile)
{
    // Each window's entities lie far away from the other's.
    const std::pair<double, double> origins[] = {{0.0, 0.0}, {32500000.0, 5600000.0}};
    for (const auto& [x0, y0] : origins)
        drawAroundAWindow(x0, y0);
    const auto layers = vantor::display::layerColors(drawing());
    const vantor::gi::Picture whole = vantor::display::drawModelSpace(drawing());
    for (const auto& [x0, y0] : origins) {
        SCOPED_TRACE(testing::Message() << "at " << x0 << ", " << y0);
        const vantor::display::Frame window{x0, y0, x0 + 100, y0 + 80};
        const vantor::gi::Picture shown =
            vantor::display::drawModelSpace(drawing(), vantor::display::shownArea(window, 1600));
        EXPECT_LT(primitives(shown), primitives(whole) / 4);
        EXPECT_GE(primitives(shown), 14u);
        for (const char* kind : {".svg", ".png"}) {
            const auto wholeFile = outputPath(std::string("window_whole") + kind);
            const auto shownFile = outputPath(std::string("window_shown") + kind);
            const auto write = kind == std::string(".svg") ? &vantor::display::writeSvg : &vantor::display::writePng;
            write(whole, layers, wholeFile, 1600, window);
            write(shown, layers, shownFile, 1600, window);
            const std::string bytes = vantor::test::fileBytes(shownFile);
            EXPECT_GT(bytes.size(), 1000u);
            EXPECT_TRUE(bytes == vantor::test::fileBytes(wholeFile)) << kind;
        }
    }
}

// A window's picture stays the file of the whole drawing's picture cut to
// the window as entities are moved into it, appended, erased and brought
// back, as a block its reference inserts changes, as the draw order changes
// and as the drawing is read again. Each change finds the reaches of what it
// changed only (a block's change those of the references), and a picture of
// a drawing just read finds none: they were found as it was read.
TEST_F(Display, AWindowsPictureFollowsChangesOfTheDrawing)
{
    const double x0 = 32500000.0, y0 = 5600000.0;
    const auto at = [&](double x, double y) { return AcGePoint3d(x0 + x, y0 + y, 0); };
    drawAroundAWindow(x0, y0);
    const AcDbObjectId far = append(new AcDbLine(at(4000, 4000), at(4010, 4003)));
    const AcDbObjectId inside = append(new AcDbSolid(at(20, 20), at(40, 20), at(20, 30), at(40, 30)));
    const AcDbObjectId mark = addBlock(L"MARK", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    append(reference(at(3000, 3000), mark, AcGeScale3d(1, 1, 1), 0));
    const AcDbObjectId inner = addBlock(L"INNER", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))});
    const AcDbObjectId outer = addBlock(L"OUTER", {reference(AcGePoint3d(5, 0, 0), inner, AcGeScale3d(1, 1, 1), 0)});
    append(reference(at(3500, 3400), outer, AcGeScale3d(1, 1, 1), 0));
    const auto appendToBlock = [](AcDbObjectId blockId, AcDbEntity* entity) {
        AcDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        block->close();
    };
    const vantor::display::Frame window{x0, y0, x0 + 100, y0 + 80};
    const auto same = [&](const char* what) {
        const auto layers = vantor::display::layerColors(drawing());
        const auto wholeFile = outputPath("changes_whole.svg"), shownFile = outputPath("changes_shown.svg");
        vantor::display::writeSvg(vantor::display::drawModelSpace(drawing()), layers, wholeFile, 1600, window);
        vantor::display::writeSvg(vantor::display::drawModelSpace(drawing(), vantor::display::shownArea(window, 1600)),
                                  layers, shownFile, 1600, window);
        EXPECT_TRUE(vantor::test::fileBytes(shownFile) == vantor::test::fileBytes(wholeFile)) << what;
        return vantor::test::fileBytes(shownFile);
    };
    const auto write = [](AcDbObjectId id, auto&& change, bool erased = false) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite, erased), Acad::eOk);
        change(*entity);
        entity->close();
    };
    std::string last = same("as drawn");
    struct Step {
        const char* what;
        std::function<void()> change;
        std::size_t found;  // the reaches the change needs found again
        bool shows = true;
    };
    const Step steps[] = {
        {"a line moved in from far away",
         [&] { write(far, [&](AcDbEntity& e) { e.transformBy(AcGeMatrix3d::translation(at(10, 10) - at(4000, 4000))); }); },
         1},
        {"a text appended", [&] { append(new AcDbText(at(60, 40), L"Neu", AcDbObjectId(), 2, 0)); }, 1},
        {"a SOLID erased", [&] { write(inside, [](AcDbEntity& e) { e.erase(); }); }, 1},
        {"the SOLID brought back", [&] { write(inside, [](AcDbEntity& e) { e.erase(false); }, true); }, 1},
        {"a block reaching in from its far reference",
         [&] { appendToBlock(mark, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(-2950, -2950, 0))); },
         // MARK's one reference; the other 61 of model space insert other blocks
         1},
        {"a block inserted by another reaching in from the outer one's far reference",
         [&] { appendToBlock(inner, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(-3450, -3350, 0))); },
         1},
        {"the SOLID sent behind everything",
         [&] {
             AcDbBlockTableRecord* space = nullptr;
             ASSERT_EQ(acdbOpenObject(space, drawing()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
             AcDbSortentsTable* order = nullptr;
             ASSERT_EQ(space->getSortentsTable(order, AcDb::kForWrite, true), Acad::eOk);
             space->close();
             AcDbObjectIdArray ids;
             ids.append(inside);
             EXPECT_EQ(order->moveToBottom(ids), Acad::eOk);
             order->close();
         },
         0},
        {"a line drawn in paper space across the window",
         [&] {
             AcDbBlockTable* table = nullptr;
             ASSERT_EQ(drawing()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
             AcDbBlockTableRecord* paper = nullptr;
             ASSERT_EQ(table->getAt(ACDB_PAPER_SPACE, paper, AcDb::kForWrite), Acad::eOk);
             table->close();
             auto* line = new AcDbLine(at(-10, -10), at(110, 90));
             AcDbObjectId id;
             EXPECT_EQ(paper->appendAcDbEntity(id, line), Acad::eOk);
             line->close();
             paper->close();
         },
         0, false},
    };
    for (const Step& step : steps) {
        const std::size_t before = vantor::db::planReachesFound();
        step.change();
        const std::string now = same(step.what);
        EXPECT_EQ(now != last, step.shows) << step.what;
        last = now;
        EXPECT_LE(vantor::db::planReachesFound() - before, step.found) << step.what;
    }
    const auto file = outputPath("changes.dxf");
    ASSERT_EQ(drawing()->dxfOut(vantor::win::Utf8ToWide(file).c_str()), Acad::eOk);
    ASSERT_EQ(drawing()->dxfIn(vantor::win::Utf8ToWide(file).c_str()), Acad::eOk);
    const std::size_t read = vantor::db::planReachesFound();
    EXPECT_EQ(same("read again"), last);
    EXPECT_EQ(vantor::db::planReachesFound(), read);
}

// DISPLAYIMAGE of a window through vantor after MOVE, ERASE and UNDO is the
// picture of the drawing as it then stands, read afresh: a line moved in
// from far away shows, an erased hatch and block reference leave, and undoing
// either gives the first picture back byte for byte, as PNG and SVG, at
// national-grid coordinates among hatches, texts, references and an arc of
// more than half a turn reaching in.
TEST_F(Display, AWindowsPictureThroughVantorFollowsMoveEraseAndUndo)
{
    const double x0 = 32500000.0, y0 = 5600000.0;
    const auto at = [&](double x, double y) { return AcGePoint3d(x0 + x, y0 + y, 0); };
    const auto xy = [&](double x, double y) {
        return std::to_string(static_cast<long long>(x0 + x)) + "," + std::to_string(static_cast<long long>(y0 + y));
    };
    drawAroundAWindow(x0, y0);
    // From 120 to 60 degrees the long way: its lowest point lies in the window.
    append(new AcDbArc(at(50, 100), 30, 120 * std::numbers::pi / 180, 60 * std::numbers::pi / 180));
    const AcDbObjectId far = append(new AcDbLine(at(4000, 4000), at(4010, 4003)));
    auto* hatch = new AcDbHatch();
    hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    AcGePoint2dArray loop;
    AcGeDoubleArray bulges;
    for (auto [x, y, b] : {std::tuple{60.0, 50.0, 0.0}, {80.0, 50.0, 1.0}, {80.0, 70.0, 0.0}, {60.0, 70.0, 0.0}}) {
        loop.append(AcGePoint2d(x0 + x, y0 + y));
        bulges.append(b);
    }
    hatch->appendLoop(AcDbHatch::kExternal, loop, bulges);
    const AcDbObjectId filled = append(hatch);
    const AcDbObjectId mark = addBlock(L"MARK", {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3),
                                                 new AcDbText(AcGePoint3d(4, 0, 0), L"S 12", AcDbObjectId(), 2, 0)});
    const AcDbObjectId marked = append(reference(at(70, 20), mark, AcGeScale3d(2, 2, 2), 0.3));
    const auto handle = [](AcDbObjectId id) {
        char text[20] = {};
        id.handle().getIntoAsciiBuffer(text, sizeof text);
        return std::string("#") + text;
    };
    const auto dir = vantor::test::outputDir() / "window_undo";
    std::filesystem::create_directories(dir);
    const auto save = [&](const char* name) {
        ASSERT_EQ(drawing()->dxfOut((dir / name).wstring().c_str()), Acad::eOk);
    };
    const auto change = [](AcDbObjectId id, auto&& how) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
        how(*entity);
        entity->close();
    };
    const AcGeMatrix3d in = AcGeMatrix3d::translation(at(10, 10) - at(4000, 4000));
    save("start.dxf");
    change(far, [&](AcDbEntity& e) { e.transformBy(in); });
    save("moved.dxf");
    change(far, [&](AcDbEntity& e) { e.transformBy(in.inverse()); });
    change(filled, [](AcDbEntity& e) { e.erase(); });
    change(marked, [](AcDbEntity& e) { e.erase(); });
    save("erased.dxf");

    const std::string window = xy(0, 0) + " " + xy(100, 80);
    const auto pictures = [&](const std::string& name) {
        return "DISPLAYIMAGE " + (dir / (name + ".png")).string() + " " + window + "\nDISPLAYIMAGE " +
               (dir / (name + ".svg")).string() + " " + window + "\n";
    };
    const std::string script = pictures("start") + "MOVE " + handle(far) + "\n" + xy(4000, 4000) + "\n" +
                               xy(10, 10) + "\n" + pictures("moved") + "UNDO\n" + pictures("move_undone") +
                               "ERASE " + handle(filled) + " " + handle(marked) + "\n" + pictures("erased") +
                               "UNDO\n" + pictures("erase_undone");
    const auto run = vantor::test::runVantorWithScript("--open " + (dir / "start.dxf").string(), script, dir);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* state : {"moved", "erased"}) {
        const auto afresh = vantor::test::runVantorWithScript(
            "--open " + (dir / (std::string(state) + ".dxf")).string(), pictures(std::string(state) + "_read"), dir);
        ASSERT_EQ(afresh.status, 0) << afresh.out;
    }
    for (const std::string kind : {".png", ".svg"}) {
        SCOPED_TRACE(kind);
        const auto bytes = [&](const std::string& name) { return vantor::test::fileBytes(dir / (name + kind)); };
        const std::string start = bytes("start");
        EXPECT_GT(start.size(), 1000u);
        EXPECT_TRUE(bytes("move_undone") == start);
        EXPECT_TRUE(bytes("erase_undone") == start);
        for (const char* state : {"moved", "erased"}) {
            EXPECT_TRUE(bytes(state) == bytes(std::string(state) + "_read")) << state;
            EXPECT_FALSE(bytes(state) == start) << state;
        }
    }
}

} // namespace

namespace {

// DISPLAYIMAGE of a window around a road's start gives the same SVG and PNG
// bytes before and after hundreds of entities are drawn 5 km off it, and
// beside lines, arcs, a bulged polyline and a long text that reach into its
// margin from outside.
TEST(DisplayCommand, AWindowsPictureIsTheSameBesideUnrelatedEntities)
{
    const auto dir = vantor::test::outputDir() / "window_beside_unrelated";
    std::filesystem::create_directories(dir);
    constexpr long long x0 = 32500000, y0 = 5600000;
    auto at = [&](long long dx, long long dy) { return std::to_string(x0 + dx) + "," + std::to_string(y0 + dy); };
    std::string script = "CIVALIGN\nAchse 1\n\n" + at(0, 0) + "\n0\n\nL 100, A 200 50, L 30\n";
    script += "PLINE\n" + at(130, -20) + " -1\n" + at(130, 80) + "\n\n";
    script += "ARC\n" + at(-8, 50) + "\n" + at(-3, 30) + "\n" + at(-8, 10) + "\n";
    script += "TEXT\n" + at(-70, 45) + "\n2.5\n0\nHauptstrasse durch das ganze Baugebiet\n";
    const std::string window = at(0, -10) + " " + at(100, 60);
    const auto pictures = [&](const std::string& name) {
        return "DISPLAYIMAGE " + (dir / (name + ".svg")).string() + " " + window + "\nDISPLAYIMAGE " +
               (dir / (name + ".png")).string() + " " + window + "\n";
    };
    script += pictures("alone");
    for (int i = 0; i < 150; ++i) {
        script += "LINE\n" + at(5000 + i, 5000) + "\n" + at(5001 + i, 5002) + "\n\n";
        script += "TEXT\n" + at(5000 + i, 5010) + "\n0.5\n0\nKabel 20 kV\n";
        script += "CIRCLE\n" + at(5000 + i, 5020) + "\n0.5\n";
    }
    script += pictures("beside");
    const auto run = vantor::test::runVantorWithScript("", script, dir);
    ASSERT_EQ(run.status, 0) << run.out.substr(run.out.size() - std::min<size_t>(run.out.size(), 2000));
    for (const char* kind : {".svg", ".png"}) {
        const std::string alone = vantor::test::fileBytes(dir / (std::string("alone") + kind));
        EXPECT_GT(alone.size(), 800u) << kind;
        EXPECT_TRUE(alone == vantor::test::fileBytes(dir / (std::string("beside") + kind))) << kind;
    }
    const std::string svg = vantor::test::fileBytes(dir / "alone.svg");
    EXPECT_TRUE(vantor::test::has(svg, "Hauptstrasse"));
    EXPECT_EQ(vantor::test::occurrences(svg, "<polyline"), 3u) << svg;  // the road, the bulge and the arc reaching in
}

} // namespace
