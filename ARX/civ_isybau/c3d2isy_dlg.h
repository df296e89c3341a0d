#pragma once
// The export dialog of types K and LK: the output file and one network or a
// group of networks whose names share the text before "(".

#include "isybau_file_dialog.h"
#include "isy_type.h"

#include <memory>
#include <vector>

namespace isybau {

class C3d2IsyDlg : public IsybauFileDialog {
public:
    enum { IDD = 200 };

    C3d2IsyDlg(int type, CWnd* parent);
    ~C3d2IsyDlg() override;

    std::unique_ptr<IsyType> typeObject;
    CStringArray networkNames;
    CStringArray groupNames;
    std::vector<int> groupOfNetwork;
    std::vector<int> membersOfGroup;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void GroupNetworks();

    int type_;
};

// The group a network name belongs to: the text before its first "(",
// without trailing blanks, when a ")" follows; empty for no group.
CString NetworkGroupName(const CString& network);

}  // namespace isybau
