/*
 * Builds an open drawing holding a small road and lends it to the volume procedures through
 * SetVolumeDocument. SetUp adds the alignments, the profile and the surfaces; a test then adds
 * sample lines and a corridor as it needs them. Select comes last, because it looks up the sample
 * line group and the corridor that must already be in the drawing, and stores interface pointers
 * to them in selection_. Teardown runs the other way: the held pointers and the plug-in's document
 * go before the session does.
 */
#pragma once
// A small road for the procedure runs: alignment "Achse" (a straight,
// a spiral, an arc) from (1000, 2000) eastward, surfaces "EG" (falling 1 %
// to the left), "FG" (a V rising 10 % either side from 99.5) and "FAR" (away from the
// road), sample lines, and a corridor with shapes "Pave" and "Frost" on
// "Achse" and a wider assembly on a second baseline "Neben".

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civ_lib.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/civil_fixtures.h"
#include "civil/corridor_model.h"
#include "civil/corridors_drawing.h"
#include "civil/sample_lines_drawing.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"
#include "civil_session.h"
#include "drawing_selection.h"
#include "volume_frame.h"
#include "win/atlcom.h"
#include "win/ui.h"

namespace volume_test {

// Returns the same instance as Driver() in volume_dialog_support.h. The name has to differ, since
// both headers use this namespace and a file including both would define the function twice.
inline vantor::win::ui::DialogDriver& DrawingDriver()
{
    return vantor::win::ui::DialogDriver::Instance();
}

// Pave and Frost in assembly Zwei are both 6 wide and 0.5 thick, so each has area 3; Pave in Breit
// is 12 wide and has area 6. Frost starts at -0.5, where Pave ends. The regions run from 0 to 200,
// the length of both alignments (60 + 40 + 100 and 200). The baseline Achse names the profile
// Gradiente, which SetUp creates.
constexpr const char* kCorridorText = R"(corridor "Strasse"
assembly Zwei
subassembly "Decke"
point A -3 0
point B 3 0
point C 3 -0.5
point D -3 -0.5
link Oben A B
link Rechts B C
link Unten C D
link Links D A
shape Belag Oben Rechts Unten Links : Pave
subassembly "Frost"
point E -3 -0.5
point F 3 -0.5
point G 3 -1
point H -3 -1
link O2 E F
link R2 F G
link U2 G H
link L2 H E
shape Schicht O2 R2 U2 L2 : Frost
assembly Breit
subassembly "Decke"
point A -6 0
point B 6 0
point C 6 -0.5
point D -6 -0.5
link Oben A B
link Rechts B C
link Unten C D
link Links D A
shape Belag Oben Rechts Unten Links : Pave
baseline Achse Gradiente
region Strecke 0 200 20 Zwei
baseline Neben
region Neben 0 200 20 Breit
)";

class VolumeDrawing : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        CivilSessionTest::SetUp();
        DrawingDriver().Reset();
        vantor::host::clearTranscript();
        vantor::win::ui::ResetResources();
        AfxSetResourceHandle(VolumeResourceHandle());
        // A failed ASSERT leaves SetUp here, before anything is added to the drawing.
        ASSERT_EQ(kelua_c3d_getAeccObject(&document_, &database_), 1);
        SetVolumeDocument(document_, database_);
        using namespace vantor::civil;
        // By station 200 the spiral and the arc have carried the axis about 14.5 away from y =
        // 2000, while FG reaches only 20 to either side of that line.
        alignment_ = AddAlignment(L"Achse", {lineSpec(60), spiralSpec(0, 500, 40), arcSpec(500, 100)}, {1000, 2000});
        AddAlignment(L"Neben", {lineSpec(200)}, {1000, 2100});
        ASSERT_FALSE(addProfile(alignment_, L"Gradiente", {{0, 100}, {200, 100}}).isNull());
        AddSurface(L"EG", [](double, double y) { return 100.0 + 0.01 * (y - 2000.0); }, 900, 1900, 1300, 2300);
        AddSurface(L"FG", [](double, double y) { return 99.5 + 0.1 * std::fabs(y - 2000.0); }, 900, 1980, 1300, 2020);
        AddSurface(L"FAR", [](double, double) { return 50.0; }, 5000, 5000, 5100, 5100);
    }
    void TearDown() override
    {
        ReleaseDrawingSelection(selection_);
        // The plug-in must drop its document pointers before the base class ends the session they
        // belong to.
        SetVolumeDocument(nullptr, nullptr);
        DrawingDriver().Reset();
        CivilSessionTest::TearDown();
    }
    // ReleaseDrawingSelection runs here, in TearDown and before each refill in Select, so it also
    // meets a selection that is already released or was never filled.
    void releaseHeldObjects() override
    {
        ReleaseDrawingSelection(selection_);
        // Keeps releasing until the call stops returning 1, so the number of objects fetched does
        // not matter.
        while (kelua_c3d_releaseAeccObject() == 1) {
        }
    }
    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

    // Uses EXPECT because ASSERT needs a function returning void. After a failure the test goes on
    // with whatever id holds.
    static AcDbObjectId AddAlignment(const std::wstring& name, const std::vector<vantor::civil::ElementSpec>& elements,
                                     vantor::civil::Point2 start)
    {
        vantor::civil::NewAlignment spec;
        spec.name = name;
        AcDbObjectId id;
        EXPECT_EQ(vantor::civil::addAlignmentFromElements(Db(), spec, start, 0.0, elements, id), Acad::eOk);
        return id;
    }
    template <class Z>
    static void AddSurface(const std::wstring& name, Z z, double x0, double y0, double x1, double y1)
    {
        vantor::civil::NewSurface spec;
        spec.name = name;
        AcDbObjectId id;
        // A failure here returns from AddSurface only; SetUp goes on with the next surface.
        ASSERT_EQ(vantor::civil::addTinSurface(Db(), spec,
                                               vantor::civil::surfaceFromFunction(z, x0, y0, x1, y1, 40, 40), id),
                  Acad::eOk);
    }
    void AddSampleLines(const std::vector<double>& stations)
    {
        ASSERT_FALSE(vantor::civil::addSampleLinesAtStations(alignment_, L"Querprofile", stations, 15, 15).isNull());
    }
    void AddCorridor()
    {
        corridor_ = vantor::civil::addCorridor(Db(), vantor::civil::parseCorridorDescription(kCorridorText, "test"));
        ASSERT_FALSE(corridor_.isNull());
    }

    // The selection a drawing page would fill: lines first..last of the group.
    void Select(int first, int last, bool withCorridor)
    {
        // Drops the pointers of an earlier call before they are overwritten.
        ReleaseDrawingSelection(selection_);
        ASSERT_EQ(kelua_c3d_getAlignmentPtr(L"", L"Achse", &selection_.alignment), 1);
        CComPtr<IAeccSampleLineGroups> groups;
        ASSERT_TRUE(SUCCEEDED(selection_.alignment->get_SampleLineGroups(&groups)) && groups);
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = 0;
        // The result code is not looked at; the pointer check below catches a missing group.
        groups->Item(index, &selection_.group);
        ASSERT_TRUE(selection_.group);
        selection_.firstIndex = first;
        selection_.lastIndex = last;
        if (withCorridor) {
            CComPtr<IDispatch> object;
            document_->ObjectIdToObject(static_cast<LONG_PTR>(corridor_.asOldId()), &object);
            CComQIPtr<IAeccCorridor> corridor(object.p);
            ASSERT_TRUE(corridor);
            // Detach hands the reference to selection_ without releasing it, so it outlives the
            // smart pointer.
            selection_.corridor = corridor.Detach();
        }
    }

    IAeccDocument* document_ = nullptr;
    IAeccDatabase* database_ = nullptr;
    AcDbObjectId alignment_;
    AcDbObjectId corridor_;
    DrawingSelection selection_;
};

}  // namespace volume_test
