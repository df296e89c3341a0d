/*
 * Gives tests a live session in which editing an entity sets off the reactor as it would for a
 * user. Build and BuildFourPoints fill the shared object TheHatch() and create a hatching; Change,
 * Move and Erase then alter its edges by opening and closing them, and the reactor does its work
 * within that call. Records, Text, Alive and Watched read the outcome from the drawing, not from
 * the hatch object. TheHatch(), HatchLinks() and g_reactorsEnabled outlive a test, so SetUp sets
 * all three afresh.
 */
#pragma once
// The plug-in as a session sees it: a current drawing, the reactor class
// registered and switched on, the module's hatch object fresh, the dialog
// driver empty; helpers to draw edges and read the records back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeluaXrecord.h"
#include "acad/dbarc.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbhandle.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "hatch_poly.h"
#include "hatch_reactor.h"
#include "hatch_records.h"
#include "hatchpoly_frame.h"
#include "win/ui.h"

namespace hatch_plugin_test {

inline vantor::win::ui::DialogDriver& Driver() { return vantor::win::ui::DialogDriver::Instance(); }

struct Pt {
    double x, y;
};

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::win::ui::ResetResources();
        Driver().Reset();
        // Drops links that an earlier test may have replaced, so that records are written and
        // notifiers attached for real.
        HatchLinks() = HatchPolyLinks();
        TheHatch() = CHatchPoly(kHatchName);
        KELUACIV_HatchPolyReactor::rxInit();
        // Switched on last, once the drawing, the hatch object and the reactor class are in place.
        g_reactorsEnabled = 1;
    }
    void TearDown() override
    {
        // Switched off first, so that taking down the class and the session can't start a rebuild.
        g_reactorsEnabled = 0;
        KELUACIV_HatchPolyReactor::rxUninit();
        Driver().Reset();
        vantor::host::resetSession();
    }
    // Joins the driver's complaints line by line. An empty string means there were none, so a test
    // can compare against "" and see the full text on failure.
    static std::string Problems()
    {
        std::string all;
        for (const std::string& p : Driver().Problems())
            all += p + "\n";
        return all;
    }

    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

    static CString Add(AcDbEntity* entity)
    {
        AcDbObjectId id;
        EXPECT_TRUE(AppendToModelSpace(id, entity));
        return HandleText(id);
    }
    static CString Polyline(std::initializer_list<Pt> points)
    {
        auto* p = new AcDbPolyline;
        for (const Pt& v : points)
            p->addVertexAt(p->numVerts(), AcGePoint2d(v.x, v.y));
        return Add(p);
    }
    static CString Line(Pt a, Pt b)
    {
        return Add(new AcDbLine(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0)));
    }

    // Builds a hatching between the edges as a command would, without the
    // dialog: the settings start from the last-used record.
    static int Build(const CString& up, const CString& down, int cut = 0, const wchar_t* density = nullptr)
    {
        CHatchPoly& hatch = TheHatch();
        hatch.m_mode = 0;
        // Loads the stored settings into the hatch object, so the edges, cut and pattern given
        // here have to be assigned afterwards or they could be overwritten.
        hatch.copyFromDCT_LDD();
        // The hatch object is shared between calls, and points left by BuildFourPoints would
        // otherwise still be in it.
        hatch.m_boundingPoints.removeAll();
        hatch.m_holderHandlesEdgesUp = up;
        hatch.m_holderHandlesEdgesDown = down;
        hatch.m_cut = cut;
        hatch.m_patternSolid = 0;
        // A null density keeps the one just loaded, so a second Build without a density follows
        // the hatching made before it.
        if (density)
            hatch.m_hatchDensity = density;
        return hatch.createHatchPoly();
    }

    static int BuildFourPoints(std::initializer_list<Pt> points)
    {
        CHatchPoly& hatch = TheHatch();
        hatch.m_mode = 0;
        hatch.copyFromDCT_LDD();
        // Has to follow the load above, which brings its own boundary type. The points are taken
        // in the order given.
        hatch.m_boundaryType = L"4BOUNDING_POINTS";
        hatch.m_boundingPoints.removeAll();
        for (const Pt& p : points)
            hatch.m_boundingPoints.append(AcGePoint3d(p.x, p.y, 0));
        return hatch.createHatchPoly();
    }

    // The record numbers present, ascending.
    static std::vector<int> Records()
    {
        std::vector<int> out;
        AcDbDictionary* named = nullptr;
        Db()->getNamedObjectsDictionary(named, AcDb::kForRead);
        // Looks up the numbers 1 to 199 by name, which keeps the result ascending and shows gaps,
        // as in {1, 3}. Higher numbers are not seen.
        for (int n = 1; n < 200; ++n)
            if (named->has(RecordName(kHatchName, n)))
                out.push_back(n);
        named->close();
        return out;
    }
    static CString Text(const CString& dict, const wchar_t* key)
    {
        KeluaXrecord record(dict, AcDb::kForRead);
        CString text;
        record.Get(key, 1, &text, 0);
        return text;
    }
    static CString Text(int n, const wchar_t* key) { return Text(RecordName(kHatchName, n), key); }
    static int KeyCount(const CString& dict)
    {
        KeluaXrecord record(dict, AcDb::kForRead);
        CStringArray keys;
        return record.GetKeys(&keys);
    }
    static std::vector<CString> Split(const CString& text)
    {
        CStringArray pieces;
        SplitText(text, L";", &pieces);
        std::vector<CString> out;
        for (INT_PTR i = 0; i < pieces.GetSize(); ++i)
            out.push_back(pieces[i]);
        return out;
    }
    // An erased object keeps its id, so finding the handle is not enough and the erased flag has
    // to be asked as well. Unknown handles give a null id and count as not alive.
    static bool Alive(const CString& handle)
    {
        const AcDbObjectId id = ObjectOfHandle(handle);
        return !id.isNull() && !id.isErased();
    }
    static int LiveCount(const std::vector<CString>& handles)
    {
        int n = 0;
        for (const CString& h : handles)
            n += Alive(h) ? 1 : 0;
        return n;
    }
    template <class Edit>
    static void Change(const CString& handle, Edit edit)
    {
        AcDbEntity* entity = nullptr;
        // A failed assertion leaves just this helper: the edit is skipped and the calling test
        // carries on with the failure noted.
        ASSERT_EQ(acdbOpenObject(entity, ObjectOfHandle(handle), AcDb::kForWrite), Acad::eOk);
        edit(entity);
        // Closing ends the write access and lets the change take effect, so callers can look at
        // the rebuilt hatching as soon as Change returns.
        entity->close();
    }
    static void Move(const CString& handle, double dx, double dy)
    {
        Change(handle, [&](AcDbEntity* e) { e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(dx, dy, 0))); });
    }
    static void Erase(const CString& handle)
    {
        Change(handle, [](AcDbEntity* e) { e->erase(); });
    }
    static int NotifierCounter()
    {
        AcDbObject* object = nullptr;
        const AcDbObjectId id = FindNotifier(Db(), KELUACIV_HatchPolyReactor::kKey);
        // With no notifier to open, -1000 is returned, a value far from the small counts the tests
        // work with, so a missing notifier can't pass for a count of zero.
        if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
            return -1000;
        const int counter = static_cast<NotifierReactorBase*>(object)->counter();
        object->close();
        return counter;
    }
    static bool Watched(const CString& handle)
    {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, ObjectOfHandle(handle), AcDb::kForRead) != Acad::eOk)
            return false;
        AcDbObjectIdArray reactors;
        object->getPersistentReactors(reactors);
        object->close();
        // Checks for this drawing's own notifier among the entity's persistent reactors. The null
        // test keeps a drawing without a notifier from passing as watched.
        const AcDbObjectId notifier = FindNotifier(Db(), KELUACIV_HatchPolyReactor::kKey);
        return !notifier.isNull() && reactors.contains(notifier);
    }
};

}  // namespace hatch_plugin_test
