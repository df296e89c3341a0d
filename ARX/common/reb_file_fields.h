#pragma once
// The file fields of the REB dialogs: filters built from the plug-in's own
// words, the picker that fills a field from the system's file dialog, and
// the viewer that opens a field's file in Notepad.

#include <initializer_list>

#include "win/ui.h"

// A plug-in's message table; the filters take message 3 (the plural word for
// files) and message 4 (the word for all) from it.
using MessageLookup = CString (*)(int);

// "E1 files (*.E1); E2 files (*.E2)|*.E1; *.E2|All files (*.*)|*.*||".
CString PairFileFilter(MessageLookup messages, const wchar_t* first, const wchar_t* second);

// All extensions in one entry:
// "045,030 files (*.045,*.030)|*.045; *.030|All files (*.*)|*.*||".
CString GroupFileFilter(MessageLookup messages, std::initializer_list<const wchar_t*> extensions);

// Open dialog (read-only box hidden) or Save dialog (also asking before an
// existing file is overwritten), new style, no initial name, owned by owner
// (null: no owner). On OK the chosen path goes into the field and into *path
// when given; false when the user cancelled, the field then is unchanged.
bool PickFileIntoField(CWnd& dialog, int fieldId, const CString& filter,
                       const wchar_t* defaultExtension, bool save, CWnd* owner,
                       CString* path = nullptr);

// The picker with the filter of the pair and first as default extension.
bool PickPairFileIntoField(CWnd& dialog, int fieldId, MessageLookup messages, const wchar_t* first,
                           const wchar_t* second, bool save, CWnd* owner, CString* path = nullptr);

enum class NotepadOn {
    AnyName,       // Notepad itself reports a name it cannot open
    ReadableFile,  // a file that does not open for reading shows nothing
};

// Notepad on the field's text (unquoted, working folder "C:\"); an empty
// field does nothing.
void ViewFieldInNotepad(CWnd& dialog, int fieldId, NotepadOn when);

// Whether the file opens for reading; false for an empty name.
bool FileOpensForReading(const CString& path);
// Why the file does not open for reading ("not a file", "Permission
// denied", ...), empty when it opens.
CString FileOpenProblem(const CString& path);
