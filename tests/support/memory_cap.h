// A shell prefix that caps a child's address space, for runs that must end by
// name when memory runs out. Under the address sanitizer it is empty: the
// sanitizer reserves terabytes of address space before main.
#pragma once

#include <cstddef>
#include <string>

#include "win/sanitizer.h"

namespace vantor::test {

inline constexpr bool kAddressSpaceCapped = !kUnderAddressSanitizer;

inline std::string memoryCap(std::size_t megabytes)
{
    return kAddressSpaceCapped ? "ulimit -v " + std::to_string(megabytes * 1024) + " && " : std::string();
}

}  // namespace vantor::test
