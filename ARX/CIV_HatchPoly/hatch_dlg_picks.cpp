// The picks of the settings dialog, run by the command while the dialog is
// closed.

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbentity.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/resbuf.h"
#include "checked_format.h"
#include "edge_polylines.h"
#include "entity_access.h"
#include "hatch_dlg.h"
#include "hatch_poly.h"
#include "hatch_records.h"
#include "hatchpoly_msg.h"

namespace {

// A temporary side of the four-point pick, null when it could not be drawn.
AcDbObjectId DrawSide(const ads_point from, const ads_point to)
{
    AcDbObjectId id;
    AppendToModelSpace(id, new AcDbLine(AcGePoint3d(from[0], from[1], 0.0), AcGePoint3d(to[0], to[1], 0.0)));
    return id;
}

// Why a picked entity cannot be an edge (empty when it can): a kind that has
// no edge's run (a circle, a spline, a text), a curve with arcs in a slanted
// plane no plan, a polyline without vertices (or a spline-fit one holding
// only its frame) no path. Every refusal names the entity.
CString EdgeRefusal(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return CString();
    const PickedCurveCheck check = CheckPickedCurve(entity, kEdgeCurveKinds);
    entity->close();
    CString refusal;
    if (check.fault == PickedCurveFault::kNoPath)
        refusal.Format(CheckedFormat(GetMsg('D', 10043), L"%s %s %s"), check.kind.GetString(), check.handle.GetString(),
                       check.why.GetString());
    else if (check.Refused())
        refusal.Format(CheckedFormat(GetMsg('D', check.fault == PickedCurveFault::kWrongKind ? 10041 : 10042),
                                     L"%s %s"),
                       check.kind.GetString(), check.handle.GetString());
    return refusal;
}

}  // namespace

void CMyDialog1::PickEdges(int button)
{
    const bool upper = button == 241;
    CString& list = upper ? m_holderHandlesEdgesUp : m_holderHandlesEdgesDown;
    list.Empty();
    // An outside text, so taken whole whatever its length.
    const CString prompt = GetMsg('D', upper ? 10019 : 10020);
    const ACHAR* prompts[2] = {prompt.GetString(), prompt.GetString()};
    ads_name set = {0, 0};
    Adesk::Int32 length = 0;
    // Every kind is taken, so that a pick the edges cannot use is named, not passed over.
    if (acedSSGet(L":$", prompts, nullptr, nullptr, set) == RTNORM) {
        acedSSLength(set, &length);
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name entity;
            AcDbObjectId id;
            if (acedSSName(set, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk)
                continue;
            const CString refusal = EdgeRefusal(id);
            if (!refusal.IsEmpty()) {
                acutPrintf(L"\n%s", refusal.GetString());
                continue;
            }
            // Empty for an entity that cannot be opened, which is left out.
            const CString handle = EntityHandleText(id);
            if (!handle.IsEmpty())
                list += handle + L";";
        }
        acedSSFree(set);
    }
    (upper ? m_upperCount : m_lowerCount).Format(L" %ld", long(length));
    if (!list.IsEmpty())
        list = list.Left(list.GetLength() - 1);
}

void CMyDialog1::PickPoints()
{
    ads_point p[4];
    if (acedGetPoint(nullptr, GetMsg('D', 10021), p[0]) != RTNORM) {
        m_pointCount = L" 0";
        return;
    }
    if (acedGetPoint(p[0], GetMsg('D', 10022), p[1]) != RTNORM) {
        m_pointCount = L" 1";
        return;
    }
    const AcDbObjectId first = DrawSide(p[0], p[1]);
    if (acedGetPoint(p[1], GetMsg('D', 10023), p[2]) != RTNORM) {
        m_pointCount = L" 2";
        EraseEntityById(first);
        return;
    }
    const AcDbObjectId second = DrawSide(p[1], p[2]);
    if (acedGetPoint(p[2], GetMsg('D', 10024), p[3]) != RTNORM) {
        m_pointCount = L" 3";
        EraseEntityById(first);
        EraseEntityById(second);
        return;
    }
    const AcDbObjectId third = DrawSide(p[2], p[3]);
    m_pointCount = L" 4";
    m_boundingPoints.removeAll();
    for (const ads_point& point : p)
        m_boundingPoints.append(AcGePoint3d(point[0], point[1], 0.0));
    for (const AcDbObjectId& side : {first, second, third})
        EraseEntityById(side);
    m_perpendicularLines = 1;
}
