#pragma once
// The main dialog: the deployment's ini file is chosen, then OK adds the
// product installer to the deployment.

#include <string>
#include <vector>

#include "win/ui.h"

class Cciv_deployDlg : public CDialog {
public:
    enum { IDD = 102 };
    // programPath: the program file; its folder holds the installer and icon.
    explicit Cciv_deployDlg(const char* programPath, CWnd* parent = nullptr);

    HICON icon = nullptr;
    CBitmap browseBitmap;
    std::string ownFolder;  // without a trailing backslash
    bool updated = false;   // the update took its place

protected:
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void BrowseDeploymentIni();
    void AddToDeployment();

private:
    // Shows the failure; the progress text goes.
    void Error(const std::wstring& text);
    // The product folder there and holding nothing but the installer and
    // icon it had; false after naming the failure.
    bool ReadyProductFolder(const std::string& product);
    void Progress(const wchar_t* dots);
    // The platform folders of the deployment that exist (D\x86, D\x64).
    std::vector<std::string> PlatformFolders(const std::string& deployment);

    DECLARE_MESSAGE_MAP()
};
