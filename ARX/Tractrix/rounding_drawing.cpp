// A solved rounding in the drawing as a 2D polyline: first drawing, rebuild
// in place, removal of its sub-entities and of the whole rounding.
#include "rounding.h"

#include <cmath>
#include <memory>
#include <vector>

#include "KeluaXdata.h"
#include "acad/db2dpolyline.h"
#include "acad/dbvertex.h"
#include "entity_access.h"
#include "TR_Geolib.h"
#include "rounding_load.h"
#include "rounding_reactors.h"
#include "rounding_xdata.h"
#include "tractrix_frame.h"
#include "tractrix_msg.h"

namespace {

// Puts a solved rounding into the working drawing as a 2D polyline, or hands it to the alignment
// methods when m_asPolyline is 0. Draw makes the main element and stores its handle in
// m_mainHandle, which ReDraw, EraseSubEnt and Erase start from. ReDraw swaps the vertices and
// keeps the element if it is still a 2D polyline. The solver must have filled m_points and
// m_angles before either of them draws. Marks and the reactors on the edges come last, once the
// main element is closed.
AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// The object of a handle in the working drawing, without making one.
AcDbObjectId IdOf(const AcDbHandle& handle)
{
    AcDbObjectId id;
    AcDbDatabase* db = WorkingDb();
    if (db == nullptr || handle.isNull() || db->getAcDbObjectId(id, false, handle) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

// An edge that is gone or cannot be opened for writing is passed over without a message.
void AttachToEdge(const AcDbHandle& handle)
{
    const AcDbObjectId id = IdOf(handle);
    AcDbObject* edge = nullptr;
    if (id.isNull() || acdbOpenObject(edge, id, AcDb::kForWrite) != Acad::eOk)
        return;
    AttachTractrixReactor(edge);
    edge->close();
}

// The vertices of the rounding, each with the bulge of its arc.
void AppendVertices(AcDb2dPolyline* polyline, const AcGePoint3dArray& points, const CArray<double, double>& angles,
                    double sign)
{
    for (int i = 0; i < points.length(); ++i) {
        // Each vertex carries the arc that leaves it, so the last one, whose angle is 0, has no
        // bulge.
        const double angle = i < angles.GetSize() ? angles[i] : 0.0;
        // A bulge is the tangent of a quarter of the arc's angle: a 90 degree arc gives tan(22.5
        // degrees), about 0.414. A positive one turns counter-clockwise.
        auto* vertex = new AcDb2dVertex(points[i], sign * std::tan(angle / 4.0), 0.0, 0.0, 0.0, 0);
        vertex->setColorIndex(256);
        if (polyline->appendVertex(vertex) != Acad::eOk) {
            // A vertex the polyline did not take still belongs to this function; one it took
            // belongs to the database and is closed instead.
            delete vertex;
            continue;
        }
        vertex->close();
    }
}

// On success the caller gets model space open for writing and must close it on every path. The
// block table is closed here in either case.
Acad::ErrorStatus OpenModelSpace(AcDbBlockTableRecord*& space)
{
    space = nullptr;
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus es = WorkingDb()->getBlockTable(table, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    return es;
}

}  // namespace

void AttachTractrixReactorToEdges(const AcDbHandle& input, const AcDbHandle& output)
{
    AttachToEdge(input);
    AttachToEdge(output);
}

int keluaZaokrozitev::Draw()
{
    // Lives until the method returns, so the reactors stay quiet through every write below,
    // whichever return is taken.
    TractrixReactorsScope quiet(0);
    if (m_asPolyline == 0) {
        if (DrawCivil() < 1)
            return 1;
        AttachTractrixReactorToEdges(m_inputHandle, m_outputHandle);
        return 0;
    }
    // The arcs start on the input edge and run towards the corner. With direction +1 that is
    // against the edge's polyline, so a rounding on its left (side +1) lies to the right of the
    // travel and turns clockwise: -(1 * 1) = -1, a negative bulge.
    const double sign = -(m_inputDir * m_inputSide);
    AcDbBlockTableRecord* space = nullptr;
    if (OpenModelSpace(space) != Acad::eOk)
        return 1;
    // The two ends are pulled exactly onto the working edges, and the solved point stays when
    // there is no closest point. Joints between arcs lie off the edges and are not moved.
    if (m_points.length() > 0) {
        AcGePoint3d snapped;
        if (m_inputPoly != nullptr && m_inputPoly->getClosestPointTo(m_points[0], snapped, false) == Acad::eOk)
            m_points[0] = snapped;
        const int last = m_points.length() - 1;
        if (m_outputPoly != nullptr && m_outputPoly->getClosestPointTo(m_points[last], snapped, false) == Acad::eOk)
            m_points[last] = snapped;
    }
    auto* polyline = new AcDb2dPolyline();
    setLayerMaking(polyline);
    polyline->setColorIndex(256);
    AppendVertices(polyline, m_points, m_angles, sign);
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, polyline) != Acad::eOk) {
        // The database did not take the polyline, so it is still owned here.
        delete polyline;
        space->close();
        return 1;
    }
    AcDbObject* closing = polyline;
    TR_CloseEnt(closing);
    m_mainHandle = id.handle();
    // Closed before DrawMarks, which adds entities of its own to the drawing.
    space->close();
    DrawMarks(id, m_layer);
    AttachTractrixReactorToEdges(m_inputHandle, m_outputHandle);
    return 0;
}

// Everything that can refuse the rebuild early, the main element and model space, is tested before
// EraseSubEnt removes what is drawn.
int keluaZaokrozitev::ReDraw()
{
    TractrixReactorsScope quiet(0);
    if (m_asPolyline == 0) {
        if (ReDrawCivil() < 1)
            return 1;
        AttachTractrixReactorToEdges(m_inputHandle, m_outputHandle);
        RefreshScreen();
        return 0;
    }
    if (m_mainHandle.isNull())
        return 1;
    const AcDbObjectId mainId = TR_OIdFromHandle(m_mainHandle);
    // A main element that is gone or cannot be opened gets no rebuild:
    // nothing is written for a rounding that is not there.
    {
        AcDbEntity* probe = nullptr;
        if (mainId.isNull() || acdbOpenAcDbEntity(probe, mainId, AcDb::kForRead) != Acad::eOk)
            return 1;
        probe->close();
    }
    const double sign = -(m_inputDir * m_inputSide);
    AcDbBlockTableRecord* space = nullptr;
    if (OpenModelSpace(space) != Acad::eOk)
        return 1;
    EraseSubEnt();

    AcDb2dPolyline* polyline = nullptr;
    bool isNew = false;
    const Acad::ErrorStatus es = acdbOpenObject(polyline, mainId, AcDb::kForWrite);
    // A main element of another class is the one failure that goes on, because it is replaced
    // below.
    if (es == Acad::eWasErased || es == Acad::eNotOpenForWrite || (es != Acad::eOk && es != Acad::eNotThatKindOfClass)) {
        space->close();
        return 1;
    }
    // The rounding was drawn as another kind, such as an alignment. That element goes and a new
    // polyline takes over, so the main handle changes.
    if (es == Acad::eNotThatKindOfClass) {
        AcDbEntity* other = nullptr;
        if (acdbOpenAcDbEntity(other, mainId, AcDb::kForWrite) == Acad::eOk) {
            other->erase();
            other->close();
        }
        polyline = new AcDb2dPolyline();
        isNew = true;
    }
    setLayerMaking(polyline);
    if (!isNew) {
        // The caller owns the iterator, hence the unique_ptr.
        std::unique_ptr<AcDbObjectIterator> vertices(polyline->vertexIterator());
        for (vertices->start(); !vertices->done(); vertices->step()) {
            AcDbObject* vertex = nullptr;
            if (acdbOpenObject(vertex, vertices->objectId(), AcDb::kForWrite) == Acad::eOk) {
                // Only the vertices go. The polyline keeps its handle, and with it the data stored
                // on it.
                vertex->erase();
                vertex->close();
            }
        }
    }
    AppendVertices(polyline, m_points, m_angles, sign);
    // Stays the old id for a polyline that is kept; appending a new one overwrites it.
    AcDbObjectId id = mainId;
    if (isNew && space->appendAcDbEntity(id, polyline) != Acad::eOk) {
        delete polyline;
        space->close();
        return 1;
    }
    // Model space is given back before the polyline closes: what is built on
    // the rounding (a slope hatching) follows at that close and draws into it.
    space->close();
    AcDbObject* closing = polyline;
    TR_CloseEnt(closing);
    m_mainHandle = id.handle();
    DrawMarks(id, m_layer);
    AttachTractrixReactorToEdges(m_inputHandle, m_outputHandle);
    RefreshScreen();
    return 0;
}

// Works in three passes: the sub-entities listed on the main element, then marked ones missing
// from the list, then the geometry keys. The settings and edge keys stay, and Erase reads the edge
// keys after this call.
void keluaZaokrozitev::EraseSubEnt()
{
    if (m_mainHandle.isNull())
        return;
    const AcDbObjectId mainId = IdOf(m_mainHandle);
    if (mainId.isNull()) {
        PrintTrMsg(40733);
        return;
    }
    KeluaXdata data(mainId, AcDb::kForWrite);
    // Only what the rounding drew goes: another object it lists stays.
    const HandleExpectation own = RoundingSubEntity(m_mainHandle, m_hatchLayer);
    AcDbHandle sub;
    // Runs until the list has no entry at i. The list itself is dropped only after the loops, so
    // the indices do not shift.
    for (int i = 0; data.GetValue(kSubElem, &sub, i); ++i) {
        CString reason;
        const AcDbObjectId id = ResolveStoredHandle(HandleToText(sub), own, reason);
        ads_name name;
        // A handle that leads to nothing, or to an object that does not meet the expectation, is
        // skipped and the rest of the list still handled.
        if (id.isNull() || acdbGetAdsName(name, id) != Acad::eOk)
            continue;
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) == Acad::eOk) {
            entity->erase();
            entity->close();
        }
    }
    // A mark of its own that the list lost (a handle of nothing in its
    // place) goes too, so that nothing is drawn twice.
    resbuf* filter = acutBuildList(-3, 1001, kMainElem, 0);
    // The filter finds entities carrying extended data under the name kMainElem. Other roundings'
    // marks can carry it too, so each hit is checked against this rounding's expectation before it
    // is erased.
    const std::vector<AcDbObjectId> marked = SelectAllMatching(filter);
    // The list from acutBuildList belongs to the caller and has to be freed.
    acutRelRb(filter);
    for (const AcDbObjectId& id : marked) {
        CString reason;
        AcDbEntity* entity = nullptr;
        if (!ResolveStoredHandle(HandleToText(id.handle()), own, reason).isNull() &&
            acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) == Acad::eOk) {
            entity->erase();
            entity->close();
        }
    }
    for (const ACHAR* key : {kSubElem, kElemType, kRadius, kRadiusRatio, kAngle, kAngleRatio, kStartPoint, kEndPoint})
        data.RemoveKey(key);
    data.Close();
}

// The sub-entities go first, since their list is on the main element. Then a reactor object kept
// in the legacy dictionary is detached and erased, and the main element goes last.
void keluaZaokrozitev::Erase()
{
    if (m_mainHandle.isNull())
        return;
    EraseSubEnt();
    const AcDbObjectId mainId = TR_OIdFromHandle(m_mainHandle);
    ads_name mainName;
    if (mainId.isNull() || acdbGetAdsName(mainName, mainId) != Acad::eOk) {
        // The main element is gone already, so there is nothing more to erase and the handle is
        // just forgotten.
        m_mainHandle = 0;
        return;
    }
    KeluaXdata data(mainId, AcDb::kForRead);
    AcDbDictionary* named = nullptr;
    if (WorkingDb()->getNamedObjectsDictionary(named, AcDb::kForWrite) == Acad::eOk) {
        AcDbObject* store = nullptr;
        AcDbDictionary* legacy = nullptr;
        // If the stored object is no dictionary, the cast gives null, the object is closed and the
        // comma makes the condition false. Otherwise legacy and store are the same object, closed
        // once through legacy.
        if (named->getAt(kLegacyReactorStore, store, AcDb::kForWrite) == Acad::eOk &&
            ((legacy = AcDbDictionary::cast(store)) != nullptr || (store->close(), false))) {
            CString key;
            // The key uses the low 32 bits of the handle as a signed decimal: 0x2A7 gives
            // Tractrix_679, and 0xFFFFFFFF gives Tractrix_-1.
            key.Format(L"Tractrix_%i", static_cast<int>(static_cast<Adesk::UInt32>(m_mainHandle.low())));
            AcDbObjectId reactor;
            if (legacy->getAt(key, reactor) == Acad::eOk) {
                // The edges let go of the reactor before it is erased, so that neither keeps a
                // link to an erased object.
                for (const ACHAR* edgeKey : {kInputElem, kOutputElem}) {
                    AcDbHandle edge;
                    AcDbEntity* entity = nullptr;
                    if (data.GetValue(edgeKey, &edge, 0) &&
                        acdbOpenAcDbEntity(entity, TR_OIdFromHandle(edge), AcDb::kForWrite) == Acad::eOk) {
                        entity->removePersistentReactor(reactor);
                        entity->close();
                    }
                }
                legacy->remove(reactor);
                AcDbObject* object = nullptr;
                if (acdbOpenObject(object, reactor, AcDb::kForWrite) == Acad::eOk) {
                    object->erase();
                    object->close();
                }
            }
            legacy->close();
        }
        named->close();
    }
    // Closed before the deletion, which needs the main element free.
    data.Close();
    acdbEntDel(mainName);
    m_mainHandle = 0;
}

void keluaZaokrozitev::setLayerMaking(AcDbEntity* entity)
{
    // A typed layer that the drawing lacks is made, as for alignments, so
    // that the labels on it can be drawn.
    if (entity->setLayer(m_layer) != Acad::eOk) {
        createLayer(m_layer, 2);
        entity->setLayer(m_layer);
    }
}

void keluaZaokrozitev::createLayer(const ACHAR* name, unsigned colorIndex)
{
    if (name == nullptr)
        return;
    AcDbLayerTable* table = nullptr;
    if (WorkingDb()->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return;
    // A layer that exists is left as it is, with its own colour.
    if (!table->has(name)) {
        auto* record = new AcDbLayerTableRecord();
        record->setName(name);
        AcCmColor color;
        color.setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
        record->setColor(color);
        // Once added, the record belongs to the table and is only closed; a refused one is deleted
        // here.
        if (table->add(record) == Acad::eOk)
            record->close();
        else
            delete record;
    }
    table->close();
}
