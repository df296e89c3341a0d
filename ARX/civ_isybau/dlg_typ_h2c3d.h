#pragma once
// The type H import dialog: file, label layer and text height, stations
// shown, reverse stationing.

#include "isy_h.h"
#include "isybau_file_dialog.h"

namespace isybau {

class DlgTypH2C3D : public IsybauFileDialog {
public:
    enum { IDD = 222 };

    explicit DlgTypH2C3D(CWnd* parent);

    IsyH typeObject;
    int imported = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnHelp() { ShowHelp(3); }
    DECLARE_MESSAGE_MAP()
};

}  // namespace isybau
