/*
 * Writes a surface's elevations as texts on a grid taken from system variables.
 * WriteSurfaceNumbers checks surface and grid first, so a refusal leaves the drawing untouched;
 * then it adds an anonymous block, fills it point by point through AddGridText and places one
 * reference in model space. A new object is deleted here if the database did not take it over, and
 * closed once it did.
 */
#include "surface_numbers.h"

#include <cmath>
#include <limits>

#include "acad/acedsysvar.h"
#include "acad/acutads.h"
#include "acad/dbblockref.h"
#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "civil/aecc_surfaces.h"
#include "land_application.h"
#include "triangle_annotation.h"

namespace {

double Real(const wchar_t* name, double fallback)
{
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM)
        return fallback;
    // Integer variables such as LUPREC arrive as RTSHORT; without this branch they would give the
    // fallback.
    if (rb.restype == RTSHORT)
        return rb.resval.rint;
    return rb.restype == RTREAL ? rb.resval.rreal : fallback;
}

// x and y keep the caller's values when the variable can't be read, so a failed GRIDUNIT leaves 0
// and the grid is refused as empty.
void Point(const wchar_t* name, double& x, double& y)
{
    resbuf rb{};
    if (acedGetVar(name, &rb) == RTNORM && (rb.restype == RTPOINT || rb.restype == RT3DPOINT)) {
        x = rb.resval.rpoint[0];
        y = rb.resval.rpoint[1];
    }
}

// Cuts the quotient down to whole steps: 0 to 425 at spacing 10 gives 42, the points 0 to 410.
// Limits that run against the spacing give a negative quotient and so 0.
long long CountOf(double from, double to, double spacing)
{
    if (!(spacing != 0))
        return 0;
    const double n = (to - from) / spacing;
    if (!std::isfinite(n) || n < 1)
        return 0;
    // Beyond this the count is refused anyway; keep it representable.
    return n > 1e15 ? static_cast<long long>(1e15) : static_cast<long long>(n);
}

}  // namespace

GridCounts GridCountsOf(double x0, double y0, double x1, double y1, double gx, double gy)
{
    return GridCounts{CountOf(x0, x1, gx), CountOf(y0, y1, gy)};
}

std::wstring GridNumberText(double z, bool depth, int precision)
{
    // With one decimal, depth mode turns 3.2 into +3.2 and -3.2 into 3.2; elevation mode turns
    // them into 3.2 and -3.2.
    const wchar_t* sign = L"";
    if (depth && z > 0)
        sign = L"+";
    else if (!depth && z < 0)
        sign = L"-";
    return sign + FormatFixed(std::fabs(z), precision);
}

AcDbObjectId AddGridText(const AcGePoint3d& position, const wchar_t* text, double height, double rotation,
                         int color, AcDbBlockTableRecord* block)
{
    AcDbText* entity = new AcDbText();
    entity->setTextString(text);
    // Below right of its grid point, in the text's own direction: the triangle
    // annotation writes a corner's elevation above right of the same point.
    const double drop = kGridTextDrop * height;
    // The drop turns with the text: height 2 gives 2.5, so the text moves to y - 2.5 at rotation 0
    // and to x + 2.5 at a quarter turn. USERR1 shifts x whatever the rotation.
    entity->setPosition(AcGePoint3d(position.x + Real(L"USERR1", 0) + drop * std::sin(rotation),
                                    position.y - drop * std::cos(rotation), position.z));
    entity->setHeight(height);
    entity->setColorIndex(static_cast<Adesk::UInt16>(color), true);
    entity->setRotation(rotation);
    AcDbObjectId id;
    if (block->appendAcDbEntity(id, entity) != Acad::eOk) {
        delete entity;
        return AcDbObjectId();
    }
    entity->close();
    return id;
}

bool WriteSurfaceNumbers(AcDbObjectId id, int depth)
{
    CComPtr<IAeccTinSurface> surface = TinSurfaceOf(id);
    if (!surface) {
        acutPrintf(L"\nDas Objekt ist kein trianguliertes DGM.");
        return false;
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, gx = 0, gy = 0;
    Point(L"LIMMIN", x0, y0);
    Point(L"LIMMAX", x1, y1);
    Point(L"GRIDUNIT", gx, gy);
    // Turns the texts only; the grid points stay parallel to the axes.
    const double rotation = Real(L"SNAPANG", 0) - Real(L"ANGBASE", 0);
    const GridCounts counts = GridCountsOf(x0, y0, x1, y1, gx, gy);
    if (counts.nx == 0 || counts.ny == 0) {
        acutPrintf(L"\nKein Rasterpunkt in den Limiten: keine Zahlen geschrieben.");
        return false;
    }
    // Divided rather than multiplied, since two counts of up to 1e15 would overflow long long.
    // With ny = 500, nx = 2000 passes and 2001 is refused.
    if (counts.nx > kMaxGridPoints / counts.ny) {
        acutPrintf(L"\nZu viele Rasterpunkte (%lld x %lld, höchstens %lld): keine Zahlen geschrieben.", counts.nx,
                   counts.ny, kMaxGridPoints);
        return false;
    }
    CComPtr<IAeccSurfaceElevationRanges> ranges;
    if (FAILED(surface->get_ElevationRanges(&ranges)))
        ranges.Release();
    double scale = Real(L"CANNOSCALEVALUE", 1.0);
    if (!(scale > 0))
        scale = 1.0;
    const int precision = static_cast<int>(Real(L"LUPREC", 4));
    // At a scale of 1:100 the scale value is 0.01, so a text size of 2.5 becomes 250 drawing
    // units.
    const double height = Real(L"TEXTSIZE", 2.5) / scale;

    AcDbBlockTableRecord* block = new AcDbBlockTableRecord();
    // AutoCAD replaces *U with a unique anonymous name when the block is added, so repeated runs
    // don't collide.
    block->setName(L"*U");
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) {
        delete block;
        return false;
    }
    AcDbObjectId blockId;
    if (table->add(blockId, block) != Acad::eOk) {
        table->close();
        delete block;
        return false;
    }
    long long written = 0, outside = 0;
    for (long long i = 0; i < counts.nx; ++i)
        for (long long j = 0; j < counts.ny; ++j) {
            const double x = x0 + i * gx, y = y0 + j * gy;
            double z = 0;
            // The comparison is negated so that NaN also counts as outside.
            if (surface->FindElevationAtXY(x, y, &z) != S_OK || !(z > -99999)) {
                ++outside;
                continue;
            }
            if (!AddGridText(AcGePoint3d(x, y, 0), GridNumberText(z, depth != 0, precision).c_str(), height,
                             rotation, static_cast<int>(RangeColorForElevation(z, ranges)), block)
                     .isNull())
                ++written;
        }
    acutPrintf(L"\n%lld %ls auf %lld x %lld Rasterpunkten geschrieben%ls.", written,
               depth != 0 ? L"Tiefenzahlen" : L"Höhenzahlen", counts.nx, counts.ny,
               outside > 0 ? L" (die übrigen liegen außerhalb des DGM)" : L"");
    block->close();
    AcDbBlockTableRecord* model = nullptr;
    const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk)
        return false;
    // Inserted at the origin, so the drawing coordinates used inside the block hold unchanged in
    // model space.
    AcDbBlockReference* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId);
    AcDbObjectId referenceId;
    if (model->appendAcDbEntity(referenceId, reference) != Acad::eOk)
        delete reference;
    else
        reference->close();
    model->close();
    return true;
}
