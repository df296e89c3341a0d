#include "motorway_road.h"

#include "acad/dbblockref.h"
#include "acad/dbdatabase.h"
#include "acad/dbhatch.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "civil/sample_lines_drawing.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"

#include <cmath>

namespace vantor_bench {

namespace {

constexpr double kRadius = 600.0;

}  // namespace

std::vector<vantor::civil::ElementSpec> MotorwayElements(int elements, double length)
{
    std::vector<vantor::civil::ElementSpec> specs;
    const double each = length / elements;
    for (int i = 0; i < elements; ++i)
        specs.push_back(i % 2 == 0 ? vantor::civil::lineSpec(each)
                                   : vantor::civil::arcSpec((i / 2) % 2 == 0 ? kRadius : -kRadius, each));
    return specs;
}

double MotorwayStartDirection(int elements, double length)
{
    // The direction swings between this and its negative.
    return -length / elements / kRadius / 2.0;
}

MotorwaySpec MotorwayOfKilometres(long kilometres)
{
    MotorwaySpec spec;
    spec.length = 1000.0 * static_cast<double>(kilometres);
    spec.elements = 480 * static_cast<int>(kilometres);
    spec.sampleLineSpacing = 10.0;
    spec.surface = true;
    return spec;
}

Motorway AddMotorway(AcDbDatabase* db, const MotorwaySpec& spec)
{
    Motorway road;
    vantor::civil::NewAlignment alignment;
    alignment.name = L"Achse";
    vantor::civil::addAlignmentFromElements(db, alignment, {kRoadEasting, kRoadNorthing},
                                            MotorwayStartDirection(spec.elements, spec.length),
                                            MotorwayElements(spec.elements, spec.length), road.alignment);
    if (spec.sampleLineSpacing > 0.0) {
        std::vector<double> stations;
        for (int i = 0; i * spec.sampleLineSpacing <= spec.length + 1e-6; ++i)
            stations.push_back(i * spec.sampleLineSpacing);
        road.sampleLines = static_cast<int>(stations.size());
        road.group = vantor::civil::addSampleLinesAtStations(road.alignment, L"Querprofile", stations, 20.0, 20.0);
    }
    if (spec.surface)
        AddRoadSurface(db, L"Gelaende", spec.length,
                       [](double x, double y) { return 250.0 + 0.002 * (x - kRoadEasting) + 0.05 * std::sin(y); });
    if (spec.unrelated > 0)
        AddUnrelatedEntities(db, spec.unrelated, kRoadEasting, kRoadNorthing - 200, kRoadEasting + spec.length,
                             kRoadNorthing + 200);
    return road;
}

MotorwayDrawing::MotorwayDrawing(const MotorwaySpec& spec)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    road_ = AddMotorway(database(), spec);
}

MotorwayDrawing::~MotorwayDrawing()
{
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}

AcDbDatabase* MotorwayDrawing::database() const
{
    return acdbHostApplicationServices()->workingDatabase();
}

void AddRoadSurface(AcDbDatabase* db, const wchar_t* name, double length, double (*elevation)(double x, double y))
{
    vantor::civil::NewSurface surface;
    surface.name = name;
    AcDbObjectId id;
    vantor::civil::addTinSurface(db, surface,
                                 vantor::civil::surfaceFromFunction(elevation, kRoadEasting - 10, kRoadNorthing - 40,
                                                                    kRoadEasting + length + 10, kRoadNorthing + 40,
                                                                    static_cast<int>(length / 10.0) + 2, 10),
                                 id);
}

void AddUnrelatedEntities(AcDbDatabase* db, int count, double minX, double minY, double maxX, double maxY)
{
    AcDbObjectId mark;
    {
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForWrite);
        auto* block = new AcDbBlockTableRecord();
        block->setName(L"BENCH_MARK");
        table->add(mark, block);
        AcDbObjectId lineId;
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
        if (block->appendAcDbEntity(lineId, line) == Acad::eOk)
            line->close();
        else
            delete line;
        block->close();
        table->close();
    }
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * (maxX - minX) / (maxY - minY))));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const double x = minX + (maxX - minX) * (i % columns + 0.5) / columns;
        const double y = minY + (maxY - minY) * (i / columns + 0.5) / rows;
        AcDbEntity* entity = nullptr;
        switch (i % 4) {
        case 0:
            entity = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y + 0.5, 0));
            break;
        case 1:
            entity = new AcDbText(AcGePoint3d(x, y, 0), L"Kabel 20 kV", AcDbObjectId(), 0.5, 0.0);
            break;
        case 2:
            entity = new AcDbBlockReference(AcGePoint3d(x, y, 0), mark);
            break;
        default: {
            auto* hatch = new AcDbHatch();
            hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
            AcGePoint2dArray loop;
            for (auto [dx, dy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
                loop.append(AcGePoint2d(x + dx, y + dy));
            hatch->appendLoop(AcDbHatch::kExternal, loop, AcGeDoubleArray());
            hatch->evaluateHatch();
            entity = hatch;
        }
        }
        AcDbObjectId id;
        entity->setDatabaseDefaults(db);
        if (space->appendAcDbEntity(id, entity) == Acad::eOk)
            entity->close();
        else
            delete entity;
    }
    space->close();
}

}  // namespace vantor_bench
