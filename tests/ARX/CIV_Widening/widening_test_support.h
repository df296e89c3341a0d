#pragma once
// A drawing with the civil layer running and the widening plug-in's civil
// flag set, and builders of the bases widenings are placed on.

#include <cmath>
#include <memory>
#include <vector>

#include "KeluaXdata.h"
#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/civil_fixtures.h"
#include "civil_session.h"
#include "model_space.h"
#include "outline_geometry.h"
#include "outline_writer.h"
#include "widening_frame.h"
#include "widening_outline.h"
#include "widening_reactor.h"

namespace widening_test {

struct V {
    double x, y, bulge;
};

class WideningDrawingTest : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        CivilSessionTest::SetUp();
        RefreshCivilAvailable();
    }
    AcDbDatabase* db() const { return acdbHostApplicationServices()->workingDatabase(); }

    AcDbObjectId Add(AcDbEntity* entity)
    {
        AcDbObjectId id;
        EXPECT_EQ(AppendToModelSpace(db(), entity, id), Acad::eOk);
        entity->close();
        return id;
    }

    AcDbObjectId AddPolyline(const std::vector<V>& vertices)
    {
        auto* p = new AcDbPolyline();
        for (const V& v : vertices)
            p->addVertexAt(p->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
        return Add(p);
    }

    // A straight base along the x axis.
    AcDbObjectId Straight(double length = 200.0) { return AddPolyline({{0, 0, 0}, {length, 0, 0}}); }

    AcDbObjectId AddRoad(const std::vector<vantor::civil::ElementSpec>& elements, double startStation = 0.0,
                         double x = 0.0, double y = 0.0, const wchar_t* name = L"Road")
    {
        vantor::civil::NewAlignment spec;
        spec.name = name;
        spec.startingStation = startStation;
        AcDbObjectId id;
        EXPECT_EQ(vantor::civil::addAlignmentFromElements(db(), spec, {x, y}, 0.0, elements, id), Acad::eOk);
        return id;
    }

    static CString HandleOf(AcDbObjectId id)
    {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
            return CString();
        AcDbHandle handle;
        object->getAcDbHandle(handle);
        object->close();
        ACHAR text[17] = {};
        handle.getIntoAsciiBuffer(text, 17);
        return text;
    }

    // A widening (or bus bay) on base as the commands write it: a polyline,
    // its record and the notifier on the base.
    AcDbObjectId MakeWidening(AcDbObjectId base, twidening record)
    {
        AcGePoint3dArray outline;
        EXPECT_GT(BuildWideningOutline(base, record, outline, 1), 0);
        return WriteOutlineOn(base, outline, [&](AcDbObjectId main) { WriteWideningData(main, base, record); });
    }
    AcDbObjectId MakeBusBay(AcDbObjectId base, const tbusstop& bus)
    {
        twidening record;
        BusStopToWideningRecord(bus, record);
        AcGePoint3dArray outline;
        EXPECT_GT(BuildWideningOutline(base, record, outline, 1), 0);
        if (bus.direction == 1)
            ReverseOutline(outline);
        return WriteOutlineOn(base, outline, [&](AcDbObjectId main) { WriteBusStopData(main, base, bus); });
    }
    template <class Store>
    AcDbObjectId WriteOutlineOn(AcDbObjectId base, const AcGePoint3dArray& outline, Store store)
    {
        ReactorsOffScope quiet;
        toutputsettings settings;
        AcDbObjectId main;
        WriteWideningOutline(&main, outline, &settings, nullptr);
        store(main);
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenObject(object, base, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(AttachWideningNotifier(object), 1);
        object->close();
        return main;
    }

    // Tags a polyline as lane boundary of the alignment.
    void MakeLaneBoundary(AcDbObjectId boundary, AcDbObjectId alignment)
    {
        KeluaXdata data(boundary, AcDb::kForWrite);
        data.SetValue(L"C3D_LANE", 1);
        data.SetValue(L"ALIGNMENT_HANDLE", static_cast<const ACHAR*>(HandleOf(alignment)));
        data.Close();
    }
};

// The same, with the widening reactor's class registered and the reactors on.
class WideningReactorDrawingTest : public WideningDrawingTest {
protected:
    void SetUp() override
    {
        WideningDrawingTest::SetUp();
        KELUACIV_WideningReactor::rxInit();
        g_wideningReactorsEnabled = 1;
    }
    void TearDown() override
    {
        KELUACIV_WideningReactor::rxUninit();
        g_wideningReactorsEnabled = 1;
        WideningDrawingTest::TearDown();
    }
};


// The vertices of a polyline in plan; none when it cannot be opened.
inline std::vector<AcGePoint2d> PolylineVertices(AcDbObjectId id)
{
    std::vector<AcGePoint2d> points;
    AcDbPolyline* p = nullptr;
    if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk)
        return points;
    for (unsigned i = 0; i < p->numVerts(); ++i) {
        AcGePoint2d v;
        p->getPointAt(i, v);
        points.push_back(v);
    }
    p->close();
    return points;
}

// Width of the outline (on the right of a base along +x) at x, between its
// points.
inline double WidthAt(const AcGePoint3dArray& outline, double x)
{
    for (int i = 0; i + 1 < outline.length(); ++i) {
        const AcGePoint3d a = outline[i], b = outline[i + 1];
        if ((a.x - x) * (b.x - x) <= 0.0 && a.x != b.x)
            return -(a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
        if (a.x == x)
            return -a.y;
    }
    return outline.length() ? -outline[outline.length() - 1].y : NAN;
}

}  // namespace widening_test
