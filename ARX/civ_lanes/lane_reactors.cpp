/*
 * Keeps lanes and hatch in step with the alignment they stand on. A change of the alignment runs
 * the lanes again, its erasure takes the lane entities and their data along, and a change of a
 * watched boundary redraws the hatch. The handlers first ask whether the lane reactors are enabled
 * and then work under a ReactorsFlagScope. For changes that happened without a handler, the
 * functions on alignments erased or changed meanwhile compare the stored lane data and tagged
 * entities with the drawing.
 */
#include "lane_reactors.h"

#include "acad/acutads.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "alignment_data.h"
#include "checked_format.h"
#include "civ_lib.h"
#include "civil_connection.h"
#include "entity_access.h"
#include "followed_bases.h"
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

// The lanes go with their alignment; what went is named, as every dependant
// an erased base takes along, and the alignment's lane data goes too.
void FollowErasedAlignment(const CString& handle)
{
    // The entities go before the data: EraseLaneEntities reads NAME from the same dictionary and
    // would erase nothing once it is removed.
    if (const int erased = EraseLaneEntities(handle); erased > 0)
        acutPrintf(CheckedFormat(GetMsg('D', kLanesErasedMessage), kLanesErasedDefault), handle.GetString(), erased);
    RemoveAlignmentData(LaneDataDictionary(handle), nullptr);
}

}  // namespace

void KELUAC3D_HAlignmentReactor::geometryModified(const AcDbObject* object)
{
    // An undo restores the lanes together with the alignment, so nothing is rebuilt during one.
    if (!LanesReactorsEnabled() || object->isErased() || object->isUndoing())
        return;
    if (!AutomationReactorOn(kLanesFamily))
        return;
    ReactorsFlagScope quiet(0);
    // Declared outside the block so that the alignment stays referenced after the connection and
    // the site tree are released.
    CComPtr<IAeccAlignment> alignment;
    int enabled = 1;
    {
        CivilConnection connection(true, false);
        if (!connection.Ok())
            return;
        CPtrArray sites;
        // Loading also reconciles the lane data, so it comes before the reactor switch of this
        // alignment is read.
        LoadSitesWithLaneData(&sites);
        CComPtr<IDispatch> found;
        found.p = connection.ObjectOf(object->objectId());
        alignment.p = AsAlignment(found);
        enabled = ReadAlignmentReactorSwitch(HandleText(object));
        connection.Release();
        kelua_c3d_relsites(&sites);
    }
    // DrawLanes holds the switch at 0 while it edits a lane alignment, so a notification arriving
    // then goes no further than this.
    if (alignment && enabled == 1)
        RunLanes(alignment, nullptr, 2);
}

void KELUAC3D_HAlignmentReactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    if (!LanesReactorsEnabled())
        return;
    ReactorsFlagScope quiet(0);
    // When an erasure is taken back only the count is adjusted; no lanes are drawn from here.
    if (!erasing) {
        countErase(object, false);
        return;
    }
    {
        CivilConnection connection;
        if (connection.Ok()) {
            FollowErasedAlignment(HandleText(object));
            ReconcileThroughLoad();
        }
    }
    // Counted even when no connection could be had and the lanes were left alone.
    countErase(object, true);
}

void FollowAlignmentsErasedMeanwhile()
{
    if (!LanesReactorsEnabled())
        return;
    CStringArray handles;
    ListAlignmentDataHandles(kLaneDataPrefix, &handles);
    CStringArray gone;
    for (int i = 0; i < handles.GetSize(); ++i) {
        const AcDbObjectId id = ObjectIdOfHandle(handles[i]);
        // A handle may no longer lead to an id at all, or lead to one that is erased; both count
        // as gone.
        if (id.isNull() || id.isErased())
            gone.Add(handles[i]);
    }
    // With nothing gone, the civil connection and the site tree are not touched.
    if (gone.GetSize() == 0)
        return;
    ReactorsFlagScope quiet(0);
    CivilConnection connection;
    if (!connection.Ok())
        return;
    // Lane data another alignment takes over by name (a drawing whose
    // handles changed) is the reconciliation's, not a gone alignment's.
    CPtrArray sites;
    kelua_c3d_getsites(&sites);
    for (int i = 0; i < gone.GetSize(); ++i)
        if (!ClaimedByAnAlignment(&sites, gone[i]))
            FollowErasedAlignment(gone[i]);
    kelua_c3d_relsites(&sites);
    ReconcileThroughLoad();
}

namespace {

// The boundaries and the hatch stand on their alignment; the hatch stands on
// the boundaries too.
struct LanesOnBases {
    std::vector<DependantOnBases> onAlignments, onBoundaries;
};

// Lists what stands on what, for the alignments that have lane data. Four boundaries and one hatch
// give five entries on the alignment and one entry that names the four boundaries as its bases.
LanesOnBases LaneEntitiesOnBases()
{
    LanesOnBases lanes;
    CStringArray handles;
    ListAlignmentDataHandles(kLaneDataPrefix, &handles);
    for (int i = 0; i < handles.GetSize(); ++i) {
        std::vector<CString> boundaries;
        // The boundaries are gathered before the hatches, because a hatch entry takes the complete
        // list.
        for (const AcDbObjectId& id : SelectTaggedFor(kLaneTag, handles[i])) {
            boundaries.push_back(HandleToText(id.handle()));
            lanes.onAlignments.push_back({L"Fahrstreifengrenze", boundaries.back(), {handles[i]}});
        }
        for (const AcDbObjectId& id : SelectTaggedFor(kLaneHatchTag, handles[i])) {
            lanes.onAlignments.push_back({L"Fahrstreifenschraffur", HandleToText(id.handle()), {handles[i]}});
            lanes.onBoundaries.push_back({L"Fahrstreifenschraffur", HandleToText(id.handle()), boundaries});
        }
    }
    return lanes;
}

}  // namespace

void FollowAlignmentsChangedMeanwhile()
{
    if (!LanesReactorsEnabled())
        return;
    // Both lists are made before either is followed, so the second call works with the handles as
    // they stood before the first.
    const LanesOnBases lanes = LaneEntitiesOnBases();
    FollowChangedBases<KELUAC3D_HAlignmentReactor>(lanes.onAlignments);
    FollowChangedBases<C3D_LaneHatchReactor>(lanes.onBoundaries);
}

void NoteAlignmentsAsFollowed(bool newNotes)
{
    const LanesOnBases lanes = LaneEntitiesOnBases();
    NoteBasesFollowed<KELUAC3D_HAlignmentReactor>(lanes.onAlignments, newNotes);
    NoteBasesFollowed<C3D_LaneHatchReactor>(lanes.onBoundaries, newNotes);
}

void C3D_LaneHatchReactor::geometryModified(const AcDbObject* object)
{
    if (!LanesReactorsEnabled() || object->isErased() || object->isUndoing())
        return;
    if (!AutomationReactorOn(kLanesFamily))
        return;
    ReactorsFlagScope quiet(0);
    auto* boundary = const_cast<AcDbObject*>(object);
    const CString handle = TaggedAlignmentHandle(boundary);
    // Missing tags read as 0, so an object that is no lane boundary ends here.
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
            // Colour and layer are taken before the hatch is erased, because the new one is drawn
            // with them. With several hatches the last one read decides.
            found = true;
            color = hatch->colorIndex();
            // The host hands out a copy of the layer name, which has to be freed after it is
            // stored.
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
    // The hatch is only replaced: where the alignment had none, a boundary change does not create
    // one.
    if (found)
        HatchLanes(handle, color, layer);
}

void C3D_LaneHatchReactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    if (!LanesReactorsEnabled())
        return;
    ReactorsFlagScope quiet(0);
    countErase(object, erasing);
}

int AttachLaneHatchReactor(AcDbObject* boundary)
{
    return AttachNotifier<C3D_LaneHatchReactor>(boundary);
}

bool WatchedByLaneHatch(const AcDbObject* boundary)
{
    // Works on a boundary open for read, which lets TagBoundary ask before it opens anything for
    // write. A drawing without the notifier gives false.
    const AcDbObjectId notifier = FindNotifier(boundary->database(), C3D_LaneHatchReactor::kKey);
    return !notifier.isNull() && boundary->hasPersistentReactor(notifier);
}
