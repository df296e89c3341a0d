#pragma once
// The type LK import dialog: file, target network and pipe style, the
// layer and text height of the connection markers.

#include "isy_lk.h"
#include "isybau_file_dialog.h"

namespace isybau {

class Isy2C3dDlg : public IsybauFileDialog {
public:
    enum { IDD = 202 };

    Isy2C3dDlg(int type, CWnd* parent);

    IsyLk typeObject;
    CStringArray pipeStyleNames;
    int imported = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnHelp() { ShowHelp(2); }
    DECLARE_MESSAGE_MAP()
};

}  // namespace isybau
