// The C locale, used for every number the system formats or parses.
#pragma once

#include <clocale>
#include <locale.h>

namespace vantor::win::detail {

locale_t CLocale();

// Switches the calling thread to the C locale for its lifetime.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

}  // namespace vantor::win::detail
