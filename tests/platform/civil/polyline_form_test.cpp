// The polyline form of an alignment: a lightweight polyline in model space
// whose vertices lie on the alignment and whose distances are stations.
#include "civil_fixture.h"

#include "civil/alignment_builder.h"
#include "civil/object_view.h"

#include "acad/dbpolyline.h"

#include <cmath>

using namespace vantor::civil;

namespace {

using PolylineForm = CivilSession;

TEST_F(PolylineForm, FollowsTheAlignmentAndIsErasedByTheCaller)
{
    NewAlignment spec;
    spec.name = L"Achse";
    spec.startingStation = 2000.0;
    AcDbObjectId id;
    // The lengths add up to 40 + 60 + 50 + 60 + 30 = 240, so the stations run from 2000 to 2240.
    // In the spirals 0 stands for the straight end, so the curve tightens to the arc's radius and
    // opens again.
    ASSERT_EQ(addAlignmentFromElements(db(), spec, {100, 100}, 0.25,
                                       {lineSpec(40), spiralSpec(0, -150, 60), arcSpec(-150, 50),
                                        spiralSpec(-150, 0, 60), lineSpec(30)},
                                       id),
              Acad::eOk);
    CComPtr<IAeccDocument> doc = document();
    CComPtr<IDispatch> object;
    ASSERT_EQ(doc->ObjectIdToObject(id.asOldId(), &object), S_OK);
    CComPtr<IAeccAlignment> axis;
    ASSERT_EQ(object->QueryInterface(IID_IAeccAlignment, reinterpret_cast<void**>(&axis)), S_OK);

    CComPtr<IAcadLWPolyline> form;
    ASSERT_EQ(axis->GetPolyline(&form), S_OK);
    CComVariant coordinates;
    ASSERT_EQ(form->get_Coordinates(&coordinates), S_OK);
    ASSERT_EQ(coordinates.vt, VT_ARRAY | VT_R8);
    LONG upper = 0;
    SafeArrayGetUBound(coordinates.parray, 1, &upper);
    // The array is flat, x then y, and its upper bound is inclusive: 28 vertices give 56 numbers,
    // upper bound 55, and (55 + 1) / 2 is 28 again.
    const long vertices = (upper + 1) / 2;
    EXPECT_EQ(vertices, 2 + 12 + 1 + 12 + 1); // line, 12 spiral arcs, arc, 12 spiral arcs, line

    LONG_PTR polylineId = 0;
    ASSERT_EQ(form->get_ObjectID(&polylineId), S_OK);
    OpenedObject<AcDbPolyline> pline(AcDbObjectId().setFromOldId(polylineId), AcDb::kForRead);
    ASSERT_TRUE(pline);
    for (long i = 0; i < vertices; ++i) {
        double xy[2];
        for (LONG k = 0; k < 2; ++k) {
            // Vertex 3, for example, has its x at index 6 and its y at index 7.
            LONG at = static_cast<LONG>(2 * i) + k;
            SafeArrayGetElement(coordinates.parray, &at, &xy[k]);
        }
        double station = 0, offset = 0;
        ASSERT_EQ(axis->StationOffset(xy[0], xy[1], &station, &offset), S_OK) << i;
        EXPECT_NEAR(offset, 0.0, 1e-6) << i;
        double along = 0;
        ASSERT_EQ(pline->getDistAtPoint(AcGePoint3d(xy[0], xy[1], 0), along), Acad::eOk) << i;
        // Distance along the polyline starts at 0 and stations at 2000: the end of the first line
        // has station 2040 and lies 40 along.
        EXPECT_NEAR(along, station - 2000.0, 2e-4) << i; // arcs for spirals: slightly shorter
    }
    // Midway along each piece the polyline stays within millimetres.
    double length = 0;
    // The parameter of an open polyline counts its vertices from 0, so the last one is vertices -
    // 1 and its distance is the whole length.
    ASSERT_EQ(pline->getDistAtParam(vertices - 1, length), Acad::eOk);
    EXPECT_NEAR(length, 240.0, 1e-3);
    // Steps of 2.5 from 0.25 miss the joints at 40, 100, 150 and 210, so the samples test the
    // curve between vertices, where arcs standing in for spirals can stray.
    for (double d = 0.25; d < length; d += 2.5) {
        AcGePoint3d p;
        ASSERT_EQ(pline->getPointAtDist(d, p), Acad::eOk);
        double station = 0, offset = 0;
        ASSERT_EQ(axis->StationOffset(p.x, p.y, &station, &offset), S_OK);
        EXPECT_LT(std::fabs(offset), 1e-3) << d;
    }
    // The polyline is still open for read and must be closed before Delete can erase it.
    pline->close();
    ASSERT_EQ(form->Delete(), S_OK);
    CComVariant gone;
    EXPECT_EQ(form->get_Coordinates(&gone), E_OBJECT_ERASED);
}

// An alignment just added has no elements to draw. Any failing code will do, but the out pointer
// must stay empty.
TEST_F(PolylineForm, AlignmentWithoutEntitiesHasNone)
{
    CComPtr<IAeccAlignments> siteless;
    ASSERT_EQ(document()->get_AlignmentsSiteless(&siteless), S_OK);
    CComPtr<IAeccAlignment> empty;
    ASSERT_EQ(siteless->Add(CComBSTR(L"Leer"), CComBSTR(L"0"), CComVariant(), CComVariant(), &empty), S_OK);
    CComPtr<IAcadLWPolyline> form;
    EXPECT_TRUE(FAILED(empty->GetPolyline(&form)));
    EXPECT_TRUE(!form);
}

} // namespace
