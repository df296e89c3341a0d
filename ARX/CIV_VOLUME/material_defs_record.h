#pragma once
// The drawing record C3D_MATERIAL_DEFS: one single-text xrecord per key
// (material definitions, last choices, control values), shared by the three
// procedures.

#include "win/mfc.h"

constexpr const wchar_t* kMaterialDefsRecord = L"C3D_MATERIAL_DEFS";

// The eight control-value keys in the order Settings writes them.
constexpr const wchar_t* kControlKeys[] = {L"KWX", L"KWY", L"KWZ", L"KWF",
                                           L"KOAY", L"KOAZ", L"KOEL", L"KWRW"};

// data2 for procedure 33, data1 for every other code.
void StoreMaterialDefs(CString defs, int procedure);
void LoadMaterialDefs(CString& defs, int procedure);

// The key's text, empty when the record or key is missing.
CString LoadRecordText(const wchar_t* key);
// Replaces the keys' texts (a key never holds more than one value).
void StoreRecordTexts(const wchar_t* const* keys, const CString* texts, int count);
