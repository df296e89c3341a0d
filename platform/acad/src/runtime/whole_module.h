#pragma once
// Whether a module file holds everything its headers name. The loader maps
// a module's segments from the file; a page past the end of a file cut short
// ends the process with a bus error as soon as it is touched, so such a file
// is refused before it is loaded.

#include <filesystem>
#include <string>

namespace vantor::host::detail {

// Empty when the file holds every segment of its program headers and its
// section header table (or is no 64-bit ELF file, which the loader refuses
// itself); else why it cannot be loaded.
std::wstring missingPartOfModule(const std::filesystem::path& file);

}  // namespace vantor::host::detail
