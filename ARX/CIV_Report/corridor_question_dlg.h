#pragma once
// The question of the GLS report before it reads the corridors: OK adds the
// table's stations to the corridors of the report's alignment.

#include "win/ui.h"

class CMyDialog4 : public CDialog {
public:
    enum { IDD = 122 };

    explicit CMyDialog4(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

private:
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};
