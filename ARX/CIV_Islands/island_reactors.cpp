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
#include "stored_handle.h"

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

CString StoredIslandHandleFault(const tisland& r, AcDbObjectId island)
{
    const CString self = HandleToText(island.handle());
    if (r.mainElement != island.handle())
        return StoredValueFault(ik::kMainElement, HandleToText(r.mainElement), L"nicht die Insel selbst");
    // The curves of its type, and whether the islands' notifier of the type
    // follows each (a placed island follows its reference island or its
    // axes, as it was built).
    struct Curve {
        const wchar_t* key;
        AcDbHandle handle;
        bool followed;
    };
    std::vector<Curve> curves;
    const wchar_t* notifier = KELUAC3D_IslandReactor::kKey;
    if (r.islandType <= 1) {
        curves = {{ik::kHandleA, r.handleA, true}, {ik::kHandleB, r.handleB, true},
                  {ik::kHandleC, r.handleC, true}, {ik::kHandleD, r.handleD, true}};
    } else if (r.islandType == 2) {
        notifier = KELUAC3D_TriangularIsland_RAS_K_1_Reactor::kKey;
        const bool byIsland = r.typeOfReference == 0;
        curves = {{ik::kHandleT, r.handleT, byIsland},
                  {ik::kHandleAL, r.handleAL, !byIsland},
                  {ik::kHandleB, r.handleB, !byIsland},
                  {ik::kHandleBR, r.handleBR, true},
                  {ik::kHandleAR, r.handleAR, true}};
    } else {
        notifier = KELUAC3DA_TriangularIslandReactor::kKey;
        curves = {{ik::kHandleA, r.handleA, true}, {ik::kHandleB, r.handleB, true}};
    }
    for (size_t i = 0; i < curves.size(); ++i) {
        const Curve& c = curves[i];
        if (c.handle.isNull())
            continue;
        const CString text = HandleToText(c.handle);
        if (c.handle == island.handle())
            return StoredValueFault(c.key, text, L"die Insel selbst");
        for (size_t k = 0; k < i; ++k)
            if (curves[k].handle == c.handle)
                return StoredValueFault(c.key, text, SameObjectAs(curves[k].key));
        HandleExpectation expected;
        expected.takes = IsPathCurve;
        expected.kindText = L"keine Achse";
        expected.notifierKey = c.followed ? notifier : nullptr;
        // A curve erased since is the build's to name.
        CString reason;
        if (ResolveStoredHandle(text, expected, reason).isNull() && !NamesErasedOwn(text, expected))
            return StoredValueFault(c.key, text, reason);
    }
    // What it lists as drawn after itself it drew: tagged with it. An entity
    // erased since is passed over by the erase; a handle of nothing may stand
    // for one of its entities under another number.
    CStringArray drawn;
    SplitString(r.handles, L";", drawn);
    // The list begins with the island itself: a list that does not is
    // another's, and would leave the island's own entities beside the new.
    const CString first = drawn.GetSize() > 0 ? drawn[0] : CString();
    if (ObjectOfStoredHandle(first) != island)
        return StoredValueFault(ik::kHandles, first, L"nicht die Insel selbst");
    HandleExpectation own;
    own.markApp = ik::kMainElement;
    own.markValue = self;
    for (INT_PTR i = 1; i < drawn.GetSize(); ++i) {
        const AcDbObjectId id = ObjectOfHandle(AcDbHandle(drawn[i].GetString()));
        if (id == island)
            return StoredValueFault(ik::kHandles, drawn[i], L"die Insel selbst");
        CString reason;
        if (!drawn[i].IsEmpty() && ResolveStoredHandle(drawn[i], own, reason).isNull() &&
            !NamesErasedOwn(drawn[i], own))
            return StoredValueFault(ik::kHandles, drawn[i], reason);
    }
    return CString();
}

namespace {

// The first stored value or handle of the island just read (IslandRecord)
// that its rebuild would refuse; empty when none.
CString IslandReadFault(AcDbObjectId id)
{
    const CString fault = StoredIslandFault(IslandRecord());
    return fault.IsEmpty() ? StoredIslandHandleFault(IslandRecord(), id) : fault;
}

}  // namespace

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
        // A stored value the dialog would not take, or a handle that is not
        // the island's, stops the rebuild by name.
        if (const CString fault = IslandReadFault(id); !fault.IsEmpty()) {
            NameStoredFault(L"Insel #" + HandleToText(id.handle()), fault, L"die Insel bleibt, wie sie ist");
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

void NameIslandsFollowingNoCurve()
{
    if (acdbHostApplicationServices()->workingDatabase() == nullptr || !KELUAC3D_IslandReactor::s_enabled)
        return;
    resbuf* filter = acutBuildList(-4, L"<OR", -3, 1001, ik::kTag, -3, 1001, ik::kType, -4, L"OR>", 0);
    const std::vector<AcDbObjectId> islands = SelectAllMatching(filter);
    acutRelRb(filter);
    for (const AcDbObjectId& id : islands) {
        {
            KeluaXdata xdata(id, AcDb::kForRead);
            // Its entities carry the tag and the handle of its main element,
            // which names itself.
            AcDbHandle main;
            if (!xdata.IsValid() ||
                (!xdata.HasValue(ik::kType) && (!xdata.GetValue(ik::kMainElement, &main, 0) || main != id.handle())))
                continue;
            ReadIslandXdata(xdata);
        }
        if (const CString fault = IslandReadFault(id); !fault.IsEmpty())
            NameStoredFault(L"Insel #" + HandleToText(id.handle()), fault, L"die Insel folgt ihren Kurven nicht");
    }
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
