// Readable gtest output for the framework's strings.
#pragma once

#include <ostream>

#include "win/codepage.h"
#include "win/cstring.h"

inline void PrintTo(const CString& s, std::ostream* os) {
  *os << '"' << vantor::win::WideToUtf8(s.GetString()) << '"';
}
