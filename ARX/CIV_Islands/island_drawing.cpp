/*
 * Carries the islands' results into the working drawing and takes entities out again by handle.
 * New objects follow one path: created on the heap, handed to the database, then closed, with the
 * id given out on success only. Ownership turns at that hand-over: an object the drawing refused
 * is deleted here, while one it holds is closed, since deleting it would leave the drawing with a
 * dangling pointer.
 */
#include "island_drawing.h"

#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "entity_access.h"
#include "model_space.h"

namespace {

AcDbDatabase* WorkingDatabase()
{
    return acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

CString HandleToString(const AcDbHandle& handle)
{
    return HandleToText(handle);
}

CString GetHandleString(AcDbObjectId id)
{
    return HandleToString(id.handle());
}

bool AddToModelSpace(AcDbObjectId& id, AcDbEntity* entity)
{
    id = AcDbObjectId();
    if (entity == nullptr)
        return false;
    AcDbObjectId added;
    if (AppendToModelSpace(WorkingDatabase(), entity, added) == Acad::eOk) {
        entity->close();
        id = added;
        return true;
    }
    // Once the drawing holds it, it is the drawing's: only a refused entity goes.
    if (entity->database() == nullptr)
        delete entity;
    else
        entity->close();
    return false;
}

bool MakeLayer(AcDbObjectId& id, const wchar_t* name, int colorIndex)
{
    id = AcDbObjectId();
    AcDbDatabase* db = WorkingDatabase();
    AcDbLayerTable* table = nullptr;
    if (name == nullptr || db == nullptr || db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return false;
    if (table->has(name)) {
        table->close();
        return false;
    }
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    layer->setIsOff(false);
    layer->setIsFrozen(false);
    layer->setIsLocked(false);
    AcCmColor color;
    color.setColorIndex(static_cast<Adesk::Int16>(colorIndex));
    layer->setColor(color);
    AcDbObjectId added;
    const bool ok = table->add(added, layer) == Acad::eOk;
    if (ok) {
        layer->close();
        id = added;
    } else {
        delete layer;
    }
    // The table was opened for write and must be closed on both ways out; left open, it would
    // refuse later opens.
    table->close();
    return ok;
}

// text arrives by value, so cutting it down leaves the caller's string alone. "A; B;" split at ";"
// gives "A", "B" and an empty token. With a blank as separator a run of blanks counts as one,
// because the rest is trimmed after each cut.
void SplitString(CString text, CString separators, CStringArray& tokens)
{
    text.Trim();
    for (int at = text.FindOneOf(separators); at >= 0; at = text.FindOneOf(separators)) {
        CString token = text.Left(at);
        token.TrimRight();
        tokens.Add(token);
        text = text.Mid(at + 1);
        text.TrimLeft();
    }
    tokens.Add(text);
}

bool EraseByHandles(const CStringArray& handles)
{
    AcDbDatabase* db = WorkingDatabase();
    bool all = true;
    for (int i = 0; i < handles.GetSize(); ++i) {
        const AcDbHandle handle(static_cast<const ACHAR*>(handles[i]));
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        // The tests stop at the first failure, so a null handle never reaches the lookup and the
        // open sees a resolved id. An entity already erased does not open and makes the result
        // false.
        if (db == nullptr || handle.isNull() || db->getAcDbObjectId(id, false, handle) != Acad::eOk ||
            acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) {
            all = false;
            continue;
        }
        if (entity->erase() != Acad::eOk)
            all = false;
        entity->close();
    }
    return all;
}

AcDbObjectId AppendPolyline(AcDbObjectId& id, const AcGePoint3dArray& points, const wchar_t* layer, int colorIndex,
                            bool closed)
{
    id = AcDbObjectId();
    if (points.isEmpty())
        return id;
    auto* polyline = new AcDbPolyline(static_cast<unsigned>(points.length()));
    for (int i = 0; i < points.length(); ++i) {
        // Vertex first, bulge second: setBulgeAt needs the index to exist. The point's z goes into
        // the bulge and never becomes an elevation.
        polyline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(points[i].x, points[i].y), 0.0, -1.0, -1.0);
        polyline->setBulgeAt(static_cast<unsigned>(i), points[i].z);
    }
    polyline->setClosed(closed);
    polyline->setLayer(layer);
    if (colorIndex < 255)
        polyline->setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
    AcDbObjectId added;
    if (AppendToModelSpace(WorkingDatabase(), polyline, added) != Acad::eOk) {
        if (polyline->database() == nullptr)
            delete polyline;
        else
            polyline->close();
        return id;
    }
    polyline->close();
    id = added;
    return id;
}
