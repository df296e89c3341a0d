#pragma once
// Whether this build runs under the address sanitizer. Pools of our own step
// aside there, so that a block used after its release is still caught, and
// address-space caps are left off, as the sanitizer reserves terabytes of it.

namespace vantor {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace vantor
