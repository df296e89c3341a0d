// The station jig: the distance of the curve point nearest to the cursor,
// kept within the curve, and the statuses that end or continue the drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acad/hostsession.h"
#include "stat_jig.h"

namespace {

namespace host = vantor::host;

// Starts each test with a reset session and a new drawing, and resets again afterwards so that
// unread input does not reach the next test. Tests queue their input with setInput before they
// start the jig.
class StationJig : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::resetSession();
        host::newDrawing();
    }
    void TearDown() override { host::resetSession(); }

    // A straight alignment of length 100 along x.
    AcDbLine curve{AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)};
};

// Records what the rubber band and the sampler did.
class WatchedJig : public StatJig {
public:
    using StatJig::StatJig;
    // Every status is kept in order, while the band fields below hold only the last update.
    std::vector<DragStatus> samples;
    AcGePoint3d bandStart;
    AcGePoint3d bandEnd;
    int bandColor = 0;

    DragStatus sampler() override
    {
        samples.push_back(StatJig::sampler());
        return samples.back();
    }
    Adesk::Boolean update() override
    {
        const Adesk::Boolean result = StatJig::update();
        // The band is read during the update because entity() is null again once the drag has
        // ended.
        auto* band = static_cast<AcDbLine*>(entity());
        bandStart = band->startPoint();
        bandEnd = band->endPoint();
        bandColor = band->colorIndex();
        return result;
    }
};

TEST_F(StationJig, StatusAndDistance)
{
    struct Case {
        std::vector<std::wstring> input;
        int status;
        double distance;
    };
    // A leading ~ moves the cursor without accepting; a plain point accepts. Points off the curve
    // go to the nearest point on it, so 60,-4 gives 60, and the ends limit the result: 150,5 gives
    // 100 and -20,5 gives 0. Where the input stops after a mere move, as with ~20,1, the drag is
    // cancelled but the distance keeps the last position, 20; callers must therefore check the
    // status.
    const Case cases[] = {
        {{L"~10,3", L"60,-4"}, AcEdJig::kNormal, 60.0},
        {{L"~50,10", L"50,10"}, AcEdJig::kNormal, 50.0},  // accepted where the cursor stood
        {{L"150,5"}, AcEdJig::kNormal, 100.0},            // beyond the end: the length
        {{L"-20,5"}, AcEdJig::kNormal, 0.0},
        {{L"Station", L"30,5"}, AcEdJig::kNormal, 30.0},  // other input drags on
        {{L""}, AcEdJig::kCancel, 0.0},
        {{L"*cancel*"}, AcEdJig::kCancel, 0.0},
        {{L"~20,1"}, AcEdJig::kCancel, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.size() << " lines, last " << c.input.back());
        host::setInput(c.input);
        StatJig jig(&curve);
        EXPECT_EQ(jig.upperLimit, 100.0);
        EXPECT_EQ(jig.startJig(), c.status);
        EXPECT_NEAR(jig.distance, c.distance, 1e-9);
        EXPECT_EQ(jig.entity(), nullptr) << "the band lives only while the jig runs";
    }
}

TEST_F(StationJig, RubberBandFromTheCursorToTheCurve)
{
    // The second move repeats the first and must give kNoChange. The accepted point lies past the
    // end, so the band runs from the cursor at 140,-10 to the end of the curve at 100,0.
    host::setInput({L"~40,10", L"~40,10", L"140,-10"});
    WatchedJig jig(&curve);
    ASSERT_EQ(jig.startJig(), AcEdJig::kNormal);
    const std::vector<AcEdJig::DragStatus> expected = {AcEdJig::kNormal, AcEdJig::kNoChange,
                                                       AcEdJig::kNormal};
    EXPECT_EQ(jig.samples, expected) << "an unmoved cursor is no change";
    EXPECT_EQ(jig.bandStart, AcGePoint3d(140, -10, 0));
    EXPECT_EQ(jig.bandEnd, AcGePoint3d(100, 0, 0));
    EXPECT_EQ(jig.bandColor, 253);
    EXPECT_EQ(jig.curvePoint, AcGePoint3d(100, 0, 0));
}

TEST_F(StationJig, ASecondPickAtTheSamePointFindsItsStation)
{
    // Each pick uses a new jig. Its first sample must count as a change even though the point
    // equals that of the previous pick, or the distance would not be found.
    for (int pick = 0; pick < 2; ++pick) {
        host::setInput({L"40,2"});
        StatJig jig(&curve);
        ASSERT_EQ(jig.startJig(), AcEdJig::kNormal);
        EXPECT_NEAR(jig.distance, 40.0, 1e-9) << "pick " << pick;
    }
}

}  // namespace
