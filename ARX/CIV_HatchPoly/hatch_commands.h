#pragma once
// The three commands of CIV_HatchPoly (group "C3D") and the build entry the
// reactor shares with them.

// mode 0 create, 1 edit (settings dialog), 2 rebuild without dialog. The
// engine's result (0 built), or -1 when the dialog was cancelled.
int HatchCommand(int mode);
void HatchPolyCommand();   // CIV_HATCHPOLY
void EditHatchCommand();   // CIV_HATCHPOLY_EDIT
void DeleteHatchCommand(); // CIV_HATCHPOLY_DELETE
