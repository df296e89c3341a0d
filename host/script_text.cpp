/*
 * Decodes a script's bytes and splits them at line feeds, keeping blank lines.
 */
#include "script_text.h"

#include "win/text_file.h"

namespace vantor::host_program {

std::vector<std::wstring> scriptLines(const std::string& bytes) {
  const std::wstring wide = vantor::win::TextFileToWide(bytes);
  std::vector<std::wstring> lines;
  std::wstring line;
  for (wchar_t c : wide) {
    if (c == L'\n') {
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  // Text after the last line feed still counts; a closing line feed adds no empty line.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace vantor::host_program
