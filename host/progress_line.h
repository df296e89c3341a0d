#pragma once
// The status bar's progress meter as one line on a terminal: "Label  40%",
// rewritten in place and cleared when the status bar is restored.

#include <functional>
#include <ostream>
#include <string_view>

namespace vantor::host_program {

// A sink for vantor::host::setProgressEcho that draws on out.
std::function<void(std::wstring_view)> progressLine(std::ostream& out);

}  // namespace vantor::host_program
