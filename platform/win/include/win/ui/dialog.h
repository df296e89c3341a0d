// CDialog, data exchange (DDX_/DDV_) and message boxes.
//
// DoModal builds the window and its controls from the template, runs
// WM_INITDIALOG (OnInitDialog), then hands the open dialog to the dialog
// driver (win/ui/driver.h), which acts as the user; it returns what
// EndDialog was given. The same object may be shown again: every showing
// builds a new window and runs the set-up again.
#pragma once

#include "win/ui/resources.h"
#include "win/ui/wnd.h"

class CDialog;

// Thrown (as a pointer, as the framework does) when validation fails.
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};
[[noreturn]] void AfxThrowUserException();

class CDataExchange {
 public:
  CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Puts the focus back on the last prepared control and throws.
  [[noreturn]] void Fail();

 private:
  HWND lastControl_ = nullptr;
};

void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, short& value);
void DDX_Text(CDataExchange* pDX, int id, BYTE& value);
// Doubles show with 15 significant digits, floats with 6 ("%.*g").
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modeless (child pages, tab pages): built at once, set-up run.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL Create(LPCWSTR templateName, CWnd* parent = nullptr);
  BOOL CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr);
  BOOL InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr);
  BOOL InitModalIndirect(HGLOBAL dialogTemplate, CWnd* parent = nullptr);

  virtual INT_PTR DoModal();
  void EndDialog(int result);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT rect) const;

  // The template this dialog is (or was last) built from; null before.
  const DLGTEMPLATE* GetDialogTemplate() const { return template_; }
  // Template id as the driver matches it (0 for a template given indirectly
  // without an id).
  int GetTemplateId() const;
  BOOL IsModalRunning() const { return running_ ? TRUE : FALSE; }
  BOOL IsEnded() const { return ended_ ? TRUE : FALSE; }

  UINT m_nIDHelp = 0;
  LPCWSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Builds the window and controls; child = a page inside `parent`.
  BOOL CreateFromTemplate(const DLGTEMPLATE& dialogTemplate, CWnd* parent, bool child);
  const DLGTEMPLATE* ResolveTemplate() const;

  const DLGTEMPLATE* template_ = nullptr;
  const DLGTEMPLATE* indirect_ = nullptr;
  std::wstring templateName_;
  int modalResult_ = -1;
  bool running_ = false;
  bool ended_ = false;

  DECLARE_MESSAGE_MAP()
};

// Message boxes are answered by the dialog driver and recorded.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = (UINT)-1);

namespace vantor::win::ui {
// Caption of AfxMessageBox and of message boxes without a caption of their
// own (the host application's name).
void SetApplicationName(const std::wstring& name);
const std::wstring& ApplicationName();
}  // namespace vantor::win::ui
