/*
 * Checks two drawing helpers against a test drawing: the lookup of an axis dictionary by its
 * stored name, and the making of a polyline whose points carry the bulge in z.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "KeluaXrecord.h"
#include "widening_test_support.h"

using namespace widening_test;

namespace {

class WideningFrame : public WideningDrawingTest {};

TEST_F(WideningFrame, AxisDictionaryByName)
{
    auto axis = [](const wchar_t* dictionary, const wchar_t* name) {
        KeluaXrecord record(dictionary, AcDb::kForWrite);
        record.Set(L"NAME", 1, CString(name));
    };
    axis(L"KELUA_AK", L"Main");  // the switches' dictionary, no axis
    axis(L"KELUA_AK_12", L"Side");
    axis(L"KELUA_AK_3", L"Main");
    axis(L"KELUA_AK_5", L"Main");
    // Two dictionaries hold "Main"; 3 is returned, not 5. The comparison is case-sensitive, so
    // "main" finds nothing.
    EXPECT_EQ(FindAxisDictionary(L"Main"), L"3");
    EXPECT_EQ(FindAxisDictionary(L"Side"), L"12");
    EXPECT_EQ(FindAxisDictionary(L"main"), L"");
    EXPECT_EQ(FindAxisDictionary(L"None"), L"");
}

TEST_F(WideningFrame, ModelSpacePolylineTakesBulgesFromZ)
{
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 1));
    points.append(AcGePoint3d(10, 0, 0));
    const AcDbObjectId id = CreateModelSpacePolyline(points, L"0", 255);
    AcDbPolyline* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, id, AcDb::kForRead), Acad::eOk);
    double length = 0;
    p->getDistAtParam(1, length);
    // Bulge 1 is a half circle: over a chord of 10 the radius is 5 and the length 5 * pi, about
    // 15.7.
    EXPECT_NEAR(length, 5 * std::numbers::pi, 1e-9);
    EXPECT_FALSE(p->isClosed());
    EXPECT_EQ(p->colorIndex(), 256);
    p->close();
}

}  // namespace
