// Roundings follow their edges: a moved edge rebuilds every rounding on it,
// the switches in the drawing stop that, and the older reactor objects of
// earlier drawings load, save and go with their rounding.

#include <fstream>
#include <functional>

#include "acad/dbsortents.h"
#include "acad/gemat3d.h"
#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "dxf_filing.h"
#include "win/atlcom.h"
#include "test_output.h"
#include "reactor_switches.h"
#include "rounding_command_fixture.h"
#include "rounding_load.h"

namespace {

using namespace tractrix_test;

// Cuts each wide character down to one byte, which is enough for the hexadecimal digits of a
// handle but not for text outside ASCII.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The tests here change an edge and then read what the rounding has stored. A rebuild keeps the
// handle of the main element and replaces the sub-elements, so a vanished sub-element handle is
// the sign that a rebuild took place.
class RoundingReactors : public CommandTest {
protected:
    // Two corners on a shared middle edge: (0,0) and (0,100).
    void ThreeLines()
    {
        first_ = AddLine(Pt(-100, 0), Pt(0, 0));
        middle_ = AddLine(Pt(0, 0), Pt(0, 100));
        last_ = AddLine(Pt(0, 100), Pt(100, 100));
        // The middle edge is the output of the lower rounding and the input of the upper one.
        // After a move the lower end point and the upper start point are therefore the ones that
        // lie on it.
        lower_ = CreateBetween(first_, L"-50,0", middle_, L"0,20", "tab 0\nselect 273 Polylinie\n");
        upper_ = CreateBetween(middle_, L"0,80", last_, L"50,100", "tab 0\nselect 273 Polylinie\n");
    }
    // Opening for write, transforming and closing is the change the reactors answer. The tests
    // look at the roundings right after this returns, so the rebuild has to be finished by then.
    void Move(AcDbObjectId id, double dx, double dy = 0.0)
    {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
        entity->transformBy(AcGeMatrix3d::translation(AcGeVector3d(dx, dy, 0)));
        entity->close();
    }
    // Reads from the extended data of the main element afresh on each call, so a call after a move
    // sees the values the rebuild wrote.
    AcGePoint3d Point(const AcDbHandle& main, const wchar_t* key) const
    {
        KeluaXdata data(IdOf(main), AcDb::kForRead);
        AcGePoint3d p;
        data.GetValue(key, &p, 0);
        return p;
    }

    AcDbObjectId first_, middle_, last_;
    // These handles stay good through a rebuild, unlike the sub-element handles, which have to be
    // fetched again.
    AcDbHandle lower_, upper_;
};

TEST_F(RoundingReactors, MovingASharedEdgeRebuildsBothRoundings)
{
    ThreeLines();
    ASSERT_FALSE(lower_.isNull());
    ASSERT_FALSE(upper_.isNull());
    // Taken before the move, because afterwards the main element lists the new marks.
    const AcDbHandle oldMark = Handles(lower_, kSubElem)[2];
    Move(middle_, 5.0);
    // Only the middle edge moved, from x = 0 to x = 5. Both roundings must meet it there, although
    // the outer edges still end or start at x = 0.
    EXPECT_NEAR(Point(lower_, kEndPoint).x, 5.0, 1e-6);
    EXPECT_NEAR(Point(upper_, kStartPoint).x, 5.0, 1e-6);
    EXPECT_FALSE(Exists(oldMark)) << "the marks are drawn anew";
    // The new sub-elements replace the old ones in the list; were they added to it, there would be
    // more than five.
    EXPECT_EQ(Handles(lower_, kSubElem).size(), 5u);
    // The flag must be back at 1 after the rebuild, or the next change of an edge would go
    // unanswered.
    EXPECT_EQ(TractrixReactorsEnabled(), 1);
}

// A rounding whose edge is another rounding's curve follows that curve
// once when the other is rebuilt.
TEST_F(RoundingReactors, RoundingOnAnotherRoundingsCurveFollowsIt)
{
    TwoLines();
    const AcDbHandle first = Create("tab 0\nselect 273 Polylinie\n");
    const AcDbObjectId across = AddLine(Pt(-20, 20), Pt(5, -5));
    // The pick (-9.92, 0.18) is 12.0 away from (-12, 12), so it lies on the corner curve of radius
    // 12 from (-12, 0) to (0, 12). Field 205 is the radius, set to 1 here so that the second
    // rounding fits between that curve and the diagonal.
    const AcDbHandle second =
        CreateBetween(IdOf(first), L"-9.92,0.18", across, L"-15,15", "tab 0\nset 205 1\nselect 273 Polylinie\n");
    ASSERT_FALSE(second.isNull());
    const AcDbHandle oldMark = Handles(second, kSubElem)[1];
    // The moved edge belongs to the first rounding alone. The second can notice the change only
    // through the first one's curve.
    Move(input_, 0.0, 1.0);
    EXPECT_NEAR(Point(first, kStartPoint).y, 1.0, 1e-6) << "the first follows its edge";
    EXPECT_FALSE(Exists(oldMark)) << "the second is rebuilt";
    AcDbCurve* curve = nullptr;
    ASSERT_EQ(acdbOpenObject(curve, IdOf(first), AcDb::kForRead), Acad::eOk);
    AcGePoint3d on;
    const AcGePoint3d start = Point(second, kStartPoint);
    // The nearest point on the curve coincides with the start exactly when the start lies on the
    // curve, so the distance of 0 proves contact with the new curve and not the old one.
    curve->getClosestPointTo(start, on);
    curve->close();
    EXPECT_NEAR(on.distanceTo(start), 0.0, 1e-6) << "and starts on the first's new curve";
}

// Each switch that keeps the roundings as drawn.
TEST_F(RoundingReactors, SwitchesStopTheRebuild)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        bool rebuilt;
    } cases[] = {
        {"automation reactor 0", [] { KeluaXrecord(L"KELUA_TR", L"AUTOMATION_REACTOR", AcDb::kForWrite).Set(1, CString(L"0")); }, false},
        {"automation reactor 1", [] { KeluaXrecord(L"KELUA_TR", L"AUTOMATION_REACTOR", AcDb::kForWrite).Set(1, CString(L"1")); }, true},
        {"flag 0", [] { SetTractrixReactorsEnabled(0); }, false},
    };
    ThreeLines();
    // The edge moves in every case, rebuilt or not, so its position is summed up here. Case one:
    // edge at 3, rounding stays at 0. Case two: edge at 6, and the rounding catches up both steps
    // to 6. Case three: edge at 9, rounding stays at 6.
    double dx = 0.0;  // where the middle edge is
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // Read before the move, as the value a blocked rebuild has to leave in place.
        const double before = Point(lower_, kEndPoint).x;
        dx += 3.0;
        Move(middle_, 3.0);
        EXPECT_NEAR(Point(lower_, kEndPoint).x, c.rebuilt ? dx : before, 1e-6);
        // Both switches go back to 1 after each case, so the next one tests its own switch alone.
        SetTractrixReactorsEnabled(1);
        KeluaXrecord(L"KELUA_TR", L"AUTOMATION_REACTOR", AcDb::kForWrite).Set(1, CString(L"1"));
    }
}

TEST_F(RoundingReactors, AlignmentEdgeFollowsItsOwnSwitch)
{
    // The road is 200 long and starts at (-100, 0) along +x, so it passes through (0, 0), where
    // the output line crosses it, and still does after each slide of 1.
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(200)}, -100, 0, 0);
    output_ = AddLine(Pt(0, -50), Pt(0, 100));
    const AcDbHandle main = CreateBetween(road, L"-50,0", output_, L"0,50", "tab 0\nselect 273 Polylinie\n");
    ASSERT_FALSE(main.isNull());
    const CString roadHandle = HandleText(road).c_str();
    // Sliding the road along its own axis leaves the corner where it was, so the coordinates would
    // not betray a rebuild. The handle of a mark does.
    const AcDbHandle mark = Handles(main, kSubElem)[1];
    // The road slides along itself by 1 m: a change of its geometry.
    auto slide = [&] {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, road, AcDb::kForWrite), Acad::eOk);
        entity->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1.0, 0.0, 0.0)));
        entity->close();
    };
    // The switch is stored per alignment, found by the road's handle.
    WriteAlignmentReactorSwitch(roadHandle, 0);
    slide();
    EXPECT_TRUE(Exists(mark)) << "REACTOR_ENABLED 0 keeps the rounding";
    WriteAlignmentReactorSwitch(roadHandle, 1);
    {
        // A value the road stores but does not show changes no geometry.
        CComPtr<IAeccAlignment> alignment;
        ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
        // The name is the one AddRoad gives to the first road of a test.
        ASSERT_EQ(kelua_c3d_getAlignmentPtr(L"", L"Road 1", &alignment), 1);
        alignment->put_Description(CComBSTR(L"changed"));
        // The interface pointer has to go before the session object it came from is released.
        alignment.Release();
        kelua_c3d_releaseAeccObject();
    }
    EXPECT_TRUE(Exists(mark)) << "a description rebuilds nothing";
    // The same slide as before, now with the switch at 1, so the switch is the only difference
    // between the two outcomes.
    slide();
    EXPECT_FALSE(Exists(mark)) << "REACTOR_ENABLED 1 rebuilds";
}

TEST_F(RoundingReactors, TwoAttachmentsLeaveOneReactorAndCountTwice)
{
    TwoLines();
    AcDbEntity* edge = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(edge, input_, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(AttachTractrixReactor(edge), 1);
    const AcDbObjectId notifier = FindNotifier(db(), C3D_BRIXTractrixReactor::kKey);
    C3D_BRIXTractrixReactor* reactor = nullptr;
    ASSERT_EQ(acdbOpenObject(reactor, notifier, AcDb::kForRead), Acad::eOk);
    const int before = reactor->counter();
    // The notifier is closed before the second attachment, which has to write the counter in it;
    // an object still open for reading cannot be opened for writing.
    reactor->close();
    EXPECT_EQ(AttachTractrixReactor(edge), 1);
    AcDbObjectIdArray reactors;
    edge->getPersistentReactors(reactors);
    edge->close();
    // The edge lists the notifier once however often it is attached, while the counter in the
    // notifier grows with each attachment. It is compared with its earlier value because the first
    // attachments were made when the test began.
    EXPECT_EQ(reactors.length(), 1);
    ASSERT_EQ(acdbOpenObject(reactor, notifier, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(reactor->counter(), before + 1);
    reactor->close();
}

TEST_F(RoundingReactors, EdgeStoredAsTextIsFound)
{
    TwoLines();
    const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
    // Replaces the stored edge reference by the handle's text. The temporary lives only for this
    // statement, so the write is over before the edge moves.
    KeluaXdata(IdOf(main), AcDb::kForWrite).SetValue(kInputElem, HandleText(input_).c_str());
    const AcDbHandle mark = Handles(main, kSubElem)[1];
    Move(input_, 1.0);
    EXPECT_FALSE(Exists(mark));
}

TEST_F(RoundingReactors, NestedDrawingLeavesTheFlagAsItFoundIt)
{
    TwoLines();
    const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, IdOf(main)), Acad::eOk);
    keluaZaokrozitev* loaded = nullptr;
    // LoadRounding reports success with 1, whereas FindSolution, ReDraw and Draw report it with 0.
    // The loaded object belongs to the caller.
    ASSERT_EQ(LoadRounding(name, &loaded), 1);
    std::unique_ptr<keluaZaokrozitev> rounding(loaded);
    // The orientation points come first and the solution after them; redrawing needs both.
    rounding->GetOrientationPoints(0);
    ASSERT_EQ(rounding->FindSolution(0), 0);
    // Stands for the state inside an outer rebuild, which has switched the flag off. ReDraw and
    // Draw must put back the value they found, not a fixed 1.
    SetTractrixReactorsEnabled(0);
    EXPECT_EQ(rounding->ReDraw(), 0);
    EXPECT_EQ(TractrixReactorsEnabled(), 0) << "a rebuild inside a rebuild does not re-arm the notifier";
    EXPECT_EQ(rounding->Draw(), 0);
    EXPECT_EQ(TractrixReactorsEnabled(), 0);
}

TEST_F(RoundingReactors, RebuildOfAnErasedMainElementWritesNothing)
{
    TwoLines();
    const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, IdOf(main)), Acad::eOk);
    keluaZaokrozitev* loaded = nullptr;
    ASSERT_EQ(LoadRounding(name, &loaded), 1);
    std::unique_ptr<keluaZaokrozitev> rounding(loaded);
    // The list of sub-elements is stored on the main element, so it has to be read before that is
    // erased.
    const std::vector<AcDbHandle> subs = Handles(main, kSubElem);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, IdOf(main), AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
    // The 1 reports failure. The sub-elements must outlive it, because no new ones were drawn to
    // take their place.
    EXPECT_EQ(rounding->ReDraw(), 1);
    for (const AcDbHandle& sub : subs)
        EXPECT_TRUE(Exists(sub)) << "nothing is touched";
}

// An alignment that cannot be made (no name) must not cost the rounding.
TEST_F(RoundingReactors, RefusedAlignmentKeepsThePolylineRounding)
{
    TwoLines();
    const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
    const std::vector<AcDbHandle> subs = Handles(main, kSubElem);
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, IdOf(main)), Acad::eOk);
    keluaZaokrozitev* loaded = nullptr;
    ASSERT_EQ(LoadRounding(name, &loaded), 1);
    std::unique_ptr<keluaZaokrozitev> rounding(loaded);
    rounding->GetOrientationPoints(0);
    ASSERT_EQ(rounding->FindSolution(0), 0);
    // With 0 the rounding is drawn as an alignment, and the empty name then makes that fail.
    rounding->m_asPolyline = 0;
    rounding->m_alignmentName = L"";
    EXPECT_EQ(rounding->ReDraw(), 1);
    EXPECT_TRUE(Exists(main));
    EXPECT_EQ(Text(main, kElemType), L"TR;ROUND;1");
    // Equal handles, not just an equal count: the old elements must not be erased before the new
    // main element has been made.
    EXPECT_EQ(Handles(main, kSubElem), subs);
}

// A hatch that cannot reach model space is not made and not reported made.
TEST_F(RoundingReactors, HatchWithoutModelSpaceIsNotMade)
{
    TwoLines();
    const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, IdOf(main)), Acad::eOk);
    keluaZaokrozitev* loaded = nullptr;
    ASSERT_EQ(LoadRounding(name, &loaded), 1);
    std::unique_ptr<keluaZaokrozitev> rounding(loaded);
    rounding->GetOrientationPoints(0);
    ASSERT_EQ(rounding->FindSolution(0), 0);
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    db()->getBlockTable(table, AcDb::kForRead);
    // Held open for writing, model space cannot be opened a second time, which makes the hatch
    // fail on purpose.
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    EXPECT_FALSE(rounding->DrawHatch());
    space->close();
    EXPECT_FALSE(Has(main, kHatchCheck));
    // The same object succeeds once model space is closed, so the failed attempt left nothing
    // behind that blocks a later one.
    EXPECT_TRUE(rounding->DrawHatch());
    EXPECT_TRUE(Has(main, kHatchCheck));
}

// The older reactor filed in a drawing typed after its format: it loads,
// saves back as it was, shows no box and goes with its rounding.
TEST_F(RoundingReactors, LegacyReactorLoadsSavesAndGoesWithItsRounding)
{
    TwoLines();
    const AcDbHandle main = Create("tab 0\nselect 273 Polylinie\n");
    const std::string drawing = vantor::test::outputPath("legacy_reactor_in.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), drawing));
    // The legacy objects as an older release filed them, typed in by hand.
    std::ifstream in(drawing);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string mainText = Narrow(HandleText(main));
    // Each pair of lines is a DXF group code and its value. The dictionary E000 names the reactor
    // E001 under "Tractrix_" and the low part of the main handle in decimal. In the reactor, group
    // 70 is read back as m_armed and the final group 5 as the handle of its rounding.
    const std::string objects = "  0\nDICTIONARY\n  5\nE000\n330\nC\n100\nAcDbDictionary\n  3\nTractrix_" +
                                std::to_string(static_cast<int>(main.low())) +
                                "\n350\nE001\n  0\nKELUAZAOKROZITEVREAKTOR\n  5\nE001\n330\nE000\n100\n"
                                "keluaZaokrozitevReaktor\n 70\n     1\n  5\n" + mainText + "\n";
    // Other sections end in ENDSEC too, so the search starts at the OBJECTS section to hit the end
    // of that one.
    const size_t at = text.find("  0\nENDSEC", text.find("  2\nOBJECTS"));
    ASSERT_NE(at, std::string::npos);
    text.insert(at, objects);
    // Enters the dictionary in the drawing's list of named objects. This place lies before the
    // first insertion.
    const size_t named = text.find("  3\nACAD_GROUP", text.find("  2\nOBJECTS"));
    ASSERT_NE(named, std::string::npos);
    text.insert(named, "  3\nKELUA_TR_REACTORS\n350\nE000\n");
    const std::string typed = vantor::test::outputPath("legacy_reactor_typed.dxf");
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is opened as a drawing.
    std::ofstream(typed) << text;

    ASSERT_NE(vantor::host::openDrawing(typed), nullptr);
    AcDbObjectId legacyId;
    // The opened drawing is now the working database, and handles keep their values in DXF, so
    // both E001 and main can still be looked up in it.
    ASSERT_EQ(db()->getAcDbObjectId(legacyId, false, AcDbHandle(L"E001")), Acad::eOk);
    keluaZaokrozitevReaktor* legacy = nullptr;
    ASSERT_EQ(acdbOpenObject(legacy, legacyId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(legacy->m_armed, 1);
    EXPECT_EQ(legacy->m_rounding, main);
    legacy->close();

    const std::string saved = vantor::test::outputPath("legacy_reactor_saved.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), saved));
    std::ifstream back(saved);
    const std::string again((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
    EXPECT_NE(again.find("KELUAZAOKROZITEVREAKTOR\n  5\nE001\n"), std::string::npos);
    // The number after group 70 comes back without the typed padding; code, value and order stay
    // the same.
    EXPECT_NE(again.find("keluaZaokrozitevReaktor\n 70\n1\n  5\n" + mainText + "\n"), std::string::npos);

    ASSERT_EQ(acdbOpenObject(legacy, legacyId, AcDb::kForWrite), Acad::eOk);
    // The notifications are called directly, as the host would send them, to show that the older
    // class answers without a message box.
    legacy->modifiedGraphics(nullptr);
    legacy->objectClosed(legacyId);
    legacy->close();
    EXPECT_TRUE(Driver().Messages().empty()) << "no box at any notification";
    EXPECT_TRUE(vantor::host::alerts().empty());

    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, IdOf(main)), Acad::eOk);
    keluaZaokrozitev* loaded = nullptr;
    ASSERT_EQ(LoadRounding(name, &loaded), 1);
    std::unique_ptr<keluaZaokrozitev> rounding(loaded);
    rounding->Erase();
    EXPECT_FALSE(Exists(main));
    AcDbObject* gone = nullptr;
    // The reactor must refuse to open once its rounding has been erased, although Erase was called
    // on the rounding alone.
    EXPECT_NE(acdbOpenObject(gone, legacyId, AcDb::kForRead), Acad::eOk);
}

}  // namespace
