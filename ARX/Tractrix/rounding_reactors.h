#pragma once
// The roundings follow their edges: the drawing's notifier, attached to
// every edge, rebuilds the roundings of a modified edge. The older reactor
// class is registered only so that drawings holding its objects load.

#include "acad/dbhandle.h"
#include "notifier_reactor.h"

class C3D_BRIXTractrixReactor : public NotifierReactor<C3D_BRIXTractrixReactor> {
public:
    static constexpr const wchar_t* kRunTimeName = L"KELUA_REACTOR_CLASS_NAME_TRACTRIX1";
    static constexpr const wchar_t* kDxfName = L"BRIX_TRACTRIX_NOTIFIER";
    static constexpr const wchar_t* kMarker = L"C3D_BRIXTractrixReactor";
    static constexpr const wchar_t* kKey = L"C3D_TRACTRIX_NOTIFIER";

    void geometryModified(const AcDbObject* object) override;
    // An erased edge leaves its roundings as they are; each is named.
    void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
};

// A drawing met again (the plug-in loaded, the drawing opened): each rounding
// on an edge erased meanwhile is named, as its erase would have named it.
void NameRoundingsOfEdgesErasedMeanwhile();
// The same drawing: each rounding whose edge key names no edge it follows
// (another kind, an object without the roundings' notifier, the other edge,
// the rounding itself; renumbered by another program's save, say) is named:
// it follows nothing there.
void NameRoundingsFollowingNoEdge();
// The same for every edge changed meanwhile (followed_bases.h): its
// roundings are solved and drawn again; those on an edge never noted are
// named.
void FollowEdgesChangedMeanwhile();
// The drawing saved (newNotes) or left: where each edge stands is noted as
// followed.
void NoteEdgesAsFollowed(bool newNotes);

// Attaches the drawing's notifier to an edge open for write: 1 attached,
// 0 failed.
int AttachTractrixReactor(AcDbObject* entity);

// Solves and redraws the rounding of that main element silently: 0 handled
// (also without a solution; an edge no longer there is named), 1 not found
// or not loadable.
int UpdateRounding(AcDbHandle mainHandle);

// The older persistent reactor of a rounding: filed with the drawing, never
// made any more. A graphics change arms it, the close that follows rebuilds
// the rounding.
class keluaZaokrozitevReaktor : public AcDbObject {
public:
    static constexpr const wchar_t* kRunTimeName = L"keluaZaokrozitevReaktor";
    static constexpr const wchar_t* kDxfName = L"KELUAZAOKROZITEVREAKTOR";
    static constexpr const wchar_t* kAppName = L"persreac";

    static AcRxClass* desc();
    AcRxClass* isA() const override { return desc(); }
    static keluaZaokrozitevReaktor* cast(const AcRxObject* p);
    static AcRxObject* pseudoConstructor() { return new keluaZaokrozitevReaktor(); }
    static void rxInit();
    static void rxUninit();

    Acad::ErrorStatus subCancel() { return Acad::eOk; }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    // The host's graphics-change notification (entities only).
    void modifiedGraphics(const AcDbObject* object);
    void objectClosed(const AcDbObjectId id) override;

    AcDbHandle m_rounding;
    int m_armed = 0;

private:
    static inline AcRxClass* s_desc = nullptr;
};
