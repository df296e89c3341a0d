#pragma once
// Runtime pieces shared between the source files of the host runtime.

#include <cstdarg>
#include <filesystem>
#include <string>

namespace vantor::host::detail {

// Folder of the current document's drawing file; empty when it has none.
std::filesystem::path currentDrawingFolder();

// Formats with the host's wide rule ("%s" = wide string).
std::wstring formatWide(const wchar_t* format, va_list args);

}  // namespace vantor::host::detail
