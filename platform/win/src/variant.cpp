/*
 * Implements the OLE variant primitives: initialising, clearing, copying, dereferencing and
 * converting between types. A conversion first reduces the source to a small borrowed Value, then
 * builds the target type from it, going through range-checked integers, doubles or text as needed.
 * Copies and conversions are assembled in a local variant and replace the destination only once
 * they have succeeded, so a failed one leaves the caller's variant as it was. Ownership follows
 * the type tag: arrays, strings and interface pointers belong to the variant, while anything
 * marked VT_BYREF belongs to someone else.
 */
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "win/oleauto.h"
#include "win/text.h"

namespace {

// The value a variant holds, reduced to the few kinds conversions need.
struct Value {
  // Selects which field below is meaningful; the rest keep their defaults. Other marks a source
  // that cannot be converted.
  enum Kind { Empty, Null, Signed, Unsigned, Real, Bool, Text, Object, Other } kind = Other;
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
  bool b = false;
  // Borrowed from the source variant, as is object: no copy is made and no reference is added, so
  // a Value must not outlive its source.
  const OLECHAR* text = nullptr;
  UINT textLength = 0;
  IUnknown* object = nullptr;
};

// Follows one VT_BYREF level.
Value ReadValue(const VARIANT& v) {
  Value r;
  const bool ref = (v.vt & VT_BYREF) != 0;
  const VARTYPE base = v.vt & ~VT_BYREF;
  // A null reference stays Other, which Convert rejects.
  if (ref && !v.byref) return r;
  // The referenced variant may itself be a reference, so this recursion runs until it reaches a
  // plain value.
  if (base == VT_VARIANT && ref) return ReadValue(*v.pvarVal);
  if (base & VT_ARRAY) return r;
  auto s = [&](long long x) { r.kind = Value::Signed; r.i = x; };
  switch (base) {
    case VT_EMPTY: r.kind = Value::Empty; break;
    case VT_NULL: r.kind = Value::Null; break;
    case VT_I1: s(ref ? *v.pcVal : v.cVal); break;
    case VT_I2: s(ref ? *v.piVal : v.iVal); break;
    case VT_I4: s(ref ? *v.plVal : v.lVal); break;
    case VT_INT: s(ref ? *v.pintVal : v.intVal); break;
    case VT_I8: s(ref ? *v.pllVal : v.llVal); break;
    case VT_ERROR: s(ref ? *v.pscode : v.scode); break;
    // Unsigned types up to 32 bits fit in a long long and travel as Signed; only VT_UI8 needs the
    // Unsigned kind.
    case VT_UI1: s(ref ? *v.pbVal : v.bVal); break;
    case VT_UI2: s(ref ? *v.puiVal : v.uiVal); break;
    case VT_UI4: s(ref ? *v.pulVal : v.ulVal); break;
    case VT_UINT: s(ref ? *v.puintVal : v.uintVal); break;
    case VT_UI8:
      r.kind = Value::Unsigned;
      r.u = ref ? *v.pullVal : v.ullVal;
      break;
    case VT_R4: r.kind = Value::Real; r.d = ref ? *v.pfltVal : v.fltVal; break;
    case VT_R8: r.kind = Value::Real; r.d = ref ? *v.pdblVal : v.dblVal; break;
    case VT_DATE: r.kind = Value::Real; r.d = ref ? *v.pdate : v.date; break;
    case VT_BOOL: r.kind = Value::Bool; r.b = (ref ? *v.pboolVal : v.boolVal) != 0; break;
    case VT_BSTR: {
      r.kind = Value::Text;
      r.text = ref ? *v.pbstrVal : v.bstrVal;
      r.textLength = SysStringLen(const_cast<BSTR>(r.text));
      break;
    }
    case VT_DISPATCH:
      r.kind = Value::Object;
      r.object = ref ? *v.ppdispVal : v.pdispVal;
      break;
    case VT_UNKNOWN:
      r.kind = Value::Object;
      r.object = ref ? *v.ppunkVal : v.punkVal;
      break;
    default: break;
  }
  return r;
}

// Text as a number: optional blanks around a decimal number, nothing else.
bool ParseNumber(const Value& v, double& out) {
  std::wstring t(v.text ? v.text : L"", v.textLength);
  const OLECHAR* end = nullptr;
  out = vantor::win::ParseDouble(t.c_str(), &end);
  // No characters consumed means there was no number at all. Trailing text is rejected below: "12
  // " passes, "12x" does not.
  if (end == t.c_str()) return false;
  while (*end == L' ' || *end == L'\t') ++end;
  return *end == L'\0';
}

// Numeric view of a value. True becomes -1, matching VARIANT_TRUE; Null, Object and Other have no
// numeric form and give a type mismatch.
HRESULT ToDouble(const Value& v, double& out) {
  switch (v.kind) {
    case Value::Empty: out = 0; return S_OK;
    case Value::Signed: out = static_cast<double>(v.i); return S_OK;
    case Value::Unsigned: out = static_cast<double>(v.u); return S_OK;
    case Value::Real: out = v.d; return S_OK;
    case Value::Bool: out = v.b ? -1.0 : 0.0; return S_OK;
    case Value::Text: return ParseNumber(v, out) ? S_OK : DISP_E_TYPEMISMATCH;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// An integer in [lo, hi]; doubles round half to even.
HRESULT ToInteger(const Value& v, long double lo, long double hi, long long& out,
                  unsigned long long* outUnsigned = nullptr) {
  // These kinds skip the detour through double, which would lose digits beyond 2^53:
  // 9007199254740993 would come back as 9007199254740992.
  if (v.kind == Value::Signed || v.kind == Value::Empty || v.kind == Value::Bool) {
    const long long x = v.kind == Value::Signed ? v.i : v.kind == Value::Bool ? (v.b ? -1 : 0) : 0;
    if (x < lo || x > hi) return DISP_E_OVERFLOW;
    out = x;
    if (outUnsigned) *outUnsigned = static_cast<unsigned long long>(x);
    return S_OK;
  }
  if (v.kind == Value::Unsigned) {
    // Only the upper bound needs testing, because every range Convert passes starts at or below
    // zero.
    if (static_cast<long double>(v.u) > hi) return DISP_E_OVERFLOW;
    out = static_cast<long long>(v.u);
    if (outUnsigned) *outUnsigned = v.u;
    return S_OK;
  }
  double d;
  if (const HRESULT hr = ToDouble(v, d); FAILED(hr)) return hr;
  // Rounding comes before the range check, so for VT_UI1 254.5 becomes 254 and fits, while 255.5
  // becomes 256 and overflows.
  const double r = std::nearbyint(d);  // default rounding: half to even
  // NaN compares false with both bounds, so it needs its own test; infinities are caught by the
  // bounds.
  if (std::isnan(r) || r < lo || r > hi) return DISP_E_OVERFLOW;
  // From 2^63 up the value no longer fits a long long, and casting it there would be undefined. It
  // goes straight to the unsigned result, which is the one VT_UI8 reads: 1e19 arrives intact in
  // outUnsigned while out is 0.
  if (outUnsigned && r >= 9223372036854775808.0) {
    *outUnsigned = static_cast<unsigned long long>(r);
    out = 0;
    return S_OK;
  }
  out = static_cast<long long>(r);
  if (outUnsigned) *outUnsigned = static_cast<unsigned long long>(out);
  return S_OK;
}

// Text for the non-string kinds. Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints
// as 0.3. Empty falls to the default and yields an empty string.
std::wstring ToText(const Value& v, USHORT flags) {
  switch (v.kind) {
    case Value::Signed: return std::to_wstring(v.i);
    case Value::Unsigned: return std::to_wstring(v.u);
    case Value::Real: return vantor::win::Format(L"%.15G", v.d);
    case Value::Bool:
      if (flags & VARIANT_ALPHABOOL) return v.b ? L"True" : L"False";
      return v.b ? L"-1" : L"0";
    default: return L"";
  }
}

// Builds the converted value in out, which is treated as raw storage. The type tag is written
// last, so on an error return out is still VT_EMPTY and clearing it releases nothing.
HRESULT Convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out) {
  VariantInit(&out);
  // An unchanged type is duplicated rather than converted, which is also how an array source can
  // succeed when the same array type is requested.
  if ((src.vt & ~VT_BYREF) == vt) return VariantCopyInd(&out, &src);
  if (vt & (VT_ARRAY | VT_BYREF)) return DISP_E_TYPEMISMATCH;
  const Value v = ReadValue(src);
  if (v.kind == Value::Other) return DISP_E_TYPEMISMATCH;
  // A direct VT_NULL source asking for VT_NULL has already returned above; success here serves a
  // reference to a variant holding null.
  if (v.kind == Value::Null) return vt == VT_NULL ? (out.vt = VT_NULL, S_OK) : DISP_E_TYPEMISMATCH;
  if (v.kind == Value::Object && vt != VT_DISPATCH && vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
  long long i = 0;
  unsigned long long u = 0;
  HRESULT hr = S_OK;
  // Stores the result in hr as well as returning it, so each case can test and return it. Signed
  // and narrow targets read i, VT_UI8 reads u.
  auto integer = [&](long double lo, long double hi) { return hr = ToInteger(v, lo, hi, i, &u); };
  switch (vt) {
    case VT_EMPTY: return S_OK;
    case VT_NULL: return DISP_E_TYPEMISMATCH;
    case VT_I1: if (FAILED(integer(-128, 127))) return hr; out.cVal = static_cast<CHAR>(i); break;
    case VT_UI1: if (FAILED(integer(0, 255))) return hr; out.bVal = static_cast<BYTE>(i); break;
    case VT_I2: if (FAILED(integer(-32768, 32767))) return hr; out.iVal = static_cast<SHORT>(i); break;
    case VT_UI2: if (FAILED(integer(0, 65535))) return hr; out.uiVal = static_cast<USHORT>(i); break;
    case VT_I4:
    case VT_INT:
    case VT_ERROR:
      if (FAILED(integer(-2147483648.0L, 2147483647.0L))) return hr;
      // lVal, intVal and scode share the same storage in the union, so one write serves all three
      // types.
      out.lVal = static_cast<LONG>(i);
      break;
    case VT_UI4:
    case VT_UINT:
      if (FAILED(integer(0, 4294967295.0L))) return hr;
      out.ulVal = static_cast<ULONG>(i);
      break;
    case VT_I8:
      if (FAILED(integer(-9223372036854775808.0L, 9223372036854775807.0L))) return hr;
      out.llVal = i;
      break;
    case VT_UI8:
      if (FAILED(integer(0, 18446744073709551615.0L))) return hr;
      out.ullVal = u;
      break;
    case VT_R4:
    case VT_R8:
    case VT_DATE: {
      double d;
      if (FAILED(hr = ToDouble(v, d))) return hr;
      if (vt == VT_R4) {
        // A finite value too large for float, such as 1e39, is an overflow; infinities and NaN
        // pass through unchanged.
        if (std::fabs(d) > std::numeric_limits<float>::max() && std::isfinite(d)) return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(d);
      } else {
        out.dblVal = d;
      }
      break;
    }
    case VT_BOOL: {
      // The words are tried first, ignoring case. Other text must parse as a number, so "0" gives
      // false, "2" gives true and "yes" is a type mismatch.
      if (v.kind == Value::Text) {
        const std::wstring t(v.text ? v.text : L"", v.textLength);
        if (vantor::win::CompareNoCase(t, L"True") == 0) {
          out.boolVal = VARIANT_TRUE;
          break;
        }
        if (vantor::win::CompareNoCase(t, L"False") == 0) {
          out.boolVal = VARIANT_FALSE;
          break;
        }
      }
      double d;
      if (v.kind == Value::Bool) d = v.b ? 1 : 0;
      else if (FAILED(hr = ToDouble(v, d))) return hr;
      out.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    }
    case VT_BSTR: {
      if (v.kind == Value::Text) {
        // Copies by length, so embedded null characters survive.
        out.bstrVal = SysAllocStringLen(v.text, v.textLength);
      } else {
        const std::wstring t = ToText(v, flags);
        out.bstrVal = SysAllocStringLen(t.c_str(), static_cast<UINT>(t.size()));
      }
      if (!out.bstrVal) return E_OUTOFMEMORY;
      break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      if (v.kind != Value::Object) return DISP_E_TYPEMISMATCH;
      if (!v.object) {
        out.punkVal = nullptr;
      } else if (vt == VT_DISPATCH) {
        IDispatch* d = nullptr;
        // QueryInterface hands back a reference that out then owns; an object without IDispatch
        // fails the conversion with its own error code.
        if (FAILED(hr = v.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))))
          return hr;
        out.pdispVal = d;
      } else {
        // out needs its own reference, because v.object is only borrowed from the source.
        v.object->AddRef();
        out.punkVal = v.object;
      }
      break;
    }
    default: return DISP_E_BADVARTYPE;
  }
  out.vt = vt;
  return S_OK;
}

}  // namespace

// Overwrites without releasing anything, so it suits raw storage or contents already released or
// handed over. Use VariantClear on a variant that still owns something.
void VariantInit(VARIANTARG* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

// Releases what the variant owns and leaves it VT_EMPTY, so clearing twice is harmless.
// By-reference contents are only forgotten. The variant must have been initialised, since its tag
// decides what gets freed.
HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      // If the array cannot be destroyed, the variant is left untouched and still owns it.
      if (const HRESULT hr = SafeArrayDestroy(v->parray); FAILED(hr)) return hr;
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal) {
      v->punkVal->Release();
    }
  }
  VariantInit(v);
  return S_OK;
}

// Deep copy for owned contents: arrays and strings are duplicated, interfaces gain a reference. A
// VT_BYREF source stays a reference to the same storage. dest must already be initialised, because
// its old contents are cleared.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  VARIANT copy;
  std::memcpy(&copy, src, sizeof copy);
  if (!(src->vt & VT_BYREF)) {
    if (src->vt & VT_ARRAY) {
      if (const HRESULT hr = SafeArrayCopy(src->parray, &copy.parray); FAILED(hr)) return hr;
    } else if (src->vt == VT_BSTR && src->bstrVal) {
      copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
      src->punkVal->AddRef();
    }
  }
  // Cleared only after every step that can fail, so an error above leaves dest unchanged.
  VariantClear(dest);
  std::memcpy(dest, &copy, sizeof copy);
  return S_OK;
}

// Like VariantCopy, but replaces a reference with the value it points at, following chains of
// variant references to the end.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
  if (!src->byref) return E_INVALIDARG;
  const VARTYPE base = src->vt & ~VT_BYREF;
  if (base == VT_VARIANT) return VariantCopyInd(dest, src->pvarVal);
  VARIANT value;
  VariantInit(&value);
  value.vt = base;
  if (base & VT_ARRAY) value.parray = *src->pparray;
  else if (base == VT_BSTR) value.bstrVal = *src->pbstrVal;
  else if (base == VT_DISPATCH || base == VT_UNKNOWN) value.punkVal = *src->ppunkVal;
  else if (base == VT_DECIMAL) return DISP_E_BADVARTYPE;
  else {
    // Copies exactly the referenced type's width, as reading more could run past the caller's
    // storage. A VT_I2 takes 2 bytes and the rest stays zero; the 4-byte fallback covers types
    // such as VT_I4 and VT_R4.
    const std::size_t size = base == VT_I1 || base == VT_UI1 ? 1
                             : base == VT_I2 || base == VT_UI2 || base == VT_BOOL ? 2
                             : base == VT_I8 || base == VT_UI8 || base == VT_R8 || base == VT_DATE || base == VT_CY ? 8
                                                                                                  : 4;
    std::memcpy(&value.llVal, src->byref, size);
  }
  // value borrows what the reference points at; VariantCopy duplicates it.
  VARIANT result;
  // VariantCopy clears its destination, so result must hold a valid empty variant first.
  VariantInit(&result);
  if (const HRESULT hr = VariantCopy(&result, &value); FAILED(hr)) return hr;
  // Waits until the duplicate exists, since src may be dest or point at something dest owns.
  VariantClear(dest);
  std::memcpy(dest, &result, sizeof result);
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT out;
  if (const HRESULT hr = Convert(*src, flags, vt, out); FAILED(hr)) {
    VariantClear(&out);
    return hr;
  }
  VariantClear(dest);  // dest may be src: out owns its own copy by now
  // Ownership moves to dest with the bytes, so out must not be cleared afterwards.
  std::memcpy(dest, &out, sizeof out);
  return S_OK;
}
