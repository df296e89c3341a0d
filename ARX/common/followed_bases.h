#pragma once
// Where each watched base stood when what is built on it last followed it.
// A notifier hears nothing while its plug-in is away (unloaded, or the
// drawing edited and saved without it). So a plug-in notes its bases' state
// when the drawing is saved and when it leaves the drawing, and compares
// them with it when it meets the drawing again: it rebuilds what stands on a
// base that changed meanwhile, as the change's notification would have, and
// names what stands on a base whose state no release noted (a drawing saved
// before they were kept), since nobody can tell whether that base changed.
//
// Kept per notifier key in the dictionary "BRIX_FOLLOWED_<key>" of the
// named-objects dictionary: one xrecord per base, named by its handle,
// holding reals (40) of the base's plan extents and, for a curve, its start
// and end points and its length.

#include <vector>

#include "acad/rxobject.h"
#include "win/mfc.h"

// An object a plug-in built, and the handles of what it stands on.
struct DependantOnBases {
    CString kind;    // as the command line names it: "Insel", "Ausrundung", ...
    CString handle;  // the object's handle (or record name) as printed
    std::vector<CString> bases;
};

// The drawing saved (kSaveMsg, newNotes) or left (kUnloadDwgMsg): the state
// of each base of the dependants that carries the notifier is noted as
// followed. Leaving, only bases noted before are: a note made then would
// move the handles of all that the session draws after it.
void NoteBasesFollowedOf(const wchar_t* notifierKey, const std::vector<DependantOnBases>& dependants,
                         bool newNotes);

// The drawing met again (kLoadDwgMsg): each base of the dependants that
// carries the notifier and differs from its noted state (by more than a
// micrometre) is handed to the notifier once, as its change would have been;
// each dependant on a base never noted is named with its handle and the
// base's, and left as drawn. Bases gone are the erase's to follow.
void FollowChangedBasesOf(const wchar_t* notifierKey, AcRxClass* notifierClass,
                          const std::vector<DependantOnBases>& dependants);

template <class Reactor>
void NoteBasesFollowed(const std::vector<DependantOnBases>& dependants, bool newNotes)
{
    NoteBasesFollowedOf(Reactor::kKey, dependants, newNotes);
}

template <class Reactor>
void FollowChangedBases(const std::vector<DependantOnBases>& dependants)
{
    FollowChangedBasesOf(Reactor::kKey, Reactor::desc(), dependants);
}
