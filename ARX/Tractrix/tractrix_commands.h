#pragma once
// The command bodies of Tractrix (group "KELUA") and the sheet loop they
// share.

#include "acad/dbhandle.h"

class DialogTraktriseBRIX;
class keluaZaokrozitev;

// C3D_TRACTRIX: 0 done or cancelled; 1 arc count out of range or an edge
// not taken.
int CmdTractrix();
// C3D_TRACTRIXEDIT: 0 done or cancelled; 1 nothing picked, no rounding, an
// edge not taken.
int CmdTractrixEdit();
// C3D_TRACTRIXDELETE: the rounding of the handle's entity, or of a picked
// one for a null handle. 0 deleted, 1 otherwise.
int CmdTractrixDelete(AcDbHandle handle);

// The page values from the "KELUA_TR" settings.
void FillPagesFromSettings(DialogTraktriseBRIX& sheet);
// Shows the sheet until OK (true) or Cancel (false); the pick codes pick
// an edge into the sheet and show it again.
bool RunRoundingSheet(DialogTraktriseBRIX& sheet);
// A new rounding of the sheet's arc count and values; null for another
// count.
keluaZaokrozitev* RoundingFromSheet(const DialogTraktriseBRIX& sheet);
// The sheet's alignment keys (alignment kind) and LAYER on the main element.
void WriteSheetKeys(const AcDbHandle& main, const DialogTraktriseBRIX& sheet);
