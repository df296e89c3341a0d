/*
 * Provides run-time type checks and the basic exception classes. IsKindOf asks the object for its
 * class record through a virtual call, then follows the base links from there. The throw helpers
 * raise pointers to heap objects, so handlers must catch by pointer and see to their disposal.
 */
#include "win/cobject.h"

#include <cwchar>

// CObject is the root: its null base link ends the walk in IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                       nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
  return GetRuntimeClass()->IsDerivedFrom(cls);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // Records are compared by address, not by name, and a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

namespace {
BOOL CopyMessage(const wchar_t* text, LPTSTR error, UINT maxChars, UINT* helpContext) {
  if (helpContext) *helpContext = 0;
  if (!error || maxChars == 0) return FALSE;
  std::wcsncpy(error, text, maxChars - 1);
  // wcsncpy writes no terminator when it cuts the text. With maxChars 8, "Out of memory." becomes
  // "Out of " plus this zero.
  error[maxChars - 1] = L'\0';
  return TRUE;
}
}  // namespace

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext) const {
  // The base class has no message, so it clears the buffer to keep old text from being shown.
  if (error && maxChars) error[0] = L'\0';
  if (helpContext) *helpContext = 0;
  return FALSE;
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext) const {
  return CopyMessage(L"Invalid argument.", error, maxChars, helpContext);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext) const {
  return CopyMessage(L"Out of memory.", error, maxChars, helpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR error, UINT maxChars,
                                             UINT* helpContext) const {
  return CopyMessage(L"Unsupported operation was attempted.", error, maxChars, helpContext);
}

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
