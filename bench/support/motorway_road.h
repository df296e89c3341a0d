#pragma once
// A motorway for the civil benches, at national-grid coordinates: an axis
// of short elements (lines and arcs in turn, the arcs bending left and
// right, so it stays in a band along +x), sample lines across it, a ground
// surface under it, and the unrelated entities a real drawing holds beside
// its civil objects.

#include "acad/dbid.h"
#include "civil/alignment_builder.h"

#include <vector>

class AcDbDatabase;

namespace vantor_bench {

inline constexpr double kRoadEasting = 2500000.0;
inline constexpr double kRoadNorthing = 5600000.0;

// What the unrelated entities are: lines, texts, block references and
// hatches in turn; the ten kinds a survey drawing holds in turn (LINE,
// LWPOLYLINE, TEXT, MTEXT, CIRCLE, ARC, INSERT with an attribute, HATCH,
// POINT, 3DFACE); or 3DFACEs alone, as other programs file a surveyed
// terrain (3DFACEs are kept as filed).
enum class UnrelatedKinds { kFour = 0, kTen = 1, kFaces = 2 };

struct MotorwaySpec {
    double length = 2000.0;         // m
    int elements = 960;
    double sampleLineSpacing = 0.0;  // m; 0: no sample lines
    bool surface = false;            // "Gelaende", cells of 10 m by 8 m over the road's band
    int unrelated = 0;
    UnrelatedKinds unrelatedKinds = UnrelatedKinds::kFour;
};

// A road of so many kilometres on 480 elements a kilometre, a sample line
// every 10 m and its ground surface.
MotorwaySpec MotorwayOfKilometres(long kilometres);

struct Motorway {
    AcDbObjectId alignment;  // "Achse"
    AcDbObjectId group;      // "Querprofile"
    int sampleLines = 0;
};

// So many elements making the length; the start direction that keeps the
// axis about the line through its start.
std::vector<vantor::civil::ElementSpec> MotorwayElements(int elements, double length);
double MotorwayStartDirection(int elements, double length);

Motorway AddMotorway(AcDbDatabase* db, const MotorwaySpec& spec);

// A new drawing of the host session with the civil layer started and the
// motorway in it; the layer stops and the session ends with it.
class MotorwayDrawing {
public:
    explicit MotorwayDrawing(const MotorwaySpec& spec);
    ~MotorwayDrawing();
    MotorwayDrawing(const MotorwayDrawing&) = delete;
    MotorwayDrawing& operator=(const MotorwayDrawing&) = delete;
    const Motorway& road() const { return road_; }
    AcDbDatabase* database() const;

private:
    Motorway road_;
};

// A surface of cells of 10 m by 8 m over the band of a road of that length.
void AddRoadSurface(AcDbDatabase* db, const wchar_t* name, double length, double (*elevation)(double x, double y));

// So many unrelated entities in all, spread over the rectangle, in model space.
void AddUnrelatedEntities(AcDbDatabase* db, int count, double minX, double minY, double maxX, double maxY,
                          UnrelatedKinds kinds = UnrelatedKinds::kFour);

}  // namespace vantor_bench
