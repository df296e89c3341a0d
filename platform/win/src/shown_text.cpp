/*
 * Converts wide text to UTF-8, first mapping units 0xDC80 to 0xDCFF through AnsiCharToWide: 0xDC80
 * stands for byte 0x80.
 */
#include "win/shown_text.h"

#include "win/codepage.h"

namespace vantor::win {

std::string DisplayUtf8(std::wstring_view text) {
  std::wstring shown(text);
  for (wchar_t& ch : shown)
    if (ch >= 0xDC80 && ch <= 0xDCFF) ch = AnsiCharToWide(static_cast<char>(ch - 0xDC00));
  return WideToUtf8(shown);
}

}  // namespace vantor::win
