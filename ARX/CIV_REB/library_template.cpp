#include "library_template.h"

#include <exception>

#include "message_table.h"

namespace civreb {

void BindLibraryTemplate(CDialog& dialog, int id, const wchar_t* noLibrary,
                         const wchar_t* noTemplate, CWnd* parent)
{
    HINSTANCE library = ResourceLibrary();
    if (!library) {
        AfxMessageBox(noLibrary, MB_OK | MB_ICONERROR);
        throw std::exception();
    }
    HRSRC found = FindResourceW(library, MAKEINTRESOURCE(id), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
    if (!loaded) {
        AfxMessageBox(noTemplate, MB_OK | MB_ICONERROR);
        throw std::exception();
    }
    dialog.InitModalIndirect(loaded, parent);
}

}  // namespace civreb
