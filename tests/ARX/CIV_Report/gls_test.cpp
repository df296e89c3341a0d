// The GLS rows of a road of line, two arcs, a spiral pair and a line, with
// sample lines and a profile of one crest curve.
#include <cmath>

#include "civil/profile_geometry.h"
#include "civil/sample_lines_drawing.h"
#include "gls_collection.h"
#include "report_test_support.h"

using vantor::civil::arcSpec;
using vantor::civil::lineSpec;
using vantor::civil::spiralSpec;
using vantor::civil::VerticalCurveKind;
using vantor::win::ui::DialogUser;

namespace report_test {
namespace {

// Builds a 390 m road in a drawing, collects its GLS table and compares rows, labels, elevations
// and notes with values worked out apart from the collector. Alignment boundaries, sample lines
// and profile points put their labels into one table of rows, where even indexes are point rows
// and odd ones the distances between them. The data of horizontal and vertical elements stand
// halfway between the rows at which an element begins and ends. The last two tests need no drawing
// and call AddRowLabel, BuildVerticalElements and ProfileElevationAt directly.
class GlsCollection : public ReportSession {
protected:
    void SetUp() override
    {
        ReportSession::SetUp();
        // The lengths put the element boundaries at 100, 150, 210, 250 and 290 and the end at 390.
        alignment_ = AddAlignment(L"Achse", {lineSpec(100), arcSpec(200, 50), arcSpec(300, 60), spiralSpec(0, 250, 40),
                                             spiralSpec(250, 0, 40), lineSpec(100)});
        // 150.00005 is off the boundary at 150 by less than the distance within which AddRowLabel
        // joins labels, so both share one row.
        ASSERT_FALSE(vantor::civil::addSampleLinesAtStations(alignment_, L"Querprofile", {50, 150.00005, 300}, 10, 10)
                         .isNull());
        // Grades are 4 / 200 = 2 % and -3.8 / 190 = -2 %. The curve of 80 m around 200 runs from
        // 160 to 240 with the radius 80 / 0.04 = 2000.
        ASSERT_FALSE(vantor::civil::addProfile(alignment_, L"Gradiente",
                                               {{0, 100}, {200, 104, VerticalCurveKind::Parabolic, 80}, {390, 100.2}})
                         .isNull());
        ASSERT_FALSE(vantor::civil::addProfile(alignment_, L"Zwei", {{0, 100}, {390, 107.8}}).isNull());
    }

    void Collect(const wchar_t* site, const wchar_t* profile, GlsData& data, int answer = IDCANCEL)
    {
        // The question is asked even though this drawing has no corridor, so an answer has to be
        // queued before collecting.
        Driver().QueueDialog(122, [answer](DialogUser& user) { user.Click(answer); });
        CollectGlsData(document_, database_, site, L"Achse", L"Querprofile", profile, data);
    }

    AcDbObjectId alignment_;
};

// Independent of the collector: grades of 2 % and -2 % around a crest
// parabola of 80 m at station 200.
double ExpectedProfile(double x)
{
    if (x <= 160)
        return 100 + 0.02 * x;
    if (x >= 240)
        return 104 - 0.02 * (x - 200);
    // Measured from the curve's start, where the grade line is at 103.2. At 200, d = 40 gives
    // 103.2 + 0.8 - 0.4 = 103.6; at 240, d = 80 gives 103.2 again, which joins the falling grade.
    const double d = x - 160;
    return 103.2 + 0.02 * d - d * d / (2 * 2000);
}

double ExpectedGradeLine(double x)
{
    // The tangents without the curve: at 200 they meet at 104, 0.4 above it.
    return x <= 200 ? 100 + 0.02 * x : 104 - 0.02 * (x - 200);
}

TEST_F(GlsCollection, RowsInStationOrderWithTheirLabels)
{
    GlsData data;
    Collect(L"", L"Gradiente", data);
    // A shared row lists its labels in the order they are added: element boundaries first, then
    // the sample line, as at 150.
    struct Row {
        double station;
        const wchar_t* label;
    };
    // Point rows only; distance rows stand between them.
    const Row expected[] = {
        {50, L"0+050.00"},        {100, L"BA1"}, {150, L"BE1, BA2, 0+150.00"}, {160, L"AA1"},
        {200, L"TS1"},            {210, L"BE2"}, {240, L"AE1"},                {250, L"BA3, BE3"},
        {290, L"KE1"},            {300, L"0+300.00"}, {390, L""},
    };
    // Eleven points have ten distances between them, so there are 21 rows: point i is at 2 * i and
    // the distance before it at 2 * i - 1.
    const int n = static_cast<int>(std::size(expected));
    ASSERT_EQ(data.rows.GetSize(), 2 * n - 1);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const tglsRow& row = *data.rows[2 * i];
        EXPECT_NEAR(row.station, expected[i].station, 1e-3);
        EXPECT_EQ(W(row.label), expected[i].label);
        if (i > 0) {
            const tglsRow& distance = *data.rows[2 * i - 1];
            EXPECT_TRUE(distance.label.IsEmpty());
            EXPECT_NEAR(distance.distance, expected[i].station - expected[i - 1].station, 1e-3);
            EXPECT_EQ(distance.leftCrossSlope, kNoCrossSlope);
        }
        // No corridor in the drawing.
        EXPECT_EQ(row.leftCrossSlope, kNoCrossSlope);
    }
    EXPECT_TRUE(Driver().AllAnswered());
}

TEST_F(GlsCollection, ElevationsAndOrdinatesAgainstTheParabola)
{
    GlsData data;
    Collect(L"", L"Gradiente", data);
    for (INT_PTR i = 0; i < data.rows.GetSize(); i += 2) {
        const tglsRow& row = *data.rows[i];
        SCOPED_TRACE(row.station);
        EXPECT_NEAR(row.profileElevation, ExpectedProfile(row.station), 1e-6);
        EXPECT_NEAR(row.gradeLineElevation, ExpectedGradeLine(row.station), 1e-6);
        EXPECT_NEAR(row.curveY, row.profileElevation - row.gradeLineElevation, 1e-9);
        // Distance to the nearer end of the curve, -1 outside it. At 210 it is min(50, 30) = 30,
        // at the vertex the full 40.
        const double curveX = row.station < 160 || row.station > 240 ? -1.0 : std::fmin(row.station - 160, 240 - row.station);
        EXPECT_NEAR(row.curveX, curveX, 1e-6);
    }
    // At the PVI the ordinate is the curve's middle one, T^2 / 2R.
    EXPECT_NEAR(data.rows[8]->curveY, -0.4, 1e-9);
}

TEST_F(GlsCollection, ElementDataBetweenTheBoundaryRows)
{
    GlsData data;
    Collect(L"", L"Gradiente", data);
    ASSERT_EQ(data.horElems.GetSize(), 6);
    const double gonPerRadian = 200.0 / 3.14159265358979323846;
    struct Expected {
        int row;  // where the element's data stand
        int type;
        double parameter;
        double length;
        double angle;
    };
    // Each row is the middle of the element's boundary rows: 4 and 10 give 7, 16 and 20 give 18.
    // For arcs the angle is length / radius, 50 / 200 = 0.25. For spirals it is length / (2 *
    // radius), 40 / 500 = 0.08, and the parameter is the root of radius * length, sqrt(250 * 40) =
    // 100.
    const Expected expected[] = {
        {1, 0, 0, 100, 0},
        {3, 1, 200, 50, 0.25 * gonPerRadian},
        {7, 1, 300, 60, 0.2 * gonPerRadian},
        {12, 2, 100, 40, 0.08 * gonPerRadian},
        {15, 3, 100, 40, 0.08 * gonPerRadian},
        {18, 0, 0, 100, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.row);
        const tglsRow& row = *data.rows[e.row];
        EXPECT_EQ(row.horType, e.type);
        EXPECT_NEAR(row.horParameter, e.parameter, 1e-6);
        EXPECT_NEAR(row.horLength, e.length, 1e-6);
        EXPECT_NEAR(row.horAngle, e.angle, 1e-6);
    }
    int carrying = 0;
    for (INT_PTR i = 0; i < data.rows.GetSize(); ++i)
        carrying += data.rows[i]->horType != -1 ? 1 : 0;
    EXPECT_EQ(carrying, 6);
    // Only boundaries between two elements are listed, not the start or the end of the road.
    const int boundaries[] = {2, 4, 10, 14, 16};
    ASSERT_EQ(data.horBoundaryRows.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(data.horBoundaryRows[i], boundaries[i]);
}

// A loop turns the long way: its angle is its length over its radius, not
// the short way between its end directions.
TEST_F(GlsCollection, ArcsOverHalfATurnGiveTheirWholeAngle)
{
    int n = 0;
    // These are 190, 270 and 359 degrees, once for either sign of the radius. The angle found is
    // positive both times.
    for (const double gon : {211.111111111111, 300.0, 398.888888888889})
        for (const double radius : {55.0, -55.0}) {
            SCOPED_TRACE(testing::Message() << gon << " gon, radius " << radius);
            const double length = gon * 3.14159265358979323846 / 200.0 * 55.0;
            // The alignments of earlier passes stay in the drawing, so each one needs its own name
            // to be found.
            const std::wstring name = L"Schleife " + std::to_wstring(++n);
            const AcDbObjectId loop = AddAlignment(name, {lineSpec(100), arcSpec(radius, length), lineSpec(50)});
            ASSERT_FALSE(vantor::civil::addProfile(loop, L"Eben", {{0, 50}, {150 + length, 50}}).isNull());
            GlsData data;
            Driver().QueueDialog(122, [](DialogUser& user) { user.Cancel(); });
            CollectGlsData(document_, database_, L"", name.c_str(), L"", L"Eben", data);
            int arcs = 0;
            for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
                if (data.rows[i]->horType != 1)
                    continue;
                ++arcs;
                EXPECT_NEAR(data.rows[i]->horAngle, gon, 1e-6);
                EXPECT_NEAR(data.rows[i]->horLength, length, 1e-6);
            }
            EXPECT_EQ(arcs, 1);
            Driver().Reset();
        }
}

// A grade change that rounds to zero is noted as "0.00", never "-0.00".
TEST_F(GlsCollection, ANoteThatRoundsToZeroHasNoSign)
{
    const AcDbObjectId axis = AddAlignment(L"Gerade", {lineSpec(300)});
    // The profile rises by 0.000004 over the last 100 m, so the change, grade in minus grade out,
    // is -0.000004 %: small enough to round to zero, but with a minus sign that plain formatting
    // would keep.
    ASSERT_FALSE(vantor::civil::addProfile(axis, L"Fast eben", {{0, 50}, {100, 50}, {200, 50.000004}}).isNull());
    GlsData data;
    Driver().QueueDialog(122, [](DialogUser& user) { user.Cancel(); });
    CollectGlsData(document_, database_, L"", L"Gerade", L"", L"Fast eben", data);
    std::wstring notes;
    for (INT_PTR i = 0; i < data.rows.GetSize(); ++i)
        notes += W(data.rows[i]->notes) + L"\n";
    EXPECT_NE(notes.find(L"NW = 0.00%"), std::wstring::npos) << notes;
    EXPECT_EQ(notes.find(L"-0."), std::wstring::npos) << notes;
}

TEST_F(GlsCollection, ProfileNotesAndVerticalElements)
{
    GlsData data;
    Collect(L"", L"Gradiente", data);
    ASSERT_EQ(data.verElems.GetSize(), 2);
    const tglsVerElem& first = *data.verElems[0];
    EXPECT_EQ(first.hasCurve, 1);
    EXPECT_NEAR(first.curveStart, 160, 1e-9);
    EXPECT_NEAR(first.curveEnd, 240, 1e-9);
    EXPECT_NEAR(first.grade, 2, 1e-9);
    // The first grade has no grade before it, so its change stays 0. The change at the vertex is
    // kept with the grade that starts there, 2 - (-2) = 4.
    EXPECT_NEAR(first.gradeChange, 0, 1e-9);
    EXPECT_NEAR(first.tangentLength, 200, 1e-9);
    // Negative for a crest; the note below shows the radius without its sign.
    EXPECT_NEAR(first.signedRadius, -2000, 1e-6);
    EXPECT_NEAR(first.T, 40, 1e-9);
    const tglsVerElem& second = *data.verElems[1];
    EXPECT_EQ(second.hasCurve, 0);
    EXPECT_NEAR(second.grade, -2, 1e-9);
    EXPECT_NEAR(second.gradeChange, 4, 1e-9);
    EXPECT_NEAR(second.tangentLength, 190, 1e-9);

    struct Note {
        int row;
        const wchar_t* notes;
    };
    // Grade notes go to the middle row and the one before it: rows 0 to 8 give 4 and 3, rows 8 to
    // 20 give 14 and 13. The curve's three notes stand around the vertex row 8.
    const Note notes[] = {
        {3, L"Steigung 2.00%"}, {4, L"L 200.00 m"},    {7, L"Kuppe R = 2000 m"}, {8, L"T = 40.00 m"},
        {9, L"NW = 4.00%"},     {13, L"Gef\u00e4lle 2.00%"}, {14, L"L 190.00 m"},
    };
    for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
        std::wstring expected;
        for (const Note& n : notes)
            if (n.row == i)
                expected = n.notes;
        EXPECT_EQ(W(data.rows[i]->notes), expected) << "row " << i;
    }
    ASSERT_EQ(data.pviRows.GetSize(), 1);
    EXPECT_EQ(data.pviRows[0], 8);
}

// A sample line at the vertex's station shares its row: the vertex is still
// found there, so the crest, its tangent and the second grade keep their
// notes. Rows past a profile's end show no elevations.
TEST_F(GlsCollection, ASampleLineAtTheVertexKeepsTheCurveNotes)
{
    // The sample line is at 200 like the vertex. The profile added next ends at 350, 40 m before
    // the road does, so the last row lies past it.
    ASSERT_FALSE(vantor::civil::addSampleLinesAtStations(alignment_, L"Scheitel", {200}, 10, 10).isNull());
    ASSERT_FALSE(vantor::civil::addProfile(alignment_, L"Kurz",
                                           {{0, 100}, {200, 104, VerticalCurveKind::Parabolic, 80}, {350, 101}})
                     .isNull());
    GlsData data;
    Driver().QueueDialog(122, [](DialogUser& user) { user.Click(IDCANCEL); });
    CollectGlsData(document_, database_, L"", L"Achse", L"Scheitel", L"Kurz", data);
    const tglsRow* vertex = nullptr;
    std::wstring notes;
    for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
        const tglsRow& row = *data.rows[i];
        notes += W(row.notes) + L"|";
        if (i % 2 == 0 && std::fabs(row.station - 200) < 1e-6)
            vertex = &row;
        if (i % 2 == 0) {
            SCOPED_TRACE(row.station);
            EXPECT_EQ(row.onProfile, row.station <= 350 + 1e-6);
        }
    }
    ASSERT_NE(vertex, nullptr);
    // The sample line's label comes first, because it is in the table before the profile's labels
    // are added.
    EXPECT_EQ(W(vertex->label), L"0+200.00, TS1");
    EXPECT_EQ(W(vertex->notes), L"T = 40.00 m");
    for (const wchar_t* note : {L"Steigung 2.00%", L"L 200.00 m", L"Kuppe R = 2000 m", L"NW = 4.00%",
                                L"Gef\u00e4lle 2.00%", L"L 150.00 m"})
        EXPECT_NE(notes.find(note), std::wstring::npos) << std::wstring(note) << " in " << notes;
    ASSERT_EQ(data.pviRows.GetSize(), 1);
}

TEST_F(GlsCollection, TwoPviProfileHasOneStraightGrade)
{
    GlsData data;
    Collect(L"", L"Zwei", data);
    ASSERT_EQ(data.verElems.GetSize(), 1);
    EXPECT_EQ(data.verElems[0]->hasCurve, 0);
    EXPECT_NEAR(data.verElems[0]->grade, 2, 1e-9);
    EXPECT_EQ(data.pviRows.GetSize(), 0);
    // Eight point rows (no curve labels), fifteen rows; the one grade's notes
    // sit halfway down the table.
    ASSERT_EQ(data.rows.GetSize(), 15);
    for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
        const tglsRow& row = *data.rows[i];
        std::wstring expected;
        if (i == 6)
            expected = L"Steigung 2.00%";
        if (i == 7)
            expected = L"L 390.00 m";
        EXPECT_EQ(W(row.notes), expected) << "row " << i;
        if (i % 2 == 0) {
            EXPECT_EQ(row.curveX, -1.0);
            EXPECT_NEAR(row.profileElevation, 100 + 0.02 * row.station, 1e-9);
            EXPECT_NEAR(row.gradeLineElevation, row.profileElevation, 1e-9);
        }
    }
}

TEST_F(GlsCollection, TheDialogsLineForNoSiteFindsTheAlignment)
{
    GlsData data;
    Collect(static_cast<const wchar_t*>(GetMsg(kReportContext, 109)), L"Gradiente", data);
    EXPECT_EQ(data.rows.GetSize(), 21);
    EXPECT_EQ(data.verElems.GetSize(), 2);
}

// What the drawing lacks is left out with a note, never read.
TEST_F(GlsCollection, MissingPartsAreNotedAndLeftOut)
{
    AddAlignment(L"Leer", {});
    struct Case {
        const wchar_t* alignment;
        const wchar_t* profile;
        int rows;
        const wchar_t* note;
    };
    // A missing alignment or one without elements gives no rows. With only the profile missing,
    // the 15 rows from alignment and sample lines remain, but without elevations or notes.
    const Case cases[] = {
        {L"Fehlt", L"Gradiente", 0, L"Achse nicht gefunden: Fehlt"},
        {L"Leer", L"Gradiente", 0, L"Achse ohne Elemente: Leer"},
        {L"Achse", L"Fehlt", 15, L"weniger als zwei Tangentenschnittpunkten: Fehlt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.alignment) << " " << std::wstring(c.profile));
        vantor::host::clearTranscript();
        GlsData data;
        Driver().QueueDialog(122, [](DialogUser& user) { user.Cancel(); });
        CollectGlsData(document_, database_, L"", c.alignment, L"Querprofile", c.profile, data);
        EXPECT_EQ(data.rows.GetSize(), c.rows);
        EXPECT_NE(vantor::host::transcript().find(c.note), std::wstring::npos) << vantor::host::transcript();
        for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
            EXPECT_EQ(data.rows[i]->profileElevation, 0.0);
            EXPECT_TRUE(data.rows[i]->notes.IsEmpty());
        }
        Driver().Reset();
    }
}

// One line gives one row, the table's last: the grade's note would go to the
// row before it, which does not exist.
TEST_F(GlsCollection, SingleRowTableTakesTheNotesItHasRoomFor)
{
    const AcDbObjectId shortRoad = AddAlignment(L"Kurz", {lineSpec(80)});
    ASSERT_FALSE(vantor::civil::addProfile(shortRoad, L"Eben", {{0, 50}, {80, 50}}).isNull());
    GlsData data;
    Driver().QueueDialog(122, [](DialogUser& user) { user.Cancel(); });
    CollectGlsData(document_, database_, L"", L"Kurz", L"", L"Eben", data);
    ASSERT_EQ(data.rows.GetSize(), 1);
    EXPECT_EQ(W(data.rows[0]->notes), L"L 80.00 m");
    EXPECT_NEAR(data.rows[0]->profileElevation, 50, 1e-9);
}

TEST(GlsRowLabels, AddRowLabelPlacesOrDropsTheLabel)
{
    struct Case {
        double station;
        std::vector<std::pair<double, std::wstring>> rows;  // after the call
    };
    // The table starts with rows at 10 and 20. A label within about 0.0001 of a row joins it after
    // a comma, one before or between the rows gets a row of its own, and one past the last row,
    // like 20.0002, is dropped.
    const Case cases[] = {
        {5, {{5, L"x"}, {10, L"a"}, {20, L"b"}}},
        {10.00009, {{10, L"a, x"}, {20, L"b"}}},
        {9.99991, {{10, L"a, x"}, {20, L"b"}}},
        {15, {{10, L"a"}, {15, L"x"}, {20, L"b"}}},
        {20, {{10, L"a"}, {20, L"b, x"}}},
        {20.0002, {{10, L"a"}, {20, L"b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        GlsData data;
        auto* a = new tglsRow;
        a->station = 10;
        a->label = L"a";
        auto* b = new tglsRow;
        b->station = 20;
        b->label = L"b";
        data.rows.Add(a);
        data.rows.Add(b);
        AddRowLabel(L"x", c.station, data.rows);
        ASSERT_EQ(data.rows.GetSize(), static_cast<INT_PTR>(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_NEAR(data.rows[i]->station, c.rows[i].first, 1e-3);
            EXPECT_EQ(W(data.rows[i]->label), c.rows[i].second);
        }
    }
}

TEST(GlsProfile, ElevationOffTheElementsIsExtrapolated)
{
    CPtrArray pvis;
    const double values[][5] = {// station, elevation, gradeIn, gradeOut, T (radius 1000)
                                {0, 10, 0, 0.01, 0},
                                {100, 11, 0.01, -0.01, 10},
                                {200, 10, -0.01, 0, 0}};
    for (const auto& v : values) {
        auto* t = new tvert;
        t->x = v[0];
        t->y = v[1];
        t->gradeIn = v[2];
        t->gradeOut = v[3];
        t->tangentLength = v[4];
        t->verticalRadius = 1000;
        pvis.Add(t);
    }
    VerticalElements elements;
    BuildVerticalElements(pvis, elements);
    // There is one element per point here, unlike verElems in the tests above, which holds one per
    // grade.
    ASSERT_EQ(elements.size(), 3u);
    // Beyond the ends the nearest grade is carried on: 10 - 50 * 0.01 = 9.5 before the first point
    // and 10 - 0.01 * 50 = 9.5 after the last, not the 0 stored on their outer sides.
    EXPECT_NEAR(ProfileElevationAt(-50, elements), 9.5, 1e-9);
    EXPECT_NEAR(ProfileElevationAt(250, elements), 9.5, 1e-9);
    // At the vertex the curve lies T^2 / 2R = 10^2 / 2000 = 0.05 below the tangents' meeting point
    // at 11.
    EXPECT_NEAR(ProfileElevationAt(100, elements), 11 - 100.0 / 2000, 1e-9);
    EXPECT_NEAR(ProfileElevationAt(50, VerticalElements()), 0.0, 0.0);
    // CPtrArray holds bare pointers and does not delete what they point to, and
    // BuildVerticalElements leaves them with the caller.
    for (INT_PTR i = 0; i < pvis.GetSize(); ++i)
        delete static_cast<tvert*>(pvis[i]);
}

}  // namespace
}  // namespace report_test
