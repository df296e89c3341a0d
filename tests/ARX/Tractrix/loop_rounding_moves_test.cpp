// A one-arc rounding between a loop and a line that crosses it twice follows
// either edge moved with MOVE in vantor: the rebuild rounds the crossing it
// was built at, not the other one, for the loop drawn in every form a user
// may have (world and mirrored LWPOLYLINE, POLYLINE and ARC), near the origin
// and at national-grid coordinates. The tangent points are checked against
// the closed-form fillet of a circle and a line.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include "acad/dbcurve.h"
#include "rounding_command_fixture.h"
#include "run_vantor.h"
#include "user_curves.h"

namespace {

using namespace tractrix_test;
using vantor::test::UserCurve;

constexpr double kLoopRadius = 50.0;
constexpr double kArcRadius = 10.0;
constexpr double kLineAbove = 20.0;  // the line runs this far above the loop's centre

// Where the rounding touches the loop and the line: right of the loop, below
// the line, outside the loop (the fillet's centre lies kArcRadius below the
// line and kLoopRadius + kArcRadius from the loop's centre).
struct Fillet {
    AcGePoint3d onLoop, onLine;
};

Fillet ClosedForm(double cx, double cy, double lineY)
{
    const double fy = lineY - kArcRadius;
    const double reach = kLoopRadius + kArcRadius;
    const double fx = cx + std::sqrt(reach * reach - (fy - cy) * (fy - cy));
    const double k = kLoopRadius / reach;
    return {AcGePoint3d(cx + (fx - cx) * k, cy + (fy - cy) * k, 0.0), AcGePoint3d(fx, lineY, 0.0)};
}

std::string Xy(double x, double y)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.6f,%.6f", x, y);
    return text;
}

class LoopRoundingMoves : public CommandTest, public ::testing::WithParamInterface<double> {
protected:
    static std::filesystem::path Dir()
    {
        const auto dir = vantor::test::outputDir() / ("loop_rounding_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }
    static vantor::test::Outcome Run(const std::string& from, const std::string& to, const std::string& script)
    {
        const std::filesystem::path file = std::filesystem::path(to).replace_extension(".scr");
        std::ofstream(file, std::ios::binary) << script;
        // Loaded before the drawing opens, so its notifier is the plug-in's.
        return vantor::test::runVantorCommand("--load Tractrix --open " + from + " --save " + to + " --support " +
                                              VANTOR_SOURCE_DIR + "/ARX/Tractrix " + file.string());
    }
    // The ends of the rounding's polyline, the one nearer expected.onLoop first.
    bool Ends(const AcDbHandle& loop, const Fillet& expected, Fillet& ends)
    {
        const AcDbHandle main = MainOf(IdOf(loop));
        AcDbCurve* drawn = nullptr;
        if (main.isNull() || acdbOpenObject(drawn, IdOf(main), AcDb::kForRead) != Acad::eOk)
            return false;
        drawn->getStartPoint(ends.onLoop);
        drawn->getEndPoint(ends.onLine);
        drawn->close();
        if (ends.onLine.distanceTo(expected.onLoop) < ends.onLoop.distanceTo(expected.onLoop))
            std::swap(ends.onLoop, ends.onLine);
        return true;
    }
};

TEST_P(LoopRoundingMoves, TheRebuildRoundsTheCrossingItWasBuiltAt)
{
    const double deg = kPi / 180.0;
    const double sweep = GetParam();
    int run = 0;
    {
        // Near the origin the crossing rounded is the one farther from it.
        for (const AcGeVector3d& place : {AcGeVector3d(20, 0, 0), AcGeVector3d(32500020.0, 5600000.0, 0)}) {
            const double cx = place.x, cy = place.y, lineY = cy + kLineAbove;
            // The loop turns clockwise about its top; the line crosses it twice.
            const vantor::test::PlanPath loop = vantor::test::clockwiseArcPath(
                cx, cy, kLoopRadius, (90.0 + sweep / 2.0) * deg, sweep * deg);
            for (const UserCurve& form : vantor::test::kUserCurves) {
                const std::string what = std::to_string(int(sweep)) + " degrees, " + vantor::test::curveName(form) +
                                         " at x " + std::to_string(cx);
                SCOPED_TRACE(what);
                const std::string tag = "loop_" + std::to_string(int(sweep)) + "_" + std::to_string(++run);
                const std::filesystem::path start = Dir() / (tag + ".dxf");
                std::ofstream(start, std::ios::binary) << vantor::test::drawingDxf(
                    {vantor::test::curveDxf(loop, form, "C0"), vantor::test::lineDxf(cx - 100, lineY, cx + 100, lineY, "B0")});
                const AcDbHandle loopH(L"C0");

                // Picked on the loop below the line and on the line beyond the loop.
                const std::string rounded = (Dir() / (tag + "_rounded.dxf")).string();
                vantor::test::Outcome r =
                    Run(start.string(), rounded,
                        "C3D_TRACTRIX\n[dialog *]\ntab 0\nselect 273 Polylinie\nset 205 10\nclick 201\n#C0 " +
                            Xy(cx + kLoopRadius * std::cos(10 * deg), cy + kLoopRadius * std::sin(10 * deg)) +
                            "\n[dialog *]\nclick 261\n#B0 " + Xy(cx + 80, lineY) + "\n[dialog *]\nok\n");
                ASSERT_EQ(r.status, 0) << r.out;
                ASSERT_NE(vantor::host::openDrawing(rounded), nullptr);
                const Fillet expected = ClosedForm(cx, cy, lineY);
                Fillet made;
                ASSERT_TRUE(Ends(loopH, expected, made)) << r.out;
                ExpectNear(made.onLoop, expected.onLoop, 1e-6, "built, on the loop");
                ExpectNear(made.onLine, expected.onLine, 1e-6, "built, on the line");

                // Each edge moved alone from the rounded drawing.
                struct Move {
                    const char* edge;
                    AcGeVector2d by;
                };
                for (const Move& m : {Move{"B0", AcGeVector2d(0, 2)}, Move{"C0", AcGeVector2d(-3, 1.5)}}) {
                    SCOPED_TRACE(std::string("moved ") + (m.edge[0] == 'B' ? "line" : "loop"));
                    const std::string moved = (Dir() / (tag + "_moved_" + m.edge + ".dxf")).string();
                    r = Run(rounded, moved, std::string("MOVE\n#") + m.edge + "\n0,0\n" + Xy(m.by.x, m.by.y) + "\n");
                    ASSERT_EQ(r.status, 0) << r.out;
                    ASSERT_NE(vantor::host::openDrawing(moved), nullptr);
                    const bool line = m.edge[0] == 'B';
                    const Fillet after = line ? ClosedForm(cx, cy, lineY + m.by.y)
                                              : ClosedForm(cx + m.by.x, cy + m.by.y, lineY);
                    Fillet rebuilt;
                    ASSERT_TRUE(Ends(loopH, after, rebuilt));
                    ExpectNear(rebuilt.onLoop, after.onLoop, 1e-6, "rebuilt, on the loop");
                    ExpectNear(rebuilt.onLine, after.onLine, 1e-6, "rebuilt, on the line");
                }
            }
        }
    }
}

// Loops of 170, 270 and 340 degrees.
INSTANTIATE_TEST_SUITE_P(Sweeps, LoopRoundingMoves, ::testing::Values(170.0, 270.0, 340.0));

}  // namespace
