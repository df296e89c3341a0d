// Host SDK dialog bases.
#include "win/ui/acui.h"

IMPLEMENT_DYNAMIC(CAdUiBaseDialog, CDialog)
IMPLEMENT_DYNAMIC(CAdUiDialog, CAdUiBaseDialog)
IMPLEMENT_DYNAMIC(CAcUiDialog, CAdUiDialog)

CAdUiBaseDialog::CAdUiBaseDialog(UINT templateId, CWnd* parent, HINSTANCE resources)
    : CDialog(templateId, parent), m_hDialogResource(resources) {}

BOOL CAdUiBaseDialog::OnInitDialog() { return CDialog::OnInitDialog(); }

INT_PTR CAdUiBaseDialog::DoModal() {
  if (!m_hDialogResource) return CDialog::DoModal();
  // The template comes from the given module, not from the search.
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(m_hDialogResource);
  INT_PTR result = CDialog::DoModal();
  AfxSetResourceHandle(previous);
  return result;
}
