#pragma once
// Runtime pieces shared between the source files of the host runtime.

#include <filesystem>
#include <string>

namespace vantor::host::detail {

// Folder of the current document's drawing file; empty when it has none.
std::filesystem::path currentDrawingFolder();

}  // namespace vantor::host::detail
