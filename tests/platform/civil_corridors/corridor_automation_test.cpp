// Corridors as callers walk them through the roadway application: baselines,
// regions and their stations, the applied assembly at a section station with
// its subassemblies, shapes, links, points and codes; added stations and the
// rebuild; refused description files.
#include "../civil/civil_fixture.h"
#include "corridor_drawing.h"

#include "civil/aecc_interfaces.h"
#include "civil/variant_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vantor::civil;

namespace {

// Builds a VT_INT index, whereas CComVariant(i) from an int or long gives VT_I4. The tests use
// both, so the collections have to accept either type.
CComVariant intIndex(int i)
{
    CComVariant v;
    v.vt = VT_INT;
    v.intVal = i;
    return v;
}

// Stations travel as VT_R8 variants; a text variant is refused, as
// AppliedAssembliesExistOnlyAtSectionStations checks.
CComVariant stationVariant(double s)
{
    CComVariant v;
    v.vt = VT_R8;
    v.dblVal = s;
    return v;
}

// Reads the codes in collection order. A null BSTR is a valid empty string and becomes L"". EXPECT
// is used because ASSERT cannot return from a function that has a result.
std::vector<std::wstring> codesOf(IAeccCorridorCodes* codes)
{
    std::vector<std::wstring> out;
    long n = 0;
    EXPECT_EQ(codes->get_Count(&n), S_OK);
    for (long i = 0; i < n; ++i) {
        CComBSTR code;
        EXPECT_EQ(codes->Item(CComVariant(i), &code), S_OK);
        out.emplace_back(code.m_str ? code.m_str : L"");
    }
    return out;
}

std::vector<double> stationsOf(IAeccBaselineRegion* region)
{
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(region->GetStations(&array), S_OK);
    // The variant takes over the array that GetStations handed out and destroys it when it goes
    // out of scope, so there is no SafeArrayDestroy here.
    CComVariant holder;
    holder.vt = VT_ARRAY | VT_R8;
    holder.parray = array;
    std::vector<double> out;
    EXPECT_TRUE(doublesOf(holder, out));
    return out;
}

// Gives each test a drawing with one crowned corridor and walks down to its first baseline and
// region the way an outside caller does: running application, roadway application, document,
// corridors. The tests start from these four interface pointers.
class CorridorTest : public CivilSession {
protected:
    void SetUp() override
    {
        CivilSession::SetUp();
        // The corridor must be in the drawing before the collections below are asked for their
        // first item.
        drawing_ = vantor::test::addCrownCorridor(db());
        ASSERT_FALSE(drawing_.corridor.isNull());
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID(L"AutoCAD.Application.18", &clsid), S_OK);
        CComPtr<IUnknown> running;
        // Attaches to the application already running in this process's session instead of
        // creating a new one.
        ASSERT_EQ(GetActiveObject(clsid, nullptr, &running), S_OK);
        CComPtr<IAcadApplication> acad;
        ASSERT_EQ(running->QueryInterface(&acad), S_OK);
        CComPtr<IDispatch> roadway;
        ASSERT_EQ(acad->GetInterfaceObject(CComBSTR(L"AeccXUiRoadway.AeccRoadwayApplication.8.0"), &roadway), S_OK);
        CComPtr<IAeccApplication> application;
        // Asks for the roadway interface but keeps the result as IAeccApplication, since
        // get_ActiveDocument is all that is needed from it. The explicit IID is required because
        // the pointer's type would select the other interface.
        ASSERT_EQ(roadway->QueryInterface(IID_IAeccRoadwayApplication, reinterpret_cast<void**>(&application)), S_OK);
        CComPtr<IAeccDocument> document;
        ASSERT_EQ(application->get_ActiveDocument(&document), S_OK);
        CComPtr<IAeccRoadwayDocument> roadwayDocument;
        // Corridors hang on the roadway document, so the general document has to be queried for
        // that interface first.
        ASSERT_EQ(document->QueryInterface(&roadwayDocument), S_OK);
        ASSERT_EQ(roadwayDocument->get_Corridors(&corridors_), S_OK);
        ASSERT_EQ(corridors_->Item(intIndex(0), &corridor_), S_OK);
        CComPtr<IAeccBaselines> baselines;
        ASSERT_EQ(corridor_->get_Baselines(&baselines), S_OK);
        ASSERT_EQ(baselines->Item(intIndex(0), &baseline_), S_OK);
        CComPtr<IAeccBaselineRegions> regions;
        ASSERT_EQ(baseline_->get_BaselineRegions(&regions), S_OK);
        ASSERT_EQ(regions->Item(intIndex(0), &region_), S_OK);
    }
    void TearDown() override
    {
        // Released from the region upwards and before the base class ends the session. Left to the
        // destructors, the pointers would outlive the drawing they refer to.
        region_.Release();
        baseline_.Release();
        corridor_.Release();
        corridors_.Release();
        CivilSession::TearDown();
    }

    // Drops the HRESULT on purpose: a null pointer already says that there is no section at the
    // station. Tests that care about the result code call the baseline directly.
    CComPtr<IAeccAppliedAssembly> appliedAt(double station)
    {
        CComPtr<IAeccAppliedAssembly> applied;
        baseline_->GetAppliedAssemblyAtStation(stationVariant(station), &applied);
        return applied;
    }

    vantor::test::CorridorDrawing drawing_;
    CComPtr<IAeccCorridors> corridors_;
    CComPtr<IAeccCorridor> corridor_;
    CComPtr<IAeccBaseline> baseline_;
    CComPtr<IAeccBaselineRegion> region_;
};

TEST_F(CorridorTest, CorridorBaselineAndRegionAsDescribed)
{
    long count = 0;
    ASSERT_EQ(corridors_->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    CComBSTR name, description;
    ASSERT_EQ(corridor_->get_Name(&name), S_OK);
    ASSERT_EQ(corridor_->get_Description(&description), S_OK);
    EXPECT_STREQ(name, L"Ortsdurchfahrt");
    EXPECT_STREQ(description, L"zweistreifig");
    // The same Item method takes a name as well as a number.
    CComPtr<IAeccCorridor> byName;
    EXPECT_EQ(corridors_->Item(CComVariant(L"Ortsdurchfahrt"), &byName), S_OK);

    // The baseline's alignment is the drawing's alignment (same handle).
    CComPtr<IAeccAlignment> alignment;
    ASSERT_EQ(baseline_->get_Alignment(&alignment), S_OK);
    LONG_PTR id = 0;
    ASSERT_EQ(alignment->get_ObjectID(&id), S_OK);
    // Equal object ids show that the baseline answers the alignment itself and not a copy of it.
    EXPECT_EQ(id, drawing_.alignment.asOldId());
    CComPtr<IAeccProfile> profile;
    ASSERT_EQ(baseline_->get_Profile(&profile), S_OK);
    double elevation = 0;
    ASSERT_EQ(profile->ElevationAt(50, &elevation), S_OK);
    EXPECT_NEAR(elevation, 101, 1e-9);

    // Starting from -1 keeps an output that was never written from passing for station 0.
    double start = -1, end = -1;
    ASSERT_EQ(region_->get_StartStation(&start), S_OK);
    ASSERT_EQ(region_->get_EndStation(&end), S_OK);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 100);
    // Both ends are included, and 35 stands between the regular 20 m steps as a station of its
    // own.
    EXPECT_EQ(stationsOf(region_), (std::vector<double>{0, 20, 35, 40, 60, 80, 100}));
    CComPtr<IAeccBaselineStations> stations;
    ASSERT_EQ(region_->get_Stations(&stations), S_OK);
    // The second way to the same stations. Bounds 0 to 6 mean seven values counted from 0. No
    // variant owns this array, so it is destroyed by hand.
    SAFEARRAY* array = nullptr;
    ASSERT_EQ(stations->GetStations(&array), S_OK);
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 6);
    SafeArrayDestroy(array);
}

TEST_F(CorridorTest, ShapesLinksAndPointsAtEverySectionStation)
{
    // Repeated at all seven stations, since the assembly is the same along the region and only the
    // station in the expected ring differs.
    for (double station : stationsOf(region_)) {
        CComPtr<IAeccAppliedAssembly> applied = appliedAt(station);
        ASSERT_TRUE(applied) << station;
        CComPtr<IAeccAppliedSubassemblies> subs;
        ASSERT_EQ(applied->get_AppliedSubassemblies(&subs), S_OK);
        long subCount = 0;
        ASSERT_EQ(subs->get_Count(&subCount), S_OK);
        ASSERT_EQ(subCount, 2);
        CComPtr<IAeccAppliedSubassembly> left;
        // Item 0 is the left lane. Its shape codes are compared in order, not as a set.
        ASSERT_EQ(subs->Item(intIndex(0), &left), S_OK);
        CComPtr<IAeccCorridorCodes> shapeCodes;
        ASSERT_EQ(left->get_ShapeCodes(&shapeCodes), S_OK);
        EXPECT_EQ(codesOf(shapeCodes), (std::vector<std::wstring>{L"Belag", L"Pave"}));

        // The shape is a ring: the points of its links, last of each left out,
        // run round the pavement of the left lane.
        CComPtr<IAeccCalculatedShapes> shapes;
        ASSERT_EQ(applied->GetShapesByCode(CComBSTR(L"Pave"), &shapes), S_OK);
        long shapeCount = 0;
        ASSERT_EQ(shapes->get_Count(&shapeCount), S_OK);
        ASSERT_EQ(shapeCount, 1); // only the left lane's shape carries "Pave"
        CComPtr<IAeccCalculatedShape> shape;
        ASSERT_EQ(shapes->Item(CComVariant(0L), &shape), S_OK);
        CComPtr<IAeccCalculatedLinks> links;
        ASSERT_EQ(shape->get_CalculatedLinks(&links), S_OK);
        long linkCount = 0;
        ASSERT_EQ(links->get_Count(&linkCount), S_OK);
        // Four links close the outline of the pavement: top, outer edge, bottom and inner edge.
        ASSERT_EQ(linkCount, 4);
        std::vector<std::vector<double>> ring;
        for (long l = 0; l < linkCount; ++l) {
            CComPtr<IAeccCalculatedLink> link;
            ASSERT_EQ(links->Item(CComVariant(l), &link), S_OK);
            CComPtr<IAeccCalculatedPoints> points;
            ASSERT_EQ(link->get_CalculatedPoints(&points), S_OK);
            long pointCount = 0;
            ASSERT_EQ(points->get_Count(&pointCount), S_OK);
            ASSERT_EQ(pointCount, 2);
            CComPtr<IAeccCalculatedPoint> point;
            // The first point of each link is enough, because its second point is where the next
            // link begins. Four links therefore give four corners and none twice.
            ASSERT_EQ(points->Item(CComVariant(0L), &point), S_OK);
            CComVariant soe;
            ASSERT_EQ(point->GetStationOffsetElevationToBaseline(&soe), S_OK);
            std::vector<double> values;
            ASSERT_TRUE(doublesOf(soe, values));
            ring.push_back(values);
        }
        // Values are station, offset and elevation, with left offsets negative and elevations
        // measured from the baseline, not absolute. The edge falls 3.5 * 0.02 = 0.07, and the
        // underside lies 0.5 lower: -0.07 - 0.5 = -0.57.
        const std::vector<std::vector<double>> expected = {
            {station, 0, 0}, {station, -3.5, -0.07}, {station, -3.5, -0.57}, {station, 0, -0.5}};
        // Compares the doubles exactly, so a change in how the points are calculated can fail here
        // through rounding alone.
        EXPECT_EQ(ring, expected) << station;
    }
}

TEST_F(CorridorTest, CodesOfLinksAndPointsAndTheCrossSlopeTheyGive)
{
    // The cross slopes a caller computes from pavement links ending at an
    // edge point: the crowned section falls 2 % to both sides.
    CComPtr<IAeccAppliedAssembly> applied = appliedAt(40);
    ASSERT_TRUE(applied);
    CComPtr<IAeccCalculatedLinks> links;
    ASSERT_EQ(applied->get_CalculatedLinks(&links), S_OK);
    long n = 0;
    ASSERT_EQ(links->get_Count(&n), S_OK);
    // The links of both subassemblies together, in contrast to the previous test, which takes
    // those of one shape.
    ASSERT_EQ(n, 8);
    std::vector<std::pair<double, double>> edges; // offset, elevation
    for (long i = 0; i < n; ++i) {
        CComPtr<IAeccCalculatedLink> link;
        ASSERT_EQ(links->Item(CComVariant(i), &link), S_OK);
        CComPtr<IAeccCorridorCodes> codes;
        ASSERT_EQ(link->get_CorridorCodes(&codes), S_OK);
        const auto linkCodes = codesOf(codes);
        // Most links are skipped; the links coded "Pave" are the ones whose slope is wanted.
        if (std::find(linkCodes.begin(), linkCodes.end(), L"Pave") == linkCodes.end())
            continue;
        CComPtr<IAeccCalculatedPoints> points;
        ASSERT_EQ(link->get_CalculatedPoints(&points), S_OK);
        CComPtr<IAeccCalculatedPoint> last;
        // Item 1 is the second and last point of the link, its outer end. It must carry "ETW",
        // which shows that the links run from the crown outwards.
        ASSERT_EQ(points->Item(CComVariant(1L), &last), S_OK);
        CComPtr<IAeccCorridorCodes> pointCodes;
        ASSERT_EQ(last->get_CorridorCodes(&pointCodes), S_OK);
        const auto lastCodes = codesOf(pointCodes);
        ASSERT_NE(std::find(lastCodes.begin(), lastCodes.end(), L"ETW"), lastCodes.end());
        CComVariant soe;
        ASSERT_EQ(last->GetStationOffsetElevationToBaseline(&soe), S_OK);
        std::vector<double> v;
        ASSERT_TRUE(doublesOf(soe, v));
        edges.emplace_back(v[1], v[2]);
    }
    ASSERT_EQ(edges.size(), 2u);
    // The left offset is negative, so it is negated to get a distance: 100 * -0.07 / 3.5 = -2. The
    // right edge has a positive offset and needs no change of sign. Both slopes come out negative
    // because the road falls away from the crown.
    EXPECT_NEAR(100 * edges[0].second / -edges[0].first, -2.0, 1e-12);
    EXPECT_NEAR(100 * edges[1].second / edges[1].first, -2.0, 1e-12);

    // The left edge's codes in their order, the "ß" read from the 8-bit file.
    CComPtr<IAeccCalculatedPoints> coded;
    ASSERT_EQ(applied->GetPointsByCode(CComBSTR(L"Fahrspurrand_Au\u00DFen"), &coded), S_OK);
    ASSERT_EQ(coded->get_Count(&n), S_OK);
    EXPECT_EQ(n, 1);
    // Codes compare exactly.
    CComPtr<IAeccCalculatedLinks> lowerCase;
    // A code that nothing carries is no error: the call succeeds and gives an empty collection.
    ASSERT_EQ(applied->GetLinksByCode(CComBSTR(L"pave"), &lowerCase), S_OK);
    ASSERT_EQ(lowerCase->get_Count(&n), S_OK);
    EXPECT_EQ(n, 0);
}

TEST_F(CorridorTest, AppliedAssembliesExistOnlyAtSectionStations)
{
    struct Case {
        double station;
        bool exists;
        double appliedStation;
    };
    // The match has a small tolerance: 20.0000005 finds the section at 20, while 20.00001 finds
    // none. 10 lies inside the region but between sections, -20 and 120 lie outside it, and all
    // three get the same answer.
    const Case cases[] = {
        {0, true, 0},     {20, true, 20},        {20.0000005, true, 20}, {35, true, 35},
        {100, true, 100}, {20.00001, false, 0},  {10, false, 0},         {-20, false, 0},
        {120, false, 0},
    };
    for (const Case& c : cases) {
        CComPtr<IAeccAppliedAssembly> applied;
        const HRESULT hr = baseline_->GetAppliedAssemblyAtStation(stationVariant(c.station), &applied);
        // S_FALSE counts as success for the SUCCEEDED macro, so callers have to look at the
        // pointer or compare with S_OK.
        EXPECT_EQ(hr, c.exists ? S_OK : S_FALSE) << c.station;
        EXPECT_EQ(applied != nullptr, c.exists) << c.station;
        if (applied) {
            double s = -1;
            ASSERT_EQ(applied->get_Station(&s), S_OK);
            // The assembly reports its section's own station, so asking for 20.0000005 gives
            // exactly 20.
            EXPECT_EQ(s, c.appliedStation);
        }
    }
    // A station that is no number is refused.
    CComPtr<IAeccAppliedAssembly> none;
    EXPECT_EQ(baseline_->GetAppliedAssemblyAtStation(CComVariant(L"zwanzig"), &none), E_INVALIDARG);
}

// A region answers its own assembly at each of its section stations, so at
// a station where two regions meet each has its own section.
TEST_F(CorridorTest, RegionsMeetingAtAStationEachAnswerTheirOwnAssembly)
{
    // Two regions share station 40. Their assemblies differ in name alone, so the name tells which
    // region answered.
    ASSERT_FALSE(addCorridor(db(), parseCorridorDescription("corridor Wechsel\n"
                                                            "assembly Flach\nsubassembly s\npoint P 0 0\n"
                                                            "assembly Dach\nsubassembly s\npoint P 0 0\n"
                                                            "baseline \"Achse 1\" Gradiente\n"
                                                            "region Eben 0 40 20 Flach\n"
                                                            "region Gewoelbt 40 60 20 Dach\n",
                                                            "wechsel.corridor"))
                     .isNull());
    CComPtr<IAeccCorridor> corridor;
    ASSERT_EQ(corridors_->Item(CComVariant(L"Wechsel"), &corridor), S_OK);
    CComPtr<IAeccBaselines> baselines;
    CComPtr<IAeccBaseline> baseline;
    CComPtr<IAeccBaselineRegions> regions;
    ASSERT_EQ(corridor->get_Baselines(&baselines), S_OK);
    ASSERT_EQ(baselines->Item(intIndex(0), &baseline), S_OK);
    ASSERT_EQ(baseline->get_BaselineRegions(&regions), S_OK);
    // Station 40 is expected twice, as the last of region 0 with "Flach" and as the first of
    // region 1 with "Dach".
    const struct {
        int region;
        std::vector<double> stations;
        const wchar_t* assembly;
    } expected[] = {{0, {0, 20, 40}, L"Flach"}, {1, {40, 60}, L"Dach"}};
    for (const auto& e : expected) {
        CComPtr<IAeccBaselineRegion> region;
        CComPtr<IAeccAppliedAssemblies> assemblies;
        ASSERT_EQ(regions->Item(intIndex(e.region), &region), S_OK);
        ASSERT_EQ(region->get_AppliedAssemblies(&assemblies), S_OK);
        long count = 0;
        ASSERT_EQ(assemblies->get_Count(&count), S_OK);
        ASSERT_EQ(count, static_cast<long>(e.stations.size()));
        for (long i = 0; i < count; ++i) {
            // Items are fetched by position, which keeps the two sections at 40 apart; a lookup by
            // station on the baseline could return just one of them.
            CComPtr<IAeccAppliedAssembly> applied;
            ASSERT_EQ(assemblies->Item(CComVariant(i), &applied), S_OK);
            double station = -1;
            CComBSTR name;
            ASSERT_EQ(applied->get_Station(&station), S_OK);
            ASSERT_EQ(applied->get_Name(&name), S_OK);
            EXPECT_EQ(station, e.stations[static_cast<size_t>(i)]);
            EXPECT_STREQ(name, e.assembly) << station;
        }
        CComPtr<IAeccAppliedAssembly> beyond;
        // The count itself is one past the last index. It is refused, and the output pointer stays
        // null.
        EXPECT_EQ(assemblies->Item(CComVariant(count), &beyond), E_INVALIDARG);
        EXPECT_EQ(beyond, nullptr);
    }
}

TEST_F(CorridorTest, AnAddedStationAppearsAfterTheRebuild)
{
    // Makes sure that 50 is no section yet, otherwise finding it after the rebuild would prove
    // nothing.
    EXPECT_FALSE(appliedAt(50));
    // Stations can be added through the baseline or through the region, with or without a
    // description. Both wait for Rebuild.
    ASSERT_EQ(baseline_->AddStation(50, CComBSTR(L"P 12")), S_OK);
    ASSERT_EQ(region_->AddStation(70.5, CComBSTR(L"")), S_OK);
    // Not before the rebuild.
    EXPECT_FALSE(appliedAt(50));
    // The region's list is still the original seven; sections and list change together at the
    // rebuild.
    EXPECT_EQ(stationsOf(region_).size(), 7u);
    ASSERT_EQ(corridor_->Rebuild(), S_OK);
    EXPECT_TRUE(appliedAt(50));
    EXPECT_TRUE(appliedAt(70.5));
    // The new stations are sorted in among the old ones, giving nine.
    EXPECT_EQ(stationsOf(region_), (std::vector<double>{0, 20, 35, 40, 50, 60, 70.5, 80, 100}));

    // Outside every region: refused, nothing changes.
    EXPECT_EQ(baseline_->AddStation(150, CComBSTR(L"")), E_INVALIDARG);
    // The region runs from 0 to 100, so 150 and -1 belong nowhere. The second rebuild shows that a
    // refused station was not kept waiting: the count stays at nine.
    EXPECT_EQ(region_->AddStation(-1, CComBSTR(L"")), E_INVALIDARG);
    ASSERT_EQ(corridor_->Rebuild(), S_OK);
    EXPECT_EQ(stationsOf(region_).size(), 9u);
}

TEST_F(CorridorTest, ObjectIdToObjectAnswersTheCorridor)
{
    // Reaches the corridor from its object id alone, without the corridors collection. Equal
    // handles then show that both ways lead to the same object.
    CComPtr<IAeccDocument> doc = document();
    CComPtr<IDispatch> object;
    ASSERT_EQ(doc->ObjectIdToObject(drawing_.corridor.asOldId(), &object), S_OK);
    CComPtr<IAeccCorridor> corridor;
    ASSERT_EQ(object->QueryInterface(&corridor), S_OK);
    CComBSTR className, handle, viaCollection;
    ASSERT_EQ(corridor->get_ObjectName(&className), S_OK);
    EXPECT_STREQ(className, L"AeccDbCorridor");
    ASSERT_EQ(corridor->get_Handle(&handle), S_OK);
    ASSERT_EQ(corridor_->get_Handle(&viaCollection), S_OK);
    EXPECT_STREQ(handle, viaCollection);
}

TEST_F(CorridorTest, NamesStayUnique)
{
    // The baseline line names an alignment but no profile, which the last check below relies on.
    std::string text = "corridor Zweite\nassembly A\nsubassembly S\npoint P 0 0\nbaseline \"Achse 1\"\nregion R 0 10 5 A\n";
    addCorridor(db(), parseCorridorDescription(text, "second.corridor"));
    CComPtr<IAeccCorridor> second;
    // The new corridor follows the fixture's one, so it has index 1.
    ASSERT_EQ(corridors_->Item(intIndex(1), &second), S_OK);
    // A name already taken and an empty name are both refused, and the old name stays. Corridors
    // are looked up by name, so a duplicate would make that lookup ambiguous.
    EXPECT_EQ(second->put_Name(CComBSTR(L"Ortsdurchfahrt")), E_INVALIDARG);
    EXPECT_EQ(second->put_Name(CComBSTR(L"")), E_INVALIDARG);
    CComBSTR name;
    ASSERT_EQ(second->get_Name(&name), S_OK);
    EXPECT_STREQ(name, L"Zweite");
    // A baseline without a profile answers none.
    CComPtr<IAeccBaselines> baselines;
    ASSERT_EQ(second->get_Baselines(&baselines), S_OK);
    CComPtr<IAeccBaseline> baseline;
    ASSERT_EQ(baselines->Item(intIndex(0), &baseline), S_OK);
    CComPtr<IAeccProfile> profile;
    // A missing profile is reported as a failure, unlike a missing section, which gives S_FALSE.
    EXPECT_EQ(baseline->get_Profile(&profile), E_FAIL);
}

TEST_F(CorridorTest, RefusedDescriptionsChangeNothing)
{
    struct Case {
        std::string text;
        const char* expected;
    };
    const std::string body = "assembly A\nsubassembly S\npoint P 0 0\n";
    const Case cases[] = {
        {"corridor Ortsdurchfahrt\n" + body + "baseline \"Achse 1\"\nregion R 0 10 5 A\n",
         "dup.corridor:1: a corridor named \"Ortsdurchfahrt\" exists already"},
        {"corridor Neu\n" + body + "baseline \"Achse 9\"\nregion R 0 10 5 A\n",
         "dup.corridor:5: the drawing has no alignment \"Achse 9\""},
        {"corridor Neu\n" + body + "baseline \"Achse 1\" Gradiente2\nregion R 0 10 5 A\n",
         "dup.corridor:5: the alignment has no profile \"Gradiente2\""},
        {"corridor Neu\n" + body + "baseline \"Achse 1\"\nregion R 0 10 5 B\n", "dup.corridor:6: no assembly \"B\""},
    };
    for (const Case& c : cases) {
        // The try block covers parsing and adding together, as both may refuse a description with
        // the same exception type.
        try {
            addCorridor(db(), parseCorridorDescription(c.text, "dup.corridor"));
            // Reached when nothing was thrown, so a description accepted by mistake fails the
            // test.
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const CorridorFileError& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
        // The fixture's corridor must remain the only one, even where the error came on the last
        // line of the description.
        EXPECT_EQ(corridorsOf(db()).size(), 1u) << c.expected;
    }
    // A file that cannot be read is reported with the same exception as a faulty description, so
    // callers need one handler.
    EXPECT_THROW(addCorridorFromFile(db(), "no such file.corridor"), CorridorFileError);
}

} // namespace
