// Drop islands over the whole range of crossing angles and radii, near the
// origin and at survey coordinates: each outline is the one its
// construction asks for (short tangent arcs of the asked radii, no
// crossing, no zero-length segment), or the build is refused with a
// message of its own, the same in both places.

#include <string>

#include <gtest/gtest.h>

#include "island_builds.h"
#include "island_outline_checks.h"
#include "islands_msg.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;

const double kAngles[] = {30, 40, 50, 60, 70, 72, 80, 90, 100, 108, 110, 120, 130, 140, 150};
// From 72 to 108 degrees the tail circle's centre is set off the tail lines
// by a fixed rule and touches them within half a millimetre; the faults
// looked for are arcs of millimetres to centimetres off their radius and
// joins a degree off.
constexpr double kTolerance = 6e-4;
const AcGeVector3d kPlaces[] = {AcGeVector3d(0, 0, 0), AcGeVector3d(32500000.0, 5600000.0, 0.0)};

class IslandAngleRange : public IslandDrawingTest {
protected:
    // Built as asked, or refused with a step's message; the code.
    template <class Page, class Compute>
    int Check(Page& page, Compute compute, const std::vector<double>& radii, double nose, const std::string& what)
    {
        IslandBuildOutput out;
        const int code = compute(page, out);
        if (code == 0) {
            ExpectAskedOutline(out.outline, radii, what, kTolerance, nose);
        } else {
            EXPECT_GE(code, 45040) << what;
            EXPECT_FALSE(GetIslandMsg(code).IsEmpty()) << what << ": code " << code;
        }
        return code;
    }
};

TEST_F(IslandAngleRange, TypeOne)
{
    struct Radii {
        const char *rc, *rd, *ra;
    };
    for (const Radii& r : {Radii{"15", "12", "60"}, Radii{"12", "12", "50"}, Radii{"12.5", "12.5", "55"}}) {
        for (double degrees : kAngles) {
            const std::string what = std::string("type 1, ") + r.rc + "/" + r.rd + "/" + r.ra + " at " +
                                     std::to_string(degrees);
            int codes[2];
            for (int at = 0; at < 2; ++at) {
                CPropertyPage1 page;
                AddJunction(page, degrees, kPlaces[at]);
                page.rc = r.rc;
                page.rd = r.rd;
                page.ra = r.ra;
                ASSERT_TRUE(OrientIsland1Axes(page)) << what;
                codes[at] = Check(page, [](CPropertyPage1& p, IslandBuildOutput& o) { return ComputeIsland1(p, o); },
                                  {std::stod(r.rc), std::stod(r.rd), std::stod(r.ra), 0.75}, 0.75, what);
            }
            EXPECT_EQ(codes[0], codes[1]) << what;
        }
    }
}

// Above 108 degrees a head radius of 1.2 or 1.5 once took Kc's and Kd's
// arcs the long way round; 0.75 and 1 always build.
TEST_F(IslandAngleRange, TypeTwo)
{
    for (const char* rr : {"0.75", "1", "1.2", "1.5", "3"}) {
        for (const char* ra : {"50", "55"}) {
            for (double degrees : kAngles) {
                const std::string what =
                    std::string("type 2, Rr ") + rr + ", Ra " + ra + " at " + std::to_string(degrees);
                int codes[2];
                for (int at = 0; at < 2; ++at) {
                    CPropertyPage2 page;
                    AddJunction(page, degrees, kPlaces[at]);
                    page.rc = page.rd = L"12.5";
                    page.ra = ra;
                    page.rr = rr;
                    ASSERT_TRUE(OrientIsland2Axes(page)) << what;
                    codes[at] =
                        Check(page, [](CPropertyPage2& p, IslandBuildOutput& o) { return ComputeIsland2(p, o); },
                              {12.5, 30.0, std::stod(ra), 0.75, std::stod(rr)}, std::stod(rr), what);
                }
                EXPECT_EQ(codes[0], codes[1]) << what;
                if (std::stod(rr) <= 1.0) {
                    EXPECT_EQ(codes[0], 0) << what;
                }
            }
        }
    }
}

}  // namespace
