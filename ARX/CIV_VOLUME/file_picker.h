#pragma once
// The file fields of the procedure pages: the picker that fills a field from
// the system's file dialog, and the viewer that opens a field's file in
// Notepad.

#include "win/ui.h"

// "E1 files (*.E1); E2 files (*.E2)|*.E1; *.E2|All files (*.*)|*.*||" in the
// words of the message file.
CString RebFileFilter(const wchar_t* first, const wchar_t* second);

// Open or save dialog (explorer style, no owner) with first as default
// extension; on OK the chosen path goes into the field and into *path when
// given. False when the user cancelled.
bool PickFileIntoField(CWnd& page, int fieldId, const wchar_t* first, const wchar_t* second,
                       bool save, CString* path = nullptr);

// Notepad on the field's text; an empty field does nothing.
void ViewFieldInNotepad(CWnd& page, int fieldId);
