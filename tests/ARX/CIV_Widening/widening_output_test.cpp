/*
 * Draws computed widening outlines as each of the three element kinds that drawAs selects and
 * checks what the drawing then holds. Build turns a lane boundary and a widening record into an
 * outline, WriteWideningOutline stores it, and Geometry reads the stored element back for
 * comparison. Later tests pass the handle of an earlier element to see when it is rewritten in
 * place, replaced or left alone. The last test saves the drawing, opens it again and finds the
 * elements by their handles. Outlines are point lists whose z holds the bulge of the segment that
 * starts at the point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "acad/dbcircle.h"
#include "acad/hostsession.h"
#include "base_curve.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "dxf_filing.h"
#include "outline_geometry.h"
#include "outline_writer.h"
#include "widening_test_support.h"
#include "win/atlcom.h"

using namespace widening_test;

namespace {

// Each test starts with the same pair: road_, an alignment named Road, and boundary_, the polyline
// tied to it as lane boundary. The boundary is the base of the widenings, while the road serves as
// an alignment that a refused write must leave untouched.
class WideningOutput : public WideningDrawingTest {
protected:
    // A road of 300 m with a lane boundary 3.5 m to its right.
    void SetUp() override
    {
        WideningDrawingTest::SetUp();
        road_ = AddRoad({vantor::civil::lineSpec(300)}, 0.0, 0.0, 0.0, L"Road");
        boundary_ = AddPolyline({{0, -3.5, 0}, {300, -3.5, 0}});
        MakeLaneBoundary(boundary_, road_);
    }

    // The check is an EXPECT because an ASSERT would need a function returning void. A failed
    // build is therefore reported, and the test goes on with whatever the outline holds.
    AcGePoint3dArray Build(twidening& w)
    {
        AcGePoint3dArray outline;
        EXPECT_GT(BuildWideningOutline(boundary_, w, outline, 1), 0);
        return outline;
    }

    // The element's geometry as the engine reads a base.
    AcGePoint3dArray Geometry(AcDbObjectId id)
    {
        // The polyline handed out through p belongs to the caller, hence the delete once its
        // vertices are copied. If the element can't be read, the empty list makes the length check
        // in ExpectSameGeometry fail against any real outline.
        AcDbPolyline* p = nullptr;
        AcGePoint3dArray points;
        if (!EntityToPointList(id, &p))
            return points;
        for (const auto& v : p->vertexData())
            points.append(AcGePoint3d(v.x, v.y, v.bulge));
        delete p;
        return points;
    }

    // Compares positions and bulges to 1e-6. The ASSERT on the lengths keeps the loop inside both
    // lists, but it ends only this helper; the calling test carries on.
    static void ExpectSameGeometry(const AcGePoint3dArray& a, const AcGePoint3dArray& b)
    {
        ASSERT_EQ(a.length(), b.length());
        for (int i = 0; i < a.length(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-6) << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-6) << i;
            // The last point starts no segment in an open outline, so its bulge has no meaning and
            // is skipped. With three points, z is compared at 0 and 1 only.
            if (i + 1 < a.length()) {
                EXPECT_NEAR(a[i].z, b[i].z, 1e-6) << i;
            }
        }
    }

    // An element that can't be opened yields an empty text, which matches none of the layer names
    // the tests expect.
    static CString LayerOf(AcDbObjectId id)
    {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
            return CString();
        CString layer = e->layer();
        e->close();
        return layer;
    }

    static bool IsErased(AcDbObjectId id) { return id.isErased(); }

    // Goes through the COM interface instead of the database object. An element that is no
    // alignment leaves the pointer a null, and the name comes back empty.
    CString AlignmentName(AcDbObjectId id)
    {
        CString name;
        IAeccDocument* document = nullptr;
        if (kelua_c3d_getAeccObject(&document, nullptr) < 1)
            return name;
        CComPtr<IDispatch> object;
        document->ObjectIdToObject(id.asOldId(), &object);
        CComPtr<IAeccAlignment> a;
        if (object)
            object->QueryInterface(__uuidof(IAeccAlignment), reinterpret_cast<void**>(&a));
        if (a) {
            CComBSTR text;
            a->get_Name(&text);
            name = text.m_str;
        }
        // Pairs with the successful kelua_c3d_getAeccObject above; the early return needs no
        // release because nothing was obtained there.
        kelua_c3d_releaseAeccObject();
        return name;
    }

    // The three kinds get three different layers, so the layer of the finished element tells which
    // setting the writer used.
    toutputsettings Settings(int drawAs, const wchar_t* name)
    {
        toutputsettings s;
        s.drawAs = drawAs;
        s.siteName = L"Site";
        s.objectName = name;
        s.polylineLayer = L"Widening";
        s.alignmentLayer = L"Widening axis";
        s.featureLineLayer = L"Widening line";
        return s;
    }

    AcDbObjectId road_, boundary_;
};

twidening ArcWidening()
{
    twidening w;
    w.type1 = 3;
    w.type2 = 3;
    w.station0 = 40;
    return w;
}

// A fresh null id in each round keeps the result of one kind from passing for the next. The writer
// returns the very pointer it was given, which the first ASSERT relies on.
TEST_F(WideningOutput, EachKindCarriesTheOutline)
{
    twidening w = ArcWidening();
    const AcGePoint3dArray outline = Build(w);
    for (int drawAs : {0, 1, 2}) {
        const toutputsettings s = Settings(drawAs, drawAs == 1 ? L"Widening A" : L"Widening F");
        AcDbObjectId id;
        ASSERT_EQ(WriteWideningOutline(&id, outline, &s, nullptr), &id);
        ASSERT_FALSE(id.isNull()) << drawAs;
        ExpectSameGeometry(Geometry(id), outline);
        EXPECT_EQ(LayerOf(id), drawAs == 0 ? L"Widening" : drawAs == 1 ? L"Widening axis" : L"Widening line");
        ASSERT_TRUE(WriteWideningData(id, boundary_, w));
    }
}

TEST_F(WideningOutput, KinkedArcBecomesAFixedArc)
{
    // A line, an arc that starts at a kink, a line tangent to that arc.
    const double b = std::tan(0.25);
    // A bulge is the tangent of a quarter of the swept angle, so the sweep of 1.0 rad gives
    // tan(0.25), about 0.255. The first line runs at heading 0 and the arc leaves at 0.4, which
    // makes the kink. The centre falls near (2.21, 18.42) and the arc ends near (21.92, 15.02) at
    // heading 1.4, the heading the last line takes up.
    AcGePoint3dArray outline;
    outline.append(AcGePoint3d(0, 0, 0));
    outline.append(AcGePoint3d(10, 0, b));
    const double r = 20, sweep = 1.0, start = 0.4;  // the arc leaves at 0.4 rad
    const double cx = 10 - r * std::sin(start), cy = r * std::cos(start);
    const AcGePoint3d end(cx + r * std::sin(start + sweep), cy - r * std::cos(start + sweep), 0);
    outline.append(end);
    outline.append(AcGePoint3d(end.x + 10 * std::cos(start + sweep), end.y + 10 * std::sin(start + sweep), 0));
    const toutputsettings s = Settings(1, L"Kinked");
    AcDbObjectId id;
    WriteWideningOutline(&id, outline, &s, nullptr);
    ASSERT_FALSE(id.isNull());
    ExpectSameGeometry(Geometry(id), outline);
}

TEST_F(WideningOutput, RebuildWithoutSettingsKeepsKindNameAndLayer)
{
    twidening w = ArcWidening();
    const AcGePoint3dArray first = Build(w);
    w.offset = 4.5;
    const AcGePoint3dArray second = Build(w);
    for (int drawAs : {0, 1, 2}) {
        const toutputsettings s = Settings(drawAs, drawAs == 1 ? L"Widening A" : L"Widening F");
        AcDbObjectId id;
        WriteWideningOutline(&id, first, &s, nullptr);
        ASSERT_FALSE(id.isNull());
        AcDbObjectId again;
        // With no settings, kind, name and layer can come only from the element behind the handle,
        // and the same id must come back.
        WriteWideningOutline(&again, second, nullptr, HandleOf(id));
        EXPECT_EQ(again, id) << drawAs;
        ExpectSameGeometry(Geometry(id), second);
        EXPECT_EQ(LayerOf(id), drawAs == 0 ? L"Widening" : drawAs == 1 ? L"Widening axis" : L"Widening line");
        if (drawAs == 1) {
            EXPECT_EQ(AlignmentName(id), L"Widening A");
        }
    }
}

// An element can't change its class in place, so another kind means a new object with a new id,
// and the old one is erased.
TEST_F(WideningOutput, ChangedKindReplacesTheElement)
{
    twidening w = ArcWidening();
    const AcGePoint3dArray outline = Build(w);
    const toutputsettings asPolyline = Settings(0, L"");
    AcDbObjectId polyline;
    WriteWideningOutline(&polyline, outline, &asPolyline, nullptr);
    const toutputsettings asAlignment = Settings(1, L"Widening A");
    AcDbObjectId alignment;
    WriteWideningOutline(&alignment, outline, &asAlignment, HandleOf(polyline));
    ASSERT_FALSE(alignment.isNull());
    EXPECT_NE(alignment, polyline);
    EXPECT_TRUE(IsErased(polyline));
    EXPECT_EQ(AlignmentName(alignment), L"Widening A");
}

TEST_F(WideningOutput, RefusedOrUnknownChangesNothing)
{
    twidening w = ArcWidening();
    const AcGePoint3dArray outline = Build(w);
    const AcGePoint3dArray roadBefore = Geometry(road_);
    const toutputsettings asPolyline = Settings(0, L"");
    AcDbObjectId polyline;
    WriteWideningOutline(&polyline, outline, &asPolyline, nullptr);

    // The name of the road is taken: no alignment, the road and the old polyline stay.
    const toutputsettings taken = Settings(1, L"Road");
    toutputsettings siteless = taken;
    siteless.siteName = L"";
    AcDbObjectId id;
    // The same refused request is made twice, first as an edit of the polyline and then as a new
    // element. Both must return a null id, and the edit must not erase the polyline before the
    // alignment exists.
    WriteWideningOutline(&id, outline, &siteless, HandleOf(polyline));
    EXPECT_TRUE(id.isNull());
    EXPECT_FALSE(IsErased(polyline));
    ExpectSameGeometry(Geometry(road_), roadBefore);
    WriteWideningOutline(&id, outline, &siteless, nullptr);
    EXPECT_TRUE(id.isNull());
    ExpectSameGeometry(Geometry(road_), roadBefore);

    // A feature line edited with a kind the writer does not know stays a feature line.
    const toutputsettings asLine = Settings(2, L"Widening F");
    AcDbObjectId line;
    WriteWideningOutline(&line, outline, &asLine, nullptr);
    toutputsettings odd = asLine;
    odd.drawAs = 3;
    WriteWideningOutline(&id, outline, &odd, HandleOf(line));
    EXPECT_EQ(id, line);
    EXPECT_FALSE(IsErased(line));
    ExpectSameGeometry(Geometry(line), outline);

    // An old handle that names nothing.
    WriteWideningOutline(&id, outline, nullptr, L"FFFFF");
    EXPECT_TRUE(id.isNull());
    ExpectSameGeometry(Geometry(polyline), outline);

    // A base of no curve kind the engine works on builds nothing.
    AcGePoint3dArray none;
    EXPECT_EQ(BuildWideningOutline(Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5)), w, none, 1), 0);
}

TEST_F(WideningOutput, SavedDrawingForOutsideReader)
{
    twidening w = ArcWidening();
    const AcGePoint3dArray outline = Build(w);
    tbusstop bus;
    bus.station = 180;
    twidening bay;
    // A bus stop is first turned into a widening record, so both outlines come from the same
    // builder.
    BusStopToWideningRecord(bus, bay);
    const AcGePoint3dArray bayOutline = Build(bay);

    const toutputsettings asPolyline = Settings(0, L""), asAlignment = Settings(1, L"Bus bay"),
                          asLine = Settings(2, L"Widening F");
    AcDbObjectId widening, busBay, line;
    WriteWideningOutline(&widening, outline, &asPolyline, nullptr);
    WriteWideningOutline(&busBay, bayOutline, &asAlignment, nullptr);
    WriteWideningOutline(&line, outline, &asLine, nullptr);
    ASSERT_TRUE(WriteWideningData(widening, boundary_, w));
    ASSERT_TRUE(WriteBusStopData(busBay, boundary_, bus));
    ASSERT_TRUE(WriteWideningData(line, boundary_, w));
    // Object ids hold only for the open database, whereas handles are stored with the drawing.
    // They are taken as text before the drawing is opened again.
    const CString wideningHandle = HandleOf(widening), bayHandle = HandleOf(busBay), lineHandle = HandleOf(line);

    // Without a target from outside, the file goes to the test's own output path, and the checks
    // below run either way.
    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("widenings.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    ASSERT_NE(vantor::host::openDrawing(path), nullptr);
    AcDbObjectId reloaded;
    ASSERT_EQ(db()->getAcDbObjectId(reloaded, false, AcDbHandle(static_cast<const wchar_t*>(wideningHandle))),
              Acad::eOk);
    twidening read;
    CString base;
    ASSERT_TRUE(ReadWideningData(reloaded, read, &base));
    EXPECT_EQ(base, HandleOf(boundary_));
    EXPECT_EQ(read.type1, 3);
    // Stations, points and lengths are compared exactly, so the stored data must keep the full
    // double through the file; only the geometry has a tolerance.
    EXPECT_EQ(read.station0, w.station0);
    EXPECT_EQ(read.p0, w.p0);
    EXPECT_EQ(read.midLength, w.midLength);
    ExpectSameGeometry(Geometry(reloaded), outline);
    ASSERT_EQ(db()->getAcDbObjectId(reloaded, false, AcDbHandle(static_cast<const wchar_t*>(bayHandle))), Acad::eOk);
    tbusstop readBus;
    ASSERT_TRUE(ReadBusStopData(reloaded, readBus, nullptr));
    EXPECT_EQ(readBus.station, 180.0);
    EXPECT_EQ(readBus.r2, bus.r2);
    ExpectSameGeometry(Geometry(reloaded), bayOutline);
    ASSERT_EQ(db()->getAcDbObjectId(reloaded, false, AcDbHandle(static_cast<const wchar_t*>(lineHandle))), Acad::eOk);
    ASSERT_TRUE(ReadWideningData(reloaded, read, nullptr));
    EXPECT_EQ(read.station0, w.station0);
    ExpectSameGeometry(Geometry(reloaded), outline);
}

}  // namespace
