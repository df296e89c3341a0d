// COleDispatchDriver: late-bound calls through IDispatch, as the framework
// makes them. Failed calls throw COleException* (or COleDispatchException*
// when the object raised an exception), as the framework does.
#pragma once

#include "win/cobject.h"
#include "win/cstring.h"
#include "win/oleauto.h"

// Parameter-type strings for InvokeHelper, one character per argument.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_I1 "\x10"
#define VTS_UI1 "\x11"
#define VTS_UI2 "\x12"
#define VTS_UI4 "\x13"
#define VTS_I8 "\x14"
#define VTS_UI8 "\x15"

class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = S_OK) : m_sc(sc) {}
  BOOL GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext = nullptr) const override;
  SCODE m_sc;
};

class COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  COleDispatchException(LPCTSTR description, UINT helpId, WORD code)
      : m_wCode(code), m_dwHelpContext(helpId), m_strDescription(description) {}
  BOOL GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext = nullptr) const override;
  WORD m_wCode;
  SCODE m_scError = S_OK;
  DWORD m_dwHelpContext;
  CString m_strDescription;
  CString m_strSource;
  CString m_strHelpFile;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD code, LPCTSTR description, UINT helpId = 0);

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE)
      : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  ~COleDispatchDriver() { ReleaseDispatch(); }

  // FALSE (and error->m_sc) when the class is unknown or has no IDispatch.
  BOOL CreateDispatch(REFCLSID clsid, COleException* error = nullptr);
  BOOL CreateDispatch(LPCTSTR progId, COleException* error = nullptr);
  void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();
  operator LPDISPATCH() { return m_lpDispatch; }

  // paramInfo lists the argument types (VTS_...), the arguments follow.
  // Results: VT_I2 short*, VT_I4 LONG*, VT_R8 double*, VT_BOOL BOOL*,
  // VT_BSTR CString*, VT_DISPATCH LPDISPATCH* (a new reference),
  // VT_VARIANT VARIANT*, VT_EMPTY none.
  void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* paramInfo, ...);
  void InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* paramInfo,
                     va_list args);
  void GetProperty(DISPID id, VARTYPE type, void* value) const;
  // type is a VARTYPE taken as UINT: va_start needs a last parameter that is not promoted.
  void SetProperty(DISPID id, UINT type, ...);

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};
