#pragma once
// The prism dialogs take their templates from the resource library, not from
// the module: a dialog without its library or template refuses to exist.

#include "win/ui.h"

namespace civreb {

// Binds dialog template `id` of the resource library to the dialog. Without
// the library or the template an error box names the dialog class (and the
// template's name) and std::exception is thrown.
void BindLibraryTemplate(CDialog& dialog, int id, const wchar_t* className,
                         const wchar_t* templateName, CWnd* parent);

// The resource library's icon `id` as the dialog's large and small icon.
void SetLibraryIcon(CDialog& dialog, int id);

// Whether a dialog can be built with these arguments; a refusal has already
// shown its own message.
template <class Dialog, class... Args>
bool DialogAvailable(Args&&... args)
{
    try {
        Dialog probe(args...);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace civreb
