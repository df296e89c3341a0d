// Arguments for printf-style functions. On the host a CString can be passed
// straight to "%s"; here a class object cannot travel through "...", so the
// formatting functions are templates that hand every argument through
// VarArg first: an object with GetString() becomes its text pointer, any
// other value passes unchanged.
#pragma once

#include <concepts>

namespace vantor::win {

template <class T>
decltype(auto) VarArg(const T& value) {
  if constexpr (requires {
                  { value.GetString() } -> std::convertible_to<const wchar_t*>;
                })
    return static_cast<const wchar_t*>(value.GetString());
  else
    return (value);
}

}  // namespace vantor::win
