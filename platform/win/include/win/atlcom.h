// Small RAII helpers over COM references, BSTR and VARIANT, in the shapes
// of the host's template library.
#pragma once

#include <cwchar>
#include <memory>
#include <utility>

#include "win/combase.h"
#include "win/oleauto.h"

// Keeps COM references, strings and variants owned by C++ objects, so that the destructor gives
// the resource back. Copying adds a reference or duplicates the data, while moves and Attach take
// over what already exists without counting it again. Detach goes the other way: it empties the
// holder and leaves the duty to release with the caller. An emptied holder keeps a null pointer or
// VT_EMPTY, which its destructor accepts, so a resource that has been handed on is not released
// twice.
template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* p) : p(p) {  // NOLINT: implicit as on the host
    if (p) p->AddRef();
  }
  CComPtr(const CComPtr& o) : CComPtr(o.p) {}
  CComPtr(CComPtr&& o) noexcept : p(std::exchange(o.p, nullptr)) {}
  ~CComPtr() { Release(); }
  CComPtr& operator=(T* q) {
    // The new reference is counted before the old one is dropped. Assigning the held pointer to
    // itself with a count of 1 goes 1, 2, 1; the other order would reach 0 and destroy the object.
    if (q) q->AddRef();
    Release();
    p = q;
    return *this;
  }
  CComPtr& operator=(const CComPtr& o) { return *this = o.p; }
  CComPtr& operator=(CComPtr&& o) noexcept {
    // On self-move, Release would drop the reference and the exchange would then yield null, so
    // the object would be lost.
    if (this != std::addressof(o)) {
      Release();
      p = std::exchange(o.p, nullptr);
    }
    return *this;
  }

  operator T*() const { return p; }
  T& operator*() const { return *p; }
  T* operator->() const { return p; }
  // For out-parameters: the pointer must be empty.
  T** operator&() { return &p; }
  bool operator!() const { return p == nullptr; }

  void Release() {
    // The member is nulled before the object's Release runs. If destroying the object leads back
    // to this holder, it finds null and does not release twice.
    if (T* q = std::exchange(p, nullptr)) q->Release();
  }
  // Takes over a reference the caller already owns, so there is no AddRef here.
  void Attach(T* q) {
    Release();
    p = q;
  }
  T* Detach() { return std::exchange(p, nullptr); }
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p;
    if (p) p->AddRef();
    return S_OK;
  }
  template <class Q>
  HRESULT QueryInterface(Q** out) const {
    if (!p) return E_POINTER;
    return p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(out));
  }
  HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) {
    // The creation call writes straight into the member, so an old reference must go first. The
    // previous object is therefore given up even when creation fails.
    Release();
    return ::CoCreateInstance(clsid, outer, context, __uuidof(T), reinterpret_cast<void**>(&p));
  }
  HRESULT CoCreateInstance(LPCOLESTR progId, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) {
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(progId, &clsid);
    // If the ProgID cannot be resolved, the holder keeps its current object, since only the other
    // overload releases it.
    return FAILED(hr) ? hr : CoCreateInstance(clsid, outer, context);
  }

  T* p = nullptr;
};

// A reference obtained by QueryInterface for T's id (or piid) from any
// interface pointer.
template <class T, const IID* piid = &__uuidof(T)>
class CComQIPtr : public CComPtr<T> {
 public:
  CComQIPtr() = default;
  CComQIPtr(T* q) : CComPtr<T>(q) {}  // NOLINT
  CComQIPtr(IUnknown* unknown) { Assign(unknown); }  // NOLINT
  CComQIPtr& operator=(T* q) {
    CComPtr<T>::operator=(q);
    return *this;
  }
  CComQIPtr& operator=(IUnknown* unknown) {
    Assign(unknown);
    return *this;
  }

 private:
  void Assign(IUnknown* unknown) {
    // Starting from null means that a null source ends as an empty holder. No HRESULT is reported,
    // so callers test the pointer.
    T* q = nullptr;
    if (unknown) unknown->QueryInterface(*piid, reinterpret_cast<void**>(&q));
    // QueryInterface has already counted this reference. Attach keeps that count, where an
    // assignment would add a second one that nobody releases.
    this->Attach(q);
  }
};

class CComBSTR {
 public:
  CComBSTR() = default;
  CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}  // NOLINT
  CComBSTR(int length, LPCOLESTR text) : m_str(SysAllocStringLen(text, static_cast<UINT>(length))) {}
  CComBSTR(const CComBSTR& o) : m_str(o.Copy()) {}
  CComBSTR(CComBSTR&& o) noexcept : m_str(std::exchange(o.m_str, nullptr)) {}
  ~CComBSTR() { SysFreeString(m_str); }
  CComBSTR& operator=(const CComBSTR& o) {
    if (this != std::addressof(o)) Attach(o.Copy());
    return *this;
  }
  CComBSTR& operator=(CComBSTR&& o) noexcept {
    if (this != std::addressof(o)) Attach(std::exchange(o.m_str, nullptr));
    return *this;
  }
  CComBSTR& operator=(LPCOLESTR text) {
    // The new string is allocated before Attach frees the old one, so the text may point into the
    // current string.
    Attach(SysAllocString(text));
    return *this;
  }

  operator BSTR() const { return m_str; }
  // Hands out the raw member for out-parameters without freeing it; the string must be null
  // beforehand or the old one leaks.
  BSTR* operator&() { return &m_str; }
  unsigned int Length() const { return SysStringLen(m_str); }
  bool operator!() const { return m_str == nullptr; }
  bool operator==(LPCOLESTR text) const {
    // Null and empty compare equal. The comparison stops at the first null character, even if the
    // stored length goes further.
    return std::wcscmp(m_str ? m_str : L"", text ? text : L"") == 0;
  }
  // Copies by stored length, so embedded null characters survive; a null string stays null.
  BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, Length()) : nullptr; }
  HRESULT CopyTo(BSTR* out) const {
    if (!out) return E_POINTER;
    *out = Copy();
    return S_OK;
  }
  void Attach(BSTR s) {
    // Attaching the string already held must not free it, because it stays in use.
    if (s != m_str) SysFreeString(m_str);
    m_str = s;
  }
  BSTR Detach() { return std::exchange(m_str, nullptr); }
  void Empty() { Attach(nullptr); }
  HRESULT Append(LPCOLESTR text) {
    if (!text) return S_OK;
    const UINT a = Length(), b = static_cast<UINT>(std::wcslen(text));
    // For "ab" plus "cde", a is 2 and b is 3: five characters are allocated, with the parts copied
    // to offsets 0 and 2. The old string lives until both copies are done, so text may be this
    // very string, and a failed allocation leaves it unchanged.
    BSTR s = SysAllocStringLen(nullptr, a + b);
    if (!s) return E_OUTOFMEMORY;
    if (m_str) std::wmemcpy(s, m_str, a);
    std::wmemcpy(s + a, text, b);
    Attach(s);
    return S_OK;
  }
  CComBSTR& operator+=(LPCOLESTR text) {
    Append(text);
    return *this;
  }

  BSTR m_str = nullptr;
};

class CComVariant : public VARIANT {
 public:
  CComVariant() { VariantInit(this); }
  CComVariant(const VARIANT& v) {  // NOLINT
    // VariantCopy clears its destination first, so the type tag must be valid before the call.
    VariantInit(this);
    VariantCopy(this, &v);
  }
  CComVariant(const CComVariant& v) : CComVariant(static_cast<const VARIANT&>(v)) {}
  CComVariant(CComVariant&& v) noexcept {
    *static_cast<VARIANT*>(this) = v;
    // The bitwise copy now owns the contents. The source is only reset, not cleared, as clearing
    // would free what was just moved.
    VariantInit(&v);
  }
  CComVariant(int value, VARTYPE type = VT_I4) {  // NOLINT
    VariantInit(this);
    vt = type;
    if (type == VT_I2) iVal = static_cast<SHORT>(value);
    else intVal = value;
  }
  CComVariant(SHORT value) { Set(VT_I2).iVal = value; }            // NOLINT
  CComVariant(LONGLONG value) { Set(VT_I8).llVal = value; }        // NOLINT
  CComVariant(double value) { Set(VT_R8).dblVal = value; }         // NOLINT
  // Automation's true is -1, not the 1 of a C++ bool, hence the explicit mapping.
  CComVariant(bool value) { Set(VT_BOOL).boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }  // NOLINT
  CComVariant(LPCOLESTR text) { Set(VT_BSTR).bstrVal = SysAllocString(text); }  // NOLINT
  CComVariant(const CComBSTR& text) { Set(VT_BSTR).bstrVal = text.Copy(); }      // NOLINT
  CComVariant(IDispatch* d) {  // NOLINT
    Set(VT_DISPATCH).pdispVal = d;
    // Balances the Release that VariantClear performs on destruction.
    if (d) d->AddRef();
  }
  CComVariant(IUnknown* u) {  // NOLINT
    Set(VT_UNKNOWN).punkVal = u;
    if (u) u->AddRef();
  }
  ~CComVariant() { VariantClear(this); }
  CComVariant& operator=(const CComVariant& v) {
    VariantCopy(this, &v);
    return *this;
  }
  CComVariant& operator=(const VARIANT& v) {
    VariantCopy(this, &v);
    return *this;
  }
  CComVariant& operator=(CComVariant&& v) noexcept {
    if (this != &v) {
      VariantClear(this);
      *static_cast<VARIANT*>(this) = v;
      VariantInit(&v);
    }
    return *this;
  }

  HRESULT Clear() { return VariantClear(this); }
  HRESULT Copy(const VARIANT* src) { return VariantCopy(this, src); }
  HRESULT ChangeType(VARTYPE type, const VARIANT* src = nullptr) {
    // Without a source the value is converted in place.
    return VariantChangeType(this, src ? src : this, 0, type);
  }
  HRESULT Attach(VARIANT* src) {
    if (!src) return E_INVALIDARG;
    VariantClear(this);
    *static_cast<VARIANT*>(this) = *src;
    src->vt = VT_EMPTY;
    return S_OK;
  }
  HRESULT Detach(VARIANT* dest) {
    if (!dest) return E_POINTER;
    // The destination is cleared before it is overwritten, so it must be an initialised VARIANT; a
    // random type tag could make VariantClear free a garbage pointer.
    VariantClear(dest);
    *dest = *static_cast<VARIANT*>(this);
    vt = VT_EMPTY;
    return S_OK;
  }

 private:
  // For constructors only: it resets the tag without freeing, so on a live variant the old
  // contents would leak.
  CComVariant& Set(VARTYPE type) {
    VariantInit(this);
    vt = type;
    return *this;
  }
};
