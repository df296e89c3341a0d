/*
 * Checks the COM support: GUID text, class and running-object registration, late-bound calls, BSTR
 * strings, variants and safe arrays. Counter is the object behind the reference tests; factories
 * create it, and smart pointers or a dispatch driver call it. Its constructor and destructor keep
 * liveCounters, which ComTest expects to be zero after clearing the COM tables, so a test that
 * makes a Counter belongs on that fixture. The string, variant and array tests need no
 * registration and mainly check conversion and who owns a copy.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "win/com.h"
#include "win/mfc.h"

namespace {

using vantor::win::Guid;

// The three IUnknown and four IDispatch methods take slots 0 to 6, so the first method here is
// slot 7. The order of declaration is part of the interface and must not change.
struct ICounter : IDispatch {
  virtual HRESULT get_Count(LONG* count) = 0;  // slot 7
  virtual HRESULT Add(LONG n) = 0;             // slot 8
};
}  // namespace
// Ties the id to the type, so that __uuidof(ICounter) works in Counter::QueryInterface and in
// CComQIPtr.
VANTOR_UUID(ICounter, "{2959C1CC-8577-4EDB-ADDC-6EBBAB147926}");

namespace {

// Same value as IID_IDispatch, against which the Guids test compares it.
DEFINE_GUID(kLocal, 0x00020400, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
constexpr CLSID kCounterClass = Guid("{E9320016-0050-4186-8DF9-3D5372B7DC57}");

std::atomic<int> liveCounters{0};

// A dual object: vtable methods and late-bound "Count" / "Add".
class Counter final : public ICounter {
 public:
  Counter() { ++liveCounters; }
  virtual ~Counter() { --liveCounters; }

  // A null target gives E_POINTER. For an unknown id the target is set to null, so the caller
  // never keeps a stale pointer.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // One pointer serves all three ids, because the interfaces derive from each other in a single
    // line.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(ICounter)) {
      *object = static_cast<ICounter*>(this);
      // The pointer handed out carries its own reference, which the caller must release.
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is kept in a local because refs_ no longer exists after delete this.
    const ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Names match in any case. An unknown name gets DISPID_UNKNOWN and sets the error result, but
  // the loop goes on so the other names still get their ids.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      if (_wcsicmp(names[i], L"Count") == 0) ids[i] = 1;
      else if (_wcsicmp(names[i], L"Add") == 0) ids[i] = 2;
      else {
        ids[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
      }
    }
    return hr;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (id == 1 && (flags & DISPATCH_PROPERTYGET)) {
      VariantInit(result);
      // The type is set first, then get_Count writes straight into the variant's LONG.
      result->vt = VT_I4;
      return get_Count(&result->lVal);
    }
    if (id == 2 && (flags & DISPATCH_METHOD)) {
      if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT n;
      VariantInit(&n);
      // Converts whatever the caller passed, so the text "12" adds 12. Text that is no number
      // returns DISP_E_TYPEMISMATCH and leaves the total as it was.
      if (FAILED(VariantChangeType(&n, &params->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
      return Add(n.lVal);
    }
    // Reached for an unknown id and also for a known id with the wrong flag, such as calling Count
    // as a method.
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT get_Count(LONG* count) override {
    *count = count_;
    return S_OK;
  }
  HRESULT Add(LONG n) override {
    count_ += n;
    return S_OK;
  }

 private:
  // Starts at 1: whoever writes new Counter owns that reference and must release it or attach it
  // to a smart pointer.
  std::atomic<ULONG> refs_{1};
  LONG count_ = 0;
};

class ComTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The running-object and class tables may still hold references, so they are emptied before
    // the count is checked.
    vantor::win::ResetComRuntime();
    EXPECT_EQ(liveCounters, 0) << "a reference leaked";
  }
};

TEST(Guids, TextFormsAndComparison) {
  constexpr GUID g = Guid("{2959C1CC-8577-4EDB-ADDC-6EBBAB147926}");
  // static_assert shows that the text is parsed at compile time. Data4[7] comes from the last two
  // digits, 26.
  static_assert(g.Data1 == 0x2959C1CC && g.Data2 == 0x8577 && g.Data4[7] == 0x26);
  EXPECT_EQ(vantor::win::GuidText(g), L"{2959C1CC-8577-4EDB-ADDC-6EBBAB147926}");
  GUID parsed{};
  EXPECT_EQ(CLSIDFromString(L"{2959c1cc-8577-4edb-addc-6ebbab147926}", &parsed), S_OK);
  EXPECT_TRUE(IsEqualGUID(parsed, g));
  // One digit too few, then an underscore in place of a dash: both are refused as bad text.
  EXPECT_EQ(CLSIDFromString(L"{2959C1CC-8577-4EDB-ADDC-6EBBAB14792}", &parsed), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(L"{2959C1CC-8577-4EDB-ADDC_6EBBAB147926}", &parsed), CO_E_CLASSSTRING);
  wchar_t buf[39];
  // 38 characters and the zero need 39 places; with 38 the call returns 0.
  EXPECT_EQ(StringFromGUID2(g, buf, 39), 39);
  EXPECT_EQ(StringFromGUID2(g, buf, 38), 0);
  EXPECT_NE(IID_IUnknown, IID_IDispatch);
  EXPECT_EQ(kLocal, IID_IDispatch);
  // S_FALSE is not negative, so it counts as success although it often means "no".
  EXPECT_TRUE(FAILED(E_FAIL) && SUCCEEDED(S_FALSE) && FAILED(DISP_E_BADINDEX));
  // Error 2 in the low word, facility 7 and the failure bit make 0x80070002.
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), static_cast<HRESULT>(0x80070002));
}

TEST_F(ComTest, ProgIdRunningObjectAndFactory) {
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(L"Vendor.Counter.1", &clsid), CO_E_CLASSSTRING);
  vantor::win::RegisterProgID(L"Vendor.Counter.1", kCounterClass);
  ASSERT_EQ(CLSIDFromProgID(L"vendor.counter.1", &clsid), S_OK);
  EXPECT_EQ(clsid, kCounterClass);

  IUnknown* unknown = nullptr;
  // The class has a name by now, but no running object.
  EXPECT_EQ(GetActiveObject(clsid, nullptr, &unknown), MK_E_UNAVAILABLE);
  auto* running = new Counter;
  DWORD cookie = 0;
  ASSERT_EQ(RegisterActiveObject(running, clsid, ACTIVEOBJECT_STRONG, &cookie), S_OK);
  running->Release();  // the table holds it now
  ASSERT_EQ(GetActiveObject(clsid, nullptr, &unknown), S_OK);
  {
    // This block ends before the revoke, so counter and none have let go by then. The table's
    // reference is the last one, and liveCounters can reach 0 below.
    CComQIPtr<ICounter> counter(unknown);
    // CComQIPtr has taken a reference of its own, so the one from GetActiveObject can go.
    unknown->Release();
    ASSERT_TRUE(counter);
    counter->Add(5);
    LONG n = 0;
    counter->get_Count(&n);
    EXPECT_EQ(n, 5);
    CComPtr<IUnknown> none;
    EXPECT_EQ(counter.QueryInterface(&none.p), S_OK);
  }
  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);
  // The cookie was used up by the first revoke.
  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), E_INVALIDARG);
  EXPECT_EQ(liveCounters, 0);

  CComPtr<ICounter> created;
  // RegisterProgID gave the class a name but no factory, so nothing can be created yet.
  EXPECT_EQ(created.CoCreateInstance(kCounterClass), REGDB_E_CLASSNOTREG);
  IClassFactory* factory = vantor::win::MakeClassFactory([](REFIID iid, void** object) {
    auto* c = new Counter;
    const HRESULT hr = c->QueryInterface(iid, object);
    // Drops the creator's reference. After a successful QueryInterface the count goes from 2 to 1
    // and the caller owns the object; after a refusal it goes from 1 to 0 and the object is
    // deleted.
    c->Release();
    return hr;
  });
  ASSERT_EQ(CoRegisterClassObject(kCounterClass, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  // The class table keeps its own reference to the factory.
  factory->Release();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  ASSERT_EQ(created.CoCreateInstance(L"Vendor.Counter.1"), S_OK);
  // Preset to a non-null value, so the failed call must be the one that sets it to null.
  void* wrong = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kCounterClass, nullptr, CLSCTX_ALL, IID_IClassFactory, &wrong), E_NOINTERFACE);
  EXPECT_EQ(wrong, nullptr);
  CoUninitialize();
}

TEST_F(ComTest, LateBoundCalls) {
  CComPtr<IDispatch> d;
  // Attach takes over the reference from new without adding one. Plain assignment would add a
  // second, and the object would never be deleted.
  d.Attach(new Counter);
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"Add"), const_cast<LPOLESTR>(L"Count")};
  DISPID ids[2];
  ASSERT_EQ(d->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids), S_OK);
  CComVariant arg(L"12");  // converted by the callee
  // One positional argument and no named ones.
  DISPPARAMS params{&arg, nullptr, 1, 0};
  ASSERT_EQ(d->Invoke(ids[0], IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  CComVariant result;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  ASSERT_EQ(d->Invoke(ids[1], IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 12);
}

TEST_F(ComTest, DispatchDriverLateBinding) {
  COleDispatchDriver excel;
  COleException error;
  EXPECT_FALSE(excel.CreateDispatch(L"Excel.Application", &error));  // not installed here
  EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);

  vantor::win::RegisterProgID(L"Vendor.Counter.1", kCounterClass);
  IClassFactory* factory = vantor::win::MakeClassFactory([](REFIID iid, void** object) {
    auto* c = new Counter;
    const HRESULT hr = c->QueryInterface(iid, object);
    c->Release();
    return hr;
  });
  DWORD cookie;
  CoRegisterClassObject(kCounterClass, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  factory->Release();

  COleDispatchDriver counter;
  ASSERT_TRUE(counter.CreateDispatch(L"Vendor.Counter.1"));
  // The bytes name the types of the arguments that follow. InvokeHelper reads them from a variable
  // argument list, so list and values must match in number and type.
  static const BYTE oneLong[] = VTS_I4;
  counter.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, oneLong, 7);
  static const BYTE oneText[] = VTS_BSTR;
  counter.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, oneText, L"5");
  LONG n = 0;
  counter.GetProperty(1, VT_I4, &n);
  // 7 as a LONG and 5 as text, which Counter::Invoke converts, make 12.
  EXPECT_EQ(n, 12);
  CString text;
  // Counter answers with a VT_I4; the driver converts it to the type asked for.
  counter.GetProperty(1, VT_BSTR, &text);
  EXPECT_EQ(text, L"12");
  try {
    // Counter knows the ids 1 and 2 only. The driver turns its failure code into an exception,
    // where GetIDsOfNames and Invoke above returned theirs.
    counter.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_MEMBERNOTFOUND);
    e->Delete();
  }
  // The copy holds its own reference, so it still works after the first driver has released the
  // object.
  COleDispatchDriver copy(counter);
  counter.ReleaseDispatch();
  copy.GetProperty(1, VT_I4, &n);
  EXPECT_EQ(n, 12);
}

TEST(Bstr, LengthPrefixedText) {
  BSTR s = SysAllocString(L"Höhe");
  EXPECT_EQ(SysStringLen(s), 4u);
  // Written with sizeof because wchar_t is 2 bytes on some platforms and 4 on others.
  EXPECT_EQ(SysStringByteLen(s), 4 * sizeof(wchar_t));
  EXPECT_STREQ(s, L"Höhe");
  // The new text lies inside the string being replaced, so it must be copied before the old block
  // is freed.
  ASSERT_TRUE(SysReAllocString(&s, s + 1));  // from its own text
  EXPECT_STREQ(s, L"öhe");
  SysFreeString(s);
  // The explicit length keeps the zero in the middle, which SysAllocString would take for the end.
  BSTR withZero = SysAllocStringLen(L"a\0b", 3);
  EXPECT_EQ(SysStringLen(withZero), 3u);
  SysFreeString(withZero);
  // A null BSTR stands for empty text, both here and when freed.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  CComBSTR b(L"Fahrspur");
  b += L"rand";
  EXPECT_TRUE(b == L"Fahrspurrand");
  EXPECT_EQ(b.Length(), 12u);
}

// One conversion and its result; expected is read only when hr is a success.
struct ChangeCase {
  const char* label;
  CComVariant from;
  VARTYPE to;
  HRESULT hr;
  CComVariant expected;
};

// The types must match first. A null BSTR equals an empty one, and VT_BOOL is compared through
// iVal, which shares its 16 bits.
bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_BSTR: return std::wstring(a.bstrVal ? a.bstrVal : L"") == (b.bstrVal ? b.bstrVal : L"");
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_I8: return a.llVal == b.llVal;
    case VT_I2: case VT_BOOL: return a.iVal == b.iVal;
    case VT_EMPTY: return true;
    default: return a.lVal == b.lVal;
  }
}

TEST(Variants, ChangeTypeTable) {
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. True is stored as -1, which
  // shows up as number and as text. An empty variant converts to 0 or "", but empty text is no
  // number. Out of range gives DISP_E_OVERFLOW: 40000 is above 32767, the I2 limit.
  const ChangeCase cases[] = {
      {"int to double", CComVariant(7), VT_R8, S_OK, CComVariant(7.0)},
      {"double to int, half to even", CComVariant(2.5), VT_I4, S_OK, CComVariant(2)},
      {"double to int, half to even up", CComVariant(3.5), VT_I4, S_OK, CComVariant(4)},
      {"negative half", CComVariant(-2.5), VT_I4, S_OK, CComVariant(-2)},
      {"double overflow to I2", CComVariant(40000.0), VT_I2, DISP_E_OVERFLOW, CComVariant()},
      {"I4 to I2", CComVariant(-32768), VT_I2, S_OK, CComVariant(static_cast<SHORT>(-32768))},
      {"text to double, C locale", CComVariant(L" 12.75 "), VT_R8, S_OK, CComVariant(12.75)},
      {"text with comma", CComVariant(L"12,75"), VT_R8, DISP_E_TYPEMISMATCH, CComVariant()},
      {"text to int", CComVariant(L"42"), VT_I4, S_OK, CComVariant(42)},
      {"empty text to int", CComVariant(L""), VT_I4, DISP_E_TYPEMISMATCH, CComVariant()},
      {"double to text", CComVariant(0.1), VT_BSTR, S_OK, CComVariant(L"0.1")},
      {"long double to text", CComVariant(1234.5678), VT_BSTR, S_OK, CComVariant(L"1234.5678")},
      {"int to text", CComVariant(-3), VT_BSTR, S_OK, CComVariant(L"-3")},
      {"bool to text", CComVariant(true), VT_BSTR, S_OK, CComVariant(L"-1")},
      {"bool to int", CComVariant(true), VT_I4, S_OK, CComVariant(-1)},
      {"int to bool", CComVariant(5), VT_BOOL, S_OK, CComVariant(true)},
      {"text to bool", CComVariant(L"false"), VT_BOOL, S_OK, CComVariant(false)},
      {"empty to int", CComVariant(), VT_I4, S_OK, CComVariant(0)},
      {"empty to text", CComVariant(), VT_BSTR, S_OK, CComVariant(L"")},
      {"VT_INT index to I4", CComVariant(3, VT_INT), VT_I4, S_OK, CComVariant(3)},
      {"I8 to I4 overflow", CComVariant(static_cast<LONGLONG>(1) << 40), VT_I4, DISP_E_OVERFLOW, CComVariant()},
      {"I8 to double", CComVariant(static_cast<LONGLONG>(1) << 40), VT_R8, S_OK, CComVariant(1099511627776.0)},
  };
  for (const auto& c : cases) {
    CComVariant out;
    EXPECT_EQ(VariantChangeType(&out, &c.from, 0, c.to), c.hr) << c.label;
    if (SUCCEEDED(c.hr)) {
      EXPECT_TRUE(SameValue(out, c.expected)) << c.label;
    }
  }
  CComVariant alpha(true), text;
  // With this flag a bool becomes a word instead of "-1".
  EXPECT_EQ(VariantChangeType(&text, &alpha, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
  EXPECT_STREQ(text.bstrVal, L"True");
  CComVariant inPlace(L"5");
  // Source and target are the same variant, so the text has to be read before it is freed.
  EXPECT_EQ(inPlace.ChangeType(VT_R8), S_OK);
  EXPECT_EQ(inPlace.dblVal, 5.0);
}

TEST(Variants, CopyOwnsAndReferencesFollow) {
  CComVariant text(L"Höhe");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  // Different pointers: each variant frees its own string.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_STREQ(copy.bstrVal, L"Höhe");
  VariantClear(&copy);
  EXPECT_EQ(copy.vt, VT_EMPTY);

  double d = 2.5;
  VARIANT ref;
  VariantInit(&ref);
  // VT_BYREF means that the variant holds only the address of d. VariantCopyInd follows it and
  // yields a plain VT_R8 of 2.5.
  ref.vt = VT_R8 | VT_BYREF;
  ref.pdblVal = &d;
  CComVariant value;
  ASSERT_EQ(VariantCopyInd(&value, &ref), S_OK);
  EXPECT_EQ(value.vt, VT_R8);
  EXPECT_EQ(value.dblVal, 2.5);
  CComVariant asText;
  ASSERT_EQ(VariantChangeType(&asText, &ref, 0, VT_BSTR), S_OK);
  EXPECT_STREQ(asText.bstrVal, L"2.5");
  EXPECT_EQ(VariantClear(&ref), S_OK);  // a reference frees nothing
  EXPECT_EQ(d, 2.5);
}

// A polygon as the civil model hands it out: a variant holding a 1-D array
// of doubles, lower bound 0.
TEST(SafeArrays, VectorOfDoublesRoundTrip) {
  const std::vector<double> xyz = {1.0, 2.0, 0.5, 4.0, 5.0, 1.5};
  CComVariant v;
  // Type and array are set by hand, and from then on v owns the array and destroys it at the end
  // of the test.
  v.vt = VT_ARRAY | VT_R8;
  v.parray = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(xyz.size()));
  double* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(v.parray, reinterpret_cast<void**>(&data)), S_OK);
  std::copy(xyz.begin(), xyz.end(), data);
  // Access locks the array, so it can't be destroyed until SafeArrayUnaccessData has been called.
  EXPECT_EQ(SafeArrayDestroy(v.parray), DISP_E_ARRAYISLOCKED);
  SafeArrayUnaccessData(v.parray);

  CComVariant copy(v);  // deep copy
  SAFEARRAY* a = copy.parray;
  ASSERT_NE(a, v.parray);
  EXPECT_EQ(SafeArrayGetDim(a), 1u);
  LONG lo = -1, hi = -1;
  SafeArrayGetLBound(a, 1, &lo);
  SafeArrayGetUBound(a, 1, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 5);
  // Dimensions count from 1, and this array has one.
  EXPECT_EQ(SafeArrayGetLBound(a, 2, &lo), DISP_E_BADINDEX);
  VARTYPE vt;
  SafeArrayGetVartype(a, &vt);
  EXPECT_EQ(vt, VT_R8);
  std::vector<double> back;
  for (LONG i = lo; i <= hi; ++i) {
    double x;
    ASSERT_EQ(SafeArrayGetElement(a, &i, &x), S_OK);
    back.push_back(x);
  }
  EXPECT_EQ(back, xyz);
  // Valid indexes are 0 to 5.
  LONG bad = 6;
  double x;
  EXPECT_EQ(SafeArrayGetElement(a, &bad, &x), DISP_E_BADINDEX);
  double nine = 9;
  LONG first = 0;
  SafeArrayPutElement(a, &first, &nine);
  SafeArrayGetElement(v.parray, &first, &x);
  EXPECT_EQ(x, 1.0);  // the original is untouched

  // A bound is a count and a lower index, so 3 and 0 leave the indexes 0 to 2. The 9 put in at
  // index 0 survives.
  SAFEARRAYBOUND smaller{3, 0};
  ASSERT_EQ(SafeArrayRedim(a, &smaller), S_OK);
  SafeArrayGetUBound(a, 1, &hi);
  EXPECT_EQ(hi, 2);
  SafeArrayGetElement(a, &first, &x);
  EXPECT_EQ(x, 9.0);
}

// Section lines: a 2-D n x 4 array of variants, element (i, j) addressed
// with indices {i, j}; dimension 1 varies fastest.
TEST(SafeArrays, TwoDimensionalVariants) {
  // First index 0 to 2, second index 1 to 4.
  SAFEARRAYBOUND bounds[2] = {{3, 0}, {4, 1}};
  SAFEARRAY* a = SafeArrayCreate(VT_VARIANT, 2, bounds);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rgsabound[0].cElements, 4u);  // stored last dimension first
  for (LONG i = 0; i < 3; ++i)
    for (LONG j = 1; j <= 4; ++j) {
      LONG idx[2] = {i, j};
      // The first column holds text, the others i * 10 + j: element (1, 2) is 12 and (2, 4) is 24.
      CComVariant cell = (j == 1) ? CComVariant(L"Höhe") : CComVariant(i * 10.0 + j);
      ASSERT_EQ(SafeArrayPutElement(a, idx, &cell), S_OK);
    }
  LONG lo2, hi2;
  SafeArrayGetLBound(a, 2, &lo2);
  SafeArrayGetUBound(a, 2, &hi2);
  EXPECT_EQ(lo2, 1);
  EXPECT_EQ(hi2, 4);
  VARIANT* cells = nullptr;
  SafeArrayAccessData(a, reinterpret_cast<void**>(&cells));
  // The place in memory is i + 3 * (j - 1), so (1, 2) lies at 4 and (2, 1) at 2.
  EXPECT_EQ(cells[1 + 3 * 1].dblVal, 12.0);  // (i=1, j=2)
  EXPECT_STREQ(cells[2].bstrVal, L"Höhe");   // (i=2, j=1)
  SafeArrayUnaccessData(a);
  LONG idx[2] = {2, 4};
  CComVariant out;
  ASSERT_EQ(SafeArrayGetElement(a, idx, &out), S_OK);
  EXPECT_EQ(out.dblVal, 24.0);
  // The first index ends at 2, so 3 is outside although the second is valid.
  LONG outside[2] = {3, 1};
  EXPECT_EQ(SafeArrayGetElement(a, outside, &out), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(a), S_OK);
}

TEST_F(ComTest, ArraysOfObjectsHoldReferences) {
  auto* c = new Counter;
  SAFEARRAY* a = SafeArrayCreateVector(VT_DISPATCH, 0, 2);
  LONG i = 1;
  // For objects and BSTRs the pointer itself is passed, not its address as with a double. The
  // array takes its own reference, so the object outlives the Release below.
  ASSERT_EQ(SafeArrayPutElement(a, &i, static_cast<IDispatch*>(c)), S_OK);
  c->Release();
  EXPECT_EQ(liveCounters, 1);
  IDispatch* got = nullptr;
  ASSERT_EQ(SafeArrayGetElement(a, &i, &got), S_OK);
  // SafeArrayGetElement adds a reference for the caller, which has to be given back.
  got->Release();
  SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, 1);
  i = 0;
  CComBSTR text(L"Fahrspurrand_Außen");
  ASSERT_EQ(SafeArrayPutElement(names, &i, text.m_str), S_OK);
  BSTR back = nullptr;
  SafeArrayGetElement(names, &i, &back);
  EXPECT_STREQ(back, L"Fahrspurrand_Außen");
  // Reading a string element yields a copy that the caller must free.
  SysFreeString(back);
  SafeArrayDestroy(names);
  // Releases the object in slot 1, the last reference to it; slot 0 was never filled. The fixture
  // then checks that no Counter is left.
  SafeArrayDestroy(a);
}

}  // namespace
