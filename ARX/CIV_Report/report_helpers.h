#pragma once
// Small helpers the three reports share: station text, column padding, file
// tests and the siteless rule of the dialogs' site names.

#include "win/mfc.h"

// "12+345.678", "-0-012.345": the common station text of the road tables.
CString FormatStation(double station);

// Column alignment of PadColumn.
constexpr int kPadLeft = -1;
constexpr int kPadRight = 1;
constexpr int kPadCentre = 0;

// Appends text to out, padded or cut to width: mode -1 left-aligned, 1
// right-aligned (both cut a longer text), any other centred (a longer text
// is left whole).
void PadColumn(int mode, int width, CString text, CString& out);

// The access test of the run-time library (mode 0: the path exists).
bool FileExists(const wchar_t* path, int mode);
// Any file or folder whose attributes can be read.
bool FolderExists(const wchar_t* path);

// True for the site names that stand for the alignments of no site: empty,
// beginning with "*", or the line the dialogs show for them (message 109).
bool IsSitelessName(const wchar_t* site);
