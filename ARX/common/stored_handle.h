#pragma once
// Handles the plug-ins keep in a drawing as text or handle groups (in
// extended data or in records), resolved as the record that keeps them
// expects. Another program's save may renumber a drawing's handles without
// translating these, so a stored handle can name nothing, an object of
// another kind, or someone else's object: such a handle is named and never
// used, erased or built on.

#include <functional>

#include "acad/dbid.h"
#include "win/mfc.h"

class AcDbObject;

// What a record expects behind one of its handles.
struct HandleExpectation {
    // The kinds the use takes (null: any) and what they are, for a refusal:
    // "keine Kante".
    bool (*takes)(const AcDbObject*) = nullptr;
    const wchar_t* kindText = nullptr;
    // An object the record drew carries the record's mark: the extended data
    // of markApp whose first text or handle is markValue.
    const wchar_t* markApp = nullptr;
    CString markValue;
    // A base the record is built on carries the plug-in's notifier, stored
    // under this key (notifier_reactor.h).
    const wchar_t* notifierKey = nullptr;
    // Objects the record owns without its mark (drawn before there was one).
    std::function<bool(const AcDbObject*)> ownedUnmarked;
};

// Whether text is written as a handle: hexadecimal digits, either case, not zero.
bool IsStoredHandleText(const CString& text);

// The object of the working drawing a handle text names, erased or not; null
// when it names none.
AcDbObjectId ObjectOfStoredHandle(const CString& text);

// The object that text names when it is what the record expects there;
// otherwise null, and reason says why ("kein Handle eines Objekts der
// Zeichnung", "ein HATCH, keine Kante", ...).
AcDbObjectId ResolveStoredHandle(const CString& text, const HandleExpectation& expected, CString& reason);

// Whether text names an object erased since the drawing was opened that was
// what the record expects there (its kind, its mark or notifier): one of its
// own that a rebuild or the user erased, with nothing left to do.
bool NamesErasedOwn(const CString& text, const HandleExpectation& expected);

// "<KEY> \"<value>\": <reason>", as a refusal names a stored value.
CString StoredValueFault(const wchar_t* key, const CString& value, const CString& reason);
// "<source>, <fault>; <done>." on the command line: what is done instead of
// taking the record ("die Insel bleibt, wie sie ist").
void NameStoredFault(const CString& source, const CString& fault, const CString& done);
// A key the record must hold that it does not: "<KEY>: fehlt".
CString MissingKeyFault(const wchar_t* key);
// The reason for a handle that names what another key of the record names.
CString SameObjectAs(const wchar_t* key);

// Lines, arcs, polylines of the three kinds, civil alignments and feature
// lines: the curves a plug-in reads as a path (plan_polyline.h).
bool IsPathCurve(const AcDbObject* object);
// Whether the object carries the notifier stored under key.
bool CarriesNotifier(const AcDbObject* object, const wchar_t* key);
// Whether the object carries no extended data of any application.
bool CarriesNoExtendedData(const AcDbObject* object);
// Whether the object's layer is named layer (case as the layer table takes it).
bool OnLayer(const AcDbObject* object, const CString& layer);
