#pragma once
// The lines of a script file. Files are Windows-1252 like every text file of
// the system; a file that is valid UTF-8 (with or without a byte-order mark)
// and holds non-ASCII characters is read as UTF-8, as editors here write it.

#include <string>
#include <vector>

namespace vantor::host_program {

std::vector<std::wstring> scriptLines(const std::string& bytes);

}  // namespace vantor::host_program
