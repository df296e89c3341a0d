/*
 * Runs the hatch object on a scratch drawing and captures what it would file. SetUp gives fixed
 * settings and swaps three entries of HatchLinks() for lambdas that log into records, lastUsed and
 * attached. A test then draws its edges with Edges, runs the hatch, and reads the result back
 * through Created, which Lines and HatchLoops use to turn the handle list into coordinates or loop
 * counts. TearDown must put the default links back, because the lambdas point into the fixture.
 */
#pragma once
// A working drawing with edge polylines, the hatch object with the default
// settings, and observers in place of the record writers and the reactor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "acad/dbdatabase.h"
#include "acad/dbhandle.h"
#include "acad/dbhatch.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "hatch_poly.h"
#include "working_drawing.h"

namespace hatch_test {

// The bulge shapes the segment that starts at this vertex; left out, it is 0 and the segment is
// straight.
struct Vx {
    double x, y, bulge = 0.0;
};

struct LineEnds {
    double x0, y0, x1, y1;
    double length() const { return std::hypot(x1 - x0, y1 - y0); }
};

class HatchDrawingTest : public vantor::test::WorkingDrawingTest {
protected:
    void SetUp() override
    {
        WorkingDrawingTest::SetUp();
        hatch.m_solidColor = 82;
        hatch.m_considerAngleBisectors = 1;
        hatch.m_patternLines = 1;
        hatch.m_patternSolid = 0;
        hatch.m_layer = L"BOESCHUNG";
        hatch.m_boundaryType = L"EDGES";
        hatch.m_hatchDensity = L"2.0";
        hatch.m_scaleLongLines = L"100";
        hatch.m_scaleShortLines = L"50";
        auto& links = HatchLinks();
        // Keeps a copy of the handle list as it stands at the moment of the call, so later changes
        // to m_handles don't alter the log. Returning true reports success to the hatch object.
        links.storeRecord = [this](CHatchPoly& h) {
            records.push_back(std::wstring(h.m_handles.GetString()));
            return true;
        };
        links.storeLastUsed = [this](CHatchPoly&) {
            ++lastUsed;
            return true;
        };
        links.attachNotifier = [this](const CString& handle) {
            attached.push_back(std::wstring(handle.GetString()));
            EXPECT_EQ(g_reactorsEnabled, 0) << "the attachment itself must start no rebuild";
            return true;
        };
    }
    void TearDown() override
    {
        // The lambdas captured this, and gtest destroys the fixture object after its test, so
        // leaving them in place would let a later call write into freed memory.
        HatchLinks() = HatchPolyLinks();
        WorkingDrawingTest::TearDown();
    }

    CString AddPolyline(const std::vector<Vx>& vertices, bool closed = false)
    {
        auto* p = new AcDbPolyline;
        for (const Vx& v : vertices)
            p->addVertexAt(p->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
        p->setClosed(closed);
        AcDbObjectId id;
        EXPECT_TRUE(AppendToModelSpace(id, p));
        return HandleText(id);
    }

    void Edges(const std::vector<Vx>& upper, const std::vector<Vx>& lower, bool closed = false)
    {
        hatch.m_holderHandlesEdgesUp = AddPolyline(upper, closed);
        hatch.m_holderHandlesEdgesDown = AddPolyline(lower, closed);
    }

    // Resolves m_handles, a list parted by semicolons, in its own order. A handle the drawing
    // doesn't know fails the test, but its id is pushed all the same, so the result keeps one
    // entry per handle.
    std::vector<AcDbObjectId> Created() const
    {
        std::vector<AcDbObjectId> ids;
        CStringArray handles;
        SplitText(hatch.m_handles, L";", &handles);
        for (INT_PTR i = 0; i < handles.GetSize(); ++i) {
            AcDbObjectId id;
            EXPECT_EQ(db_->getAcDbObjectId(id, false, AcDbHandle(handles[i].GetString())), Acad::eOk);
            ids.push_back(id);
        }
        return ids;
    }

    // The created lines in list order.
    std::vector<LineEnds> Lines() const
    {
        std::vector<LineEnds> out;
        for (AcDbObjectId id : Created()) {
            AcDbLine* line = nullptr;
            // Opening through an AcDbLine pointer fails for objects of another class, which is how
            // hatches and polylines in the same list are passed over.
            if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk)
                continue;
            out.push_back({line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y});
            line->close();
        }
        return out;
    }

    // Gives one number per hatch entity in list order, so the size tells how many hatches were
    // made and the values how many loops each has.
    std::vector<int> HatchLoops() const
    {
        std::vector<int> out;
        for (AcDbObjectId id : Created()) {
            AcDbHatch* h = nullptr;
            if (acdbOpenObject(h, id, AcDb::kForRead) != Acad::eOk)
                continue;
            out.push_back(h->numLoops());
            h->close();
        }
        return out;
    }

    int ModelSpaceCount() const
    {
        int n = 0;
        AcDbBlockTable* table = nullptr;
        db_->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
        table->close();
        // The iterator skips erased entities by default, so the count covers live ones. It belongs
        // to the caller and has to be deleted.
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step())
            ++n;
        delete it;
        space->close();
        return n;
    }

    CHatchPoly hatch{L"CIV_HATCHPOLY"};
    std::vector<std::wstring> records;
    int lastUsed = 0;
    std::vector<std::wstring> attached;
};

// Compares order and direction too: a line with its ends swapped fails. The size is asserted first
// so that the loop can't index past the shorter list.
inline void ExpectLines(const std::vector<LineEnds>& actual, const std::vector<LineEnds>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x0, expected[i].x0, 1e-6) << "line " << i;
        EXPECT_NEAR(actual[i].y0, expected[i].y0, 1e-6) << "line " << i;
        EXPECT_NEAR(actual[i].x1, expected[i].x1, 1e-6) << "line " << i;
        EXPECT_NEAR(actual[i].y1, expected[i].y1, 1e-6) << "line " << i;
    }
}

}  // namespace hatch_test
