#pragma once
// How a DXF file's text turns into characters: UTF-8 for AC1021 and later, the code
// page named by $DWGCODEPAGE for older files (Windows-1252 when it names none we know).
#include <string>
#include <string_view>

namespace vantor::dxf {

// The letters after a caret that stand for a control character (^@ is 0, ^J 10, ^_ 31).
inline bool isCaretLetter(char c) { return c >= 0x40 && c <= 0x5F; }

class TextCodec {
 public:
  // From $ACADVER ("AC1015", ...).
  void setVersion(std::string_view acadver);
  // The $ACADVER given; empty when none was.
  std::string_view version() const { return m_version; }
  // A file that begins with a UTF-8 byte-order mark is UTF-8 whatever its version.
  void setUtf8Marked();
  // From $DWGCODEPAGE ("ANSI_1250", "DOS850", ...); false for a page not known here.
  bool setCodePage(std::string_view name);
  // A group's value: ^X control characters and \U+XXXX escapes decoded too.
  std::wstring decode(std::string_view raw) const;
  // The same into out, whose room is reused: a file's values are mostly plain.
  void decodeInto(std::string_view raw, std::wstring& out) const;
  // Whether the value decodes to text.
  bool decodesTo(std::string_view raw, std::wstring_view text) const;

 private:
  std::string m_version;
  bool m_utf8 = false, m_utf8Marked = false;
  const char16_t* m_high = nullptr;  // bytes 0x80-0xFF; null: Windows-1252
};

}  // namespace vantor::dxf
