/*
 * Gives objects the IDispatch behaviour they share when callers reach members by name at run time.
 * GetIDsOfNames turns a name into its place in the member list plus one; Invoke checks that
 * number, gathers the arguments in a Call and hands the zero-based place to the object's own
 * invoke. Objects are counted while alive and delete themselves when their last reference goes.
 */
#include "late_bound.h"

#include "spreadsheet_objects.h"
#include "win/cstring.h"

#include <new>

namespace vantor::office::detail {

Call::Call(WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception)
    : flags_(flags), result_(result), exception_(exception)
{
    if (!params)
        return;
    // Arguments arrive last first.
    for (UINT i = params->cArgs; i-- > 0;) {
        VARIANT copy;
        VariantInit(&copy);
        // Follows arguments passed by reference, so members see plain values. The copies belong to
        // the call, and its destructor clears them.
        VariantCopyInd(&copy, &params->rgvarg[i]);
        args_.push_back(copy);
    }
}

Call::~Call()
{
    for (VARIANT& v : args_)
        VariantClear(&v);
}

bool Call::given(std::size_t i) const
{
    // Automation marks an omitted optional argument with this error code; an empty value counts as
    // omitted too.
    return i < args_.size() &&
           !(args_[i].vt == VT_ERROR && args_[i].scode == DISP_E_PARAMNOTFOUND) &&
           args_[i].vt != VT_EMPTY;
}

HRESULT Call::raise(const std::wstring& description)
{
    if (exception_) {
        *exception_ = EXCEPINFO{};
        exception_->wCode = 1004; // the server's "application-defined error"
        exception_->bstrSource = SysAllocString(L"Microsoft Excel");
        exception_->bstrDescription = SysAllocString(description.c_str());
        exception_->scode = E_FAIL;
    }
    return DISP_E_EXCEPTION;
}

LateBound::LateBound(std::vector<std::wstring> members) : members_(std::move(members))
{
    ++liveObjects();
}

LateBound::~LateBound()
{
    --liveObjects();
}

HRESULT LateBound::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG LateBound::AddRef()
{
    return ++references_;
}

ULONG LateBound::Release()
{
    // Kept in a local because the members are gone after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT LateBound::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT LateBound::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    // Only members are named here; named arguments are not offered.
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        // Names after the first would be named arguments: they fail the whole call, though ids[0]
        // may still be filled in.
        if (i > 0) {
            hr = DISP_E_UNKNOWNNAME;
            continue;
        }
        for (std::size_t m = 0; m < members_.size(); ++m)
            if (names[0] && CString(names[0]).CompareNoCase(members_[m].c_str()) == 0)
                ids[0] = static_cast<DISPID>(m + 1);
        if (ids[0] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT LateBound::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO* exception, UINT*)
{
    if (member < 1 || static_cast<std::size_t>(member) > members_.size())
        return DISP_E_MEMBERNOTFOUND;
    // A property put carries its new value as a named argument, so that single one is let through.
    if (params && params->cNamedArgs > 0 &&
        !(params->cNamedArgs == 1 && params->rgdispidNamedArgs &&
          params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    if (result)
        VariantInit(result);
    // No exception crosses the automation boundary: memory running out is
    // answered as the servers of the system answer it.
    try {
        // Built inside the try because storing the argument copies can itself run out of memory.
        Call call(flags, params, result, exception);
        return invoke(static_cast<std::size_t>(member - 1), call);
    } catch (const std::bad_alloc&) {
        if (result)
            VariantClear(result);
        return E_OUTOFMEMORY;
    }
}

// Takes over the caller's reference to the object: it passes to the result, or is released when no
// result is wanted.
HRESULT returnObject(Call& call, IDispatch* object)
{
    if (!call.result()) {
        object->Release();
        return S_OK;
    }
    call.result()->vt = VT_DISPATCH;
    call.result()->pdispVal = object;
    return S_OK;
}

} // namespace vantor::office::detail
