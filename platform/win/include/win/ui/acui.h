// Dialog bases of the host SDK, as thin layers over CDialog: modal use,
// data exchange and validation behave as the framework's.
#pragma once

#include "win/ui/dialog.h"

class CAdUiBaseDialog : public CDialog {
  DECLARE_DYNAMIC(CAdUiBaseDialog)
 public:
  explicit CAdUiBaseDialog(UINT templateId, CWnd* parent = nullptr, HINSTANCE resources = nullptr);
  BOOL OnInitDialog() override;
  // The module the template is loaded from (null: the framework's search).
  HINSTANCE m_hDialogResource = nullptr;
  INT_PTR DoModal() override;
};

class CAdUiDialog : public CAdUiBaseDialog {
  DECLARE_DYNAMIC(CAdUiDialog)
 public:
  using CAdUiBaseDialog::CAdUiBaseDialog;
};

class CAcUiDialog : public CAdUiDialog {
  DECLARE_DYNAMIC(CAcUiDialog)
 public:
  using CAdUiDialog::CAdUiDialog;
};
