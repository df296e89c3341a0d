#pragma once
// The notifier through which widenings and bus bays follow their base
// curve: a modified base rebuilds, silently, every widening and bus bay
// whose main handle names it, and those built on them in turn.

#include "acad/dbobject.h"
#include "notifier_reactor.h"
#include "win/mfc.h"

class KELUACIV_WideningReactor : public NotifierReactor<KELUACIV_WideningReactor> {
public:
    static constexpr const wchar_t* kRunTimeName = L"KELUA_REACTOR_CLASS_NAME_WIDENING1";
    static constexpr const wchar_t* kDxfName = L"CIV_WIDENING_NOTIFIER";
    static constexpr const wchar_t* kMarker = L"KELUACIV_WideningReactor";
    static constexpr const wchar_t* kKey = L"CIV_WIDENING_NOTIFIER";

    void geometryModified(const AcDbObject* object) override;
    void erased(const AcDbObject* object, Adesk::Boolean erasing) override;
};

// 1 when the drawing's notifier was found or made and attached to base
// (open for write), 0 otherwise.
int AttachWideningNotifier(AcDbObject* base);

// A drawing met again (the plug-in loaded, a drawing opened): each widening
// and bus bay on a base erased meanwhile is named, as the erase names it.
void NameDependantsOfBasesErasedMeanwhile();
// The same for every base changed meanwhile (followed_bases.h): what stands
// on it is rebuilt; each one on a base never noted is named.
void FollowBasesChangedMeanwhile();
// The drawing saved (newNotes) or left: where each base stands is noted as
// followed.
void NoteBasesAsFollowed(bool newNotes);

// Rebuilds every widening and bus bay on object; handled lists the main
// elements this run has already followed.
void RebuildWideningsForAlignment(const AcDbObject* object, CStringArray& handled);

// The handle of an object as the host prints it (hexadecimal, upper case).
CString HandleTextOf(const AcDbObject* object);
