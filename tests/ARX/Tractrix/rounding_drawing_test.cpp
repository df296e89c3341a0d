// Each solution drawn with its edges, saved as DXF and read back: the arcs
// still touch the edges and each other.

#include <memory>
#include <string>

#include "acad/acdocman.h"
#include "dxf_filing.h"
#include "drawing_helpers.h"
#include "rounding_test_support.h"

namespace {

using namespace tractrix_test;

class RoundingDrawing : public RoundingTest {
protected:
    struct Drawn {
        std::string name;
        AcDbObjectId input, output, rounding;
    };

    // Solves between the edges and adds the rounding's polyline on its layer.
    Drawn Solve(const std::string& name, keluaZaokrozitev& r, AcDbObjectId input, AcGePoint3d pickV,
                AcDbObjectId output, AcGePoint3d pickI)
    {
        Drawn d{name, input, output, {}};
        EXPECT_EQ(PickEdges(r, input, pickV, output, pickI), 0) << name;
        EXPECT_EQ(r.FindSolution(1), 0) << name;
        AcDbPolyline* p = nullptr;
        RoundingInternals::createPoly(r, p);
        EXPECT_NE(p, nullptr) << name;
        if (p) {
            p->setLayer(L"Rounding");
            d.rounding = Add(p);
        }
        return d;
    }
};

TEST_F(RoundingDrawing, SavedDrawingForOutsideReader)
{
    EnsureLayer(L"Rounding", 1);
    std::vector<Drawn> drawn;

    // One arc between a line and an arc that bends away from it.
    keluaZaokrozitev1 one(1);
    drawn.push_back(Solve("one arc", one, AddLine(Pt(-100, 0), Pt(10, 0)), Pt(-50, 0),
                          Add(new AcDbArc(Pt(60, 0), 60, kPi / 2, 200 * kPi / 180)), Pt(30, 52)));

    // Two arcs between a flat arc of a polyline and a line.
    keluaZaokrozitev2 two(1);
    drawn.push_back(Solve("two arcs", two, AddPolyline({{150, 0, 0}, {250, 0, 0.1}, {350, 0, 0}}), Pt(200, 0),
                          AddLine(Pt(300, -40), Pt(300, 100)), Pt(300, 60)));

    // Three arcs between a line and a polyline turning right.
    keluaZaokrozitev3 three(1);
    const double quarter = -std::tan(kPi / 8);
    drawn.push_back(Solve("three arcs", three, AddLine(Pt(400, 0), Pt(620, 0)), Pt(500, 0),
                          AddPolyline({{600, -20, 0}, {600, 10, quarter}, {660, 70, 0}}), Pt(600, 5)));

    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("roundings.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));

    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(reloaded.dxfIn(vantor::test::wide(path).c_str()), Acad::eOk) << reloaded.lastDxfError();
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.name);
        AcDbEntity* input = nullptr;
        AcDbEntity* output = nullptr;
        AcDbEntity* rounding = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(input, vantor::test::sameObjectIn(reloaded, d.input), AcDb::kForRead),
                  Acad::eOk);
        ASSERT_EQ(acdbOpenAcDbEntity(output, vantor::test::sameObjectIn(reloaded, d.output), AcDb::kForRead),
                  Acad::eOk);
        ASSERT_EQ(acdbOpenAcDbEntity(rounding, vantor::test::sameObjectIn(reloaded, d.rounding), AcDb::kForRead),
                  Acad::eOk);
        const auto* polyline = AcDbPolyline::cast(rounding);
        ASSERT_NE(polyline, nullptr);
        ExpectTangentChain(*polyline, *AcDbCurve::cast(input), *AcDbCurve::cast(output), 1e-9);
        input->close();
        output->close();
        rounding->close();
    }
}

}  // namespace
