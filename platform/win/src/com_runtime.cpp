/*
 * Keeps an in-process table of COM class factories, running objects and ProgIDs, and answers the
 * COM calls from it. Registering stores an object under a cookie and holds a reference until the
 * cookie is revoked or ResetComRuntime empties the tables. CoCreateInstance goes through
 * CoGetClassObject to a registered factory, often one built by MakeClassFactory from a plain
 * function. All tables share one mutex, which is not recursive, so objects are released only after
 * it is unlocked.
 */
#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "win/combase.h"
#include "win/text.h"

namespace {

// The object pointer stands for one counted reference, taken in Add and given back by Remove or
// ResetComRuntime.
struct Registration {
  CLSID clsid;
  IUnknown* object;
};

struct ComRuntime {
  std::mutex mutex;
  // Both tables draw from this counter, so a cookie of one is not found in the other and revoking
  // it there gives E_INVALIDARG.
  DWORD nextCookie = 1;
  std::map<DWORD, Registration> factories;
  std::map<DWORD, Registration> running;
  std::vector<std::pair<std::wstring, CLSID>> progIds;

  // The latest registration for a class, with a new reference.
  IUnknown* Find(std::map<DWORD, Registration>& table, REFCLSID clsid) {
    std::lock_guard lock(mutex);
    // Cookies grow, so walking backwards meets the newest entry first. With cookies 3 and 7 for
    // one class, 7 wins; once 7 is removed, 3 is found again.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
      if (it->second.clsid == clsid) {
        // Taken under the lock, or a Remove on another thread could drop the last reference before
        // the caller has its own. An AddRef must therefore not call back into this runtime.
        it->second.object->AddRef();
        return it->second.object;
      }
    return nullptr;
  }
  HRESULT Add(std::map<DWORD, Registration>& table, REFCLSID clsid, IUnknown* object, LPDWORD cookie) {
    if (!object || !cookie) return E_INVALIDARG;
    std::lock_guard lock(mutex);
    object->AddRef();
    *cookie = nextCookie++;
    table[*cookie] = {clsid, object};
    return S_OK;
  }
  HRESULT Remove(std::map<DWORD, Registration>& table, DWORD cookie) {
    IUnknown* object;
    {
      std::lock_guard lock(mutex);
      const auto it = table.find(cookie);
      if (it == table.end()) return E_INVALIDARG;
      object = it->second.object;
      // Erasing first means that a second Remove with the same cookie fails instead of releasing
      // twice.
      table.erase(it);
    }
    object->Release();  // outside the lock: the object may call back
    return S_OK;
  }
};

ComRuntime& Com() {
  static ComRuntime r;
  return r;
}

// Turns a creation function into a class factory. The count starts at one, and that reference
// belongs to whoever called MakeClassFactory.
class FunctionFactory final : public IClassFactory {
 public:
  explicit FunctionFactory(std::function<HRESULT(REFIID, void**)> create) : create_(std::move(create)) {}
  virtual ~FunctionFactory() = default;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      AddRef();
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // The function must honour iid itself and hand out a reference; its result goes back to the
    // caller unchanged.
    return create_(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  std::atomic<ULONG> refs_{1};
  std::function<HRESULT(REFIID, void**)> create_;
};

}  // namespace

HRESULT CoInitialize(void*) { return S_OK; }
HRESULT CoInitializeEx(void*, DWORD) { return S_OK; }
void CoUninitialize() {}
HRESULT OleInitialize(void*) { return S_OK; }
void OleUninitialize() {}

// A request for zero bytes allocates one, so a null result means that memory ran out.
void* CoTaskMemAlloc(SIZE_T bytes) { return std::malloc(bytes ? bytes : 1); }
void CoTaskMemFree(void* memory) { std::free(memory); }

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD, DWORD, LPDWORD cookie) {
  return Com().Add(Com().factories, clsid, factory, cookie);
}

HRESULT CoRevokeClassObject(DWORD cookie) { return Com().Remove(Com().factories, cookie); }

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IUnknown* factory = Com().Find(Com().factories, clsid);
  if (!factory) return REGDB_E_CLASSNOTREG;
  // On success QueryInterface has given the caller a reference of its own, so the one from Find is
  // dropped either way.
  const HRESULT hr = factory->QueryInterface(iid, object);
  factory->Release();
  return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, object);
  // The new object has its own count, so the factory is let go whether or not creation worked.
  factory->Release();
  return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  // Text starting with a brace is a written-out class id and needs no table lookup or lock.
  if (progId[0] == L'{') return CLSIDFromString(progId, clsid);
  std::lock_guard lock(Com().mutex);
  for (const auto& [name, id] : Com().progIds)
    if (vantor::win::CompareNoCase(name, progId) == 0) {
      *clsid = id;
      return S_OK;
    }
  return CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  std::lock_guard lock(Com().mutex);
  // If several names share the class, the one registered first is returned. The copy belongs to
  // the caller, who frees it with CoTaskMemFree.
  for (const auto& [name, id] : Com().progIds)
    if (id == clsid) {
      auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
      if (!copy) return E_OUTOFMEMORY;
      std::wmemcpy(copy, name.c_str(), name.size() + 1);
      *progId = copy;
      return S_OK;
    }
  return REGDB_E_CLASSNOTREG;
}

HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD, LPDWORD cookie) {
  return Com().Add(Com().running, clsid, object, cookie);
}

HRESULT RevokeActiveObject(DWORD cookie, void*) { return Com().Remove(Com().running, cookie); }

HRESULT GetActiveObject(REFCLSID clsid, void*, IUnknown** object) {
  if (!object) return E_POINTER;
  *object = Com().Find(Com().running, clsid);
  return *object ? S_OK : MK_E_UNAVAILABLE;
}

namespace vantor::win {

// A name that is already known, ignoring case, is pointed at the new class, so each name has one
// entry.
void RegisterProgID(LPCOLESTR progId, REFCLSID clsid) {
  std::lock_guard lock(Com().mutex);
  for (auto& [name, id] : Com().progIds)
    if (CompareNoCase(name, progId) == 0) {
      id = clsid;
      return;
    }
  Com().progIds.emplace_back(progId, clsid);
}

void UnregisterProgID(LPCOLESTR progId) {
  std::lock_guard lock(Com().mutex);
  auto& ids = Com().progIds;
  for (auto it = ids.begin(); it != ids.end(); ++it)
    if (CompareNoCase(it->first, progId) == 0) {
      ids.erase(it);
      return;
    }
}

IClassFactory* MakeClassFactory(std::function<HRESULT(REFIID, void**)> create) {
  return new FunctionFactory(std::move(create));
}

// The references are collected and the tables emptied under the lock, then released outside it,
// since a Release may call back here. nextCookie keeps counting, so a cookie from before the reset
// doesn't match a later registration.
void ResetComRuntime() {
  std::vector<IUnknown*> release;
  {
    std::lock_guard lock(Com().mutex);
    for (auto& [cookie, r] : Com().factories) release.push_back(r.object);
    for (auto& [cookie, r] : Com().running) release.push_back(r.object);
    Com().factories.clear();
    Com().running.clear();
    Com().progIds.clear();
  }
  for (IUnknown* o : release) o->Release();
}

}  // namespace vantor::win
