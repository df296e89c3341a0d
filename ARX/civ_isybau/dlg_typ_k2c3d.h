#pragma once
// The type K import dialog: file, mode for existing pipes, the three
// networks by sewer kind and an optional surface through the rims.

#include "isy_k.h"
#include "isybau_file_dialog.h"

namespace isybau {

class DlgTypK2C3d : public IsybauFileDialog {
public:
    enum { IDD = 221 };

    explicit DlgTypK2C3d(CWnd* parent);

    IsyK typeObject;
    CStringArray surfaceNames;
    int imported = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnSurfaceBox();
    void OnHelp() { ShowHelp(1); }
    DECLARE_MESSAGE_MAP()

private:
    CBitmap layerBitmap_, styleBitmap_, surfaceBitmap_;
};

}  // namespace isybau
