// Widenings of every opening and closing kind built in vantor on a base drawn
// as survey and design drawings hold it: a lightweight or 2D polyline, or a
// mirrored one, at a height of 2, -2 or 350.5. The outlines lie where their
// twins on the base at 0 lie, in plan: the parts that meet a circle or a
// cross line built at 0 meet the raised base where its plan does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "civil_session.h"
#include "plan_outline.h"
#include "run_vantor.h"
#include "tagged_entities.h"
#include "test_output.h"
#include "user_curves.h"

namespace {

namespace fs = std::filesystem;
using vantor::test::DrawnAs;
using vantor::test::PlanPath;
using vantor::test::UserCurve;

const char* const kKinds[] = {"Two parabolas", "Parabola, straight, parabola", "Two arcs", "Arc, straight, arc"};
const double kStations[] = {5.0, 110.0, 215.0, 300.0};

class RaisedBaseWidening : public vantor::test::CivilSessionTest {
protected:

    // Each widening's outline in plan (x, y, bulge counter-clockwise seen from
    // above), in the order the kinds were built.
    static std::vector<std::vector<double>> Outlines(const UserCurve& form, double height)
    {
        PlanPath base;
        base.vertices = {{0, 0, 0}, {150, 0, 0.2}, {250, 60, 0}, {400, 60, 0}};
        base.height = height;
        const std::string name = vantor::test::curveName(form) + " at " + std::to_string(height);
        std::string tag = name;
        for (char& c : tag)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        const fs::path dir = vantor::test::outputDir() / "raised_base_widening";
        fs::create_directories(dir);
        const fs::path start = dir / (tag + ".dxf"), built = dir / (tag + "_built.dxf");
        std::ofstream(start, std::ios::binary) << vantor::test::drawingDxf({vantor::test::curveDxf(base, form, "A0")});
        std::string script = "ARXLOAD CIV_Widening\n";
        for (size_t k = 0; k < std::size(kKinds); ++k)
            script += "CIV_Widening\n[dialog 102]\nclick 181\n#A0\n[dialog 102]\nset 168 " +
                      std::to_string(kStations[k]) +
                      "\nset 159 2.5\nset 176 30\nset 197 40\nset 190 35\n"
                      "select 128 " +
                      kKinds[k] + "\nselect 130 " + kKinds[k] + "\nclick 1\n";
        const vantor::test::Outcome r = vantor::test::runVantorWithScript(
            "--open " + start.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_Widening --save " +
                built.string(),
            script, dir / "scripts");
        std::vector<std::vector<double>> outlines;
        EXPECT_EQ(r.status, 0) << name << "\n" << r.out;
        EXPECT_EQ(r.out.find("not built"), std::string::npos) << name << "\n" << r.out;
        EXPECT_EQ(r.out.find("does not fit"), std::string::npos) << name << "\n" << r.out;
        if (r.status != 0 || vantor::host::openDrawing(built) == nullptr)
            return outlines;
        std::vector<AcDbObjectId> ids = vantor::test::taggedEntities(L"CIV_WIDENING");
        std::sort(ids.begin(), ids.end(), [](AcDbObjectId a, AcDbObjectId b) { return a.handle() < b.handle(); });
        for (AcDbObjectId id : ids)
            vantor::test::appendPlanOutline(id, outlines.emplace_back());
        return outlines;
    }
};

TEST_F(RaisedBaseWidening, EveryOpeningAndClosingKindLiesWhereItsTwinAtZeroLies)
{
    const std::vector<std::vector<double>> expected = Outlines({DrawnAs::kLwPolyline, false}, 0.0);
    ASSERT_EQ(expected.size(), std::size(kKinds)) << "one widening of each kind on the base at 0";
    const UserCurve forms[] = {{DrawnAs::kLwPolyline, false}, {DrawnAs::kPolyline, false}, {DrawnAs::kLwPolyline, true}};
    for (const UserCurve& form : forms)
        for (const double height : {2.0, -2.0, 350.5}) {
            SCOPED_TRACE(vantor::test::curveName(form) + " at " + std::to_string(height));
            const std::vector<std::vector<double>> made = Outlines(form, height);
            ASSERT_EQ(made.size(), expected.size());
            for (size_t k = 0; k < expected.size(); ++k) {
                ASSERT_EQ(made[k].size(), expected[k].size()) << kKinds[k];
                for (size_t i = 0; i < expected[k].size(); ++i)
                    EXPECT_NEAR(made[k][i], expected[k][i], 1e-6) << kKinds[k] << ", number " << i;
            }
        }
}

}  // namespace
