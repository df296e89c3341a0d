#pragma once
// The material definition string: materials each followed by ";", a
// material its part and its entries' parts joined by "=", a part
// "name *t kind *attr attributes". One reader of the grammar for the
// procedure runs and the material tree.

#include "volume_records.h"
#include "win/mfc.h"

// Entry kinds of a part.
constexpr int kMaterialKind = 0;
constexpr int kCorridorShapeKind = 1;
constexpr int kSurfaceKind = 2;

struct MaterialPart {
    CString name;  // the words before the last "*t", joined by single blanks
    CString kind;  // the word after the last "*t"
    CStringArray attributes;  // the words after the last "*attr"
};

// The material tokens of a string: split at ";", the last token (the rest
// after the final ";") left out.
void SplitMaterials(const CString& text, CStringArray& materials);
// The parts of one material token, split at "=".
void SplitMaterialParts(const CString& material, CStringArray& parts);
void ParseMaterialPart(const CString& part, MaterialPart& result);

// The kind (*t) of a stored part: 0, 1 or 2 as written. Another text ("",
// "abc", "-5", "9") is named with the entry and its material, and false is
// given: the entry is left out.
bool StoredEntryKind(const MaterialPart& part, const CString& material, int& kind);
// A surface stored without its role in a procedure that needs one: left out
// with a line on the command line (message 30), naming it and its material.
void NameSurfaceWithoutRole(const CString& surface, const CString& material);

// Appends one position per material that has corridor shapes (21.003 only)
// or surfaces. A 21.003 or 21.013 surface without a role is left out with a
// line on the command line. False, naming it, when a 21.033 thickness is no
// number from 0 to 1000 m: nothing is to be computed then.
bool ParseMaterialDefs(const CString& text, int procedure, VolumeContext& context);
