// Islands at every ordinary junction, built as a user builds them in vantor
// with the dialog's defaults: a straight side road meeting a straight main
// road or one on an arc of R 400 (turning away from the side road or
// towards it) at 70 to 110 degrees; types 1, 2 and 4, and a type-3 island
// placed by each drop island. Each island is built with the outline the
// table holds, or refused with the table's reason. The tables were taken
// from the builds before the drop islands' parts were found by what they
// are: a row that built then is unchanged.
//
// The same junctions at national-grid coordinates give the tables' results,
// moved.
//
// VANTOR_RECORD_ISLAND_JUNCTIONS=1 writes the tables anew from the builds.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/acdocman.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "civil/drawing_settings.h"
#include "island_drawing.h"
#include "island_outline_checks.h"
#include "island_record.h"
#include "islands_test_support.h"
#include "run_vantor.h"

namespace {

using namespace islands_test;
constexpr double kPi = std::numbers::pi;

const std::vector<double> kAngles = {70, 75, 78, 80, 82, 85, 88, 90, 95, 100, 105, 110};

// Where the junctions are moved to at national-grid coordinates.
const AcGeVector3d kGrid(32500000.0, 5500000.0, 0.0);

// The main road: straight along y = 0, or an arc of R 400 through the
// origin whose centre lies across the main road from the side road (+400)
// or on the side road's side (-400). The lane edges C and D lie 6 and 5 m
// across B from the side road.
struct MainRoad {
    const char* name;
    double centre;  // y of the centre; 0: straight
};

// One row of the table: the island built (its outline, bulges in z) or the
// refusal's text.
struct Row {
    bool built = false;
    std::vector<V> outline;
    std::string refusal;
};

class JunctionIslands : public IslandDrawingTest {
protected:
    static std::string Pick(const AcDbHandle& h, const AcGePoint3d& p)
    {
        const CString text = HandleToString(h);
        std::string out = "#";
        for (int i = 0; i < text.GetLength(); ++i)
            out += static_cast<char>(text[i]);
        char at[80];
        std::snprintf(at, sizeof at, " %.6f,%.6f\n", p.x, p.y);
        return out + at;
    }

    // A point of the main road's curve of radius 400 + offset at x, moved
    // by the junction's shift.
    AcGePoint3d OnMain(const MainRoad& road, double offset, double x) const
    {
        if (road.centre == 0.0)
            return AcGePoint3d(x, offset, 0.0) + shift_;
        const double s = road.centre > 0 ? 1.0 : -1.0;
        const double r = 400.0 - s * offset;
        return AcGePoint3d(x, road.centre - s * std::sqrt(r * r - x * x), 0.0) + shift_;
    }

    // The main road's curve offset across B from the side road, from its
    // left end to its right end or the other way.
    AcDbHandle MainCurve(const MainRoad& road, double offset, bool leftToRight)
    {
        if (road.centre == 0.0) {
            const double x0 = leftToRight ? -250.0 : 250.0;
            return Add(new AcDbLine(AcGePoint3d(x0, offset, 0) + shift_, AcGePoint3d(-x0, offset, 0) + shift_))
                .handle();
        }
        const double s = road.centre > 0 ? 1.0 : -1.0;
        const double r = 400.0 - s * offset, half = 250.0 / 400.0;
        const double x = r * std::sin(half);
        // Left to right runs counter-clockwise about a centre above.
        const double bulge = std::tan(half / 2.0) * s * (leftToRight ? 1.0 : -1.0);
        const AcGePoint3d a = OnMain(road, offset, leftToRight ? -x : x);
        const AcGePoint3d b = OnMain(road, offset, leftToRight ? x : -x);
        return Add(Polyline({{a.x, a.y, bulge}, {b.x, b.y, 0.0}}).release()).handle();
    }

    static vantor::test::Outcome Run(const std::string& open, const std::string& save, const std::string& script)
    {
        return vantor::test::runVantorWithScript(
            "--open " + open + " --support " + VANTOR_TEST_DIR + " --save " + save,
            "ARXLOAD CIV_Islands\nc3d_Islands\n[dialog 101]\n" + script);
    }

    // The outline of the saved drawing's island of the type.
    static std::vector<V> Outline(int type)
    {
        std::vector<V> found;
        AcDbBlockTable* table = nullptr;
        acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            int stored = -1;
            {
                KeluaXdata xdata(id, AcDb::kForRead);
                if (!xdata.IsValid() || !xdata.GetValue(island_key::kType, &stored, 0) || stored != type)
                    continue;
            }
            AcDbPolyline* outline = nullptr;
            if (acdbOpenObject(outline, id, AcDb::kForRead) != Acad::eOk)
                continue;
            found = VerticesOf(*outline);
            outline->close();
        }
        delete it;
        space->close();
        return found;
    }

    static AcDbHandle MainElement(int type)
    {
        AcDbHandle found;
        AcDbBlockTable* table = nullptr;
        acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            KeluaXdata xdata(id, AcDb::kForRead);
            int stored = -1;
            if (xdata.IsValid() && xdata.GetValue(island_key::kType, &stored, 0) && stored == type)
                found = id.handle();
        }
        delete it;
        space->close();
        return found;
    }

    // Built (status 0, the island saved) or refused: the unanswered box's
    // text ends the script.
    static Row Outcome(const vantor::test::Outcome& outcome, const std::string& saved, int type,
                       const std::string& what)
    {
        Row row;
        if (outcome.status == 0) {
            if (vantor::host::openDrawing(saved) == nullptr) {
                ADD_FAILURE() << what << ": " << saved << " does not open";
                return row;
            }
            row.outline = Outline(type);
            row.built = !row.outline.empty();
            EXPECT_TRUE(row.built) << what << ": no island saved\n" << outcome.out;
            return row;
        }
        const std::string head = "message box \"", tail = "\" unanswered";
        const size_t from = outcome.out.find(head);
        const size_t to = from == std::string::npos ? from : outcome.out.find(tail, from);
        if (to == std::string::npos) {
            ADD_FAILURE() << what << ": neither built nor refused by a box\n" << outcome.out;
            return row;
        }
        row.refusal = outcome.out.substr(from + head.size(), to - from - head.size());
        for (char& c : row.refusal)
            if (c == '\n' || c == '\r')
                c = ' ';
        return row;
    }

    static std::string Format(const Row& row)
    {
        if (!row.built)
            return "refused " + row.refusal;
        std::string text = "built";
        char v[120];
        for (const V& p : row.outline) {
            std::snprintf(v, sizeof v, " %.9f,%.9f,%.12f", p.x, p.y, p.bulge);
            text += v;
        }
        return text;
    }

    static Row Parse(const std::string& text)
    {
        Row row;
        std::istringstream in(text);
        std::string word;
        in >> word;
        if (word == "refused") {
            std::getline(in, row.refusal);
            if (!row.refusal.empty() && row.refusal[0] == ' ')
                row.refusal.erase(0, 1);
            return row;
        }
        row.built = true;
        while (in >> word) {
            V p{};
            std::sscanf(word.c_str(), "%lf,%lf,%lf", &p.x, &p.y, &p.bulge);
            row.outline.push_back(p);
        }
        return row;
    }

    // The row built now, moved back by the junction's shift, against the
    // table's: the same outline within the tolerance of the coordinates'
    // size, or the same refusal.
    void ExpectSame(const Row& table, const Row& now, const std::string& what) const
    {
        ASSERT_EQ(now.built, table.built) << what << ": now " << Format(now);
        if (!table.built) {
            EXPECT_EQ(now.refusal, table.refusal) << what;
            return;
        }
        const bool moved = shift_.length() > 0.0;
        const double near = moved ? 1e-6 : 1e-8, bulgeNear = moved ? 1e-7 : 1e-10;
        ASSERT_EQ(now.outline.size(), table.outline.size()) << what << ": now " << Format(now);
        for (size_t i = 0; i < now.outline.size(); ++i) {
            EXPECT_NEAR(now.outline[i].x - shift_.x, table.outline[i].x, near) << what << ", vertex " << i;
            EXPECT_NEAR(now.outline[i].y - shift_.y, table.outline[i].y, near) << what << ", vertex " << i;
            EXPECT_NEAR(now.outline[i].bulge, table.outline[i].bulge, bulgeNear) << what << ", vertex " << i;
        }
    }

    // Every island of each angle on the main road, against its table; the
    // junction moved by shift (never recorded: the tables hold the origin's).
    void Table(const MainRoad& road, const std::vector<double>& angles = kAngles,
               const AcGeVector3d& shift = AcGeVector3d::kIdentity)
    {
        shift_ = shift;
        const std::string file = std::string(VANTOR_TEST_DIR) + "/island_junctions_" + road.name + ".txt";
        const bool record = std::getenv("VANTOR_RECORD_ISLAND_JUNCTIONS") != nullptr && shift.length() == 0.0 &&
                            angles.size() == kAngles.size();
        std::map<std::string, Row> table;
        if (!record) {
            std::ifstream in(file);
            ASSERT_TRUE(in) << file;
            std::string line;
            while (std::getline(in, line)) {
                const size_t a = line.find(' '), b = line.find(' ', a + 1);
                if (a != std::string::npos && b != std::string::npos)
                    table[line.substr(0, b)] = Parse(line.substr(b + 1));
            }
        }
        std::ofstream out;
        if (record)
            out.open(file, std::ios::binary);
        const auto check = [&](const std::string& key, const Row& row) {
            if (record) {
                out << key << " " << Format(row) << "\n";
                return;
            }
            const auto found = table.find(key);
            ASSERT_NE(found, table.end()) << key;
            ExpectSame(found->second, row, std::string(road.name) + " " + key);
        };

        const std::string prefix = std::string("junction_") + road.name + (shift.length() > 0.0 ? "_grid_" : "_");
        for (const double degrees : angles) {
            const std::string angle = std::to_string(static_cast<int>(degrees));
            SCOPED_TRACE(testing::Message() << road.name << " main road, side road at " << angle << " degrees");
            const double a = degrees * kPi / 180.0;
            const AcGeVector3d u(std::cos(a), std::sin(a), 0.0), left(-u.y, u.x, 0.0);
            const AcGePoint3d o = AcGePoint3d::kOrigin + shift_;
            vantor::host::newDrawing();
            AcDbObjectId settings;
            ASSERT_EQ(vantor::civil::drawingSettingsId(db(), settings), Acad::eOk);
            const AcDbHandle A = Add(new AcDbLine(o - 250.0 * u, o + 60.0 * u)).handle();
            const AcDbHandle B = MainCurve(road, 0.0, true);
            const AcDbHandle C = MainCurve(road, 6.0, true);
            const AcDbHandle D = MainCurve(road, 5.0, false);
            // E: the side road's left edge, 10 m beside its axis.
            const AcDbHandle E = Add(new AcDbLine(o + 50.0 * u + 10.0 * left, o - 250.0 * u + 10.0 * left)).handle();
            const std::string junction = vantor::test::outputPath(prefix + "junction.dxf");
            ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), junction));

            const AcGePoint3d pickA = o - 40.0 * u, pickB = OnMain(road, 0.0, 10.0);
            const AcGePoint3d pickC = OnMain(road, 6.0, -20.0), pickD = OnMain(road, 5.0, 20.0);
            struct Drop {
                int type;
                const char* name;
                std::string tab, clicks[4];
            };
            const Drop drops[] = {{0, "type1", "", {"208", "209", "210", "225"}},
                                  {1, "type2", "tab 1\n", {"241", "242", "243", "244"}}};
            for (const Drop& drop : drops) {
                const std::string saved = vantor::test::outputPath(prefix + drop.name + ".dxf");
                std::remove(saved.c_str());
                const AcDbHandle curves[] = {A, B, C, D};
                const AcGePoint3d points[] = {pickA, pickB, pickC, pickD};
                std::string script;
                for (int i = 0; i < 4; ++i)
                    script += (i ? "[dialog 101]\n" : "") + drop.tab + "click " + drop.clicks[i] + "\n" +
                              Pick(curves[i], points[i]);
                script += "[dialog 101]\n" + drop.tab + "ok\n";
                const Row row = Outcome(Run(junction, saved, script), saved, drop.type,
                                        angle + " " + drop.name);
                check(angle + " " + drop.name, row);
                if (!row.built)
                    continue;
                // A type-3 island placed by the drop island just built.
                const AcDbHandle island = MainElement(drop.type);
                const std::string third = vantor::test::outputPath(prefix + drop.name + "_type3.dxf");
                std::remove(third.c_str());
                const std::string what = angle + " type3-on-" + drop.name;
                check(what, Outcome(Run(saved, third,
                                        "tab 2\nclick 304\n" + Pick(island, o - 20.0 * u) +
                                            "[dialog 101]\nclick 305\n" + Pick(E, o - 40.0 * u + 10.0 * left) +
                                            "[dialog 101]\nok\n"),
                                    third, 2, what));
            }

            const std::string saved = vantor::test::outputPath(prefix + "type4.dxf");
            std::remove(saved.c_str());
            check(angle + " type4",
                  Outcome(Run(junction, saved,
                              "tab 3\nclick 368\n" + Pick(A, o - 20.0 * u) + "[dialog 101]\nclick 369\n" +
                                  Pick(B, OnMain(road, 0.0, 20.0)) + "[dialog 101]\nok\n"),
                          saved, 3, angle + " type4"));
        }
    }

    AcGeVector3d shift_;
};

TEST_F(JunctionIslands, StraightMainRoad) { Table({"straight", 0.0}); }

TEST_F(JunctionIslands, MainRoadTurningAwayFromTheSideRoad) { Table({"arc_away", 400.0}); }

TEST_F(JunctionIslands, MainRoadTurningTowardsTheSideRoad) { Table({"arc_toward", -400.0}); }

// Acute, square and obtuse junctions, refusals among them, at national-grid
// coordinates.
TEST_F(JunctionIslands, AtNationalGridCoordinates)
{
    const std::vector<double> angles = {70, 75, 90, 110};
    Table({"straight", 0.0}, angles, kGrid);
    Table({"arc_away", 400.0}, angles, kGrid);
}

}  // namespace
