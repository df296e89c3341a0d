#pragma once
// A drawing with the civil layer running and roads (alignments of lines,
// arcs and spirals) for the tests of the lane data, the reactors and the
// lane run.

#include <string>
#include <vector>

#include "acad/dbdatabase.h"
#include "acad/dbhatch.h"
#include "acad/dbopen.h"
#include "alignment_data.h"
#include "civ_lib.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/db_alignment.h"
#include "civil_connection.h"
#include "civil_session.h"
#include "lane_run.h"
#include "lane_run_data.h"
#include "lane_table.h"
#include "lanes_frame.h"
#include "win/atlcom.h"

namespace lanes_test {

inline std::vector<vantor::civil::ElementSpec> RoadElements()
{
    using namespace vantor::civil;
    return {lineSpec(100), spiralSpec(0, 250, 60), arcSpec(250, 80), spiralSpec(250, 0, 60), lineSpec(100)};
}

struct LaneSpecRow {
    int number;
    const wchar_t* name;
    double width;
};

class LaneDrawingTest : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        vantor::test::CivilSessionTest::SetUp();
        SetLanesReactorsEnabled(1);
    }
    void TearDown() override
    {
        SetLanesReactorsEnabled(0);
        vantor::test::CivilSessionTest::TearDown();
    }

    AcDbDatabase* db() const { return acdbHostApplicationServices()->workingDatabase(); }

    AcDbObjectId AddSite(const std::wstring& name)
    {
        AcDbObjectId site;
        EXPECT_EQ(vantor::civil::addSite(db(), name, site), Acad::eOk);
        return site;
    }

    AcDbObjectId AddRoad(const std::wstring& name, AcDbObjectId site = AcDbObjectId(), double x = 1000.0,
                         double y = 2000.0, std::vector<vantor::civil::ElementSpec> elements = RoadElements())
    {
        vantor::civil::NewAlignment spec;
        spec.name = name;
        spec.site = site;
        spec.startingStation = 500.0;
        AcDbObjectId id;
        EXPECT_EQ(vantor::civil::addAlignmentFromElements(db(), spec, {x, y}, 0.4, elements, id), Acad::eOk);
        return id;
    }

    // Moves the road's geometry to a new start, as an edit in the civil model.
    void MoveRoad(AcDbObjectId id, double x, double y)
    {
        AeccDbAlignment* road = nullptr;
        ASSERT_EQ(acdbOpenObject(road, id, AcDb::kForWrite), Acad::eOk);
        road->setEntities(vantor::civil::entitiesFromElements({x, y}, 0.4, RoadElements()));
        road->close();
    }

    // Loads the site tree once, which gives every alignment its dictionary.
    void LoadLaneData()
    {
        CivilConnection connection(true, true);
        CPtrArray sites;
        LoadSitesWithLaneData(&sites);
        kelua_c3d_relsites(&sites);
    }

    void WriteLaneRows(const CString& handle, const std::vector<LaneSpecRow>& rows)
    {
        CStringArray set[4];
        for (const LaneSpecRow& row : rows) {
            CString text;
            text.Format(L"%d", row.number);
            set[0].Add(text);
            set[1].Add(row.name);
            text.Format(L"%f", row.width);
            set[2].Add(text);
            set[3].Add(L"1");
        }
        ASSERT_EQ(WriteLanes(handle, set), static_cast<int>(rows.size()));
    }

    // The road's automation object through the plug-in's connection.
    CComPtr<IAeccAlignment> Alignment(AcDbObjectId id)
    {
        CivilConnection connection(true, false);
        CComPtr<IDispatch> object;
        object.p = connection.ObjectOf(id);
        CComPtr<IAeccAlignment> alignment;
        alignment.p = AsAlignment(object);
        return alignment;
    }

    // An interactive run whose dialog is accepted after tweak changed it.
    int RunAccepted(AcDbObjectId id, const std::function<void(LaneRunData&)>& tweak = {})
    {
        CComPtr<IAeccAlignment> alignment = Alignment(id);
        return RunLanesAsked(alignment, [&](LaneRunData& run) {
            run.hatchPresent = true;
            run.drawWidenings = true;
            if (tweak)
                tweak(run);
            StoreAcceptedLaneOptions(run, false);
            return true;
        });
    }

    // The vertices of the hatch's first loop; empty when it does not open.
    static AcGePoint2dArray HatchLoop(AcDbObjectId id)
    {
        AcGePoint2dArray loop;
        AcDbHatch* hatch = nullptr;
        if (acdbOpenObject(hatch, id, AcDb::kForRead) != Acad::eOk)
            return loop;
        Adesk::Int32 type = 0;
        AcGeDoubleArray bulges;
        hatch->getLoopAt(0, type, loop, bulges);
        hatch->close();
        return loop;
    }

    int RunSilently(AcDbObjectId id)
    {
        CComPtr<IAeccAlignment> alignment = Alignment(id);
        return RunLanes(alignment, nullptr, kSilentLaneRun);
    }
};

}  // namespace lanes_test
