#pragma once
// Picks in the drawing while a report dialog is closed: an alignment, a
// profile or a TIN surface (the document locked meanwhile), or COGO points.

#include "win/mfc.h"

class CReportDialog;
class CMyDialog3;
class CMyDialog1;
class CExportPointsDlg;

// Each sets the dialog's remembered choices when the picked object is in
// its lists; Enter or Escape leave them as they were.
void PickReportAlignment(CReportDialog& dialog);
void PickReportProfile(CMyDialog3& dialog);
void PickReportSurface(CMyDialog1& dialog);

// Replaces picked with the numbers of the selected points and sets the
// count of the dialog's picked-points entry. false when a selected entity
// cannot be read (the command ends).
bool SelectReportPoints(CExportPointsDlg& dialog, CArray<int, int>& picked);
