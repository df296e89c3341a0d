// A late-bound automation object: members found by name (case ignored)
// through GetIDsOfNames and called through Invoke, the only way the
// spreadsheet's callers reach it.
#pragma once

#include "win/oleauto.h"
#include "win/unknwn.h"

#include <string>
#include <vector>

namespace vantor::office::detail {

// The object has been disconnected from its server (the application quit).
inline constexpr HRESULT kDisconnected = static_cast<HRESULT>(0x80010108L);

// One call: the arguments in the order written (by-reference ones resolved),
// omitted optional arguments left as the caller passed them.
class Call {
public:
    Call(WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool isGet() const { return (flags_ & DISPATCH_PROPERTYGET) != 0; }
    bool isPut() const { return (flags_ & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
    bool isMethod() const { return (flags_ & DISPATCH_METHOD) != 0; }
    std::size_t count() const { return args_.size(); }
    bool given(std::size_t i) const;
    const VARIANT& arg(std::size_t i) const { return args_[i]; }
    // The value of a property put (the last argument).
    const VARIANT* putValue() const { return isPut() && !args_.empty() ? &args_.back() : nullptr; }
    VARIANT* result() { return result_; }
    // Raises an automation error with its description, as the server does.
    HRESULT raise(const std::wstring& description);

private:
    WORD flags_;
    std::vector<VARIANT> args_;
    VARIANT* result_;
    EXCEPINFO* exception_;
};

class LateBound : public IDispatch {
public:
    explicit LateBound(std::vector<std::wstring> members);
    LateBound(const LateBound&) = delete;
    LateBound& operator=(const LateBound&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

protected:
    virtual ~LateBound();
    // member: the position in the list given to the constructor.
    virtual HRESULT invoke(std::size_t member, Call& call) = 0;

private:
    std::vector<std::wstring> members_;
    ULONG references_ = 1;
};

// Hands a new object (one reference) out as the call's result.
HRESULT returnObject(Call& call, IDispatch* object);

} // namespace vantor::office::detail
