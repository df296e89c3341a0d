// A shell prefix that caps a child's address space, for runs that must end by
// name when memory runs out. Under the address sanitizer it is empty: the
// sanitizer reserves terabytes of address space before main.
#pragma once

#include <cstddef>
#include <string>

namespace vantor::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceCapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceCapped = false;
#else
inline constexpr bool kAddressSpaceCapped = true;
#endif
#else
inline constexpr bool kAddressSpaceCapped = true;
#endif

inline std::string memoryCap(std::size_t megabytes)
{
    return kAddressSpaceCapped ? "ulimit -v " + std::to_string(megabytes * 1024) + " && " : std::string();
}

}  // namespace vantor::test
