// A rounding its reactor rebuilt is pictured as the drawing holds it: the
// kerb return of the sample road, drawn as a polyline, keeps its quarter arc
// in the picture after "Achse 1" is laid anew, as the saved and reopened
// drawing shows it.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "run_vantor.h"
#include "sample_road_scripts.h"
#include "test_output.h"

namespace {

namespace fs = std::filesystem;

// The window of the corner between "Achse 1" and the side road.
const char* const kCorner = " 3446020,5541015 3446060,5541050\n";

// The length of every line a picture strokes, in pixels.
double StrokedLength(const fs::path& svg)
{
    const std::string text = vantor::test::fileBytes(svg);
    const std::regex line("<polyline[^>]*points=\"([^\"]*)\"");
    double length = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        std::istringstream points((*it)[1].str());
        double x = 0, y = 0, px = 0, py = 0;
        char comma = 0;
        bool first = true;
        while (points >> x >> comma >> y) {
            if (!first)
                length += std::hypot(x - px, y - py);
            px = x;
            py = y;
            first = false;
        }
    }
    return length;
}

TEST(RebuiltRoundingPicture, DrawnAsTheDrawingHoldsIt)
{
    const fs::path dir = vantor::test::outputDir() / "rebuilt_rounding";
    fs::create_directories(dir);
    const std::string road = vantor::test::SampleRoadWithTerrain(dir);
    const fs::path before = dir / "before.svg", after = dir / "after.svg", reopened = dir / "reopened.svg";
    const fs::path saved = dir / "rounded.dxf";
    for (const fs::path& file : {before, after, reopened, saved})
        fs::remove(file);
    const std::string support = std::string(" --support ") + VANTOR_SOURCE_DIR + "/ARX/Tractrix";
    // The side road of the main job, and its handle.
    const fs::path withSideRoad = dir / "side_road.dxf";
    const vantor::test::Outcome side = vantor::test::runVantorWithScript(
        "--open " + road + " --save " + withSideRoad.string(),
        "CIVALIGN\nZufahrt\nNord\n3446076.96,5540986.70\n120\n0\nL 100\nLIST\n", dir);
    ASSERT_EQ(side.status, 0) << side.out;
    const std::string sideRoad = vantor::test::handleListed(side.out, "Zufahrt");
    ASSERT_FALSE(sideRoad.empty()) << side.out;
    const vantor::test::Outcome made = vantor::test::runVantorWithScript(
        "--open " + withSideRoad.string() + " --save " + saved.string() + support,
        "ARXLOAD Tractrix\n"
        "C3D_TRACTRIX\n[dialog *]\ntab 0\nset 205 12\nselect 273 Polylinie\ncheck 233 1\nclick 201\n"
        "#1F 3446017.32,5541010\n[dialog *]\nclick 261\n" + sideRoad + " 3446036.96,5541055.98\n[dialog *]\nok\n"
        "DISPLAYIMAGE " + before.string() + kCorner +
        // The same elements again: the rounding's reactor builds it anew.
        "CIVALIGN\nAchse 1\nYes\n\n30\n"
        "L 120, S 0 250 60, A 250 90, S 250 0 60, L 80, S 0 -300 50, A -300 70, S -300 0 50, L 100\n"
        "DISPLAYIMAGE " + after.string() + kCorner,
        dir);
    ASSERT_EQ(made.status, 0) << made.out;
    const vantor::test::Outcome again = vantor::test::runVantorWithScript(
        "--open " + saved.string() + support, "DISPLAYIMAGE " + reopened.string() + kCorner, dir);
    ASSERT_EQ(again.status, 0) << again.out;
    const double drawn = StrokedLength(before);
    ASSERT_GT(drawn, 500) << made.out;
    // A rounding drawn with the vertices its rebuild erased runs back along
    // its chord and round again: hundreds of pixels more.
    EXPECT_NEAR(StrokedLength(after), drawn, 1.0);
    EXPECT_NEAR(StrokedLength(reopened), drawn, 1.0);
}

}  // namespace
