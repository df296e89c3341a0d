// Test helpers: readable output for the framework's strings, and checks for
// the framework's exceptions (thrown as pointers the catcher deletes).
#pragma once

#include <ostream>

#include "win/cobject.h"
#include "win/codepage.h"
#include "win/cstring.h"

inline void PrintTo(const CString& s, std::ostream* os) {
  *os << '"' << vantor::win::WideToUtf8(s.GetString()) << '"';
}

// True when f throws the framework's invalid-argument exception.
template <class F>
bool ThrowsInvalidArg(F&& f) {
  try {
    f();
  } catch (CException* e) {
    const bool ok = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    e->Delete();
    return ok;
  }
  return false;
}
