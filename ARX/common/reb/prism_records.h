#pragma once
// Control and position records of the prism volumes: DA57 (control values)
// and DA59 (positions between an upper and a lower horizon). Read only.
// Results as every record reader (see alignment_records.h).

#include "reb/records.h"

namespace reb {

// The three values are set only by a "57" record; the last one counts.
int ReadDA57(const wchar_t* path, double& kobh, double& kwyx, double& kwz);
int ReadDA59(const wchar_t* path, PositionArray& positions);

}  // namespace reb
