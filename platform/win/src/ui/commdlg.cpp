// File and colour dialogs, answered by the driver.
#include "win/ui/commdlg.h"

#include "win/ui/driver.h"

using namespace vantor::win::ui;

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defExt, LPCWSTR fileName, DWORD flags,
                         LPCWSTR filter, CWnd* parent, DWORD, BOOL)
    : open_(openFileDialog) {
  m_pParentWnd = parent;
  filterText_ = filter ? filter : L"";
  // The bars become null characters, the form the host structure expects: "Plans|*.p||" turns into
  // two strings followed by the closing double null. The text with bars is kept apart for the
  // driver's record.
  filter_ = filterText_;
  for (wchar_t& c : filter_)
    if (c == L'|') c = L'\0';
  defExt_ = defExt ? defExt : L"";
  fileBuffer_.assign(MAX_PATH, L'\0');
  if (fileName) {
    std::wstring name = fileName;
    // The buffer holds at least MAX_PATH characters and grows for a longer name: 300 characters
    // need 301 with the terminator.
    if (name.size() >= fileBuffer_.size()) fileBuffer_.resize(name.size() + 1, L'\0');
    std::copy(name.begin(), name.end(), fileBuffer_.begin());
  }
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
  // The structure points into this object's own strings, so it is filled only after they have
  // their final size. Resizing them later would leave the pointers dangling.
  m_ofn.lpstrFilter = filter ? filter_.c_str() : nullptr;
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrFile = fileBuffer_.data();
  m_ofn.nMaxFile = static_cast<DWORD>(fileBuffer_.size());
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
  m_ofn.lpstrDefExt = defExt ? defExt_.c_str() : nullptr;
}

// Shows no window: the driver receives a record of the request and supplies the path. Name, flags
// and extension are read from m_ofn, so changes made to it after construction count. On cancel the
// earlier path and the buffer stay unchanged.
INT_PTR CFileDialog::DoModal() {
  FileDialogRecord record;
  record.open = open_ != FALSE;
  record.filter = filterText_;
  record.defaultExtension = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : L"";
  record.proposedName = m_ofn.lpstrFile ? m_ofn.lpstrFile : L"";
  record.flags = m_ofn.Flags;
  std::wstring path;
  if (!DialogDriver::Instance().AnswerFile(record, path)) return IDCANCEL;
  // The default extension is added to a name without one, as the host does.
  size_t slash = path.find_last_of(L"\\/");
  size_t dot = path.find_last_of(L'.');
  // A dot before the last slash belongs to a folder: "C:/a.b/plan" with "txt" becomes
  // "C:/a.b/plan.txt".
  if (!record.defaultExtension.empty() && (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)))
    path += L"." + record.defaultExtension;
  path_ = path;
  if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0) {
    // A path too long for the buffer is cut to leave room for the terminator; path_ keeps it
    // whole.
    size_t n = std::min<size_t>(path.size(), m_ofn.nMaxFile - 1);
    std::copy_n(path.begin(), n, m_ofn.lpstrFile);
    m_ofn.lpstrFile[n] = L'\0';
  }
  return IDOK;
}

CString CFileDialog::GetPathName() const { return CString(path_.c_str()); }

CString CFileDialog::GetFileName() const {
  size_t slash = path_.find_last_of(L"\\/");
  return CString(path_.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str());
}

// Searches the file name alone, so dots in folder names do not count. "plan.v2.txt" gives "txt"
// here, without the dot, and "plan.v2" as its title.
CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(L'.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(L'.');
  return dot < 0 ? name : name.Left(dot);
}

// The last slash is left out, so "C:/plan.txt" gives "C:"; a path without a slash gives an empty
// string.
CString CFileDialog::GetFolderPath() const {
  size_t slash = path_.find_last_of(L"\\/");
  return CString(slash == std::wstring::npos ? L"" : path_.substr(0, slash).c_str());
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : color_(initial), flags_(flags) {
  m_pParentWnd = parent;
}

// The driver may answer with values from 0 to 0xFFFFFF, the span of three 8-bit colour parts. On
// cancel the colour from before is kept.
INT_PTR CColorDialog::DoModal() {
  long value = static_cast<long>(color_);
  if (!DialogDriver::Instance().AnswerColor(static_cast<long>(color_), value, 0, 0xFFFFFF)) return IDCANCEL;
  color_ = static_cast<COLORREF>(value);
  return IDOK;
}
