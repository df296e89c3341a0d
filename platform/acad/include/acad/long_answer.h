#pragma once
// A text answer of any length, for the host's own commands: a script line of
// stations or elements outgrows any buffer acedGetString could be given.

#include <string>

#include "acad/adesk.h"

namespace vantor::host {

// As acedGetString(1, ...): RTNORM with the whole line (empty for Enter), or RTCAN.
int getLongString(const ACHAR* prompt, std::wstring& result);

}  // namespace vantor::host
