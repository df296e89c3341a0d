#pragma once
// Creation of an empty alignment, shared by the exports that make alignments.

#include "civil/aecc_interfaces.h"

namespace civlib {

// 1 created (out holds it), -1 the name is in use (only when checkName),
// 0 site or alignment name missing, or the host refused the alignment.
// A missing site is added only when the alignment is about to be made.
int createAlignment(const wchar_t* site, const wchar_t* name, double startStation, const wchar_t* style,
                    const wchar_t* labelSet, const wchar_t* layer, bool checkName, IAeccAlignment** out);

}  // namespace civlib
