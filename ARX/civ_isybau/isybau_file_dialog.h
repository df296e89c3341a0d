#pragma once
// What the ISYBAU import and export dialogs share: they work only with a
// Civil 3D session, name the format type in their caption, and fill the file
// field 201 from the browse button 202 with the type's file filter.

#include "isybau_dialog.h"
#include "pipe_network_session.h"

namespace isybau {

class IsybauFileDialog : public IsybauDialog {
public:
    using IsybauDialog::IsybauDialog;

protected:
    // Without a ready session: message 900 and the dialog ends with Cancel.
    bool SessionReady(const CivilSession& session);
    // The caption (captionMessage naming the type), the file group's title,
    // the Cancel and Help texts and the picture of the browse button.
    void SetFileFrame(int captionMessage, const wchar_t* typeName, int groupMessage,
                      const wchar_t* browsePicture);
    // Open (or Save, asking before overwriting) dialog with the type's filter;
    // on OK field 201 takes the full path and fileName the name alone.
    bool BrowseTypeFile(bool open, const wchar_t* defaultExtension, const wchar_t* initialName,
                        const CString& filter, CString& fileName);

private:
    CBitmap browseBitmap_;
};

}  // namespace isybau
