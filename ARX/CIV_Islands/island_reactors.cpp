#include "island_reactors.h"

#include <algorithm>

#include "KeluaXdata.h"
#include "entity_access.h"
#include "followed_bases.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/adscodes.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/resbuf.h"
#include "island_dialog.h"
#include "island_drawing.h"
#include "island_pick.h"
#include "island_record.h"
#include "islands_msg.h"
#include "reactor_switches.h"

namespace ik = island_key;

int KELUAC3D_IslandReactor::s_enabled = 0;
int KELUAC3D_TriangularIsland_RAS_K_1_Reactor::s_enabled = 0;
int KELUAC3DA_TriangularIslandReactor::s_enabled = 0;

const IslandReactorKeys& IslandKeys1()
{
    static const IslandReactorKeys keys{ik::kHandleA, {ik::kHandleA, ik::kHandleB, ik::kHandleC, ik::kHandleD}, 0, 1};
    return keys;
}

const IslandReactorKeys& IslandKeys3()
{
    static const IslandReactorKeys keys{
        ik::kTypeOfReference, {ik::kHandleT, ik::kHandleAL, ik::kHandleB, ik::kHandleAR, ik::kHandleBR}, 2, 2};
    return keys;
}

const IslandReactorKeys& IslandKeys4()
{
    static const IslandReactorKeys keys{ik::kOrientation, {ik::kHandleA, ik::kHandleB}, 3, 3};
    return keys;
}

namespace {

// The class's notifications stay quiet while it answers one about object.
template <class Reactor>
void Answer(const AcDbObject* object, const IslandReactorKeys& keys,
            void (*answer)(const IslandReactorKeys&, const AcDbHandle&))
{
    AcDbHandle handle;
    object->getAcDbHandle(handle);
    Reactor::s_enabled = 0;
    answer(keys, handle);
    Reactor::s_enabled = 1;
}

template <class Reactor>
void Notify(const AcDbObject* object, const IslandReactorKeys& keys)
{
    if (Reactor::s_enabled && !object->isErased() && !object->isUndoing())
        Answer<Reactor>(object, keys, RebuildIslandsForAlignment);
}

template <class Reactor>
void NotifyErased(const AcDbObject* object, Adesk::Boolean erasing, const IslandReactorKeys& keys)
{
    // An undo takes back what a command made; only an erase is told.
    if (Reactor::s_enabled && erasing && !object->isUndoing())
        Answer<Reactor>(object, keys, ReportIslandsOfErasedCurve);
}

template <class Reactor>
int AttachByHandle(const AcDbHandle& curve)
{
    const AcDbObjectId id = ObjectOfHandle(curve);
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk)
        return 0;
    const int previous = Reactor::s_enabled;
    Reactor::s_enabled = 0;
    const int attached = AttachNotifier<Reactor>(object);
    object->close();
    Reactor::s_enabled = previous;
    return attached;
}

// Lane alignments and others switched off carry REACTOR_ENABLED 0.
bool CurveFollowed(const AcDbHandle& curve)
{
    const AcDbObjectId id = ObjectOfHandle(curve);
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        return true;
    const wchar_t* dxf = object->isA()->dxfName();
    const bool alignment = dxf != nullptr && CString(dxf) == L"AECC_ALIGNMENT";
    object->close();
    return !alignment || ReadAlignmentReactorSwitch(HandleToString(curve)) == 1;
}

// The curve a handle key of the island names (null when it names none).
AcDbHandle CurveOfKey(const AcDbObject* object, const wchar_t* key)
{
    resbuf* data = object->xData(key);
    AcDbHandle curve;
    for (const resbuf* rb = data; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1005) {
            if (rb->resval.rstring != nullptr)
                curve = AcDbHandle(rb->resval.rstring);
            break;
        }
    acutRelRb(data);
    return curve;
}

// Asked of the object key by key: the reader would first gather every key of
// the island, which on a drawing of many islands costs more than the rest.
bool NamesCurve(const AcDbObject* object, const IslandReactorKeys& keys, const AcDbHandle& curve)
{
    for (const wchar_t* key : keys.handleKeys)
        if (CurveOfKey(object, key) == curve)
            return true;
    return false;
}

// The islands of the class, in the order of the "X" selection.
std::vector<AcDbObjectId> IslandsOfClass(const IslandReactorKeys& keys)
{
    resbuf* filter = acutBuildList(-3, 1001, ik::kTag, -3, 1001, keys.selectionKey, 0);
    std::vector<AcDbObjectId> islands = SelectAllMatching(filter);
    acutRelRb(filter);
    return islands;
}

// The island's type when it is one of the class's own types (a type-4 island
// is found by the class of types 1 and 2 too), else -1.
int OwnIslandType(const AcDbObjectId& island, const IslandReactorKeys& keys)
{
    KeluaXdata xdata(island, AcDb::kForRead);
    if (!xdata.IsValid())
        return -1;
    ReadIslandXdata(xdata);
    const int type = IslandRecord().islandType;
    return type < keys.lowestType || type > keys.highestType ? -1 : type;
}

// An island left on an erased curve is named with the curve; it stays as built.
void SayLeftOnErasedCurve(const AcDbObjectId& island, const AcDbHandle& curve)
{
    ACHAR curveText[17] = {};
    curve.getIntoAsciiBuffer(curveText, 17);
    ACHAR islandText[17] = {};
    island.handle().getIntoAsciiBuffer(islandText, 17);
    const CString text = GetIslandMsg(45133) + L" " + islandText + L", " + GetIslandMsg(45134) + L" " + curveText;
    // Message texts are shown as they stand, never used as a format.
    acutPrintf(L"\n%ls\n", static_cast<const wchar_t*>(text));
}

bool IsGone(const AcDbHandle& curve)
{
    const AcDbObjectId id = ObjectOfHandle(curve);
    return id.isNull() || id.isErased();
}

// Each island of the class on a curve erased meanwhile is named, once per
// curve, as the erase would have named it.
template <class Reactor>
void NameIslandsOfClassOnGoneCurves(const IslandReactorKeys& keys)
{
    if (!Reactor::s_enabled)
        return;
    for (const AcDbObjectId& id : IslandsOfClass(keys)) {
        std::vector<AcDbHandle> gone;
        {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            for (const wchar_t* key : keys.handleKeys) {
                const AcDbHandle curve = CurveOfKey(entity, key);
                if (!curve.isNull() && IsGone(curve) && std::find(gone.begin(), gone.end(), curve) == gone.end())
                    gone.push_back(curve);
            }
            entity->close();
        }
        if (gone.empty() || OwnIslandType(id, keys) < 0)
            continue;
        for (const AcDbHandle& curve : gone)
            SayLeftOnErasedCurve(id, curve);
    }
}

// The class's islands with the curves they name.
std::vector<DependantOnBases> IslandsOnCurves(const IslandReactorKeys& keys)
{
    std::vector<DependantOnBases> islands;
    for (const AcDbObjectId& id : IslandsOfClass(keys)) {
        if (OwnIslandType(id, keys) < 0)
            continue;
        DependantOnBases island{L"Insel", HandleToText(id.handle()), {}};
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        for (const wchar_t* key : keys.handleKeys)
            if (const AcDbHandle curve = CurveOfKey(entity, key); !curve.isNull())
                island.bases.push_back(HandleToText(curve));
        entity->close();
        islands.push_back(island);
    }
    return islands;
}

template <class Reactor>
void FollowCurvesOfClassChangedMeanwhile(const IslandReactorKeys& keys)
{
    if (Reactor::s_enabled)
        FollowChangedBases<Reactor>(IslandsOnCurves(keys));
}

}  // namespace

void KELUAC3D_IslandReactor::geometryModified(const AcDbObject* object)
{
    Notify<KELUAC3D_IslandReactor>(object, IslandKeys1());
}

void KELUAC3D_TriangularIsland_RAS_K_1_Reactor::geometryModified(const AcDbObject* object)
{
    Notify<KELUAC3D_TriangularIsland_RAS_K_1_Reactor>(object, IslandKeys3());
}

void KELUAC3DA_TriangularIslandReactor::geometryModified(const AcDbObject* object)
{
    Notify<KELUAC3DA_TriangularIslandReactor>(object, IslandKeys4());
}

void KELUAC3D_IslandReactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    NotifyErased<KELUAC3D_IslandReactor>(object, erasing, IslandKeys1());
}

void KELUAC3D_TriangularIsland_RAS_K_1_Reactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    NotifyErased<KELUAC3D_TriangularIsland_RAS_K_1_Reactor>(object, erasing, IslandKeys3());
}

void KELUAC3DA_TriangularIslandReactor::erased(const AcDbObject* object, Adesk::Boolean erasing)
{
    NotifyErased<KELUAC3DA_TriangularIslandReactor>(object, erasing, IslandKeys4());
}

void RegisterIslandReactors()
{
    KELUAC3D_IslandReactor::rxInit();
    KELUAC3D_IslandReactor::s_enabled = 1;
    KELUAC3D_TriangularIsland_RAS_K_1_Reactor::rxInit();
    KELUAC3D_TriangularIsland_RAS_K_1_Reactor::s_enabled = 1;
    KELUAC3DA_TriangularIslandReactor::rxInit();
    KELUAC3DA_TriangularIslandReactor::s_enabled = 1;
}

void UnregisterIslandReactors()
{
    KELUAC3D_IslandReactor::s_enabled = 0;
    KELUAC3D_IslandReactor::rxUninit();
    KELUAC3D_TriangularIsland_RAS_K_1_Reactor::s_enabled = 0;
    KELUAC3D_TriangularIsland_RAS_K_1_Reactor::rxUninit();
    KELUAC3DA_TriangularIslandReactor::s_enabled = 0;
    KELUAC3DA_TriangularIslandReactor::rxUninit();
}

int AttachIslandNotifier1(AcDbObject* entity) { return AttachNotifier<KELUAC3D_IslandReactor>(entity); }
int AttachIslandNotifier3(AcDbObject* entity)
{
    return AttachNotifier<KELUAC3D_TriangularIsland_RAS_K_1_Reactor>(entity);
}
int AttachIslandNotifier4(AcDbObject* entity) { return AttachNotifier<KELUAC3DA_TriangularIslandReactor>(entity); }

int AttachIslandNotifierByHandle1(const AcDbHandle& curve) { return AttachByHandle<KELUAC3D_IslandReactor>(curve); }
int AttachIslandNotifierByHandle3(const AcDbHandle& curve)
{
    return AttachByHandle<KELUAC3D_TriangularIsland_RAS_K_1_Reactor>(curve);
}
int AttachIslandNotifierByHandle4(const AcDbHandle& curve)
{
    return AttachByHandle<KELUAC3DA_TriangularIslandReactor>(curve);
}

// The islands of the class that name the curve, in the order of the "X"
// selection by the island tag and the class's key (model space, then paper
// space). The drawing's index of extended data hands over only the islands, so
// that the other entities of a survey drawing are not read at all.
std::vector<AcDbObjectId> IslandsNamingCurve(const IslandReactorKeys& keys, const AcDbHandle& curve)
{
    std::vector<AcDbObjectId> found;
    for (const AcDbObjectId& id : IslandsOfClass(keys)) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (NamesCurve(entity, keys, curve))
            found.push_back(id);
        entity->close();
    }
    return found;
}

void RebuildIslandsForAlignment(const IslandReactorKeys& keys, const AcDbHandle& curve)
{
    if (!AutomationReactorOn(kIslandsFamily) || !CurveFollowed(curve))
        return;
    for (const AcDbObjectId& id : IslandsNamingCurve(keys, curve)) {
        {
            KeluaXdata xdata(id, AcDb::kForRead);
            if (!xdata.IsValid())
                continue;
            ReadIslandXdata(xdata);
        }
        const tisland& record = IslandRecord();
        // A stored value the dialog would not take stops the rebuild by name.
        if (const CString fault = StoredIslandFault(record); !fault.IsEmpty()) {
            ACHAR island[17] = {};
            id.handle().getIntoAsciiBuffer(island, 17);
            acutPrintf(L"\nInsel #%ls, %ls; die Insel bleibt, wie sie ist.\n", island, fault.GetString());
            continue;
        }
        CStringArray auxiliaries;
        SplitString(record.handles, L";", auxiliaries);
        if (auxiliaries.GetSize() > 0)
            auxiliaries.RemoveAt(0);
        if (RunIslandDialog(record.islandType, 2, id.handle()) == 0)
            EraseIslandEntities(auxiliaries, id.handle());
    }
}

void ReportIslandsOfErasedCurve(const IslandReactorKeys& keys, const AcDbHandle& curve)
{
    for (const AcDbObjectId& id : IslandsNamingCurve(keys, curve))
        if (OwnIslandType(id, keys) >= 0)
            SayLeftOnErasedCurve(id, curve);
}

void NameIslandsOfCurvesErasedMeanwhile()
{
    if (acdbHostApplicationServices()->workingDatabase() == nullptr)
        return;
    NameIslandsOfClassOnGoneCurves<KELUAC3D_IslandReactor>(IslandKeys1());
    NameIslandsOfClassOnGoneCurves<KELUAC3D_TriangularIsland_RAS_K_1_Reactor>(IslandKeys3());
    NameIslandsOfClassOnGoneCurves<KELUAC3DA_TriangularIslandReactor>(IslandKeys4());
}

void FollowCurvesChangedMeanwhile()
{
    if (acdbHostApplicationServices()->workingDatabase() == nullptr)
        return;
    FollowCurvesOfClassChangedMeanwhile<KELUAC3D_IslandReactor>(IslandKeys1());
    FollowCurvesOfClassChangedMeanwhile<KELUAC3D_TriangularIsland_RAS_K_1_Reactor>(IslandKeys3());
    FollowCurvesOfClassChangedMeanwhile<KELUAC3DA_TriangularIslandReactor>(IslandKeys4());
}

void NoteCurvesAsFollowed(bool newNotes)
{
    if (acdbHostApplicationServices()->workingDatabase() == nullptr)
        return;
    NoteBasesFollowed<KELUAC3D_IslandReactor>(IslandsOnCurves(IslandKeys1()), newNotes);
    NoteBasesFollowed<KELUAC3D_TriangularIsland_RAS_K_1_Reactor>(IslandsOnCurves(IslandKeys3()), newNotes);
    NoteBasesFollowed<KELUAC3DA_TriangularIslandReactor>(IslandsOnCurves(IslandKeys4()), newNotes);
}
