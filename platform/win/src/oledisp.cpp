/*
 * Lets C++ code call COM automation objects through a driver that holds one IDispatch pointer.
 * Calls and property access all end in InvokeHelperV, which packs the variable arguments into
 * VARIANTs, invokes the object, and converts the result to the requested type. Failures leave as
 * exceptions thrown by pointer, carrying either a result code or the object's own error
 * description. An interface must be created or attached before a call.
 */
#include "win/oledisp.h"

#include <cwchar>
#include <vector>

#include "win/combase.h"
#include "win/text.h"

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {
BOOL CopyMessage(const std::wstring& text, LPTSTR error, UINT maxChars, UINT* helpContext) {
  // The help context is cleared even if there is no buffer to fill.
  if (helpContext) *helpContext = 0;
  if (!error || maxChars == 0) return FALSE;
  std::wcsncpy(error, text.c_str(), maxChars - 1);
  // wcsncpy adds no zero when the text fills the space, so the end is set explicitly.
  error[maxChars - 1] = L'\0';
  return TRUE;
}
}  // namespace

BOOL COleException::GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext) const {
  return CopyMessage(vantor::win::Format(L"OLE error 0x%08lX", static_cast<long>(m_sc)), error, maxChars,
                     helpContext);
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR error, UINT maxChars, UINT* helpContext) const {
  const BOOL r = CopyMessage(m_strDescription.GetString(), error, maxChars, helpContext);
  // Must follow CopyMessage, which resets the help context to 0.
  if (helpContext) *helpContext = m_dwHelpContext;
  return r;
}

// Throws a pointer, so handlers must catch COleException* rather than a reference.
void AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

void AfxThrowOleDispatchException(WORD code, LPCTSTR description, UINT helpId) {
  throw new COleDispatchException(description, helpId, code);
}

// The copy takes its own reference and will release it, even if the source was attached without
// auto release.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (this != &other) {
    // AddRef comes before the release: both drivers may hold the same interface, and releasing
    // first could destroy it.
    if (other.m_lpDispatch) other.m_lpDispatch->AddRef();
    ReleaseDispatch();
    m_lpDispatch = other.m_lpDispatch;
    m_bAutoRelease = TRUE;
  }
  return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* error) {
  // The old interface goes first, so a failed creation leaves the driver empty.
  ReleaseDispatch();
  IUnknown* unknown = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  if (SUCCEEDED(hr)) {
    hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_lpDispatch));
    // The temporary reference is dropped whether or not the query worked; on success m_lpDispatch
    // holds its own.
    unknown->Release();
  }
  if (FAILED(hr)) {
    m_lpDispatch = nullptr;
    if (error) error->m_sc = hr;
    return FALSE;
  }
  m_bAutoRelease = TRUE;
  return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR progId, COleException* error) {
  CLSID clsid;
  const HRESULT hr = CLSIDFromProgID(progId, &clsid);
  // An unknown program ID returns before anything is released, so the current interface stays
  // attached.
  if (FAILED(hr)) {
    if (error) error->m_sc = hr;
    return FALSE;
  }
  return CreateDispatch(clsid, error);
}

// Adds no reference. With autoRelease the driver takes over the caller's reference; without it the
// caller remains responsible for releasing.
void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) {
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

// Hands the pointer over without releasing it, so a reference the driver owned becomes the
// caller's.
LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH d = m_lpDispatch;
  m_lpDispatch = nullptr;
  return d;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                                      const BYTE* paramInfo, ...) {
  va_list args;
  va_start(args, paramInfo);
  // InvokeHelperV reports failures by throwing, so va_end has to run on that path as well as on
  // the normal one.
  try {
    InvokeHelperV(id, flags, resultType, result, paramInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

// Arguments are owned by the given vector until the call returns, and the result by out until it
// is handed over or cleared. Each exit after the arguments are packed must respect both.
void COleDispatchDriver::InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result,
                                       const BYTE* paramInfo, va_list argsIn) {
  if (!m_lpDispatch) AfxThrowOleException(E_POINTER);
  va_list args;
  // Reads from a copy, leaving the wrapper's list for the wrapper to end.
  va_copy(args, argsIn);
  std::vector<VARIANT> given;
  // paramInfo holds one type byte per argument and ends with a zero byte; a null pointer means no
  // arguments.
  for (const BYTE* p = paramInfo; p && *p; ++p) {
    VARIANT v;
    VariantInit(&v);
    v.vt = *p;
    switch (*p) {
      // Variable arguments promote small integers to int and float to double, so they must be read
      // in the wider type and then narrowed.
      case VT_I1: v.cVal = static_cast<CHAR>(va_arg(args, int)); break;
      case VT_UI1: v.bVal = static_cast<BYTE>(va_arg(args, int)); break;
      case VT_I2: v.iVal = static_cast<SHORT>(va_arg(args, int)); break;
      case VT_UI2: v.uiVal = static_cast<USHORT>(va_arg(args, int)); break;
      case VT_I4: v.lVal = static_cast<LONG>(va_arg(args, long)); break;
      case VT_UI4: v.ulVal = static_cast<ULONG>(va_arg(args, unsigned long)); break;
      case VT_I8: v.llVal = va_arg(args, long long); break;
      case VT_UI8: v.ullVal = va_arg(args, unsigned long long); break;
      case VT_R4: v.fltVal = static_cast<float>(va_arg(args, double)); break;
      case VT_R8: case VT_DATE: v.dblVal = va_arg(args, double); break;
      case VT_ERROR: v.scode = va_arg(args, int); break;
      // Automation's true is -1, not 1, so any nonzero int is mapped to VARIANT_TRUE.
      case VT_BOOL: v.boolVal = va_arg(args, int) ? VARIANT_TRUE : VARIANT_FALSE; break;
      case VT_BSTR: v.bstrVal = SysAllocString(va_arg(args, const wchar_t*)); break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        v.punkVal = va_arg(args, IUnknown*);
        // VariantClear will release this pointer after the call, so an extra reference keeps the
        // caller's intact.
        if (v.punkVal) v.punkVal->AddRef();
        break;
      case VT_VARIANT: {
        const VARIANT* src = va_arg(args, const VARIANT*);
        // VariantCopy clears its destination first, so the type must be empty before it runs. A
        // null source stays an empty argument.
        v.vt = VT_EMPTY;
        if (src) VariantCopy(&v, src);
        break;
      }
      default:
        va_end(args);
        // The current argument isn't in the vector yet and owns nothing; only the earlier ones
        // need freeing before the throw.
        for (VARIANT& g : given) VariantClear(&g);
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
    given.push_back(v);
  }
  va_end(args);

  // The callee receives the arguments last first.
  std::vector<VARIANT> reversed(given.rbegin(), given.rend());
  // A property assignment must mark its value as a named argument with this ID; plain calls and
  // reads pass no named arguments.
  DISPID named = DISPID_PROPERTYPUT;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr,
                    static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  VARIANT out;
  VariantInit(&out);
  EXCEPINFO info{};
  UINT argError = 0;
  const HRESULT hr = m_lpDispatch->Invoke(id, IID_NULL, 0, flags, &params,
                                          resultType == VT_EMPTY ? nullptr : &out, &info, &argError);
  // Clearing right after the call covers all later exits. The reversed vector holds plain copies
  // of the same pointers, so clearing it too would free them twice.
  for (VARIANT& g : given) VariantClear(&g);
  if (hr == DISP_E_EXCEPTION) {
    // The exception is filled before the strings in info are freed, as the caller of Invoke owns
    // them.
    auto* e = new COleDispatchException(info.bstrDescription ? info.bstrDescription : L"", info.dwHelpContext,
                                        info.wCode);
    e->m_scError = info.scode;
    if (info.bstrSource) e->m_strSource = info.bstrSource;
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    VariantClear(&out);
    throw e;
  }
  if (FAILED(hr)) {
    VariantClear(&out);
    AfxThrowOleException(hr);
  }
  if (resultType == VT_EMPTY || !result) {
    VariantClear(&out);
    return;
  }
  if (resultType == VT_VARIANT) {
    auto* r = static_cast<VARIANT*>(result);
    // The caller's VARIANT must be initialized, since its old content is freed here. Ownership of
    // out then moves to it, so out isn't cleared.
    VariantClear(r);
    *r = out;
    return;
  }
  // Converts in place when the object answers with another type, such as a VT_I2 value where VT_I4
  // was requested.
  const HRESULT conv = VariantChangeType(&out, &out, 0, resultType);
  if (FAILED(conv)) {
    VariantClear(&out);
    AfxThrowOleException(conv);
  }
  switch (resultType) {
    case VT_I2: *static_cast<SHORT*>(result) = out.iVal; break;
    case VT_I4: *static_cast<LONG*>(result) = out.lVal; break;
    case VT_I8: *static_cast<LONGLONG*>(result) = out.llVal; break;
    case VT_R4: *static_cast<float*>(result) = out.fltVal; break;
    case VT_R8: case VT_DATE: *static_cast<double*>(result) = out.dblVal; break;
    // Turns VARIANT_TRUE, which is -1, into TRUE, so callers may compare with 1.
    case VT_BOOL: *static_cast<BOOL*>(result) = out.boolVal ? TRUE : FALSE; break;
    // Passing the stored length keeps any zero characters inside the text.
    case VT_BSTR: *static_cast<CString*>(result) = CString(out.bstrVal, static_cast<int>(SysStringLen(out.bstrVal))); break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      *static_cast<IUnknown**>(result) = out.punkVal;
      out.punkVal = nullptr;  // the caller owns this reference
      out.vt = VT_EMPTY;
      break;
    default: break;
  }
  VariantClear(&out);
}

void COleDispatchDriver::GetProperty(DISPID id, VARTYPE type, void* value) const {
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(id, DISPATCH_PROPERTYGET, type, value, nullptr);
}

void COleDispatchDriver::SetProperty(DISPID id, UINT type, ...) {
  va_list args;
  va_start(args, type);
  // A one-argument type list: the value's type and the ending zero.
  const BYTE info[2] = {static_cast<BYTE>(type), 0};
  // Interface pointers are assigned by reference, other types by value.
  const WORD flags = (type == VT_DISPATCH || type == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  try {
    InvokeHelperV(id, flags, VT_EMPTY, nullptr, info, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}
