#include "civ_deploy_dlg.h"

#include <cstdio>

#include "about_dlg.h"
#include "delete_folder_tree.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/profile.h"

namespace {

constexpr const char* kProduct = "C3D_Vantor";
constexpr const char* kInstaller = "setup.exe";
constexpr const char* kIcon = "C3D_Vantor.ico";
constexpr const wchar_t* kCopying = L"Bitte warten, die Dateien werden kopiert";

bool Readable(const std::string& path)
{
    FILE* file = std::fopen(vantor::win::NativePath(vantor::win::AnsiToWide(path)).c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

BEGIN_MESSAGE_MAP(Cciv_deployDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(1000, &Cciv_deployDlg::BrowseDeploymentIni)
    ON_BN_CLICKED(IDOK, &Cciv_deployDlg::AddToDeployment)
END_MESSAGE_MAP()

Cciv_deployDlg::Cciv_deployDlg(const char* programPath, CWnd* parent) : CDialog(IDD, parent)
{
    icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    const std::string path(programPath ? programPath : "");
    const std::size_t slash = path.rfind('\\');
    ownFolder = slash == std::string::npos ? "C:\\" : path.substr(0, slash);
}

BOOL Cciv_deployDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    if (browseBitmap.LoadBitmap(L"C3D_OPEN"))
        static_cast<CButton*>(GetDlgItem(1000))->SetBitmap(browseBitmap);
    SetWindowText(L"Extension zur Netzwerk-Einrichtung hinzufügen");
    SetDlgItemText(1002, L"Wählen Sie die .ini-Datei Ihrer AutoCAD Civil 3D 2011 Einrichtung, zu der die Vantor 2011 "
                         L"hinzugefügt werden soll.");
    SetDlgItemText(1003, L"Hinweis: dies ist nicht die AdminImage.ini im selben Ordner, sondern die Datei mit dem "
                         L"Namen Ihrer Civil 3D 2011 Einrichtung, z.B. Civil3D2011.ini.");
    SetDlgItemText(2, L"Abbrechen");
    return TRUE;
}

void Cciv_deployDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & 0xFFF0) == 0x10) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(id, lParam);
    }
}

void Cciv_deployDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect rect;
        GetClientRect(&rect);
        const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, icon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR Cciv_deployDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(icon); }

void Cciv_deployDlg::BrowseDeploymentIni()
{
    CString filter;
    filter.Format(L"%s %s (*.%s)|*.%s|%s %s (*.*)|*.*||", L"ini", L"Dateien", L"ini", L"ini", L"Alle", L"Dateien");
    CFileDialog dialog(TRUE, L"ini", nullptr, OFN_HIDEREADONLY, filter, this, 0, TRUE);
    if (dialog.DoModal() == IDOK)
        SetDlgItemText(1001, dialog.GetPathName());
}

void Cciv_deployDlg::Error(const std::string& text)
{
    AfxMessageBox(vantor::win::AnsiToWide(text).c_str(), MB_OK | MB_ICONERROR);
}

void Cciv_deployDlg::Progress(const wchar_t* dots)
{
    SetDlgItemText(1004, dots ? (std::wstring(kCopying) + dots).c_str() : L"");
}

std::vector<std::string> Cciv_deployDlg::PlatformFolders(const std::string& deployment)
{
    std::vector<std::string> folders;
    for (const char* platform : {"\\x86", "\\x64"})
        if (IsFolder(deployment + platform))
            folders.push_back(deployment + platform);
    return folders;
}

void Cciv_deployDlg::AddToDeployment()
{
    const std::string installer = ownFolder + "\\" + kInstaller;
    if (!Readable(installer)) {
        Error("Kann Datei nicht öffnen: " + installer);
        return;
    }
    CString text;
    GetDlgItemText(1001, text);
    const std::string ini = vantor::win::WideToAnsi(static_cast<const wchar_t*>(text));
    if (ini.empty()) {
        Error("Eingabedatei wurde nicht ausgewählt.");
        return;
    }
    const std::size_t slash = ini.rfind('\\');
    const std::string deployment = slash == std::string::npos ? std::string() : ini.substr(0, slash);
    if (!Readable(ini)) {
        Error("Kann Datei nicht öffnen: " + ini);
        return;
    }
    // The installer goes into each platform folder the deployment has, so
    // the keys never point to a folder without it.
    const std::vector<std::string> platforms = PlatformFolders(deployment);
    if (platforms.empty()) {
        Error("Kann Ordner nicht finden: " + deployment + "\\x86 oder " + deployment + "\\x64");
        return;
    }
    Progress(L"...");
    for (const std::string& platform : platforms) {
        const std::string product = platform + "\\" + kProduct;
        DeleteFolderTree(product.c_str());
        Progress(L"......");
        if (GetFileAttributesA(product.c_str()) != INVALID_FILE_ATTRIBUTES && !RemoveDirectoryA(product.c_str())) {
            Progress(nullptr);
            Error("Kann Ordner nicht löschen: " + product);
            return;
        }
        if (!CreateDirectoryA(product.c_str(), nullptr)) {
            Progress(nullptr);
            Error("Kann Ordner nicht anlegen: " + product);
            return;
        }
        Progress(L".........");
        for (const char* file : {kInstaller, kIcon}) {
            const std::string from = ownFolder + "\\" + file, to = product + "\\" + file;
            if (!CopyFileA(from.c_str(), to.c_str(), TRUE)) {
                Progress(nullptr);
                Error("Kann Datei nicht kopieren: " + from + " -> " + to);
                return;
            }
        }
    }
    Progress(nullptr);
    const std::string log = std::string("%tmp%") + "\\" + kProduct + " Install.log";
    const std::string exe = std::string(kProduct) + "\\" + kInstaller;
    const char* const keys[5][3] = {{kProduct, "PRODUCT_NAME", kProduct},
                                    {kProduct, "LOG", log.c_str()},
                                    {kProduct, "EXE_PATH", exe.c_str()},
                                    {kProduct, "ACTION", "INSTALL"},
                                    {"C3D", "POSTREQUISITE", kProduct}};
    for (const auto& key : keys)
        if (!WritePrivateProfileStringA(key[0], key[1], key[2], ini.c_str())) {
            Error("Kann Schlüssel nicht schreiben: " + std::string(key[1]) + " in " + ini);
            return;
        }
    EndDialog(IDOK);
}
