#include "civ_deploy_dlg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "about_dlg.h"
#include "delete_folder_tree.h"
#include "host_form_path.h"
#include "last_error_text.h"
#include "linked_product_folder.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/replacing_file.h"
#include "win/stdio.h"

namespace {

constexpr const char* kProduct = "C3D_Vantor";
constexpr const wchar_t* kProductW = L"C3D_Vantor";
constexpr const char* kInstaller = "setup.exe";
constexpr const char* kIcon = "C3D_Vantor.ico";
constexpr const wchar_t* kCopying = L"Bitte warten, die Dateien werden kopiert";

// The file at path (a host path) opened for reading when it is a regular
// file; else null, with the reason. A FIFO or device is refused before it
// is read, so that the program never waits on it.
std::FILE* OpenRegularFile(const std::string& path, std::wstring& reason)
{
    std::FILE* file =
        vantor::win::OpenRegularFile(vantor::win::NativePath(vantor::win::AnsiToWide(path)).c_str());
    if (!file)
        reason = errno == ENXIO ? L"not a regular file" : vantor::win::Utf8ToWide(std::strerror(errno));
    return file;
}

// Whether the file can be opened for reading; a file that is
// there but is no regular file is refused with the reason.
bool Readable(const std::string& path, std::wstring& reason)
{
    reason.clear();
    std::FILE* file = OpenRegularFile(path, reason);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

std::wstring Wide(const std::string& ansi) { return vantor::win::AnsiToWide(ansi); }

// "Kann Datei nicht öffnen: PATH", with the reason where something is there
// but cannot be read as a file (a folder, a FIFO, no permission).
std::wstring CannotOpen(const std::string& path, const std::wstring& reason)
{
    const bool there = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    return L"Kann Datei nicht öffnen: " + Wide(path) + (there && !reason.empty() ? L" (" + reason + L")" : L"");
}

// Copies the file from (a host path) into to (a host path, a staged file
// or a file of a fresh folder); the reason when that fails, else empty.
std::wstring CopyInto(const std::wstring& to, const std::string& from)
{
    std::wstring reason;
    std::FILE* in = OpenRegularFile(from, reason);
    if (!in)
        return reason;
    vantor::win::ReplacingFile out;
    bool copied = out.Open(to.c_str(), false);
    char buffer[1 << 15];
    while (copied) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > 0 && !out.Write(buffer, n))
            copied = false;
        if (n < sizeof buffer)
            break;
    }
    const bool read = !std::ferror(in);
    std::fclose(in);
    if (!read)
        return L"cannot read " + Wide(from);
    return copied && out.Commit() ? std::wstring() : out.Reason();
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

void Cciv_deployDlg::Error(const std::wstring& text)
{
    Progress(nullptr);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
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
    std::wstring why;
    if (!Readable(installer, why)) {
        Error(CannotOpen(installer, why));
        return;
    }
    CString text;
    GetDlgItemText(1001, text);
    // Typed or chosen through Browse as the system gives paths, or in the host's form.
    const std::string ini = HostFormPath(static_cast<const wchar_t*>(text));
    if (ini.empty()) {
        Error(L"Eingabedatei wurde nicht ausgewählt.");
        return;
    }
    const std::size_t slash = ini.rfind('\\');
    const std::string deployment = slash == std::string::npos ? std::string() : ini.substr(0, slash);
    if (!Readable(ini, why)) {
        Error(CannotOpen(ini, why));
        return;
    }
    // The installer goes into each platform folder the deployment has, so
    // the keys never point to a folder without it.
    const std::vector<std::string> platforms = PlatformFolders(deployment);
    if (platforms.empty()) {
        Error(L"Kann Ordner nicht finden: " + Wide(deployment) + L"\\x86 oder " + Wide(deployment) + L"\\x64");
        return;
    }
    Progress(L"...");
    // A product folder that is a link gets a fresh folder beside it instead,
    // put in its place with the rest of the update.
    std::vector<std::unique_ptr<LinkedProductFolder>> linked(platforms.size());
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        const std::string product = platforms[i] + "\\" + kProduct;
        const DWORD attributes = GetFileAttributesA(product.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            linked[i] = std::make_unique<LinkedProductFolder>();
            std::wstring reason;
            if (!linked[i]->Begin(product, reason)) {
                Error(L"Kann Ordner nicht anlegen: " + Wide(product) + L" (" + reason + L")");
                return;
            }
        } else if (!ReadyProductFolder(product)) {
            return;
        }
    }
    Progress(L"......");
    // Everything new is written beside what it replaces and takes its place
    // in one step once all of it stands: an update that fails or is
    // interrupted leaves the old installer, icon and keys, whole.
    vantor::win::ReplacingFileSet update;
    Progress(L".........");
    for (std::size_t i = 0; i < platforms.size(); ++i)
        for (const char* file : {kInstaller, kIcon}) {
            const std::string from = ownFolder + "\\" + file, to = platforms[i] + "\\" + kProduct + "\\" + file;
            // A link at the installer or icon is replaced as a link: what it
            // points to is not the deployment's to change.
            const std::wstring staged = linked[i] ? Wide(linked[i]->Fresh() + "\\" + file)
                                                  : update.Stage(Wide(to).c_str(), vantor::win::AtALink::kReplaceLink);
            const std::wstring reason = staged.empty() ? update.Reason() : CopyInto(staged, from);
            if (!reason.empty()) {
                Error(L"Kann Datei nicht kopieren: " + Wide(from) + L" -> " + Wide(to) + L" (" + reason + L")");
                return;
            }
        }
    const std::wstring stagedIni = update.Stage(Wide(ini).c_str());
    const std::wstring reason = stagedIni.empty() ? update.Reason() : CopyInto(stagedIni, ini);
    if (!reason.empty()) {
        Error(L"Kann Datei nicht schreiben: " + Wide(ini) + L" (" + reason + L")");
        return;
    }
    const std::wstring log = L"%tmp%\\" + std::wstring(kProductW) + L" Install.log";
    const std::wstring exe = std::wstring(kProductW) + L"\\" + Wide(kInstaller);
    const wchar_t* const keys[5][3] = {{kProductW, L"PRODUCT_NAME", kProductW},
                                       {kProductW, L"LOG", log.c_str()},
                                       {kProductW, L"EXE_PATH", exe.c_str()},
                                       {kProductW, L"ACTION", L"INSTALL"},
                                       {L"C3D", L"POSTREQUISITE", kProductW}};
    for (const auto& key : keys)
        if (!WritePrivateProfileStringW(key[0], key[1], key[2], stagedIni.c_str())) {
            Error(L"Kann Schlüssel nicht schreiben: " + std::wstring(key[1]) + L" in " + Wide(ini));
            return;
        }
    std::wstring failure;
    {
        // The fresh product folders and the files of the set take their
        // places together: an interruption finds the deployment old or new.
        const vantor::win::InterruptsHeld held;
        std::size_t placed = 0;
        for (; placed < platforms.size(); ++placed)
            if (linked[placed] && !linked[placed]->TakePlace(why)) {
                failure = L"Kann Ordner nicht ersetzen: " + Wide(platforms[placed] + "\\" + kProduct) + L" (" +
                          why + L")";
                break;
            }
        if (failure.empty() && !update.Commit())
            failure = L"Kann Dateien nicht ersetzen: " + update.Failed() + L" (" + update.Reason() + L")";
        for (std::size_t i = 0; i < placed; ++i)
            if (linked[i] && failure.empty())
                linked[i]->Finish();
            else if (linked[i])
                linked[i]->PutBack();
    }
    if (!failure.empty()) {
        Error(failure);
        return;
    }
    Progress(nullptr);
    updated = true;
    EndDialog(IDOK);
}

bool Cciv_deployDlg::ReadyProductFolder(const std::string& product)
{
    const DWORD attributes = GetFileAttributesA(product.c_str());
    // A folder keeps only the installer and icon it has, until the new ones
    // replace them.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::wstring reason;
        const std::string left = DeleteFolderTree(product.c_str(), {kInstaller, kIcon}, &reason);
        if (!left.empty()) {
            Error(L"Kann nicht löschen: " + Wide(left) + L" (" + reason + L")");
            return false;
        }
        return true;
    }
    if (!CreateDirectoryA(product.c_str(), nullptr)) {
        Error(L"Kann Ordner nicht anlegen: " + Wide(product) + L" (" + LastErrorText() + L")");
        return false;
    }
    return true;
}
