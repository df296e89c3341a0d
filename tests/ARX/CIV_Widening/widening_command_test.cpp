// The widening and bus-stop commands around their dialogs: what they refuse,
// what a base pick changes, what an OK writes.

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

#include "slanted_curve.h"
#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "acad/db2dpolyline.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "civil/db_alignment.h"
#include "command_steps.h"
#include "widening_commands.h"
#include "widening_msg.h"
#include "widening_test_support.h"
#include "win/ui/driver.h"
#include "win/ui/resources.h"

using namespace widening_test;
namespace host = vantor::host;
using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

namespace {

// Plays a scripted user against the widening and bus-stop commands and checks what they say and
// what they leave in the drawing. A test first queues its command-line answers with host::setInput
// and its dialog and message steps with the driver, then starts the command, which uses them up as
// it runs. A pick button ends one dialog, and after the pick the next queued dialog step plays the
// reopened one. Results are read from the recorded messages, the host transcript and the entities
// that carry xdata. The driver is one shared instance, so leftovers from one run would reach the
// next unless it is reset in between.
DialogDriver& Driver() { return DialogDriver::Instance(); }

class WideningCommand : public WideningDrawingTest {
protected:
    // The drawing of the base fixture comes up first; the reactor class is then registered with
    // the runtime before a test can create or look up a notifier. TearDown undoes this in the
    // opposite order, so the drawing goes last.
    void SetUp() override
    {
        WideningDrawingTest::SetUp();
        vantor::win::ui::ResetResources();
        Driver().Reset();
        KELUACIV_WideningReactor::rxInit();
    }
    void TearDown() override
    {
        Driver().Reset();
        KELUACIV_WideningReactor::rxUninit();
        WideningDrawingTest::TearDown();
    }

    // Builds the command-line answer that selects an entity: "#" followed by its handle, so handle
    // 2A is answered as "#2A".
    static std::wstring Pick(AcDbObjectId id) { return L"#" + std::wstring(HandleOf(id).GetString()); }

    // Returns the texts in the order the boxes appeared. Comparing the whole list makes a test
    // fail on an extra, missing or reordered message, not just on a wrong text.
    static std::vector<std::wstring> MessageTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : Driver().Messages())
            texts.push_back(m.text);
        return texts;
    }

    // Fetches the expected text from the program's own message table, so the tests do not repeat
    // the wording. Context 101 goes with the widening dialog and 102 with the bus-stop dialog.
    static std::wstring W(int context, unsigned id) { return GetWideningMsg(context, id).GetString(); }

    // Counts the model space entities that carry xdata under the given application name. The tests
    // use it to tell "nothing written" (0) from "written once" (1), so a duplicate left by an edit
    // shows up as 2.
    int CountTagged(const wchar_t* app)
    {
        int n = 0;
        AcDbBlockTable* table = nullptr;
        db()->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
        // The table is needed only to find the space record, which is open in its own right and
        // stays usable after this close.
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* e = nullptr;
            if (it->getEntity(e, AcDb::kForRead) != Acad::eOk)
                continue;
            // xData returns a newly allocated list owned by the caller, or null when the entity
            // has no data for this application; the list is released below even though only its
            // presence matters.
            resbuf* rb = e->xData(app);
            if (rb != nullptr)
                ++n;
            acutRelRb(rb);
            e->close();
        }
        // newIterator hands ownership to the caller, so the iterator is deleted here, before its
        // block is closed.
        delete it;
        space->close();
        return n;
    }

    // Makes an old-style 2D polyline of the quadratic spline type, a base candidate that is
    // neither an LWPOLYLINE nor a plain line.
    AcDbObjectId AddSplineFitPolyline()
    {
        AcGePoint3dArray points;
        points.append(AcGePoint3d(0, 0, 0));
        points.append(AcGePoint3d(50, 10, 0));
        points.append(AcGePoint3d(100, 0, 0));
        return Add(new AcDb2dPolyline(AcDb::k2dQuadSplinePoly, points));
    }
};

// Opens an edit by handle on the wrong kind of entity: a plain polyline as a widening, a widening
// as a bus bay, and a handle that names nothing. The refusal has to come before a dialog opens,
// which is why only messages are queued.
TEST_F(WideningCommand, EditRefusesWhatIsNotItsKind)
{
    const AcDbObjectId line = Straight();
    const AcDbObjectId widening = MakeWidening(Straight(), twidening());
    Driver().QueueMessage(IDOK);
    RunWidening(HandleOf(line));
    Driver().QueueMessage(IDOK);
    RunBusStop(HandleOf(widening));
    Driver().QueueMessage(IDOK);
    RunWidening(L"FFFFF");
    // Each names what was picked; a handle of nothing as given.
    const std::vector<std::wstring> expected = {
        L"The selected object LWPOLYLINE " + std::wstring(HandleOf(line).GetString()) + L" is no widening.",
        L"The selected object LWPOLYLINE " + std::wstring(HandleOf(widening).GetString()) + L" is no bus bay.",
        L"The selected object FFFFF is no widening."};
    EXPECT_EQ(MessageTexts(), expected);
    EXPECT_TRUE(Driver().Dialogs().empty());
    EXPECT_EQ(Driver().Messages()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

// Runs one pick per table row and compares the dialog before and after it. An accepted base
// enables the label control, and one that leads to an alignment also overwrites the speed and
// definition fields; a refused base leaves all three as they were.
TEST_F(WideningCommand, BasePicks)
{
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(300)}, 0.0, 0.0, -3.5);
    {
        AeccDbAlignment* alignment = nullptr;
        ASSERT_EQ(acdbOpenObject(alignment, road, AcDb::kForWrite), Acad::eOk);
        // The speed in force at station 0 is 79.6, and the speed field is expected to show 80.0,
        // so the value is rounded to a whole number. The 50.0 from station 100 on must not be the
        // one taken.
        alignment->setDesignSpeeds({{0.0, 79.6}, {100.0, 50.0}});
        alignment->close();
    }
    const AcDbObjectId boundary = Straight(300.0);
    MakeLaneBoundary(boundary, road);
    const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 10, 0), AcGePoint3d(100, 10, 0)));
    const AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0));
    const AcDbObjectId fitted = AddSplineFitPolyline();
    // An arc in a slanted plane is an ellipse seen from above: no base.
    const AcDbObjectId notInPlan = Add(vantor::test::newSlantedArcPolyline());
    // One pick and its expected outcome. Rows for the bus bay have a null speed, which skips both
    // the speed and the definition check, since those fields are read from the widening dialog
    // only.
    struct Case {
        const char* name;
        bool busStop;
        AcDbObjectId base;
        std::wstring message;  // empty: none
        bool picked;
        const wchar_t* speed;
        int definition;  // the definition item after the pick
    };
    // Every refusal names the entity picked.
    const auto naming = [](std::wstring text, const wchar_t* kind, AcDbObjectId id) {
        ACHAR handle[32];
        id.handle().getIntoAsciiBuffer(handle);
        text.replace(text.find(L"%s"), 2, std::wstring(kind) + L" " + handle);
        return text;
    };
    const Case cases[] = {
        {"lane boundary", false, boundary, L"", true, L"80.0", 0},
        {"the alignment itself", false, road, L"", true, L"80.0", 0},
        {"line", false, line, L"", true, L"100.0", 1},
        {"circle", false, circle, naming(W(101, 42042), L"CIRCLE", circle), false, L"100.0", 1},
        {"spline-fitted 2D polyline", true, fitted, L"", true, nullptr, 0},
        {"circle for a bus bay", true, circle, naming(W(102, 42251), L"CIRCLE", circle), false, nullptr, 0},
        {"line for a bus bay", true, line, L"", true, nullptr, 0},
        {"arc in a slanted plane", false, notInPlan, naming(W(101, 42081), L"LWPOLYLINE", notInPlan), false, L"100.0", 1},
        {"arc in a slanted plane for a bus bay", true, notInPlan, naming(W(102, 42291), L"LWPOLYLINE", notInPlan), false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the steps and messages of the previous row, so that MessageTexts holds this row's
        // messages alone.
        Driver().Reset();
        host::setInput({Pick(c.base)});
        bool labelEnabled = false;
        AcAp::DocLockMode firstLock = AcAp::kNone, lock = AcAp::kNone;
        CString speed;
        int definition = -1;
        // The first dialog sets speed 100 and definition 1, values that differ from the 80.0 and 0
        // an alignment brings; that makes it visible whether the pick changed them. The lock mode
        // is noted before the pick for comparison afterwards.
        Driver().QueueDialog(c.busStop ? 119 : 102, [&](DialogUser& u) {
            firstLock = acDocManager->curDocument()->myLockMode();
            if (!c.busStop) {
                u.Set(160, L"100");
                u.SelectIndex(121, 1);
            }
            // Control numbers belong to their dialog: 121 is the base pick button in dialog 119
            // but the definition list in dialog 102, where the pick button is 181.
            u.Click(c.busStop ? 121 : 181);
        });
        if (!c.message.empty())
            Driver().QueueMessage(IDOK);
        // The dialog comes back after a refused pick too, so this step is queued for all rows. It
        // only reads the state and cancels, which keeps the row from writing a widening.
        Driver().QueueDialog(c.busStop ? 119 : 102, [&](DialogUser& u) {
            labelEnabled = u.Enabled(c.busStop ? 140 : 151);
            lock = acDocManager->curDocument()->myLockMode();
            if (!c.busStop) {
                speed = u.Text(160);
                definition = static_cast<int>(static_cast<CComboBox*>(u.Item(121))->GetCurSel());
            }
            u.Cancel();
        });
        if (c.busStop)
            RunBusStop(nullptr);
        else
            RunWidening(nullptr);
        EXPECT_EQ(Driver().Problems().size(), 0u);
        if (c.message.empty())
            EXPECT_TRUE(MessageTexts().empty());
        else
            EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{c.message});
        EXPECT_EQ(labelEnabled, c.picked);
        EXPECT_EQ(lock, firstLock) << "the pick unlocks the document on every way back";
        if (c.speed != nullptr) {
            EXPECT_EQ(speed, c.speed);
            EXPECT_EQ(definition, c.definition);
        }
    }
}

// Follows a widening from base pick and station pick through OK to its stored record, then edits
// it.
TEST_F(WideningCommand, NewWideningPlacedByStationAndWritten)
{
    const AcDbObjectId base = Straight(400.0);  // room for the transitions its design speed asks for
    // The first answer serves the base pick and the other two the station pick; the field must end
    // up at 40.0 from the last one, not at 30.
    host::setInput({Pick(base), L"~30,1", L"40,1"});
    Driver().QueueDialog(102, [](DialogUser& u) { u.Click(181); });
    Driver().QueueDialog(102, [](DialogUser& u) { u.Click(182); });
    Driver().QueueDialog(102, [](DialogUser& u) {
        EXPECT_EQ(u.Text(168), L"40.0");
        // Control 159 is the width, read back below as record.offset, and control 168 the start
        // station, read back as station0.
        u.Set(159, L"3.5");
        u.Click(1);
    });
    RunWidening(nullptr);
    EXPECT_TRUE(Driver().Problems().empty());
    ASSERT_EQ(CountTagged(L"CIV_WIDENING"), 1);
    EXPECT_EQ(CountTagged(L"C3D_BUSSTOP"), 0);
    AcDbObjectId main;
    {
        // Filters on the xdata application name and searches the whole drawing with "X". Entry 0
        // can be taken without checking the length because the count was just asserted to be 1.
        resbuf* filter = acutBuildList(-3, 1001, L"CIV_WIDENING", 0);
        ads_name set;
        ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, filter, set), RTNORM);
        ads_name name;
        acedSSName(set, 0, name);
        acdbGetObjectId(main, name);
        acedSSFree(set);
        acutRelRb(filter);
    }
    twidening record;
    CString mainHandle;
    ASSERT_TRUE(ReadWideningData(main, record, &mainHandle));
    EXPECT_EQ(mainHandle, HandleOf(base));
    EXPECT_DOUBLE_EQ(record.station0, 40.0);
    EXPECT_DOUBLE_EQ(record.offset, 3.5);
    // The drawing must also hold a notifier under the reactor's key after the OK, not just the
    // tagged outline.
    EXPECT_NE(FindNotifier(db(), KELUACIV_WideningReactor::kKey), AcDbObjectId());

    // Edited with a new width, the same widening is written again.
    Driver().Reset();
    // An edit starts with its base already known, so one dialog is enough and no base pick is
    // queued.
    Driver().QueueDialog(102, [](DialogUser& u) {
        EXPECT_TRUE(u.Enabled(151)) << "the stored base is found";
        u.Set(159, L"2");
        u.Click(1);
    });
    host::setInput({Pick(main)});
    EditWidening();
    EXPECT_TRUE(Driver().Problems().empty());
    // Still 1 after the edit: the rewritten widening must not leave the earlier one beside it.
    ASSERT_EQ(CountTagged(L"CIV_WIDENING"), 1);
}

// A width of 0 is refused at OK, naming the field; nothing is written.
TEST_F(WideningCommand, WidthZeroIsRefusedAndWritesNothing)
{
    const AcDbObjectId base = Straight(300.0);
    host::setInput({Pick(base)});
    Driver().QueueDialog(102, [](DialogUser& u) { u.Click(181); });
    // The box opens inside the OK click of the next step, while that dialog is still running, so
    // its answer has to be queued before the command starts.
    Driver().QueueMessage(IDOK);
    Driver().QueueDialog(102, [](DialogUser& u) {
        u.Set(159, L"0");
        u.Click(1);
        // A refused OK keeps the dialog open for correction; the step therefore has to cancel
        // explicitly to end the command.
        EXPECT_TRUE(u.IsOpen());
        u.Click(2);
    });
    RunWidening(nullptr);
    EXPECT_TRUE(Driver().Problems().empty());
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Offset \"0\": " + W(101, 42064)});
    EXPECT_EQ(CountTagged(L"CIV_WIDENING"), 0);
}

// Erases the base behind a widening and edits it by handle. OK and the station pick are both
// refused with the same text until a new base is picked, after which the record must point to that
// base.
TEST_F(WideningCommand, WideningWhoseBaseIsGoneOpensWithoutBase)
{
    const AcDbObjectId base = Straight(300.0);
    twidening record;
    record.station0 = 20.0;
    const AcDbObjectId main = MakeWidening(base, record);
    {
        // Reactors are off while the base is erased, so the widening keeps its reference to an
        // entity that no longer exists. The scope ends with the braces, and the later edit runs
        // with reactors on again.
        ReactorsOffScope quiet;
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(e, base, AcDb::kForWrite), Acad::eOk);
        e->erase();
        e->close();
    }
    const AcDbObjectId other = Straight(400.0);  // room for the transitions its design speed asks for
    host::setInput({Pick(other)});
    Driver().QueueDialog(102, [](DialogUser& u) {
        EXPECT_FALSE(u.Enabled(151));
        u.Click(1);   // refused: no base
        u.Click(182); // refused as well
        EXPECT_TRUE(u.IsOpen());
        u.Click(181);
    });
    Driver().QueueMessage(IDOK);
    Driver().QueueMessage(IDOK);
    Driver().QueueDialog(102, [](DialogUser& u) { u.Click(1); });
    RunWidening(HandleOf(main));
    EXPECT_TRUE(Driver().Problems().empty());
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{W(101, 42045), W(101, 42045)}));
    twidening read;
    CString mainHandle;
    // Reading through the old id main shows that the same entity was rewritten and not replaced by
    // another.
    ASSERT_TRUE(ReadWideningData(main, read, &mainHandle)) << "rewritten in place";
    EXPECT_EQ(mainHandle, HandleOf(other));
}

TEST_F(WideningCommand, BusBayOnALineWithTheFirstVehicleType)
{
    const AcDbObjectId base = Straight(300.0);
    // The first answer is for the base pick (button 121), the second for the station pick (button
    // 106), which puts 80.0 into field 105.
    host::setInput({Pick(base), L"80,1"});
    Driver().QueueDialog(119, [](DialogUser& u) { u.Click(121); });
    Driver().QueueDialog(119, [](DialogUser& u) { u.Click(106); });
    Driver().QueueDialog(119, [](DialogUser& u) {
        EXPECT_EQ(u.Text(105), L"80.0");
        u.SelectIndex(102, 2);  // by station, against the base
        u.Click(1);
    });
    RunBusStop(nullptr);
    EXPECT_TRUE(Driver().Problems().empty());
    ASSERT_EQ(CountTagged(L"C3D_BUSSTOP"), 1);
}

// Widenings and bus bays asked for at stations the lane boundary of an
// alignment from 500 to 1180 does not hold, or typed as no number: each is
// refused naming the station as typed (or, for a part that does not fit
// further on, the alignment station where it was to begin), and nothing is
// drawn. The dialogs refuse a field that holds no number themselves, naming
// the field and what was typed.
TEST_F(WideningCommand, StationsOffTheBaseAreRefusedByName)
{
    // The alignment is 680 long and starts at station 500, so it ends at 1180. The boundary runs
    // parallel to it, 3.5 lower in y and equally long.
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(680)}, 500.0, 2500100.0, 5600200.0);
    const AcDbObjectId boundary = AddPolyline({{2500100.0, 5600196.5, 0}, {2500780.0, 5600196.5, 0}});
    MakeLaneBoundary(boundary, road);
    struct Case {
        bool busBay;
        const wchar_t* typed;
        const wchar_t* named;  // on the command line; null: refused in the dialog
    };
    // Entries that are no number stop in the dialog. Numbers outside 500 to 1180 get past it and
    // are refused on the command line, as is 1170: only 10 m remain there, less than the 30, 40 or
    // 35 typed for a widening's parts. At 1100 the first two parts use 30 + 40 = 70 m, and the
    // closing of 35 m from 1170 would need 1205.
    const Case cases[] = {
        {false, L"abc", nullptr},
        {false, L"nan", nullptr},
        {false, L"inf", nullptr},
        {false, L"-5", L"-5"},
        {false, L"0", L"0"},
        {false, L"100", L"100"},
        {false, L"2000", L"2000"},
        {false, L"1170", L"1170"},
        // Opening and straight part fit; the closing would begin at 1170.
        {false, L"1100", L"1+170.000"},
        {true, L"abc", nullptr},
        {true, L"", nullptr},
        {true, L"nan", nullptr},
        {true, L"inf", nullptr},
        {true, L"-5", L"-5"},
        {true, L"100", L"100"},
        {true, L"5000", L"5000"},
        {true, L"1170", L"1170"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.busBay ? "bus bay at \"" : "widening at \"") +
                                 std::string(c.typed, c.typed + std::wcslen(c.typed)) + "\"";
        Driver().Reset();
        // Without this a refusal from an earlier row could satisfy a later one: a widening and a
        // bus bay at "-5" are searched for with the same text.
        host::clearTranscript();
        host::setInput({Pick(boundary)});
        const std::wstring typed = c.typed;
        const bool inDialog = c.named == nullptr;
        if (c.busBay) {
            Driver().QueueDialog(119, [](DialogUser& u) { u.Click(121); });
            if (inDialog)
                Driver().QueueMessage(IDOK);
            Driver().QueueDialog(119, [typed](DialogUser& u) {
                u.Set(105, typed);
                u.Click(1);
                // Still open means the field was refused in the dialog, so it is cancelled. A
                // number off the base lets OK close the dialog, and the refusal follows on the
                // command line.
                if (u.IsOpen())
                    u.Click(2);
            });
            RunBusStop(nullptr);
        } else {
            Driver().QueueDialog(102, [](DialogUser& u) { u.Click(181); });
            Driver().QueueDialog(102, [typed](DialogUser& u) {
                u.Set(159, L"2.5");
                u.Set(176, L"30");
                u.Set(197, L"40");
                u.Set(190, L"35");
                u.Set(168, typed);
                // Leaving the field for OK refuses it; the dialog stays.
                u.Click(1);
                if (u.IsOpen())
                    u.Click(2);
            });
            if (inDialog)
                Driver().QueueMessage(IDOK);
            RunWidening(nullptr);
        }
        EXPECT_TRUE(Driver().Problems().empty()) << what;
        // All rows share one drawing, so an outline drawn by mistake also fails the rows after it.
        EXPECT_EQ(CountTagged(L"CIV_WIDENING") + CountTagged(L"C3D_BUSSTOP"), 0) << what << ": nothing drawn";
        if (inDialog) {
            const std::vector<std::wstring> texts = MessageTexts();
            ASSERT_EQ(texts.size(), 1u) << what;
            // Position 0 requires the message to begin with the field name and the quoted entry;
            // an empty entry appears as Station "". The reason after the colon is left open.
            EXPECT_EQ(texts[0].find(std::wstring(c.busBay ? L"Station" : L"Start station") + L" \"" + typed + L"\": "),
                      0u)
                << what;
        } else {
            // The comma closes the number, so that a search for 100 does not accept a message
            // about 1000.
            const std::wstring expected = std::wstring(L" not built at station ") + c.named + L",";
            EXPECT_NE(host::transcript().find(expected), std::wstring::npos)
                << what << ": " << std::string(host::transcript().begin(), host::transcript().end());
        }
    }
}

}  // namespace
