#pragma once
// A drawing with the civil layer running, and small builders of the curves
// a user picks as road axes and edges.

#include <cmath>
#include <memory>
#include <vector>

#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "civil/aecc_ids.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/civil_fixtures.h"
#include "civil_session.h"
#include "island_pages.h"
#include "model_space.h"

namespace islands_test {

struct V {
    double x, y, bulge;
};

// A polyline outside any drawing.
inline std::unique_ptr<AcDbPolyline> Polyline(const std::vector<V>& vertices, bool closed = false)
{
    auto p = std::make_unique<AcDbPolyline>();
    for (const V& v : vertices)
        p->addVertexAt(p->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
    p->setClosed(closed);
    return p;
}

inline std::vector<V> VerticesOf(const AcDbPolyline& p)
{
    std::vector<V> out;
    for (const auto& v : p.vertexData())
        out.push_back({v.x, v.y, v.bulge});
    return out;
}

class IslandDrawingTest : public vantor::test::CivilSessionTest {
protected:
    AcDbDatabase* db() const { return acdbHostApplicationServices()->workingDatabase(); }

    // Appends and closes; the id of the entity in model space.
    AcDbObjectId Add(AcDbEntity* entity)
    {
        AcDbObjectId id;
        EXPECT_EQ(AppendToModelSpace(db(), entity, id), Acad::eOk);
        entity->close();
        return id;
    }

    int ModelSpaceCount()
    {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead), Acad::eOk);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        int count = 0;
        for (; !it->done(); it->step())
            ++count;
        delete it;
        space->close();
        return count;
    }

    AcDbObjectId AddRoad(const std::vector<vantor::civil::ElementSpec>& elements, double x = 1000, double y = 2000)
    {
        vantor::civil::NewAlignment spec;
        spec.name = L"Road " + std::to_wstring(++roads_);
        AcDbObjectId id;
        EXPECT_EQ(vantor::civil::addAlignmentFromElements(db(), spec, {x, y}, 0.4, elements, id), Acad::eOk);
        return id;
    }

    AcDbObjectId AddFeatureLine(const std::vector<vantor::civil::FeatureLinePoint>& points)
    {
        if (site_.isNull()) {
            EXPECT_EQ(vantor::civil::addSite(db(), L"Site", site_), Acad::eOk);
        }
        return vantor::civil::addFeatureLine(site_, L"Edge " + std::to_wstring(++lines_), points);
    }

    // A junction of straight lines in the drawing, picked on the page: axis A
    // through the origin at the angle (degrees) to the road edge B along the
    // x axis, picked below B; lane edges D at y = 5 and C at y = 6.
    // With a shift, the whole junction is moved by it (survey coordinates).
    template <class Page>
    void AddJunction(Page& page, double degrees, const AcGeVector3d& shift = AcGeVector3d(0, 0, 0))
    {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const double cx = std::cos(a), cy = std::sin(a);
        const double x = shift.x, y = shift.y;
        const std::vector<V> curves[] = {{{x - 250 * cx, y - 250 * cy, 0}, {x + 60 * cx, y + 60 * cy, 0}},
                                         {{x - 250, y, 0}, {x + 250, y, 0}},
                                         {{x - 250, y + 6, 0}, {x + 250, y + 6, 0}},
                                         {{x + 250, y + 5, 0}, {x - 250, y + 5, 0}}};
        IslandCurve* slots[] = {&page.curveA, &page.curveB, &page.curveC, &page.curveD};
        AcDbHandle* handles[] = {&page.handleA, &page.handleB, &page.handleC, &page.handleD};
        for (int i = 0; i < 4; ++i) {
            *slots[i] = Polyline(curves[i]);
            *handles[i] = Add(Polyline(curves[i]).release()).handle();
        }
        page.pickPointA = AcGePoint3d(x - 40 * cx, y - 40 * cy, 0);
    }

    AcDbObjectId site_;
    int roads_ = 0;
    int lines_ = 0;
};

// Opens an entity for read for the life of the holder.
class Opened {
public:
    explicit Opened(AcDbObjectId id) { EXPECT_EQ(acdbOpenAcDbEntity(entity_, id, AcDb::kForRead), Acad::eOk); }
    ~Opened()
    {
        if (entity_)
            entity_->close();
    }
    AcDbEntity* get() const { return entity_; }

private:
    AcDbEntity* entity_ = nullptr;
};

}  // namespace islands_test
