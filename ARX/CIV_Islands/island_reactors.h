#pragma once
// The three notifiers through which islands follow the road curves they
// were built from: one for island types 1 and 2, one for type 3, one for
// type 4. A modified curve rebuilds, silently, every island of the class
// whose stored handles name it.

#include <vector>

#include "acad/dbhandle.h"
#include "acad/dbid.h"
#include "notifier_reactor.h"

class KELUAC3D_IslandReactor : public NotifierReactor<KELUAC3D_IslandReactor> {
public:
    static constexpr const wchar_t* kRunTimeName = L"KELUA_REACTOR_CLASS_NAME_ISLANDS1";
    static constexpr const wchar_t* kDxfName = L"C3D_ISLAND_NOTIFIER";
    static constexpr const wchar_t* kMarker = L"KELUAC3D_IslandReactor";
    static constexpr const wchar_t* kKey = L"C3D_ISLAND_NOTIFIER";
    static int s_enabled;

    void geometryModified(const AcDbObject* object) override;
    void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
};

class KELUAC3D_TriangularIsland_RAS_K_1_Reactor : public NotifierReactor<KELUAC3D_TriangularIsland_RAS_K_1_Reactor> {
public:
    static constexpr const wchar_t* kRunTimeName = L"KELUA_REACTOR_CLASS_NAME_ISLANDS2";
    static constexpr const wchar_t* kDxfName = L"C3D_TRIANGULARISLAND_RAS_K_1_NOTIFIER";
    static constexpr const wchar_t* kMarker = L"KELUAC3D_TriangularIsland_RAS_K_1_Reactor";
    static constexpr const wchar_t* kKey = L"C3D_TRIANGULARISLAND_RAS_K_1_NOTIFIER";
    static int s_enabled;

    void geometryModified(const AcDbObject* object) override;
    void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
};

class KELUAC3DA_TriangularIslandReactor : public NotifierReactor<KELUAC3DA_TriangularIslandReactor> {
public:
    static constexpr const wchar_t* kRunTimeName = L"KELUA_REACTOR_CLASS_NAME_ISLANDS3";
    static constexpr const wchar_t* kDxfName = L"C3D_TriangularIsland_NOTIFIER";
    // Both differ from the class's own name; drawings carry them so.
    static constexpr const wchar_t* kMarker = L"KELUAC3DA_TriangularIsland_Reactor";
    static constexpr const wchar_t* kKey = L"C3D_TRIANGULARISLAND_NOTIFIER";
    static int s_enabled;

    void geometryModified(const AcDbObject* object) override;
    void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
};

// Registration at load (enable flags 1) and removal at unload (flags 0).
void RegisterIslandReactors();
void UnregisterIslandReactors();

// Attaches the class's notifier to an entity open for write: 1 attached.
int AttachIslandNotifier1(AcDbObject* entity);
int AttachIslandNotifier3(AcDbObject* entity);
int AttachIslandNotifier4(AcDbObject* entity);
// The same for the curve of a handle, quiet while the curve is written.
int AttachIslandNotifierByHandle1(const AcDbHandle& curve);
int AttachIslandNotifierByHandle3(const AcDbHandle& curve);
int AttachIslandNotifierByHandle4(const AcDbHandle& curve);

// What each class selects and matches, and the stored island types it
// answers for when one of their curves is erased.
struct IslandReactorKeys {
    const wchar_t* selectionKey;
    std::vector<const wchar_t*> handleKeys;
    int lowestType;
    int highestType;
};
const IslandReactorKeys& IslandKeys1();
const IslandReactorKeys& IslandKeys3();
const IslandReactorKeys& IslandKeys4();

// Main elements of the class's islands that name curve in a handle key, in
// selection order.
std::vector<AcDbObjectId> IslandsNamingCurve(const IslandReactorKeys& keys, const AcDbHandle& curve);

// Names on the command line every island of the class's types that depends
// on the erased curve: it stays as built.
void ReportIslandsOfErasedCurve(const IslandReactorKeys& keys, const AcDbHandle& curve);

// A drawing met again (the plug-in loaded, a drawing opened): each island on
// a curve erased meanwhile is named, as the erase would have named it.
void NameIslandsOfCurvesErasedMeanwhile();
// The same drawing: each island that keeps a value or a handle its rebuild
// would refuse (StoredIslandFault, StoredIslandHandleFault) is named; one
// that lost a key its reactor selects it by would follow nothing unnamed.
void NameIslandsFollowingNoCurve();
// The same for every curve changed meanwhile (followed_bases.h): its
// islands are rebuilt; those on a curve never noted are named.
void FollowCurvesChangedMeanwhile();
// The drawing saved (newNotes) or left: where each curve stands is noted as
// followed.
void NoteCurvesAsFollowed(bool newNotes);

// The rebuild of every island of the class that depends on curve.
void RebuildIslandsForAlignment(const IslandReactorKeys& keys, const AcDbHandle& curve);
