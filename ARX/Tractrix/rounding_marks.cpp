// The stored data of a drawn rounding and its sub-entities: radius lines,
// centre and tangent-point marks, radius labels.
#include "rounding.h"

#include "KeluaXdata.h"
#include "acad/dbcircle.h"
#include "acad/db2dpolyline.h"
#include "acad/dbvertex.h"
#include "TR_Geolib.h"
#include "rounding_xdata.h"
#include "tractrix_msg.h"

namespace {

constexpr int kRadiusLineLayerMessage = 943;
constexpr int kMarkLayerMessage = 944;

// USERI1 / 1000; 0 counts as 1000. A negative value would turn the marks
// and labels inside out, so it counts as 1000 too.
double ScaleFactor()
{
    // The setting 500 gives 0.5 and 2500 gives 2.5.
    const int useri1 = acdbHostApplicationServices()->workingDatabase()->useri1();
    return useri1 > 0 ? useri1 / 1000.0 : 1.0;
}

// Tags a sub-entity with its kind and the main element, and lists it there.
void RecordSubEntity(KeluaXdata& main, AcDbObjectId id, const wchar_t* type, const AcDbHandle& mainHandle)
{
    // The link runs both ways: LoadRounding goes from a picked mark to the main element by
    // kMainElem, and finds the sub-entities through this list. The entity must already be closed,
    // since it is opened for write by id.
    main.AddValue(kSubElem, id.handle());
    KeluaXdata sub(id, AcDb::kForWrite);
    sub.SetValue(kElemType, type);
    sub.SetValue(kMainElem, mainHandle);
}

// Takes over the entity: it is either closed in the drawing or deleted, so the caller may not use
// the pointer afterwards. A null id reports the failure.
AcDbObjectId AppendClosed(AcDbBlockTableRecord* space, AcDbEntity* entity)
{
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, entity) != Acad::eOk) {
        delete entity;
        return AcDbObjectId();
    }
    entity->close();
    return id;
}

AcDbObjectId AddMark(AcDbBlockTableRecord* space, const AcGePoint3d& centre, double radius, AcDbObjectId layer)
{
    auto* circle = new AcDbCircle(centre, AcGeVector3d::kZAxis, radius);
    circle->setLayer(layer);
    circle->setColorIndex(256);
    return AppendClosed(space, circle);
}

}  // namespace

// Writes the rounding's data to the main element, then draws the parts that are switched on and
// records each one there. The main element must be closed beforehand, because it is opened here
// for write.
void keluaZaokrozitev::DrawMarks(AcDbObjectId main, const ACHAR* layer)
{
    // Gives the label radius its sign: direction 1 and side 1 turn a radius of 25 into -25,
    // direction 1 and side -1 leave it at 25.
    const double sign = -(m_inputDir * m_inputSide);
    const double factor = ScaleFactor();
    const double markRadius = factor * ReadRoundingNumber(L"TRAKT_MARK_RADIUS", 0.05, kMarkSizeLimits);
    const double textHeight = factor * ReadRoundingNumber(L"TRAKT_TEXT_HEIGHT", 0.4, kMarkSizeLimits);
    const int arcs = static_cast<int>(m_radii.GetSize());

    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    const Acad::ErrorStatus spaceStatus = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    // Model space stays open on its own, so the table is released before the status is tested and
    // no exit leaves it open.
    table->close();
    if (spaceStatus != Acad::eOk)
        return;

    KeluaXdata data(main, AcDb::kForWrite);
    CString type;
    // One arc lies between two neighbouring points, so four points give TR;ROUND;3. LoadRounding
    // reads the arc count from the text after the ninth character and accepts 1 to 3.
    type.Format(L"TR;ROUND;%d", m_points.length() - 1);
    data.SetValue(kElemType, type.GetString());
    for (int i = 0; i < arcs; ++i) {
        data.AddValue(kRadius, m_radii[i]);
        // A missing entry is stored as 0 so that index i means arc i in every list; LoadRounding
        // reads by position, for three arcs the radius at index 1.
        data.AddValue(kRadiusRatio, i < m_radiusRatios.GetSize() ? m_radiusRatios[i] : 0.0);
        data.AddValue(kAngle, i < m_angles.GetSize() ? m_angles[i] : 0.0);
        data.AddValue(kAngleRatio, i < m_angleRatios.GetSize() ? m_angleRatios[i] : 0.0);
    }
    data.SetValue(kInputElem, m_inputHandle);
    data.SetValue(kInputElemSide, m_inputSide);
    data.SetValue(kInputElemDir, m_inputDir);
    data.SetValue(kOutputElem, m_outputHandle);
    data.SetValue(kOutputElemSide, m_outputSide);
    data.SetValue(kOutputElemDir, m_outputDir);
    if (m_points.length() > 0) {
        data.SetValue(kStartPoint, m_points[0]);
        data.SetValue(kEndPoint, m_points[m_points.length() - 1]);
    }
    // Empties the list before the new parts are added, so it names none from an earlier drawing.
    // CreateHatch adds its hatch to the same list, so a hatch recorded before this call would drop
    // out of it.
    data.RemoveKey(kSubElem);

    AcDbObjectId markLayer;
    if (m_drawCenterMarks) {
        AcDbObjectId lineLayer;
        TR_createLayer(GetTrMsg('m', kRadiusLineLayerMessage), lineLayer, 252);
        TR_createLayer(GetTrMsg('m', kMarkLayerMessage), markLayer, 1);
        // Arc i needs points i and i + 1 and centre i; the tests stop at the shortest array.
        for (int i = 0; i < arcs && i + 1 < m_points.length() && i < m_centers.length(); ++i) {
            auto* line = new AcDb2dPolyline();
            line->setLayer(lineLayer);
            line->setColorIndex(256);
            // One polyline draws both radius lines of the arc, from its first tangent point to the
            // centre and on to its second.
            for (const AcGePoint3d& p : {m_points[i], m_centers[i], m_points[i + 1]}) {
                auto* vertex = new AcDb2dVertex(p);
                vertex->setLayer(lineLayer);
                // Colour 256 is ByLayer, so the marks follow a later change of the layer's colour.
                vertex->setColorIndex(256);
                if (line->appendVertex(vertex) == Acad::eOk)
                    vertex->close();
                else
                    delete vertex;
            }
            const AcDbObjectId id = AppendClosed(space, line);
            if (!id.isNull())
                RecordSubEntity(data, id, kTypeGeometry, m_mainHandle);
        }
        // Centre circles need both switches; with the centre marks alone only the radius lines
        // appear.
        if (m_drawTangentMarks)
            for (int i = 0; i < arcs && i < m_centers.length(); ++i) {
                const AcDbObjectId id = AddMark(space, m_centers[i], markRadius, markLayer);
                if (!id.isNull())
                    RecordSubEntity(data, id, kTypeCentreMark, m_mainHandle);
            }
    }
    if (m_drawTangentMarks) {
        // The layer is still unset when the centre marks were switched off above.
        if (markLayer.isNull())
            TR_createLayer(GetTrMsg('m', kMarkLayerMessage), markLayer, 1);
        // There is one more point than arcs, so two arcs get three circles, the shared point being
        // marked once.
        for (int i = 0; i < m_points.length(); ++i) {
            const AcDbObjectId id = AddMark(space, m_points[i], markRadius, markLayer);
            if (!id.isNull())
                RecordSubEntity(data, id, kTypeTangentMark, m_mainHandle);
        }
    }
    // Model space is released before the labels, since TR_AddArcText is not given the open record
    // and a second open for write would fail.
    space->close();

    if (m_drawLabels) {
        AcDbLayerTable* layers = nullptr;
        AcDbObjectId labelLayer;
        if (db->getLayerTable(layers, AcDb::kForRead) == Acad::eOk) {
            // A null or unknown layer name leaves the id null, which skips the labels with a
            // message but keeps the marks and data already written.
            if (layer == nullptr || layers->getAt(layer, labelLayer) != Acad::eOk)
                labelLayer = AcDbObjectId();
            layers->close();
        }
        if (labelLayer.isNull()) {
            acutPrintf(L"radii text has failed to draw!");
        } else {
            for (int i = 0; i < arcs && i + 1 < m_points.length(); ++i) {
                const AcDbObjectId id =
                    TR_AddArcText(m_points[i], m_points[i + 1], sign * m_radii[i], labelLayer, textHeight);
                if (!id.isNull())
                    RecordSubEntity(data, id, kTypeLabel, m_mainHandle);
            }
        }
    }
    // Held open until here because each label is still added to the main element's list.
    data.Close();
}
