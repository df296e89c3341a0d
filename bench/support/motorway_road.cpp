/*
 * Builds the synthetic motorway drawings that benchmarks run on: an alignment of alternating lines
 * and arcs, with optional sample lines, a terrain surface and unrelated entities around it. A
 * specification drives AddMotorway, which creates the alignment first because the sample lines
 * hang on its id. MotorwayDrawing wraps this in a host session of its own, while the other
 * functions work on whatever database they are given. Nothing is random, so equal specifications
 * give equal drawings.
 */
#include "motorway_road.h"

#include "acad/dbarc.h"
#include "acad/dbblockref.h"
#include "acad/dbcircle.h"
#include "acad/dbdatabase.h"
#include "acad/dbhatch.h"
#include "acad/dbline.h"
#include "acad/dbmtext.h"
#include "acad/dbopen.h"
#include "acad/dbpoint.h"
#include "acad/dbpolyline.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "civil/sample_lines_drawing.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"

#include <cmath>
#include <string>

namespace vantor_bench {

namespace {

// Used for both the arcs and the start direction, which must agree for the road to keep its
// course.
constexpr double kRadius = 600.0;

}  // namespace

// Equal lengths in the repeating order line, left arc, line, right arc: elements 1 and 5 get
// radius 600, elements 3 and 7 get -600. Each arc undoes the turn of the one before.
std::vector<vantor::civil::ElementSpec> MotorwayElements(int elements, double length)
{
    std::vector<vantor::civil::ElementSpec> specs;
    const double each = length / elements;
    for (int i = 0; i < elements; ++i)
        specs.push_back(i % 2 == 0 ? vantor::civil::lineSpec(each)
                                   : vantor::civil::arcSpec((i / 2) % 2 == 0 ? kRadius : -kRadius, each));
    return specs;
}

// An arc turns the road by its length over the radius. Starting at minus half that turn, the first
// arc swings it to plus half and the next one back, so the road keeps to the x axis on average.
// For 480 elements on 1000 m the turn is about 0.0035 radians and the start about -0.0017.
double MotorwayStartDirection(int elements, double length)
{
    // The direction swings between this and its negative.
    return -length / elements / kRadius / 2.0;
}

// One kilometre gives 480 elements of about 2.08 m and 101 sample lines, both ends included.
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
        // Stations are multiplied out, not summed, so rounding does not build up; the small
        // tolerance keeps the last station when the product lands just above the length.
        for (int i = 0; i * spec.sampleLineSpacing <= spec.length + 1e-6; ++i)
            stations.push_back(i * spec.sampleLineSpacing);
        road.sampleLines = static_cast<int>(stations.size());
        road.group = vantor::civil::addSampleLinesAtStations(road.alignment, L"Querprofile", stations, 20.0, 20.0);
    }
    // The terrain rises 2 m per kilometre along the road with a slight wave across it. Its
    // function captures nothing, as AddRoadSurface takes a plain function pointer.
    if (spec.surface)
        AddRoadSurface(db, L"Gelaende", spec.length,
                       [](double x, double y) { return 250.0 + 0.002 * (x - kRoadEasting) + 0.05 * std::sin(y); });
    // The entities fill a strip 200 m to either side of the road's starting northing, over its
    // whole length.
    if (spec.unrelated > 0)
        AddUnrelatedEntities(db, spec.unrelated, kRoadEasting, kRoadNorthing - 200, kRoadEasting + spec.length,
                             kRoadNorthing + 200, spec.unrelatedKinds);
    return road;
}

// Resets the host session, which is shared by the process, so only one such drawing can be in use
// at a time. The civil layer is started before the alignment is added.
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

// Looks up the host's current working database on each call, so the answer follows any change of
// it.
AcDbDatabase* MotorwayDrawing::database() const
{
    return acdbHostApplicationServices()->workingDatabase();
}

// Reaches 10 m beyond both ends and 40 m to each side. A length of 1000 m gives 102 cells over
// 1020 m, so cells are 10 m long and 8 m wide.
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

namespace {

AcDbEntity* SolidSquare(double x, double y)
{
    auto* hatch = new AcDbHatch();
    hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    AcGePoint2dArray loop;
    // Four corners without repeating the first; the empty bulge array passed below leaves the
    // edges straight.
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
        loop.append(AcGePoint2d(x + dx, y + dy));
    hatch->appendLoop(AcDbHatch::kExternal, loop, AcGeDoubleArray());
    hatch->evaluateHatch();
    return hatch;
}

// A 3DFACE as the platform keeps it: its groups as filed.
AcDbEntity* Face(double x, double y)
{
    auto* face = new AcDbProxyEntity();
    face->setOriginalDxfName(L"3DFACE");
    const auto number = [](double v) { return std::to_wstring(v); };
    face->rawItems = {{100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbFace"}};
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        // Corner k uses the groups 10+k, 20+k and 30+k: corner 2 is filed under 12, 22 and 32, at
        // height 250.2.
        face->rawItems.emplace_back(10 + k, number(x + corners[k][0]));
        face->rawItems.emplace_back(20 + k, number(y + corners[k][1]));
        face->rawItems.emplace_back(30 + k, number(250.0 + k * 0.1));
    }
    return face;
}

// The index picks the kind, so consecutive calls go round all four. The new entity belongs to the
// caller until a block record accepts it.
AcDbEntity* FourKinds(int i, double x, double y, AcDbObjectId mark)
{
    switch (i % 4) {
    case 0:
        return new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y + 0.5, 0));
    case 1:
        return new AcDbText(AcGePoint3d(x, y, 0), L"Kabel 20 kV", AcDbObjectId(), 0.5, 0.0);
    case 2:
        return new AcDbBlockReference(AcGePoint3d(x, y, 0), mark);
    default:
        return SolidSquare(x, y);
    }
}

AcDbEntity* TenKinds(int i, double x, double y, AcDbObjectId mark)
{
    switch (i % 10) {
    case 0:
        return new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y + 0.5, 0));
    case 1: {
        auto* polyline = new AcDbPolyline();
        polyline->addVertexAt(0, AcGePoint2d(x, y));
        // The bulge belongs to the segment starting here, so the polyline is one straight piece
        // followed by an arc.
        polyline->addVertexAt(1, AcGePoint2d(x + 1, y), 0.4);
        polyline->addVertexAt(2, AcGePoint2d(x + 1, y + 1));
        return polyline;
    }
    case 2:
        return new AcDbText(AcGePoint3d(x, y, 0), L"Kabel 20 kV", AcDbObjectId(), 0.5, 0.0);
    case 3: {
        auto* text = new AcDbMText();
        text->setLocation(AcGePoint3d(x, y, 0));
        text->setTextHeight(0.5);
        // \P is the paragraph break of MText: the text reads "Schacht" and, on a second line, "DN
        // 1000".
        text->setContents(L"Schacht\\PDN 1000");
        return text;
    }
    case 4:
        return new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 0.5);
    case 5:
        return new AcDbArc(AcGePoint3d(x, y, 0), 0.5, 0.0, 2.0);
    case 6:
        return new AcDbBlockReference(AcGePoint3d(x, y, 0), mark);
    case 7:
        return SolidSquare(x, y);
    case 8:
        return new AcDbPoint(AcGePoint3d(x, y, 250.0));
    default:
        return Face(x, y);
    }
}

}  // namespace

// Spreads the entities evenly over the rectangle, one to a grid cell. The count must be above zero
// and the rectangle must have a height, as both enter the divisions that size the grid.
void AddUnrelatedEntities(AcDbDatabase* db, int count, double minX, double minY, double maxX, double maxY,
                          UnrelatedKinds kinds)
{
    AcDbObjectId mark;
    {
        // The block is defined before the loop because the references need its id; it is closed
        // again before model space is opened.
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
    // Chosen so that cells come out nearly square: 1,000,000 entities over 3000 by 2000 give 1225
    // columns and, rounded up, 817 rows.
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * (maxX - minX) / (maxY - minY))));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        // The half puts each entity's base point at its cell's centre, away from the rectangle's
        // edge.
        const double x = minX + (maxX - minX) * (i % columns + 0.5) / columns;
        const double y = minY + (maxY - minY) * (i / columns + 0.5) / rows;
        AcDbEntity* entity = kinds == UnrelatedKinds::kFour  ? FourKinds(i, x, y, mark)
                             : kinds == UnrelatedKinds::kTen ? TenKinds(i, x, y, mark)
                                                             : Face(x, y);
        AcDbObjectId id;
        entity->setDatabaseDefaults(db);
        if (space->appendAcDbEntity(id, entity) != Acad::eOk) {
            // An entity that was not accepted still belongs to this function and is deleted, not
            // closed.
            delete entity;
            continue;
        }
        // The reference carries the block's attribute, as a surveyed point's number.
        if (auto* reference = AcDbBlockReference::cast(entity); reference && kinds == UnrelatedKinds::kTen) {
            // Only the ten-kind mix gets attributes; the references of the four-kind mix stay
            // bare. The attribute is added while the reference is still open, before the close
            // below.
            auto* attribute = new AcDbAttribute(AcGePoint3d(x + 0.5, y, 0), L"4711", L"NR");
            attribute->setHeight(0.3);
            attribute->setDatabaseDefaults(db);
            if (reference->appendAttribute(attribute) == Acad::eOk)
                attribute->close();
            else
                delete attribute;
        }
        entity->close();
    }
    space->close();
}

}  // namespace vantor_bench
