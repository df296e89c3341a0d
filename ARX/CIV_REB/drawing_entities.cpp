/*
 * Builds polylines and texts and adds them to the model space of the working database. Each entity
 * is created on the heap, given its layer and properties while still outside the drawing, and
 * passed to AppendOrDelete last. The caller gets only an id and never has to close or free
 * anything.
 */
#include "drawing_entities.h"

#include <cmath>

#include "acad/acdb.h"
#include "acad/db3dpolyline.h"
#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"
#include "acad/dbtext.h"
#include "drawing_helpers.h"
#include "model_space.h"

namespace civreb {

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// A layer the drawing lacks is made once, then the setting is tried again.
void SetLayerMakingIt(AcDbEntity* entity, const wchar_t* layerName)
{
    // A null name leaves the entity on the layer it was created with.
    if (!layerName || entity->setLayer(layerName) == Acad::eOk)
        return;
    EnsureLayer(layerName, kNewLayerColor);
    entity->setLayer(layerName);
}

// Takes over the entity. Once appended it belongs to the database and is only closed; if appending
// fails nobody else owns it, so it is deleted and the null id returned.
AcDbObjectId AppendOrDelete(AcDbEntity* entity)
{
    AcDbObjectId id;
    if (AppendToModelSpace(WorkingDatabase(), entity, id) != Acad::eOk) {
        delete entity;
        return AcDbObjectId();
    }
    entity->close();
    return id;
}

}  // namespace

AcDbObjectId Create3dPolyline(const AcGePoint3dArray* points, const wchar_t* layerName)
{
    if (!points)
        return AcDbObjectId();
    auto* polyline = new AcDb3dPolyline(AcDb::k3dSimplePoly, *points, Adesk::kFalse);
    SetLayerMakingIt(polyline, layerName);
    return AppendOrDelete(polyline);
}

AcDbObjectId CreateText(const AcGePoint3d& position, double rotation, const TextParameters& style,
                        const wchar_t* text, const wchar_t* layerName, const resbuf* xdata)
{
    AcDbDatabase* db = WorkingDatabase();
    // Height and rotation are passed as 0 here and set further down.
    auto* entity = new AcDbText(position, text ? text : L"", db ? db->textstyle() : AcDbObjectId(),
                                0.0, 0.0);
    SetLayerMakingIt(entity, layerName);
    // Truncation and % both keep the sign, so -21 splits into units -1 (right) and tens 2
    // (bottom). Units outside -1 to 1 leave the horizontal mode as it is.
    const int code = static_cast<int>(std::trunc(style.justification));
    switch (code % 10) {
    case 0: entity->setHorizontalMode(AcDb::kTextCenter); break;
    case 1: entity->setHorizontalMode(AcDb::kTextLeft); break;
    case -1: entity->setHorizontalMode(AcDb::kTextRight); break;
    default: break;
    }
    // The sign belongs to the units digit alone; without dropping it, -21 / 10 would give -2 and
    // match no case.
    switch ((code < 0 ? -code : code) / 10) {
    case 0: entity->setVerticalMode(AcDb::kTextVertMid); break;
    case 1: entity->setVerticalMode(AcDb::kTextBase); break;
    case 2: entity->setVerticalMode(AcDb::kTextBottom); break;
    case 3: entity->setVerticalMode(AcDb::kTextTop); break;
    default: break;
    }
    // A justified text is placed by its alignment point: at Z 0 the label
    // would drop from its height in any 3D view.
    entity->setAlignmentPoint(position);
    entity->setHeight(style.height);
    entity->setWidthFactor(style.widthFactor);
    entity->setRotation(rotation);
    if (xdata)
        entity->setXData(xdata);
    return AppendOrDelete(entity);
}

}  // namespace civreb
