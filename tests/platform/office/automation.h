/*
 * Builds VARIANT arguments and sends them through IDispatch: a name is resolved to a DISPID,
 * invoked, and the answer collected in one struct. The get and call helpers pass that answer on to
 * object, which hands the caller a reference to release, while put keeps only the HRESULT. The
 * arguments are cleared by invoke, so a VARIANT holding a string may be passed to one call only.
 */
#pragma once
// Late-bound calls as the report writers make them: a member found by name,
// then invoked with its arguments (omitted ones as VT_ERROR).
#include "win/com.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::test {

inline VARIANT text(const wchar_t* value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(value);
    return v;
}

inline VARIANT shortInt(short value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

inline VARIANT omitted()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

struct Outcome {
    HRESULT hr = S_OK;
    VARIANT result{};
    std::wstring error; // the exception's description
};

inline Outcome invoke(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args)
{
    Outcome out;
    VariantInit(&out.result);
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    out.hr = object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
    if (FAILED(out.hr)) {
        // The arguments are owned here even if the name is unknown, so their strings are freed on
        // this path too.
        for (VARIANT& v : args)
            VariantClear(&v);
        return out;
    }
    // IDispatch takes arguments last first: {a, b} goes out as {b, a}. These are shallow copies,
    // so only args is cleared afterwards.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property put must pass its new value as the named argument DISPID_PROPERTYPUT.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    EXCEPINFO info{};
    out.hr = object->Invoke(id, GUID_NULL, 0, flags, &params, &out.result, &info, nullptr);
    if (info.bstrDescription)
        out.error.assign(info.bstrDescription);
    // SysFreeString accepts null, so a call that raised nothing needs no test here.
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    for (VARIANT& v : args)
        VariantClear(&v);
    return out;
}

// The dispatch object a call answered (one reference), failing the test
// otherwise.
inline IDispatch* object(Outcome out)
{
    EXPECT_EQ(out.hr, S_OK);
    EXPECT_EQ(out.result.vt, VT_DISPATCH);
    return out.result.vt == VT_DISPATCH ? out.result.pdispVal : nullptr;
}

inline IDispatch* get(IDispatch* o, const wchar_t* name)
{
    return object(invoke(o, name, DISPATCH_PROPERTYGET, {}));
}

inline IDispatch* call(IDispatch* o, const wchar_t* name, std::vector<VARIANT> args)
{
    // Both flags are set so that a member is reached whether the server treats it as a method or
    // as a property with arguments.
    return object(invoke(o, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args)));
}

inline HRESULT put(IDispatch* o, const wchar_t* name, VARIANT value)
{
    return invoke(o, name, DISPATCH_PROPERTYPUT, {value}).hr;
}

} // namespace vantor::test
