// Every kind of curve a user may draw, in every placement other programs
// file (world, mirrored, a hair off the level either way, slanted), near the
// origin and at national-grid coordinates, through each command of vantor
// that reads a user's curve: each gives what it gives on the world
// placement, or refuses the curve naming why; a curve with arcs in a slanted
// plane is refused as not in plan (the display draws its projection). One
// run of vantor per command and placement does every kind; the table of
// what was compared is printed.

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

#include "acad/acutads.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "civil/db_surface.h"
#include "civil/feature_line_entity.h"
#include "civil_session.h"
#include "placed_curves.h"
#include "command_results.h"
#include "run_vantor.h"
#include "tagged_entities.h"
#include "user_curves.h"

namespace fs = std::filesystem;
using vantor::test::Kind;
using vantor::test::Placement;

namespace {

using user_curves_results::ModelSpaceOf;
using user_curves_results::PicturePoints;
using user_curves_results::Xy;

constexpr double kSpacing = 1000.0;  // between the curves of a drawing
constexpr double kHeight = 12.5;

// What a command made of one curve: plan numbers (x, y, bulge or pixels),
// heights, or the reason it refused the curve.
struct Made {
    std::vector<double> plan, heights;
    std::string refused;
    bool written = false;  // a picture written (that may show nothing)
};

struct Batch {
    std::vector<Made> made;  // by kind
};

std::string Handle(size_t k)
{
    char text[16];
    std::snprintf(text, sizeof text, "C%zX", k + 1);
    return text;
}



class PlacedCurves : public vantor::test::CivilSessionTest {
public:
    static fs::path Dir()
    {
        const auto dir = vantor::test::outputDir() / ("placed_curves_" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }

    static AcGeVector2d PlaceOf(const AcGeVector2d& at, size_t k) { return at + AcGeVector2d(kSpacing * k, 0); }

    // The drawing of every kind in the placement and the script's block for
    // each kind run on it, the drawing saved after each block. A refused
    // command of the host ends a script, so the blocks after a refusal run
    // again from the drawing as it was. Each kind's refusal (the first line
    // of its block that said one) is kept; extract reads what a block made
    // from the drawing saved after it, opened.
    static std::vector<std::string> Run(const std::string& tag, const Placement& placement, const AcGeVector2d& at,
                                        const std::string& prologue,
                                        const std::function<std::string(size_t k, const AcGeVector2d&)>& block,
                                        const std::function<void(size_t k)>& extract,
                                        const std::function<bool(Kind)>& skip = {})
    {
        std::vector<std::string> entities;
        for (size_t k = 0; k < std::size(vantor::test::kKinds); ++k) {
            const AcGeVector2d place = PlaceOf(at, k);
            entities.push_back(vantor::test::PlacedCurve(vantor::test::kKinds[k], placement, place.x, place.y, kHeight)
                                   .dxf(Handle(k)));
        }
        const fs::path start = Dir() / (tag + ".dxf");
        std::ofstream(start, std::ios::binary) << vantor::test::drawingDxf(entities);
        auto savedAfter = [&](size_t k) { return Dir() / (tag + "_after" + std::to_string(k) + ".dxf"); };
        std::vector<std::string> refusals(entities.size());
        static const std::regex said("\\.scr:([0-9]+): ([^\n]*)");
        auto lines = [](const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); };
        for (size_t from = 0; from < entities.size();) {
            std::string script = prologue;
            std::vector<int> firstLine(entities.size() + 1, 0);
            for (size_t k = from; k < entities.size(); ++k) {
                fs::remove(savedAfter(k));
                firstLine[k] = lines(script) + 1;
                if (!skip || !skip(vantor::test::kKinds[k]))
                    script += block(k, PlaceOf(at, k)) + "SAVE " + savedAfter(k).string() + "\n";
            }
            firstLine[entities.size()] = lines(script) + 1;
            const vantor::test::Outcome r = vantor::test::runVantorCommand(
                "--lenient --open " + start.string() + " " +
                vantor::test::currentTestFile(Dir(), "_" + tag + ".scr", script).string());
            for (std::sregex_iterator it(r.out.begin(), r.out.end(), said), end; it != end; ++it) {
                const int line = std::stoi((*it)[1].str());
                for (size_t k = from; k < entities.size(); ++k)
                    if (line >= firstLine[k] && line < firstLine[k + 1] && refusals[k].empty())
                        refusals[k] = (*it)[2].str();
            }
            // A plug-in says its refusal in a message box or a line of its
            // own, in the part of the transcript before the block's save.
            static const std::regex box("Message box \"[^\"]*\": ([^\n]*) \\[OK\\]|\n([^\n]*not built[^\n]*)");
            size_t chunkStart = 0;
            for (size_t k = from; k < entities.size(); ++k) {
                const size_t chunkEnd = r.out.find("Command: SAVE " + savedAfter(k).string(), chunkStart);
                const std::string chunk = r.out.substr(chunkStart, chunkEnd == std::string::npos ? std::string::npos
                                                                                                 : chunkEnd - chunkStart);
                std::smatch m;
                if (refusals[k].empty() && std::regex_search(chunk, m, box))
                    refusals[k] = m[1].matched ? m[1].str() : m[2].str();
                if (chunkEnd == std::string::npos)
                    break;
                chunkStart = chunkEnd;
            }
            // The block the script ended in (the last one when it ran to its
            // end); the next run starts after it.
            size_t ended = from;
            while (ended + 1 < entities.size() &&
                   (fs::exists(savedAfter(ended)) || (skip && skip(vantor::test::kKinds[ended]))))
                ++ended;
            // The last drawing saved holds what every block of this run made.
            for (size_t k = ended + 1; k-- > from;)
                if (fs::exists(savedAfter(k))) {
                    vantor::host::openDrawing(savedAfter(k));
                    for (size_t j = from; j <= k; ++j)
                        if (fs::exists(savedAfter(j)))
                            extract(j);
                    break;
                }
            if (r.status == 0)
                break;
            from = ended + 1;
        }
        return refusals;
    }
};


// A polyline's world vertices and bulges (counter-clockwise seen from above).
void AddPolyline(AcDbObjectId id, Made& made, const AcGeVector2d& place = {})
{
    user_curves_results::AppendPolyline(id, made.plan, place);
}

// A command's run of every kind in a placement. Kinds it refuses whatever
// their placement (at its prompt, or an open outline for a boundary) are run
// in the world placement at the origin only (skip given).
using BatchRun = std::function<Batch(const std::string& tag, const Placement&, const AcGeVector2d& at,
                                     const std::function<bool(Kind)>& skip)>;

struct Command {
    std::string name;
    bool pixels;
    BatchRun run;
    std::function<bool(Kind)> takes;  // null: every kind
    // Whether what it makes is read relative to the curve's place, so that
    // curves at different places compare.
    bool relative = false;
};

bool LightweightPolyline(Kind k)
{
    return k == Kind::kArcReversed || k == Kind::kFitTwin || k == Kind::kLwPolyline || k == Kind::kLwPolylineClosed ||
           k == Kind::kLwPolylineOneVertex || k == Kind::kLwPolylineCoincident || k == Kind::kLwPolylineCircle;
}

void TakeRefusals(const std::vector<std::string>& refusals, Batch& b)
{
    for (size_t k = 0; k < refusals.size(); ++k)
        b.made[k].refused = refusals[k];
}

size_t KindIndex(Kind kind)
{
    return size_t(std::find(std::begin(vantor::test::kKinds), std::end(vantor::test::kKinds), kind) -
                  std::begin(vantor::test::kKinds));
}

// The kind whose place is nearest x.
size_t KindAt(double x, const AcGeVector2d& at)
{
    const double k = std::round((x - at.x) / kSpacing);
    return static_cast<size_t>(std::clamp(k, 0.0, double(std::size(vantor::test::kKinds) - 1)));
}

Batch Outlines(const std::string& tag, const Placement& placement, const AcGeVector2d& at, const std::string& command,
               const wchar_t* app)
{
    Batch b;
    b.made.resize(std::size(vantor::test::kKinds));
    const std::vector<std::string> refusals = PlacedCurves::Run(
        tag, placement, at, "ARXLOAD CIV_Widening\n",
        [&](size_t k, const AcGeVector2d&) {
            std::string s = command;
            s.replace(s.find("#H"), 2, "#" + Handle(k));
            return s;
        },
        [&](size_t k) {
            for (AcDbObjectId id : vantor::test::taggedEntities(app)) {
                Made one;
                AddPolyline(id, one);
                if (!one.plan.empty() && KindAt(one.plan[0], at) == k)
                    AddPolyline(id, b.made[k], PlacedCurves::PlaceOf(at, k));
            }
        });
    for (size_t k = 0; k < refusals.size(); ++k)
        b.made[k].refused = refusals[k];
    return b;
}

}  // namespace

TEST_F(PlacedCurves, EveryCommandReadsEveryPlacementAsTheWorldOrRefusesByName)
{
    const std::vector<Command> commands = {
        {"CIVFEATURELINE", false,
         [](const std::string& tag, const Placement& placement, const AcGeVector2d& at,
            const std::function<bool(Kind)>& skip) {
             Batch b;
             b.made.resize(std::size(vantor::test::kKinds));
             TakeRefusals(PlacedCurves::Run(
                              tag, placement, at, "",
                              [](size_t k, const AcGeVector2d&) {
                                  return "CIVFEATURELINE\nRampe\n#" + Handle(k) + "\nFL" + std::to_string(k) + "\n";
                              },
                              [&](size_t k) {
                                  for (AeccDbFeatureLine* line : ModelSpaceOf<AeccDbFeatureLine>()) {
                                      if (line->name() == L"FL" + std::to_wstring(k))
                                          for (const vantor::civil::FeatureLinePoint& p : line->geometry().points()) {
                                              const AcGeVector2d place = PlacedCurves::PlaceOf(at, k);
                                              b.made[k].plan.insert(b.made[k].plan.end(),
                                                                    {p.x - place.x, p.y - place.y, p.bulge});
                                              b.made[k].heights.push_back(p.z);
                                          }
                                      line->close();
                                  }
                              },
                              skip),
                          b);
             return b;
         },
         LightweightPolyline},
        {"CIVSURFACE Boundary", false,
         [](const std::string& tag, const Placement& placement, const AcGeVector2d& at,
            const std::function<bool(Kind)>& skip) {
             Batch b;
             b.made.resize(std::size(vantor::test::kKinds));
             TakeRefusals(
                 PlacedCurves::Run(
                     tag, placement, at, "",
                     [&](size_t k, const AcGeVector2d& place) {
                         // A sloping plane of points over the curve and around it.
                         const fs::path points = PlacedCurves::Dir() / (tag + "_points" + std::to_string(k) + ".txt");
                         std::ofstream file(points, std::ios::binary);
                         int n = 0;
                         for (int i = -2; i <= 20; ++i)
                             for (int j = -14; j <= 32; j += 2) {
                                 const double dx = 10 * i + 0.37 * j, dy = 5 * j;
                                 char text[128];
                                 std::snprintf(text, sizeof text, "%d %.6f %.6f %.3f\r\n", ++n, place.x + dx,
                                               place.y + dy, 100 + 0.02 * dx + 0.01 * dy);
                                 file << text;
                             }
                         return "CIVSURFACE\nS" + std::to_string(k) + "\nBoundary #" + Handle(k) + "\n" +
                                points.string() + "\n";
                     },
                     [&](size_t k) {
                         for (AeccDbSurfaceTin* surface : ModelSpaceOf<AeccDbSurfaceTin>()) {
                             if (surface->name() == L"S" + std::to_wstring(k)) {
                                 const vantor::civil::SurfaceStatistics s = surface->surface().statistics();
                                 b.made[k].plan = {double(s.pointCount), double(s.triangleCount), s.area2d,
                                                   s.area3d,           s.minElevation,           s.maxElevation};
                             }
                             surface->close();
                         }
                     },
                     skip),
                 b);
             return b;
         },
         [](Kind k) {
             return k == Kind::kLwPolylineClosed || k == Kind::kLwPolylineCircle || k == Kind::kPolyline2d ||
                    k == Kind::kPolylineFitCurve || k == Kind::kPolylineSplineFit || k == Kind::kFitTwin;
         }},
        {"widening", false,
         // Every kind in every placement: a refusal of theirs ends no script.
         [](const std::string& tag, const Placement& placement, const AcGeVector2d& at,
            const std::function<bool(Kind)>&) {
             return Outlines(tag, placement, at,
                             "CIV_Widening\n[dialog 102]\nclick 181\n#H\n[dialog 102]\nset 168 30\n"
                             "set 159 2.5\nset 176 30\nset 197 40\nset 190 35\nclick 1\n",
                             L"CIV_WIDENING");
         },
         nullptr, true},
        {"bus bay", false,
         // Every kind in every placement: a refusal of theirs ends no script.
         [](const std::string& tag, const Placement& placement, const AcGeVector2d& at,
            const std::function<bool(Kind)>&) {
             return Outlines(tag, placement, at,
                             "C3D_Busstop\n[dialog 119]\nclick 121\n#H\n[dialog 119]\nset 105 120\nclick 1\n",
                             L"C3D_BUSSTOP");
         },
         nullptr, true},
        {"DISPLAYIMAGE", true,
         [](const std::string& tag, const Placement& placement, const AcGeVector2d& at,
            const std::function<bool(Kind)>& skip) {
             std::vector<fs::path> files(std::size(vantor::test::kKinds));
             Batch b;
             b.made.resize(files.size());
             TakeRefusals(PlacedCurves::Run(
                              tag, placement, at, "",
                              [&](size_t k, const AcGeVector2d& place) {
                                  files[k] = PlacedCurves::Dir() / (tag + "_" + std::to_string(k) + ".svg");
                                  fs::remove(files[k]);
                                  // A fixed window about the curve's place: the
                                  // picture's pixels compare with the world's.
                                  return "DISPLAYIMAGE " + files[k].string() + " " +
                                         Xy(place.x - 100, place.y - 100) + " " + Xy(place.x + 300, place.y + 200) +
                                         "\n";
                              },
                              [](size_t) {}, skip),
                          b);
             for (size_t k = 0; k < files.size(); ++k)
                 if (fs::exists(files[k])) {
                     b.made[k].plan = PicturePoints(files[k]);
                     b.made[k].written = true;
                 }
             return b;
         },
         nullptr, false},
    };

    struct Row {
        std::string command, placement, place, kind;
        double deviation;
        std::string outcome;
    };
    std::vector<Row> table;
    int run = 0;
    for (const Command& command : commands) {
        for (const AcGeVector2d& at : {AcGeVector2d(0, 0), AcGeVector2d(32500000, 5600000)}) {
            const std::string place = at.x == 0 ? "origin" : "32,500,000";
            Batch world;
            for (const Placement& placement : vantor::test::kPlacements) {
                const bool reference = &placement == &vantor::test::kPlacements[0] && at.x == 0;
                std::function<bool(Kind)> skip;
                if (!reference && command.takes)
                    skip = [&](Kind k) { return !command.takes(k); };
                const Batch batch = command.run("run" + std::to_string(++run), placement, at, skip);
                if (&placement == &vantor::test::kPlacements[0])
                    world = batch;
                for (size_t k = 0; k < std::size(vantor::test::kKinds); ++k) {
                    const Kind kind = vantor::test::kKinds[k];
                    SCOPED_TRACE(command.name + ", " + vantor::test::kindName(kind) + ", " + placement.name + ", at " +
                                 place);
                    if (skip && skip(kind)) {
                        table.push_back(Row{command.name, placement.name, place, vantor::test::kindName(kind), 0.0,
                                            "(a kind refused at the prompt: run in the world only)"});
                        continue;
                    }
                    const Made& made = batch.made[k];
                    // A mirrored ARC turns about -Z: its world twin runs the other way.
                    const size_t twinKind =
                        kind == Kind::kArc && placement.normal.z < 0 ? KindIndex(Kind::kArcReversed) : k;
                    const Made& twin = world.made[twinKind];
                    Row row{command.name, placement.name, place, vantor::test::kindName(kind), 0.0, ""};
                    // Never nothing made without a word.
                    EXPECT_FALSE(made.plan.empty() && !made.written && made.refused.empty())
                        << "nothing made, nothing said";
                    const bool slantedArcs = !placement.level() && vantor::test::holdsArcs(kind);
                    if (slantedArcs && !command.pixels) {
                        if (!twin.refused.empty()) {
                            EXPECT_FALSE(made.refused.empty());
                            row.outcome = "refused: " + made.refused.substr(0, 70);
                        } else {
                            EXPECT_TRUE(made.plan.empty());
                            EXPECT_NE(made.refused.find("not in plan"), std::string::npos) << made.refused;
                            row.outcome = "refused: " + made.refused.substr(0, 70);
                        }
                    } else if (slantedArcs) {
                        row.outcome = made.plan.empty() ? "refused: " + made.refused.substr(0, 70)
                                                        : "drawn as its projection";
                    } else {
                        EXPECT_EQ(made.refused, twin.refused);
                        EXPECT_EQ(made.plan.size(), twin.plan.size());
                        for (size_t i = 0; i < std::min(made.plan.size(), twin.plan.size()); ++i)
                            row.deviation = std::max(row.deviation, std::fabs(made.plan[i] - twin.plan[i]));
                        if (placement.level())
                            for (size_t i = 0; i < std::min(made.heights.size(), twin.heights.size()); ++i)
                                row.deviation =
                                    std::max(row.deviation, std::fabs(made.heights[i] - twin.heights[i]));
                        // Pictures are written to a hundredth of a pixel.
                        EXPECT_LE(row.deviation, command.pixels ? 0.0100001 : 1e-6);
                        row.outcome = !made.refused.empty() ? "refused: " + made.refused.substr(0, 70)
                                      : made.plan.empty()   ? (made.written ? "a picture of nothing, as the world"
                                                                            : "nothing made")
                                                            : "as the world";
                    }
                    // A spline-fit polyline runs through its fit vertices, its
                    // frame no part of it: what the polyline through them gives.
                    if (kind == Kind::kPolylineSplineFit && command.relative) {
                        const Made& fit = batch.made[KindIndex(Kind::kFitTwin)];
                        EXPECT_EQ(made.refused, fit.refused) << "against the polyline through its fit points";
                        EXPECT_EQ(made.plan.size(), fit.plan.size()) << "against the polyline through its fit points";
                        double off = 0;
                        for (size_t i = 0; i < std::min(made.plan.size(), fit.plan.size()); ++i)
                            off = std::max(off, std::fabs(made.plan[i] - fit.plan[i]));
                        EXPECT_LE(off, 1e-6) << "against the polyline through its fit points";
                        row.outcome += ", as through its fit points";
                    }
                    table.push_back(row);
                }
            }
        }
    }
    std::printf("\n%-19s %-20s %-11s %-23s %-10s %s\n", "command", "placement", "place", "curve", "max. dev.",
                "outcome (dev.: m, px)");
    for (const Row& r : table)
        std::printf("%-19s %-20s %-11s %-23s %-10.3g %s\n", r.command.c_str(), r.placement.c_str(), r.place.c_str(),
                    r.kind.c_str(), r.deviation, r.outcome.c_str());
}

// A circle in a slanted plane and an ELLIPSE, drawn by DISPLAYIMAGE, lie
// within a pixel of the ellipses worked out here from their groups, and
// reach as far: the whole shape is drawn, not the circle flat.
TEST_F(PlacedCurves, DisplayDrawsSlantedCirclesAndEllipsesAsSeenFromAbove)
{
    using vantor::test::Vec3;
    const double pi = 3.141592653589793;
    const Vec3 circleCentre{32500200, 5600100, 10}, ellipseCentre{32501200, 5600100, 10};
    const Vec3 slant{0.6, 0, 0.8};
    const double radius = 50;
    const Vec3 major{70, 40, 0}, ellipseNormal{0, -0.6, 0.8};
    const double ratio = 0.4;
    const vantor::test::PlaneAxes plane(slant);
    std::ostringstream circle, ellipse;
    {
        using namespace vantor::test::placed_detail;
        common(circle, "CIRCLE", "C1");
        group(circle, 100, "AcDbCircle");
        point(circle, 10, plane.own(circleCentre));
        group(circle, 40, radius);
        normal(circle, slant);
        common(ellipse, "ELLIPSE", "C2");
        group(ellipse, 100, "AcDbEllipse");
        point(ellipse, 10, ellipseCentre);
        // The major axis lies in the ellipse's plane: across its normal.
        const Vec3 m = vantor::test::cross(vantor::test::cross(ellipseNormal, major), ellipseNormal);
        point(ellipse, 11, m);
        normal(ellipse, ellipseNormal);
        group(ellipse, 40, ratio);
        group(ellipse, 41, 0.0);
        group(ellipse, 42, 2 * pi);
    }
    // Each shape seen from above, densely: centre + cos t a + sin t b, in the plan.
    struct Shape {
        Vec3 centre, a, b;
    };
    const Vec3 m = vantor::test::cross(vantor::test::cross(ellipseNormal, major), ellipseNormal);
    const double mLength = std::sqrt(vantor::test::dot(m, m));
    const Vec3 across = vantor::test::unit(vantor::test::cross(ellipseNormal, m));
    const Shape shapes[] = {
        {circleCentre, {radius * plane.ax.x, radius * plane.ax.y, 0}, {radius * plane.ay.x, radius * plane.ay.y, 0}},
        {ellipseCentre, m, {ratio * mLength * across.x, ratio * mLength * across.y, 0}},
    };
    const fs::path start = Dir() / "slanted.dxf";
    std::ofstream(start, std::ios::binary) << vantor::test::drawingDxf({circle.str(), ellipse.str()});
    std::string script;
    std::vector<fs::path> files;
    for (const Shape& s : shapes) {
        files.push_back(Dir() / ("slanted_" + std::to_string(files.size()) + ".svg"));
        fs::remove(files.back());
        script += "DISPLAYIMAGE " + files.back().string() + " " + Xy(s.centre.x - 150, s.centre.y - 150) + " " +
                  Xy(s.centre.x + 150, s.centre.y + 150) + "\n";
    }
    const vantor::test::Outcome r = vantor::test::runVantorCommand(
        "--lenient --open " + start.string() + " " +
        vantor::test::currentTestFile(Dir(), "_slanted.scr", script).string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The window's mapping: 1600 pixels wide, a margin of 4 %, the longer side filling the rest.
    const double scale = (1600 - 2 * 64.0) / 300, height = std::ceil(300 * scale + 2 * 64.0);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "slanted CIRCLE" : "ELLIPSE");
        const Shape& s = shapes[i];
        std::vector<std::pair<double, double>> expected;
        for (int k = 0; k < 20000; ++k) {
            const double t = 2 * pi * k / 20000;
            const double x = s.centre.x + std::cos(t) * s.a.x + std::sin(t) * s.b.x;
            const double y = s.centre.y + std::cos(t) * s.a.y + std::sin(t) * s.b.y;
            expected.emplace_back(64 + (x - (s.centre.x - 150)) * scale, height - 64 - (y - (s.centre.y - 150)) * scale);
        }
        const std::vector<double> drawn = PicturePoints(files[i]);
        ASSERT_GE(drawn.size(), 200u);
        double off = 0, minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (size_t k = 0; k + 1 < drawn.size(); k += 2) {
            double nearest = 1e300;
            for (const auto& [x, y] : expected)
                nearest = std::min(nearest, std::hypot(drawn[k] - x, drawn[k + 1] - y));
            off = std::max(off, nearest);
            minX = std::min(minX, drawn[k]);
            maxX = std::max(maxX, drawn[k]);
            minY = std::min(minY, drawn[k + 1]);
            maxY = std::max(maxY, drawn[k + 1]);
        }
        double eMinX = 1e300, eMaxX = -1e300, eMinY = 1e300, eMaxY = -1e300;
        for (const auto& [x, y] : expected) {
            eMinX = std::min(eMinX, x);
            eMaxX = std::max(eMaxX, x);
            eMinY = std::min(eMinY, y);
            eMaxY = std::max(eMaxY, y);
        }
        EXPECT_LE(off, 1.0);
        EXPECT_NEAR(minX, eMinX, 1.0);
        EXPECT_NEAR(maxX, eMaxX, 1.0);
        EXPECT_NEAR(minY, eMinY, 1.0);
        EXPECT_NEAR(maxY, eMaxY, 1.0);
        std::printf("%s: %zu points, at most %.3f px off the projection, %.1f x %.1f px\n",
                    i == 0 ? "slanted CIRCLE" : "ELLIPSE", drawn.size() / 2, off, maxX - minX, maxY - minY);
    }
}

// A SPLINE filed by its fit points only, drawn by DISPLAYIMAGE, lies within
// a pixel of the cubic through them as an independent reader makes it (the
// control points and knots below are that reader's), without and with end
// tangents filed; not on the chords between them, 6 m off in places.
TEST_F(PlacedCurves, DisplayDrawsAFitPointSplineAsTheCurveThroughItsPoints)
{
    const double ox = 32500100, oy = 5600200;
    const std::vector<std::pair<double, double>> fit = {{0, 0}, {40, 25}, {90, 30}, {140, 10}, {180, 40}};
    const std::vector<double> knots = {0, 0, 0, 0, 0.234360248793548, 0.48402063266975, 0.751578633121076, 1, 1, 1, 1};
    struct Case {
        const char* name;
        bool tangents;
        std::vector<std::pair<double, double>> control;
    };
    const Case cases[] = {
        {"tangents estimated", false,
         {{0.0, 0.0}, {11.118053386772, 11.118053386772}, {39.573703109503, 27.683400318093},
          {92.540181763801, 39.101161572435}, {138.372547051884, -5.362415723244}, {171.052075130114, 25.938975204465},
          {180.0, 40.0}}},
        {"tangents filed", true,
         {{0.0, 0.0}, {7.03167436991, 14.063348739819}, {41.690516484005, 25.358705148499},
          {91.567766516351, 42.886983798171}, {139.963770527797, -18.479727979924}, {168.214886980224, 51.785113019776},
          {180.0, 40.0}}},
    };
    // The window's mapping: 1600 pixels wide, a margin of 4 %, the longer side filling the rest.
    const double x0 = ox - 10, y0 = oy - 80, side = 200;
    const double scale = (1600 - 2 * 64.0) / side, height = std::ceil(side * scale + 2 * 64.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream spline;
        {
            using namespace vantor::test::placed_detail;
            common(spline, "SPLINE", "C1");
            group(spline, 100, "AcDbSpline");
            group(spline, 70, "8");
            group(spline, 71, "3");
            group(spline, 72, "0");
            group(spline, 73, "0");
            group(spline, 74, std::to_string(fit.size()));
            if (c.tangents) {
                point(spline, 12, {1, 2, 0});
                point(spline, 13, {1, -1, 0});
            }
            for (const auto& [x, y] : fit)
                point(spline, 11, {ox + x, oy + y, 0});
        }
        const fs::path start = Dir() / "fit_spline.dxf", svg = Dir() / "fit_spline.svg";
        std::ofstream(start, std::ios::binary) << vantor::test::drawingDxf({spline.str()});
        fs::remove(svg);
        const vantor::test::Outcome r = vantor::test::runVantorCommand(
            "--lenient --open " + start.string() + " " +
            vantor::test::currentTestFile(Dir(), "_fit_spline.scr",
                                          "DISPLAYIMAGE " + svg.string() + " " + Xy(x0, y0) + " " +
                                              Xy(x0 + side, y0 + side) + "\n")
                .string());
        ASSERT_EQ(r.status, 0) << r.out;
        // The reader's curve, densely, by de Boor's rule.
        std::vector<std::pair<double, double>> expected;
        for (int k = 0; k <= 20000; ++k) {
            const double u = k / 20000.0;
            size_t span = 3;
            while (span + 1 < c.control.size() && knots[span + 1] <= u)
                ++span;
            std::pair<double, double> d[4];
            for (size_t j = 0; j < 4; ++j)
                d[j] = c.control[span - 3 + j];
            for (size_t level = 1; level <= 3; ++level)
                for (size_t j = 3; j >= level; --j) {
                    const size_t i = span - 3 + j;
                    const double a = (u - knots[i]) / (knots[i + 4 - level] - knots[i]);
                    d[j] = {(1 - a) * d[j - 1].first + a * d[j].first, (1 - a) * d[j - 1].second + a * d[j].second};
                }
            expected.emplace_back(64 + (ox + d[3].first - x0) * scale, height - 64 - (oy + d[3].second - y0) * scale);
        }
        const std::vector<double> drawn = PicturePoints(svg);
        ASSERT_GE(drawn.size(), 200u);
        double off = 0;
        for (size_t k = 0; k + 1 < drawn.size(); k += 2) {
            double nearest = 1e300;
            for (const auto& [x, y] : expected)
                nearest = std::min(nearest, std::hypot(drawn[k] - x, drawn[k + 1] - y));
            off = std::max(off, nearest);
        }
        // And the picture reaches along the whole curve: each point of it has a drawn point near.
        double gap = 0;
        for (size_t e = 0; e < expected.size(); e += 100) {
            double nearest = 1e300;
            for (size_t k = 0; k + 1 < drawn.size(); k += 2)
                nearest = std::min(nearest, std::hypot(drawn[k] - expected[e].first, drawn[k + 1] - expected[e].second));
            gap = std::max(gap, nearest);
        }
        EXPECT_LE(off, 1.0);
        EXPECT_LE(gap, 3.0);
        std::printf("fit-point SPLINE, %s: %zu points, at most %.3f px off the reader's curve\n", c.name,
                    drawn.size() / 2, off);
    }
}

// A window on a single point (a line of no length, or corners that
// coincide) is refused, not drawn at coordinates of 1e14 pixels.
TEST_F(PlacedCurves, DisplayRefusesAWindowOfNoSize)
{
    const fs::path start = Dir() / "point.dxf", svg = Dir() / "point.svg";
    std::ofstream(start, std::ios::binary)
        << vantor::test::drawingDxf({vantor::test::lineDxf(32500010, 5600010, 32500010, 5600010, "C1")});
    fs::remove(svg);
    for (const std::string& frame : {std::string("#C1"), Xy(32500010, 5600010) + " " + Xy(32500010, 5600010)}) {
        const vantor::test::Outcome r = vantor::test::runVantorCommand(
            "--lenient --open " + start.string() + " " +
            vantor::test::currentTestFile(Dir(), "_point.scr", "DISPLAYIMAGE " + svg.string() + " " + frame + "\n")
                .string());
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_TRUE(vantor::test::has(r.out, "a window needs a width or a height")) << r.out;
        EXPECT_FALSE(fs::exists(svg));
    }
}
