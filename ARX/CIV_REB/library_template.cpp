/*
 * Gives a dialog its template and icons from libraries other than the default lookup.
 * BindLibraryTemplate finds and loads the template in the resource library and hands it to the
 * dialog, which can then be run modally. On failure it shows a box and throws, so a constructor
 * calling it ends there, and DialogAvailable turns the exception into false.
 */
#include "library_template.h"

#include <exception>

#include "message_table.h"

namespace civreb {

void BindLibraryTemplate(CDialog& dialog, int id, const wchar_t* className,
                         const wchar_t* templateName, CWnd* parent)
{
    CString text;
    HINSTANCE library = ResourceLibrary();
    if (!library) {
        text.Format(L"Resource DLL not loaded, could not instantiate %s!", className);
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        throw std::exception();
    }
    HRSRC found = FindResourceW(library, MAKEINTRESOURCE(id), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
    if (!loaded) {
        text.Format(L"Resource dialog %s not found, could not instantiate %s!", templateName,
                    className);
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        throw std::exception();
    }
    dialog.InitModalIndirect(loaded, parent);
}

void SetLibraryIcon(CDialog& dialog, int id)
{
    // The icons come from the current resource handle, not from ResourceLibrary().
    HINSTANCE module = AfxGetResourceHandle();
    dialog.SetIcon(static_cast<HICON>(LoadImage(module, MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0,
                                                LR_DEFAULTSIZE)),
                   TRUE);
    dialog.SetIcon(static_cast<HICON>(LoadImage(module, MAKEINTRESOURCE(id), IMAGE_ICON, 16, 16, 0)),
                   FALSE);
}

}  // namespace civreb
