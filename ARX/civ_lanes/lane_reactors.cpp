#include "lane_reactors.h"

#include "acad/acutads.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "alignment_data.h"
#include "checked_format.h"
#include "civ_lib.h"
#include "civil_connection.h"
#include "entity_access.h"
#include "lane_entities.h"
#include "lane_hatch.h"
#include "lane_run.h"
#include "lane_table.h"
#include "lanes_msg.h"
#include "lanes_frame.h"
#include "reactor_switches.h"
#include "win/atlcom.h"

namespace {

constexpr int kLanesErasedMessage = 10180;
constexpr const wchar_t* kLanesErasedDefault = L"\nLanes of alignment %s erased with it: %d entities\n";

CString HandleText(const AcDbObject* object)
{
    AcDbHandle handle;
    object->getAcDbHandle(handle);
    return HandleToText(handle);
}

// Loading the site tree brings every lane-data dictionary in line with the
// drawing; the tree itself is not needed.
void ReconcileThroughLoad()
{
    CPtrArray sites;
    LoadSitesWithLaneData(&sites);
    kelua_c3d_relsites(&sites);
}

}  // namespace

void KELUAC3D_HAlignmentReactor::modified(const AcDbObject* object)
{
    if (!LanesReactorsEnabled() || object->isErased() || object->isUndoing())
        return;
    if (!AutomationReactorOn(kLanesFamily))
        return;
    ReactorsFlagScope quiet(0);
    CComPtr<IAeccAlignment> alignment;
    int enabled = 1;
    {
        CivilConnection connection(true, false);
        if (!connection.Ok())
            return;
        CPtrArray sites;
        LoadSitesWithLaneData(&sites);
        CComPtr<IDispatch> found;
        found.p = connection.ObjectOf(object->objectId());
        alignment.p = AsAlignment(found);
        enabled = ReadAlignmentReactorSwitch(HandleText(object));
        connection.Release();
        kelua_c3d_relsites(&sites);
    }
    if (alignment && enabled == 1)
        RunLanes(alignment, nullptr, 2);
}

void KELUAC3D_HAlignmentReactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    if (!LanesReactorsEnabled())
        return;
    ReactorsFlagScope quiet(0);
    if (!erasing) {
        increment();
        return;
    }
    {
        CivilConnection connection;
        if (connection.Ok()) {
            const CString handle = HandleText(object);
            // The lanes go with their alignment; what went is named, as every
            // dependant an erased base takes along.
            if (const int erased = EraseLaneEntities(handle); erased > 0)
                acutPrintf(CheckedFormat(GetMsg('D', kLanesErasedMessage), kLanesErasedDefault),
                           handle.GetString(), erased);
            RemoveAlignmentData(LaneDataDictionary(handle), nullptr);
            ReconcileThroughLoad();
        }
    }
    decrement();
}

void C3D_LaneHatchReactor::modified(const AcDbObject* object)
{
    if (!LanesReactorsEnabled() || object->isErased() || object->isUndoing())
        return;
    if (!AutomationReactorOn(kLanesFamily))
        return;
    ReactorsFlagScope quiet(0);
    auto* boundary = const_cast<AcDbObject*>(object);
    const CString handle = TaggedAlignmentHandle(boundary);
    if (TaggedLaneNumber(boundary) == 0)
        return;
    bool found = false;
    int color = 0;
    CString layer;
    for (const AcDbObjectId& id : SelectTagged(kLaneHatchTag)) {
        AcDbEntity* hatch = nullptr;
        if (acdbOpenAcDbEntity(hatch, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (TaggedAlignmentHandle(hatch) == handle) {
            found = true;
            color = hatch->colorIndex();
            ACHAR* name = hatch->layer();
            layer = name;
            acutDelString(name);
            if (hatch->upgradeOpen() == Acad::eOk) {
                hatch->erase();
                hatch->downgradeOpen();
            }
        }
        hatch->close();
    }
    if (found)
        HatchLanes(handle, color, layer);
}

void C3D_LaneHatchReactor::erased(const AcDbObject*, Adesk::Boolean erasing)
{
    if (!LanesReactorsEnabled())
        return;
    ReactorsFlagScope quiet(0);
    if (erasing)
        decrement();
    else
        increment();
}

int AttachLaneHatchReactor(AcDbObject* boundary)
{
    return AttachNotifier<C3D_LaneHatchReactor>(boundary);
}

bool WatchedByLaneHatch(const AcDbObject* boundary)
{
    const AcDbObjectId notifier = FindNotifier(boundary->database(), C3D_LaneHatchReactor::kKey);
    return !notifier.isNull() && boundary->hasPersistentReactor(notifier);
}
