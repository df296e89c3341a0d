// Every command that takes a user's curve, run in vantor on the curve drawn
// as a LWPOLYLINE, a POLYLINE and an ARC, in the world and mirrored (normal
// -Z, as other programs file a mirror), near the origin and at national-grid
// coordinates: each gives what it gives on the curve's world twin. The table
// of what was compared is printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "civil/db_surface.h"
#include "civil/feature_line_entity.h"
#include "civil_session.h"
#include "command_results.h"
#include "run_vantor.h"
#include "tagged_entities.h"
#include "user_curves.h"

namespace fs = std::filesystem;
using vantor::test::DrawnAs;
using vantor::test::PlanPath;
using vantor::test::UserCurve;

namespace {

using user_curves_results::ModelSpaceOf;
using user_curves_results::PicturePoints;
using user_curves_results::Xy;

constexpr double kPi = 3.141592653589793;

// What a command made of a curve: numbers to compare (coordinates, bulges,
// counts), or the reason it refused the curve.
struct Made {
    std::vector<double> numbers;
    std::string refused;
};



// A polyline's world vertices and bulges (counter-clockwise seen from above).
void AddPolyline(AcDbObjectId id, Made& made)
{
    user_curves_results::AppendPolyline(id, made.numbers);
}


class UserCurves : public vantor::test::CivilSessionTest {
protected:
    int run_ = 0;  // numbers the drawings of one test
    static fs::path Dir()
    {
        const auto dir = vantor::test::outputDir() / ("user_curves_" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }

    // The drawing of the curve (handle C0) with the extra entities, the
    // script run on it, the saved drawing opened; the transcript.
    static vantor::test::Outcome Run(const std::string& tag, const PlanPath& path, const UserCurve& form,
                                     const std::string& script, const std::vector<std::string>& extra = {})
    {
        const fs::path start = Dir() / (tag + ".dxf"), saved = Dir() / (tag + "_saved.dxf");
        std::vector<std::string> entities = {vantor::test::curveDxf(path, form, "C0")};
        entities.insert(entities.end(), extra.begin(), extra.end());
        std::ofstream(start, std::ios::binary) << vantor::test::drawingDxf(entities);
        fs::remove(saved);
        const vantor::test::Outcome r = vantor::test::runVantorCommand(
            "--lenient --open " + start.string() + " --save " + saved.string() + " " +
            vantor::test::currentTestFile(Dir(), "_" + tag + ".scr", script).string());
        if (fs::exists(saved))
            vantor::host::openDrawing(saved);
        return r;
    }

    // A widening's or bus bay's outline, the script's command run on the curve.
    static Made Outline(const std::string& tag, const PlanPath& path, const UserCurve& form,
                        const std::string& command, const wchar_t* app)
    {
        const vantor::test::Outcome r = Run(tag, path, form, "ARXLOAD CIV_Widening\n" + command);
        Made made;
        for (AcDbObjectId id : vantor::test::taggedEntities(app))
            AddPolyline(id, made);
        if (made.numbers.empty())
            made.refused = "nothing built: " + r.out;
        return made;
    }

    // The reason a run gave for refusing (its first refusal), else empty.
    static std::string Refusal(const vantor::test::Outcome& r)
    {
        static const std::regex said("\\.scr:[0-9]+: ([^\n]*)");
        std::smatch m;
        return std::regex_search(r.out, m, said) ? m[1].str() : std::string();
    }
};

// One command: its name and how it runs on a curve at a place.
struct Command {
    std::string name;
    // Whether every kind compares with the world's lightweight polyline
    // (false: with the world form of its own kind, for pictures).
    bool byTwin;
    std::function<Made(UserCurves&, const std::string& tag, const PlanPath&, const UserCurve&,
                       const AcGeVector2d& at)>
        run;
};

// A loop of 268 degrees and radius 200 turning clockwise from 200 degrees
// about a centre 200 below the place, at height 12.5: lopsided, so that a
// picture flipped about the centre shows, and no whole number of the
// display's arc steps, so they fall alike either way round. A closed outline
// with an arc for the surface's boundary.
PlanPath Loop(const AcGeVector2d& at)
{
    return vantor::test::clockwiseArcPath(at.x, at.y - 200, 200, 200.0 * kPi / 180.0, 268.0 * kPi / 180.0, 12.5);
}

PlanPath BoundaryOutline(const AcGeVector2d& at)
{
    PlanPath p;
    p.vertices = {{at.x, at.y, 0.0}, {at.x + 60, at.y, 0.0}, {at.x + 60, at.y + 40, 0.6}, {at.x, at.y + 40, 0.0}};
    p.closed = true;
    return p;
}

}  // namespace

TEST_F(UserCurves, EveryCommandGivesWhatItGivesOnTheWorldTwin)
{
    const std::vector<Command> commands = {
        {"widening", true,
         [](UserCurves&, const std::string& tag, const PlanPath& path, const UserCurve& form, const AcGeVector2d&) {
             return Outline(tag, path, form,
                            "CIV_Widening\n[dialog 102]\nclick 181\n#C0\n[dialog 102]\nset 168 30\n"
                            "set 159 2.5\nset 176 30\nset 197 40\nset 190 35\nclick 1\n",
                            L"CIV_WIDENING");
         }},
        {"bus bay", true,
         [](UserCurves&, const std::string& tag, const PlanPath& path, const UserCurve& form, const AcGeVector2d&) {
             return Outline(tag, path, form,
                            "C3D_Busstop\n[dialog 119]\nclick 121\n#C0\n[dialog 119]\nset 105 120\nclick 1\n",
                            L"C3D_BUSSTOP");
         }},
        {"CIVFEATURELINE", true,
         [](UserCurves&, const std::string& tag, const PlanPath& path, const UserCurve& form, const AcGeVector2d&) {
             const vantor::test::Outcome r = Run(tag, path, form, "CIVFEATURELINE\nRampe\n#C0\nRand\n");
             Made made;
             made.refused = Refusal(r);
             for (AeccDbFeatureLine* line : ModelSpaceOf<AeccDbFeatureLine>()) {
                 for (const vantor::civil::FeatureLinePoint& p : line->geometry().points())
                     made.numbers.insert(made.numbers.end(), {p.x, p.y, p.z, p.bulge});
                 line->close();
             }
             return made;
         }},
        {"CIVSURFACE Boundary", true,
         [](UserCurves&, const std::string& tag, const PlanPath& path, const UserCurve& form, const AcGeVector2d& at) {
             // A closed outline where a polyline can hold one; an arc cannot.
             const PlanPath outline = form.kind == DrawnAs::kArc ? path : BoundaryOutline(at);
             // A sloping plane of points over the outline and around it.
             const fs::path points = Dir() / (tag + "_points.txt");
             {
                 std::ofstream file(points, std::ios::binary);
                 int n = 0;
                 for (int i = -2; i <= 16; ++i)
                     for (int k = -2; k <= 12; ++k) {
                         const double dx = 5 * i + 0.37 * k, dy = 5 * k;
                         char text[128];
                         std::snprintf(text, sizeof text, "%d %.6f %.6f %.3f\r\n", ++n, at.x + dx, at.y + dy,
                                       100 + 0.02 * dx + 0.01 * dy);
                         file << text;
                     }
             }
             const vantor::test::Outcome r =
                 Run(tag, outline, form, "CIVSURFACE\nGelaende\nBoundary #C0\n" + points.string() + "\n");
             Made made;
             made.refused = Refusal(r);
             for (AeccDbSurfaceTin* surface : ModelSpaceOf<AeccDbSurfaceTin>()) {
                 const vantor::civil::SurfaceStatistics s = surface->surface().statistics();
                 made.numbers.insert(made.numbers.end(), {double(s.pointCount), double(s.triangleCount), s.area2d,
                                                          s.area3d, s.minElevation, s.maxElevation});
                 surface->close();
             }
             return made;
         }},
        {"DISPLAYIMAGE", false,
         [](UserCurves&, const std::string& tag, const PlanPath& path, const UserCurve& form, const AcGeVector2d& at) {
             const fs::path svg = Dir() / (tag + ".svg");
             fs::remove(svg);
             const vantor::test::Outcome r = Run(tag, path, form,
                                                 "DISPLAYIMAGE " + svg.string() + " " + Xy(at.x - 420, at.y - 420) +
                                                     " " + Xy(at.x + 420, at.y + 20) + "\n");
             Made made;
             made.refused = Refusal(r);
             made.numbers = PicturePoints(svg);
             return made;
         }},
    };

    struct Row {
        std::string command, place, form;
        double deviation;  // metres, pixels for the display
        std::string outcome;
    };
    std::vector<Row> table;
    for (const Command& command : commands) {
        for (const AcGeVector2d& at : {AcGeVector2d(0, 0), AcGeVector2d(32500000, 5600000)}) {
            const std::string place = at.x == 0 ? "origin" : "32,500,000";
            const PlanPath path = Loop(at);
            // The world twins met so far, by form and direction.
            std::map<std::string, Made> twins;
            for (const UserCurve& form : vantor::test::kUserCurves) {
                const std::string name = vantor::test::curveName(form);
                SCOPED_TRACE(command.name + ", " + name + ", at " + place);
                auto twin = [&](const UserCurve& reference, const PlanPath& run) -> const Made& {
                    const std::string key = vantor::test::curveName(reference) +
                                            (run.vertices[0].x == path.vertices[0].x ? "" : " reversed");
                    if (!twins.count(key))
                        twins.emplace(key, command.run(*this, "twin_" + std::to_string(++run_), run, reference, at));
                    return twins.at(key);
                };
                // A kind the command refuses in the world is refused mirrored
                // too; else the twin is the world's lightweight polyline of the
                // path the form runs along (an ARC keeps its own direction),
                // for the display, which samples each kind its own way, the
                // world form of the same kind.
                const Made& sameKind = twin(UserCurve{form.kind, false}, path);
                const bool refusedKind = !sameKind.refused.empty();
                const Made& reference =
                    refusedKind || !command.byTwin
                        ? sameKind
                        : twin(UserCurve{DrawnAs::kLwPolyline, false},
                               form.kind == DrawnAs::kArc ? vantor::test::arcRunOf(path, form.mirrored) : path);
                const Made made = command.run(*this, "form_" + std::to_string(++run_), path, form, at);
                Row row{command.name, place, name, 0.0, ""};
                EXPECT_EQ(made.refused, reference.refused);
                EXPECT_EQ(made.numbers.size(), reference.numbers.size());
                if (made.refused != reference.refused)
                    row.outcome = "refused otherwise: " + made.refused.substr(0, 60);
                else if (!made.refused.empty())
                    row.outcome = "refused as the twin: " + made.refused.substr(0, 60);
                else if (made.numbers.empty())
                    row.outcome = "nothing made";
                for (size_t i = 0; i < std::min(made.numbers.size(), reference.numbers.size()); ++i)
                    row.deviation = std::max(row.deviation, std::fabs(made.numbers[i] - reference.numbers[i]));
                // Pictures are written to a hundredth of a pixel.
                EXPECT_LE(row.deviation, command.byTwin ? 1e-6 : 0.0100001);
                EXPECT_FALSE(made.numbers.empty() && made.refused.empty()) << "nothing made";
                table.push_back(row);
            }
        }
    }
    std::printf("\n%-20s %-11s %-20s %-12s %s\n", "command", "place", "curve", "max. dev.", "outcome (dev.: m, px)");
    for (const Row& r : table)
        std::printf("%-20s %-11s %-20s %-12.3g %s\n", r.command.c_str(), r.place.c_str(), r.form.c_str(), r.deviation,
                    r.outcome.c_str());
}
