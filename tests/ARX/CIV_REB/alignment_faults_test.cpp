/*
 * Checks how alignments are built, imported and exported when the input is awkward: curves that do
 * not fit, parallel tangents, rounded ends, repeated names and codes. The construction tests fill
 * arrays with heap records, hand them to a builder, then compare its status, the transcript text
 * and the geometry read back from the drawing. The dialog tests queue scripted answers first and
 * start the modal dialog or command afterwards, since the answers run while it is open. Host
 * session, plugin and dialog driver are shared state, so each test starts from a reset one or from
 * the fixture's.
 */
#include <cmath>
#include <vector>

#include "alignment_construction.h"
#include "alignment_geometry.h"
#include "reb/axis_geometry.h"
#include "plugin_resources.h"
#include "reb/alignment_records.h"
#include "reb040w_dlg.h"
#include "site_tree.h"
#include "reb_fixture.h"
#include "tangent_polygon.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

// Makes one record on the heap and hands it to the list; the returned pointer stays usable until
// the list's records are deleted. The end point and end direction come from ComputeElementEnd, so
// start, radii and length must be set before that call, and a test wanting an inconsistent end
// overwrites it afterwards.
reb::taxel* Element(reb::ElementArray& list, int type, double x, double y, double direction,
                    double radius, double length, double radius2 = 0.0)
{
    auto* e = new reb::taxel;
    e->type = type;
    e->startX = x;
    e->startY = y;
    e->startDirection = direction;
    e->radius = radius;
    e->radius2 = radius2;
    e->length = length;
    reb::ComputeElementEnd(*e);
    list.Add(e);
    return e;
}

// Holds a Civil connection open around each test body. A test that drops the connection itself has
// to connect again before it ends, so that the release in TearDown has its counterpart.
class ConstructionFaults : public RebSession {
protected:
    void SetUp() override
    {
        RebSession::SetUp();
        // A fatal failure here keeps the test body from running at all, so no test works without a
        // connection.
        ASSERT_EQ(ConnectCivil(), 1);
        // Tests search the whole transcript, so whatever the setup printed is removed first.
        vantor::host::clearTranscript();
    }
    void TearDown() override
    {
        // The connection goes before the base class takes down the session it belongs to.
        ReleaseCivil();
        RebSession::TearDown();
    }
    std::wstring Transcript() const { return vantor::host::transcript(); }
};

TEST_F(ConstructionFaults, ASpiralWithParallelEndsEndsTheAxisAndIsNamed)
{
    reb::ElementArray elements;
    const reb::taxel* line = Element(elements, 0, 0, 0, 0, 0, 100);
    auto* spiral = Element(elements, 2, line->endX, line->endY, 0, 200, 50);
    // Only the direction is overwritten; the end point stays that of the 50 m spiral, so the next
    // line still joins on without a gap and the parallel ends are the sole fault.
    spiral->endDirection = spiral->startDirection;  // no tangent intersection
    Element(elements, 0, spiral->endX, spiral->endY, 0, 0, 50);
    EXPECT_EQ(CreateAlignmentFromAxis(L"", L"Parallel", L"", L"", 0.0, elements, nullptr),
              BuildStatus::kPartial);
    EXPECT_NE(Transcript().find(L"Alignment Parallel: the spiral of element 2 of 3 starts and ends parallel"),
              std::wstring::npos);
    reb::ElementArray read;
    // The return value is the number of elements read: the line ahead of the spiral stays in the
    // drawing, while the spiral and the line after it are absent.
    EXPECT_EQ(readAlignmentGeometry(L"", L"Parallel", nullptr, read), 1) << "only the line stands";
    reb::DeleteRecords(read);
    reb::DeleteRecords(elements);
}

TEST_F(ConstructionFaults, StatusNamesWhatCouldNotBeBuilt)
{
    reb::ElementArray elements;
    Element(elements, 0, 0, 0, 0, 0, 100);
    EXPECT_EQ(CreateAlignmentFromAxis(L"", L"Eins", L"", L"", 0.0, elements, nullptr), BuildStatus::kBuilt);
    // The elements are the ones just built successfully, so only the repeated name can make this
    // call fail, and it fails as a whole instead of in part.
    EXPECT_EQ(CreateAlignmentFromAxis(L"", L"Eins", L"", L"", 0.0, elements, nullptr),
              BuildStatus::kNotCreated)
        << "the name is taken";
    EXPECT_NE(Transcript().find(L"Alignment Eins could not be created."), std::wstring::npos);
    // An arc without radius cannot follow the line.
    auto* arc = Element(elements, 0, 100, 0, 0, 0, 50);
    // The type is switched only after Element has computed the end as for a straight, which puts
    // it at x = 150, where the next line starts. The arc keeps radius 0.
    arc->type = reb::kElementArc;
    Element(elements, 0, 150, 0, 0, 0, 100);
    EXPECT_EQ(CreateAlignmentFromAxis(L"", L"Zwei", L"", L"", 0.0, elements, nullptr), BuildStatus::kPartial);
    EXPECT_NE(Transcript().find(L"Alignment Zwei: element 2 of 3 could not be drawn"), std::wstring::npos);
    reb::DeleteRecords(elements);
}

TEST_F(ConstructionFaults, CurvesThatOverlapTheirNeighboursAreShrunkAndReported)
{
    // Two arcs of 175 m radius turning 45 degrees each need 145 m of the
    // 141 m side between them.
    reb::VertexArray polygon;
    // The sides are 200, 141.42 and 200 m long, and the polygon turns 45 degrees at both inner
    // points. Each tangent is 175 * tan(22.5°) = 72.49 m, together 144.97 m on the middle side.
    const double points[4][2] = {{0, 0}, {200, 0}, {300, 100}, {300, 300}};
    for (auto& p : points) {
        auto* v = new reb::tvert;
        v->station = p[0];
        v->elevation = p[1];
        polygon.Add(v);
    }
    polygon[0]->kind = polygon[3]->kind = -1;
    for (int i : {1, 2})
        polygon[i]->arcRadius = 175.0;
    // The fractions are tangent length over side length: 72.49 / 200 = 0.362 on the outer sides
    // and 72.49 / 141.42 = 0.5126 on the middle one. The two on the middle side add up to 1.025,
    // more than the whole side.
    polygon[1]->tangentInFraction = polygon[2]->tangentOutFraction = 0.362;
    polygon[1]->tangentOutFraction = polygon[2]->tangentInFraction = 0.5126;
    int attempts = 0;
    const BuildStatus status =
        CreateAlignmentFromPolygon(L"", L"Eng", L"", L"", 0.0, polygon, nullptr, &attempts);
    EXPECT_EQ(status, BuildStatus::kBuilt);
    // A construction that gave up at 256 tries or fewer would fail here.
    EXPECT_GT(attempts, 256);
    EXPECT_NE(Transcript().find(L"Alignment Eng: arc radius at vertex 2 shrunk from 175.0000 to"),
              std::wstring::npos);
    // The builder writes the shrunken radii back into the caller's vertices, so the tangents can
    // be worked out again from them; pi / 8 is half the 45 degree turn.
    const double t1 = polygon[1]->arcRadius * std::tan(M_PI / 8);
    const double t2 = polygon[2]->arcRadius * std::tan(M_PI / 8);
    EXPECT_LE(t1 + t2, std::hypot(100.0, 100.0) + 1e-6);
    // The tangents fit once both radii add up to 341.42 m. Even if this vertex gave way alone and
    // the other kept 175, it would still have 166.42 m, so anything below 165 is shrunk too far.
    EXPECT_GT(polygon[2]->arcRadius, 165.0) << "shrunk no further than the steps needed";
    reb::DeleteRecords(polygon);
}

TEST_F(ConstructionFaults, AVertexLeftWithoutItsCurveIsHandedBack)
{
    // A curve at a vertex where the polygon runs straight on turns nowhere;
    // the curve before it stands.
    reb::VertexArray polygon;
    for (double x : {0.0, 100.0, 200.0, 300.0}) {
        auto* v = new reb::tvert;
        v->station = 2500000.0 + x;
        // Gives offsets (0, 0), (100, 0), (200, 100) and (300, 200): a 45 degree turn at index 1
        // and none at index 2. The arc of 200 m at index 1 needs a tangent of 82.8 m, which fits
        // its 100 m side.
        v->elevation = 5600000.0 + (x > 150.0 ? x - 100.0 : 0.0);
        polygon.Add(v);
    }
    polygon[0]->kind = polygon[3]->kind = -1;
    polygon[1]->arcRadius = 200.0;
    polygon[2]->arcRadius = 50.0;
    // The 7 is a leftover from the caller; the result below must be exactly {2}, so the builder
    // has to replace the old content and not append to it.
    std::vector<int> missing = {7};
    EXPECT_EQ(CreateAlignmentFromPolygon(L"", L"Gerade", L"", L"", 0.0, polygon, nullptr, nullptr, &missing),
              BuildStatus::kPartial);
    EXPECT_EQ(missing, std::vector<int>{2});
    EXPECT_NE(Transcript().find(L"Error creating vertex 2."), std::wstring::npos);
    reb::DeleteRecords(polygon);
}

TEST(TangentPolygon, LinesMeetAtTheirCrossingWhateverTheirDirection)
{
    // Lines through national-grid points, due north and south among them.
    const double e = 3445000.0, n = 5539000.0;
    // Each line is x, y and a direction in radians. In the third case a line at 45 degrees meets
    // the vertical 100 m to the east after rising 100 m; in the fourth a tilt of 1e-9 over 80 m
    // shifts the crossing 80e-9 m west.
    const struct {
        double a[3], b[3];
        double x, y;
    } cases[] = {
        {{e, n, M_PI / 2}, {e + 50, n + 80, M_PI}, e, n + 80},
        {{e, n, 3 * M_PI / 2}, {e - 50, n - 80, 0.0}, e, n - 80},
        {{e, n, M_PI / 4}, {e + 100, n, M_PI / 2}, e + 100, n + 100},
        {{e, n, M_PI / 2 + 1e-9}, {e + 50, n + 80, M_PI}, e - 80e-9, n + 80},
    };
    for (const auto& c : cases) {
        double point[3] = {};
        ASSERT_EQ(IntersectLines(c.a, c.b, point), 1);
        EXPECT_NEAR(point[0], c.x, 1e-6);
        EXPECT_NEAR(point[1], c.y, 1e-6);
    }
    double point[3] = {};
    // The direction -3 pi / 2 equals pi / 2 after a full turn, and the start lies 5 m further
    // along, so this is the first line again although none of its numbers say so directly.
    const double north[3] = {e, n, M_PI / 2}, beside[3] = {e + 1, n, M_PI / 2}, on[3] = {e, n + 5, -3 * M_PI / 2};
    EXPECT_EQ(IntersectLines(north, beside, point), -1) << "parallel";
    // Parallel lines are flagged in the third value as well as in the return value.
    EXPECT_EQ(point[2], -1.0);
    EXPECT_EQ(IntersectLines(north, on, point), 1) << "the same line";
    // For coinciding lines the point must lie on them, and the x of a line due north is expected
    // exactly, without a tolerance.
    EXPECT_EQ(point[0], e);
}

// The tangent out of a curve runs through the end its elements lead to, so
// the end's rounded coordinates cannot move the vertex along the tangent in;
// an end after a corner keeps its own place.
TEST(TangentPolygon, VerticesFollowTheCurvesNotTheirRoundedEnds)
{
    const double e = 3445000.0, n = 5539000.0;
    reb::ElementArray elements;
    const reb::taxel* line = Element(elements, 0, e, n, 0, 0, 100);
    const reb::taxel* arc = Element(elements, 1, line->endX, line->endY, 0, 100, 0.4 * 100);
    // The next line starts at the arc's end rounded by 0.4 mm across it.
    const reb::taxel* out = Element(elements, 0, arc->endX - 0.0004 * std::sin(0.4),
                                    arc->endY + 0.0004 * std::cos(0.4), 0.4, 0, 80);
    reb::VertexArray polygon;
    std::vector<VertexElements> groups;
    ASSERT_EQ(BuildTangentPolygon(elements, polygon, &groups), 3);
    // The arc turns 0.4 rad, so its vertex lies 100 * tan(0.2) = 20.27 m beyond the line. Taking
    // the next line's rounded start instead would move it by 0.4 mm / sin(0.4), about 1 mm, far
    // outside this tolerance.
    EXPECT_NEAR(polygon[1]->station, e + 100 + 100 * std::tan(0.2), 1e-6);
    EXPECT_NEAR(polygon[1]->elevation, n, 1e-9);
    // Element numbers in a group count from 1: the arc is the second element and is alone in its
    // group. A 0 stands for no curve, as the corner below shows.
    EXPECT_EQ(groups[1].first, 2);
    EXPECT_EQ(groups[1].last, 2);
    reb::DeleteRecords(polygon);

    // A kink after the line: the end stays where the last line ends.
    const reb::taxel* kinked = Element(elements, 0, out->endX, out->endY, 1.0, 0, 30);
    ASSERT_EQ(BuildTangentPolygon(elements, polygon, &groups), 4);
    EXPECT_NEAR(polygon[3]->station, kinked->endX, 1e-9);
    EXPECT_NEAR(polygon[3]->elevation, kinked->endY, 1e-9);
    EXPECT_EQ(groups[2].first, 0) << "a corner has no curve";
    reb::DeleteRecords(polygon);
    reb::DeleteRecords(elements);
}

TEST_F(ConstructionFaults, AnAxisWhoseVertexCannotBePlacedIsDrawnWithFloatingEntities)
{
    // The import command is run without the fixture's connection; the test connects again further
    // down to read the result.
    ReleaseCivil();
    // A half circle between two lines: its tangents are parallel.
    reb::ElementArray elements;
    const reb::taxel* line = Element(elements, 0, 0, 0, 0, 0, 100);
    const reb::taxel* arc = Element(elements, 1, line->endX, line->endY, 0, 100, M_PI * 100);
    const reb::taxel* last = Element(elements, 0, arc->endX, arc->endY, arc->endDirection, 0, 100);
    // Copied now because the record passes to the axis and is freed with it before the comparison.
    const double endX = last->endX, endY = last->endY;
    reb::AxisArray axes;
    auto* axis = new reb::thalign;
    axis->code = L"U";
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        axis->elements.Add(elements[i]);
    // Empties the list without deleting the records, which leaves the axis as their sole owner;
    // otherwise they would be freed twice.
    elements.RemoveAll();
    axes.Add(axis);
    const auto file = TestFolder() / "halfcircle.040";
    ASSERT_GT(reb::WriteKA40(file.wstring().c_str(), &axes, 0), 0);
    reb::DeleteAxes(axes);
    DialogDriver::Instance().QueueDialog(200, [&](DialogUser& user) {
        // The file answer has to be waiting before the click that asks for it.
        DialogDriver::Instance().QueueFile(file.wstring());
        user.Click(200);
        user.Select(209, L"*None*");
        user.Set(207, L"Kehre");
        user.Select(215, L"PI");
        user.Ok();
    });
    DialogDriver::Instance().QueueMessage(IDOK);
    kelua_civ_reb040import();
    ASSERT_FALSE(DialogDriver::Instance().Messages().empty());
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].text, L"Unable to find a tangent polygon for the given axis!");
    EXPECT_NE(Transcript().find(L"Axis U: the PI form cannot hold it (its tangent polygon has parallel tangents); "
                                L"it is drawn with floating entities instead."),
              std::wstring::npos)
        << Transcript();
    ASSERT_EQ(ConnectCivil(), 1);
    reb::ElementArray read;
    // All three elements must arrive, so the half circle is drawn as well and not only the lines
    // beside it.
    ASSERT_EQ(readAlignmentGeometry(L"", L"Kehre", nullptr, read), 3) << "not through the origin";
    EXPECT_EQ(read[1]->type, reb::kElementArc);
    EXPECT_NEAR(read[0]->startX, 0.0, 1e-3);
    EXPECT_NEAR(read[0]->startY, 0.0, 1e-3);
    EXPECT_NEAR(read[2]->endX, endX, 1e-3);
    EXPECT_NEAR(read[2]->endY, endY, 1e-3);
    reb::DeleteRecords(read);
}

// Runs without the fixture, so it prepares and clears the host, the plugin and the driver itself.
// The three alignments share one name, and only the site stored beside each entry tells them
// apart.
TEST(ExportDialog, EntriesKeepTheirSiteWhenNamesRepeat)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    LoadPlugin(ShippedLibraryFolder());
    DialogDriver::Instance().Reset();
    SiteArray sites;
    for (const wchar_t* name : {L"", L"Nord", L"Sued"}) {
        auto* site = new reb::tsite;
        site->name = name;
        auto* alignment = new reb::talignment;
        alignment->name = L"Achse";
        site->alignments.Add(alignment);
        sites.Add(site);
    }
    reb040wDlg dialog(0, &sites, L"", nullptr);
    DialogDriver::Instance().QueueDialog(205, [](DialogUser& user) {
        user.Set(201, L"/tmp/x.040");
        user.SelectIndex(224, 2);  // the "Achse" of "Sued"
        // Queued from inside the outer dialog's answer, ahead of the click that opens the code
        // dialog.
        DialogDriver::Instance().QueueDialog(236, [](DialogUser& code) {
            code.Set(213, L"a");
            code.Ok();
        });
        user.Click(220);
        user.SelectIndex(224, 0);  // the siteless "Achse"
        DialogDriver::Instance().QueueDialog(236, [](DialogUser& code) {
            // The first code was typed as "a" and is kept as "A", so this one collides. The
            // refusal leaves the dialog open, and " 1" is then accepted and kept as "1".
            code.Set(213, L"A");
            code.Ok();
            EXPECT_TRUE(code.IsOpen()) << "a code taken in another case is refused";
            code.Set(213, L" 1");
            code.Ok();
        });
        user.Click(220);
        user.Cancel();
    });
    {
        // The plugin's resources have to stay selected for as long as the modal dialog runs.
        PluginResourceScope resources;
        dialog.DoModal();
    }
    // The outer dialog was cancelled, yet the entries collected in it can still be read from its
    // members.
    ASSERT_EQ(dialog.m_exportNames.GetSize(), 2);
    EXPECT_EQ(dialog.m_exportSites[0], L"Sued");
    EXPECT_EQ(dialog.m_codes[0], L"A");
    EXPECT_EQ(dialog.m_exportSites[1], L"");
    EXPECT_EQ(dialog.m_codes[1], L"1");
    ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].text, L"Kennzahl \"A\": Kennzahl invalid or already exists!");
    FreeSiteTree(sites);
    UnloadPlugin();
    DialogDriver::Instance().Reset();
    vantor::host::resetSession();
}

// Codes are compared as the records write them, without blanks: a second
// axis's "A " or "a" would be written as the first one's "A", and a code of
// blanks as none; each is refused naming what was typed.
TEST(ExportDialog, CodesAreComparedAsTheyAreWritten)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    LoadPlugin(ShippedLibraryFolder());
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* secondWritten;  // nullptr: refused
    };
    const Case cases[] = {
        {L"A", L"A ", nullptr}, {L"A", L"  ", nullptr}, {L"A", L" a", nullptr},
        {L"A", L"B", L"B"},     {L"A", L"B ", L"B"},    {L"A", L"A1", L"A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(L"\"") + c.second + L"\"");
        // Clears the messages of the case before, since each case counts its own from zero.
        DialogDriver::Instance().Reset();
        SiteArray sites;
        for (const wchar_t* name : {L"Eins", L"Zwei"}) {
            auto* site = new reb::tsite;
            site->name = L"Nord";
            auto* alignment = new reb::talignment;
            alignment->name = name;
            site->alignments.Add(alignment);
            sites.Add(site);
        }
        reb040wDlg dialog(0, &sites, L"", nullptr);
        const std::wstring second = c.second;
        DialogDriver::Instance().QueueDialog(205, [&](DialogUser& user) {
            user.Set(201, L"/tmp/x.040");
            for (int i = 0; i < 2; ++i) {
                // Index 0 serves both rounds: an alignment that has been given its code leaves the
                // list, so the second one moves up to the top.
                user.SelectIndex(224, 0);
                DialogDriver::Instance().QueueDialog(236, [&, i](DialogUser& code) {
                    code.Set(213, i == 0 ? std::wstring(c.first) : second);
                    code.Ok();
                    // A refused code leaves the dialog open, and it must be closed before the
                    // outer dialog can go on. An accepted one has already closed it.
                    if (code.IsOpen())
                        code.Cancel();
                });
                user.Click(220);
            }
            user.Cancel();
        });
        {
            PluginResourceScope resources;
            dialog.DoModal();
        }
        ASSERT_GE(dialog.m_codes.GetSize(), 1);
        EXPECT_EQ(dialog.m_codes[0], L"A");
        if (c.secondWritten == nullptr) {
            EXPECT_EQ(dialog.m_codes.GetSize(), 1);
            ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
            // The message quotes the text as typed, blanks and case included: for "A " it reads
            // Kennzahl "A ", not the trimmed form used in the comparison.
            EXPECT_EQ(DialogDriver::Instance().Messages()[0].text,
                      L"Kennzahl \"" + second + L"\": Kennzahl invalid or already exists!");
        } else {
            ASSERT_EQ(dialog.m_codes.GetSize(), 2);
            EXPECT_EQ(dialog.m_codes[1], c.secondWritten);
            EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
        }
        FreeSiteTree(sites);
    }
    UnloadPlugin();
    DialogDriver::Instance().Reset();
    vantor::host::resetSession();
}

}  // namespace
}  // namespace civreb::test
