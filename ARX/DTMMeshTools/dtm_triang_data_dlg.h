#pragma once
// Dialog 102: the annotation settings of one surface.

#include "annotation_settings.h"
#include "win/ui/acui.h"

class CDTMTriangDataDlg : public CAcUiDialog {
public:
    enum { IDD = 102 };
    explicit CDTMTriangDataDlg(CWnd* parent = nullptr);

    // Read when the dialog opens, written on OK.
    TriangleAnnotationSettings* settings = nullptr;

    int triangleNumbers = 0;   // 100
    int cornerNumbers = 0;     // 101
    int cornerElevations = 1;  // 102
    int okstraNumbering = 0;   // 106
    int coloured = 0;          // 107
    double triangleHeight = 3.5;  // 103
    double cornerHeight = 2.5;    // 104

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
