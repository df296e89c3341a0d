#pragma once
// The commands of group "DTM_TOOLS", the LISP function DtmDepth and the
// choice of a TIN surface they share.

#include "acad/dbid.h"

constexpr const wchar_t* kDtmCommandGroup = L"DTM_TOOLS";
constexpr const wchar_t* kSelectSurfacePrompt = L"\nDGM wählen <Eingabetaste ruft Auswahlliste auf>: ";
constexpr const wchar_t* kRemoveSurfacePrompt = L"\nDGM abwählen: ";

void CmdDtmTriangleAnnotation();  // DTMTRIANGLEANNOTATION
void CmdDtmDepth();               // DTMDEPTH
int LispDtmDepth();               // (DtmDepth ent [flag])

// A picked TIN surface, or after Enter the one chosen from the list; null
// when none was chosen.
AcDbObjectId ChooseTinSurface(const wchar_t* selectPrompt, const wchar_t* removePrompt);
