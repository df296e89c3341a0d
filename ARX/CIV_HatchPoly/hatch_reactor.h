#pragma once
// The rebuilding reactor of the slope hatchings: one notifier per drawing,
// attached to every edge (and four-point holder) of a hatching. A changed
// edge rebuilds the hatchings that list it; an erased edge leaves their
// lists, and a hatching that loses a whole list goes with its record.

#include "notifier_reactor.h"
#include "win/mfc.h"

class KELUACIV_HatchPolyReactor : public NotifierReactor<KELUACIV_HatchPolyReactor> {
public:
    static constexpr const wchar_t* kRunTimeName = L"KELUA_REACTOR_CLASS_NAME_HATCHPOLY1";
    static constexpr const wchar_t* kDxfName = L"CIV_HATCHPOLY_NOTIFIER";
    static constexpr const wchar_t* kMarker = L"KELUACIV_HatchPolyReactor";
    static constexpr const wchar_t* kKey = L"CIV_HATCHPOLY_NOTIFIER";

    void geometryModified(const AcDbObject* object) override;
    void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
};

// entity is open for write: makes sure the drawing's notifier exists and
// attaches it. 1 when attached, else 0.
int EnsureNotifier(AcDbObject* entity);

// Rebuilds, once each, the hatchings whose holder lists hold the handle text
// (nothing while the drawing's switch "AUTOMATION_REACTOR" of "KELUA_VQ" is
// "0"), then redraws.
void UpdateHatchesOf(CString handle);

// What the erase of a hatching's edge (or four-point holder) does: the
// hatchings listing it are rebuilt, it leaves their lists, and a hatching
// whose list empties goes with its record, named.
void FollowErasedBase(const CString& handle);

// A drawing met again (the plug-in loaded, the drawing opened): every holder
// a record names that is gone is followed as if its erase had been seen.
void FollowBasesErasedMeanwhile();
// The same drawing, after that: each hatching whose record names what is not
// its own (HatchRecordFault) is named; it follows nothing until mended.
void NameHatchingsFollowingNoEdge();

// The same for every holder changed meanwhile (followed_bases.h): the
// hatchings on it are rebuilt; those on a holder never noted are named.
void FollowBasesChangedMeanwhile();
// The drawing saved (newNotes) or left: where each holder stands is noted
// as followed.
void NoteBasesAsFollowed(bool newNotes);
