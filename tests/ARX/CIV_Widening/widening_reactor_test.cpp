// Widenings and bus bays follow their base: which changes rebuild, how bus
// bays keep their direction, chains of widenings, the notifier's counter and
// its life through undo and DXF.

#include <gtest/gtest.h>

#include <functional>

#include "KeluaXrecord.h"
#include "acad/acdocman.h"
#include "command_steps.h"
#include "acad/dbdict.h"
#include "civil/db_alignment.h"
#include "dxf_filing.h"
#include "reactor_switches.h"
#include "test_output.h"
#include "widening_test_support.h"

using namespace widening_test;

namespace {

// The tests share one pattern: Spoil takes a vertex off a built outline without waking the
// reactors, Touch changes the base, and Vertices tells whether a rebuild followed. An outline back
// at its full count was rebuilt; one vertex short means nothing happened.
class WideningReactor : public WideningReactorDrawingTest {
protected:

    static twidening Record(double station = 20.0)
    {
        twidening r;
        r.station0 = station;
        return r;
    }

    // Takes the first vertex off the main element, so that a rebuild shows.
    static void Spoil(AcDbObjectId main)
    {
        // Spoiling is itself a change of a watched drawing. The scope object is declared first and
        // so outlives p->close(), which keeps the reactors off while the change is being
        // announced.
        ReactorsOffScope quiet;
        AcDbPolyline* p = nullptr;
        ASSERT_EQ(acdbOpenObject(p, main, AcDb::kForWrite), Acad::eOk);
        p->removeVertexAt(0);
        p->close();
    }
    // Returns 0 for an element that can't be opened as a polyline, so a lost outline can't pass
    // for a built one.
    static unsigned Vertices(AcDbObjectId id)
    {
        AcDbPolyline* p = nullptr;
        if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk)
            return 0;
        const unsigned n = p->numVerts();
        p->close();
        return n;
    }
    static AcGePoint3d Vertex(AcDbObjectId id, unsigned i)
    {
        AcDbPolyline* p = nullptr;
        AcGePoint3d v;
        if (acdbOpenObject(p, id, AcDb::kForRead) == Acad::eOk) {
            p->getPointAt(i, v);
            p->close();
        }
        return v;
    }
    // A change of the base's colour: the base notifies its reactors.
    static void Touch(AcDbObjectId base, int colour = 3)
    {
        // The changed object sends its notification when it is closed, so any rebuild has run by
        // the time this helper returns.
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(e, base, AcDb::kForWrite), Acad::eOk);
        e->setColorIndex(static_cast<Adesk::UInt16>(colour));
        e->close();
    }
    // Gives -1 when the notifier can't be opened, which keeps a missing notifier apart from one
    // whose count is 0. The cast relies on the key leading to an object of the notifier's class.
    int Counter()
    {
        AcDbObject* o = nullptr;
        const AcDbObjectId id = FindNotifier(db(), KELUACIV_WideningReactor::kKey);
        if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk)
            return -1;
        const int n = static_cast<NotifierReactorBase*>(o)->counter();
        o->close();
        return n;
    }
    static int ReactorEntries(AcDbObjectId base)
    {
        AcDbObject* o = nullptr;
        if (acdbOpenObject(o, base, AcDb::kForRead) != Acad::eOk)
            return -1;
        // An object without reactors may give a null list, which counts as 0 here; -1 is left for
        // a base that can't be opened.
        const AcDbVoidPtrArray* ids = o->reactors();
        const int n = ids != nullptr ? ids->length() : 0;
        o->close();
        return n;
    }
};

TEST_F(WideningReactor, WhichChangesRebuild)
{
    struct Case {
        const char* name;
        bool alignmentBase;
        std::function<void(WideningReactor&, AcDbObjectId base, AcDbObjectId main)> prepare;
        bool rebuilt;
    };
    // Writes the drawing-wide switch as text, the form in which the cases below set it to 0 or 1.
    auto automation = [](const wchar_t* text) {
        KeluaXrecord record(kLanesFamily, L"AUTOMATION_REACTOR", AcDb::kForWrite);
        record.Set(1, CString(text));
    };
    // The switch REACTOR_ENABLED counts on the alignment that is itself the base. A lane boundary
    // whose road has it at 0 still rebuilds, so the road's switch does not reach through. A main
    // handle in lower case must still find its base, as handles are hexadecimal numbers and case
    // carries no meaning.
    const Case cases[] = {
        {"polyline", false, [](auto&, auto, auto) {}, true},
        {"AUTOMATION_REACTOR 0", false, [&](auto&, auto, auto) { automation(L"0"); }, false},
        {"AUTOMATION_REACTOR 1", false, [&](auto&, auto, auto) { automation(L"1"); }, true},
        {"reactors off", false, [](auto&, auto, auto) { g_wideningReactorsEnabled = 0; }, false},
        {"alignment", true, [](auto&, auto, auto) {}, true},
        {"alignment with REACTOR_ENABLED 0", true,
         [](auto&, AcDbObjectId base, auto) { WriteAlignmentReactorSwitch(HandleOf(base), 0); }, false},
        {"lane boundary of an alignment with REACTOR_ENABLED 0", false,
         [this](auto&, AcDbObjectId base, auto) {
             const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(300)}, 0.0, 0.0, 0.0, L"Lane road");
             WriteAlignmentReactorSwitch(HandleOf(road), 0);
             MakeLaneBoundary(base, road);
         },
         true},
        {"main handle stored in lower case", false,
         [](auto&, AcDbObjectId base, AcDbObjectId main) {
             CString handle = HandleOf(base);
             handle.MakeLower();
             KeluaXdata data(main, AcDb::kForWrite);
             data.SetValue(L"C3D_MAINHANDLE", static_cast<const ACHAR*>(handle));
         },
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set back on each pass, because an earlier case may have left either of
        // them at 0 and would stop the rebuild of the next.
        automation(L"1");
        g_wideningReactorsEnabled = 1;
        // Each alignment gets its own name, Road A and then Road B, since n goes up only when a
        // road is made; other cases take a straight polyline.
        const AcDbObjectId base = c.alignmentBase
                                      ? AddRoad({vantor::civil::lineSpec(300)}, 0.0, 0.0, 0.0,
                                                CString(L"Road ") + static_cast<wchar_t>(L'A' + n++))
                                      : Straight(200.0);
        const AcDbObjectId main = MakeWidening(base, Record());
        const unsigned built = Vertices(main);
        ASSERT_GT(built, 3u);
        Spoil(main);
        // Runs after the widening exists, as some cases edit its data, and before Touch, so that
        // the switch is in place when the base notifies.
        c.prepare(*this, base, main);
        Touch(base);
        // An outline built with 8 vertices has 7 after Spoil: it must read 8 again after a rebuild
        // and stay at 7 without one.
        EXPECT_EQ(Vertices(main), c.rebuilt ? built : built - 1);
    }
}

TEST_F(WideningReactor, BusBayAgainstTheBaseIsRebuiltReversedAWideningIsNot)
{
    const AcDbObjectId base = Straight(200.0);
    tbusstop bus;
    bus.station = 60.0;
    bus.direction = 1;
    const AcDbObjectId bay = MakeBusBay(base, bus);
    // Both elements have direction 1. Only the bay is expected in reversed order, so the pair
    // shows that the turning belongs to bus bays and not to the direction as such.
    twidening record = Record(190.0);
    record.direction = 1;
    const AcDbObjectId widening = MakeWidening(base, record);

    twidening busRecord;
    BusStopToWideningRecord(bus, busRecord);
    AcGePoint3dArray bayOutline, wideningOutline;
    BuildWideningOutline(base, busRecord, bayOutline, 1);
    // The expected lists come straight from the builder, before anything is spoiled. Turning the
    // bay's list here repeats what the rebuild has to do.
    ReverseOutline(bayOutline);
    BuildWideningOutline(base, record, wideningOutline, 1);

    Spoil(bay);
    Spoil(widening);
    Touch(base);
    // The lengths must agree before the loops below use the list's indices on the polylines.
    ASSERT_EQ(Vertices(bay), static_cast<unsigned>(bayOutline.length()));
    ASSERT_EQ(Vertices(widening), static_cast<unsigned>(wideningOutline.length()));
    for (int i = 0; i < bayOutline.length(); ++i) {
        // The list keeps the bulge in z, so the position is compared with z set to 0 and the bulge
        // is read separately.
        EXPECT_TRUE(Vertex(bay, i).isEqualTo(AcGePoint3d(bayOutline[i].x, bayOutline[i].y, 0)));
        AcDbPolyline* p = nullptr;
        ASSERT_EQ(acdbOpenObject(p, bay, AcDb::kForRead), Acad::eOk);
        double bulge = 0;
        p->getBulgeAt(i, bulge);
        p->close();
        EXPECT_NEAR(bulge, bayOutline[i].z, 1e-12) << i;
    }
    for (int i = 0; i < wideningOutline.length(); ++i)
        EXPECT_TRUE(Vertex(widening, i).isEqualTo(AcGePoint3d(wideningOutline[i].x, wideningOutline[i].y, 0)));
}

// Two widenings, a and b, have the widening third as their base, and third stands on the straight.
// A single touch of the straight must pass through third and reach both.
TEST_F(WideningReactor, WideningsOnAWideningFollowInOneRun)
{
    const AcDbObjectId base = Straight(300.0);
    twidening outer = Record(20.0);
    outer.midLength = 150.0;
    const AcDbObjectId third = MakeWidening(base, outer);
    twidening inner = Record(70.0);
    inner.offset = 1.0;
    inner.midLength = 20.0;
    const AcDbObjectId a = MakeWidening(third, inner);
    // Its 120 m end within the 250 m of the outer widening's outline.
    inner.station0 = 120.0;
    const AcDbObjectId b = MakeWidening(third, inner);
    for (AcDbObjectId id : {third, a, b})
        Spoil(id);
    const unsigned spoiledA = Vertices(a), spoiledB = Vertices(b);
    Touch(base);
    EXPECT_GT(Vertices(third), 3u);
    // The counts were taken after spoiling, so a full rebuild shows as exactly one vertex more.
    EXPECT_EQ(Vertices(a), spoiledA + 1);
    EXPECT_EQ(Vertices(b), spoiledB + 1);
}

// Follows the count step by step: 1 for the first widening, 2 after a second attachment to the
// same base, 3 with a widening on another base, 2 when that base is erased and 3 when it is
// restored.
TEST_F(WideningReactor, CounterAttachmentsErasesAndUndo)
{
    const AcDbObjectId base = Straight(200.0);
    const AcDbObjectId other = Straight(200.0);
    MakeWidening(base, Record());
    EXPECT_EQ(Counter(), 1);
    {
        AcDbObject* o = nullptr;
        ASSERT_EQ(acdbOpenObject(o, base, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(AttachWideningNotifier(o), 1);
        o->close();
    }
    EXPECT_EQ(Counter(), 2) << "each attachment counts";
    EXPECT_EQ(ReactorEntries(base), 1) << "but the base holds the notifier once";
    const AcDbObjectId main = MakeWidening(other, Record());
    EXPECT_EQ(Counter(), 3);

    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, other, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
    EXPECT_EQ(Counter(), 2);
    // The last argument lets an erased object be opened; without it the open would fail and
    // erase(false) could not bring the base back.
    ASSERT_EQ(acdbOpenAcDbEntity(e, other, AcDb::kForWrite, true), Acad::eOk);
    e->erase(false);
    e->close();
    EXPECT_EQ(Counter(), 3);

    // The host restoring the base from its undo record rebuilds nothing.
    const unsigned built = Vertices(main);
    // The same colour change is tried twice, first with the undo state set and then without it.
    // Only the second may rebuild, so the vertex stays missing in between.
    Spoil(main);
    ASSERT_EQ(acdbOpenAcDbEntity(e, other, AcDb::kForWrite), Acad::eOk);
    e->setUndoing(true);
    e->setColorIndex(5);
    e->close();
    EXPECT_EQ(Vertices(main), built - 1);
    ASSERT_EQ(acdbOpenAcDbEntity(e, other, AcDb::kForWrite), Acad::eOk);
    e->setUndoing(false);
    e->setColorIndex(6);
    e->close();
    EXPECT_EQ(Vertices(main), built);
}

TEST_F(WideningReactor, NotifierThroughDxf)
{
    const AcDbObjectId base = Straight(200.0);
    const AcDbObjectId main = MakeWidening(base, Record());
    const CString baseHandle = HandleOf(base), mainHandle = HandleOf(main);
    const std::string path = vantor::test::outputPath("widening_notifier.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    ASSERT_NE(vantor::host::openDrawing(path), nullptr);
    // Opening the file makes another drawing current, and the objects are then looked up anew by
    // handle because the old ids belong to the former database.
    RefreshCivilAvailable();
    const AcDbObjectId loadedBase = ObjectOfHandleText(baseHandle);
    const AcDbObjectId loadedMain = ObjectOfHandleText(mainHandle);
    // Loading restores the one attachment with its count and must not add another.
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(ReactorEntries(loadedBase), 1);
    const unsigned built = Vertices(loadedMain);
    Spoil(loadedMain);
    Touch(loadedBase);
    EXPECT_EQ(Vertices(loadedMain), built);
}

}  // namespace
