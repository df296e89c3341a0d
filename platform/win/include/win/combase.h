// The COM run time: class factories, ProgIDs and the running-object table,
// all in process. The civil object model registers its classes here:
//
//   vantor::win::RegisterProgID(L"Vendor.Application.8", CLSID_App);
//   DWORD cookie;
//   CoRegisterClassObject(CLSID_App, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
//   RegisterActiveObject(app, CLSID_App, ACTIVEOBJECT_STRONG, &cookie);
#pragma once

#include <functional>

#include "win/oleauto.h"
#include "win/unknwn.h"

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1
#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define ACTIVEOBJECT_STRONG 0x0
#define ACTIVEOBJECT_WEAK 0x1

// Nothing to set up in process: these succeed and do nothing.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

void* CoTaskMemAlloc(SIZE_T bytes);
void CoTaskMemFree(void* memory);

// Class factories: CoCreateInstance finds the factory registered for the
// class and asks it; REGDB_E_CLASSNOTREG when there is none.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags,
                              LPDWORD cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

// ProgIDs (case ignored); CO_E_CLASSSTRING for an unknown one. A text in
// braces is taken as the class id itself.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);  // CoTaskMemFree the result

// The running-object table: one object per class id (the latest
// registration wins). GetActiveObject gives MK_E_UNAVAILABLE when none runs.
HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, LPDWORD cookie);
HRESULT RevokeActiveObject(DWORD cookie, void* reserved);
HRESULT GetActiveObject(REFCLSID clsid, void* reserved, IUnknown** object);

namespace vantor::win {

void RegisterProgID(LPCOLESTR progId, REFCLSID clsid);
void UnregisterProgID(LPCOLESTR progId);

// A class factory over a function: create(iid, object) makes a new object
// and hands out the interface asked for. Starts with one reference.
IClassFactory* MakeClassFactory(std::function<HRESULT(REFIID iid, void** object)> create);

// Forgets every factory, ProgID and running object (tests).
void ResetComRuntime();

}  // namespace vantor::win
