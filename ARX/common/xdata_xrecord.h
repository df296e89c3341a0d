#pragma once
// Values stored in the drawing: extended data of an object and xrecords in
// dictionaries of the named-object dictionary. With release set the call
// takes the value chain over and frees it, whatever the outcome; otherwise it
// stays the caller's.

#include "acad/dbobject.h"
#include "acad/resbuf.h"

// Replaces the object's (open for write) extended data of the application,
// registering the application. Returns setXData's status.
Acad::ErrorStatus SetEntityXData(AcDbObject* object, const wchar_t* appName, resbuf* chain, bool release);

// Stores the chain as xrecord key in the dictionary dictName of the
// named-object dictionary (made when missing), replacing an xrecord of that
// key. False when nothing was stored, also when dictName names an entry that
// is no dictionary (which is left as it is).
bool SetNodXrecord(const wchar_t* dictName, const wchar_t* key, resbuf* chain, bool release);
