// IUnknown, IDispatch and IClassFactory. The method order is the host's, so
// a method's position in the table (its "slot", counting the three IUnknown
// and four IDispatch methods first) is the same as on the host. Interfaces
// have no virtual destructor, which would take a slot.
#pragma once

#include "win/guid.h"
#include "win/hresult.h"
#include "win/types.h"

struct VARIANT;
typedef VARIANT VARIANTARG;
struct ITypeInfo;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef OLECHAR* BSTR;

#define STDMETHOD(method) virtual HRESULT method
#define STDMETHOD_(type, method) virtual type method
#define STDMETHODIMP HRESULT
#define STDMETHODIMP_(type) type
#define PURE = 0

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

  template <class Q>
  HRESULT QueryInterface(Q** object) {
    return QueryInterface(__uuidof(Q), reinterpret_cast<void**>(object));
  }

 protected:
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

struct DISPPARAMS {
  VARIANTARG* rgvarg;  // arguments in reverse order, as on the host
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8
#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
#define LOCALE_SYSTEM_DEFAULT_LCID 0x0800

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, UINT* argError) = 0;

 protected:
  ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

VANTOR_UUID(IUnknown, "{00000000-0000-0000-C000-000000000046}");
VANTOR_UUID(IDispatch, "{00020400-0000-0000-C000-000000000046}");
VANTOR_UUID(IClassFactory, "{00000001-0000-0000-C000-000000000046}");

inline constexpr IID IID_IUnknown = __uuidof(IUnknown);
inline constexpr IID IID_IDispatch = __uuidof(IDispatch);
inline constexpr IID IID_IClassFactory = __uuidof(IClassFactory);
