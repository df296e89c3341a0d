#include "win/profile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "win/codepage.h"
#include "win/error.h"
#include "win/paths.h"
#include "win/replacing_file.h"
#include "win/stdio.h"
#include "win/text.h"

using namespace vantor::win;

namespace {

std::wstring Trim(const std::wstring& s) {
  const auto b = s.find_first_not_of(L" \t\r\n");
  if (b == std::wstring::npos) return L"";
  const auto e = s.find_last_not_of(L" \t\r\n");
  return s.substr(b, e - b + 1);
}

// How the file is written: Windows-1252, or UTF-16 or UTF-8 when it starts
// with a byte-order mark (the mark kept), as the host's profile functions
// keep it. After a UTF-8 mark, bytes that are no UTF-8 are Windows-1252, so
// that every byte survives.
enum class Encoding { kAnsi, kUtf16Le, kUtf16Be, kUtf8, kAnsiAfterUtf8Mark };
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::wstring FromUtf16(const std::string& bytes, bool bigEndian) {
  std::wstring text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned unit = bigEndian ? (byte(i) << 8 | byte(i + 1)) : (byte(i + 1) << 8 | byte(i));
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const unsigned low = bigEndian ? (byte(i + 2) << 8 | byte(i + 3)) : (byte(i + 3) << 8 | byte(i + 2));
      if (low >= 0xDC00 && low < 0xE000) {
        text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    text += static_cast<wchar_t>(unit);
  }
  return text;
}

std::string ToUtf16(const std::wstring& text, bool bigEndian) {
  std::string bytes;
  const auto unit = [&](unsigned u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  unit(0xFEFF);
  for (const wchar_t c : text) {
    const auto code = static_cast<unsigned>(c);
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return bytes;
}

// The line end a line was read with, empty for a last line without one.
std::wstring EndOf(const std::wstring& line) {
  std::size_t n = 0;
  while (n < line.size() && n < 2 && (line[line.size() - 1 - n] == L'\n' || line[line.size() - 1 - n] == L'\r')) ++n;
  if (n == 2 && line[line.size() - 2] != L'\r') n = 1;  // "\n\n" is two lines
  return line.substr(line.size() - n);
}

// The file as lines, each with its own line end, so that what is not
// changed is written back as it was; a missing file, and anything else that
// is not a file (a FIFO is never waited on), is an empty one. CR LF, LF and
// a lone CR each end a line, as the host's profile functions take them;
// newLine is the file's first line end, for the lines written into it.
std::vector<std::wstring> ReadLines(LPCWSTR fileName, Encoding* encoding = nullptr,
                                    std::wstring* newLine = nullptr) {
  std::vector<std::wstring> lines;
  if (encoding) *encoding = Encoding::kAnsi;
  FILE* in = OpenRegularFile(NativePath(fileName ? fileName : L"").c_str());
  if (!in) return lines;
  std::string bytes;
  char chunk[1 << 16];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
  std::fclose(in);
  const bool little = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const bool big = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
  std::wstring text;
  Encoding found = little ? Encoding::kUtf16Le : big ? Encoding::kUtf16Be : Encoding::kAnsi;
  if (little || big) {
    text = FromUtf16(bytes, big);
  } else if (std::string_view(bytes).starts_with(kUtf8Mark)) {
    const std::string_view rest = std::string_view(bytes).substr(kUtf8Mark.size());
    text = Utf8ToWide(rest);
    found = Encoding::kUtf8;
    if (WideToUtf8(text) != rest) {
      text = AnsiToWide(rest);
      found = Encoding::kAnsiAfterUtf8Mark;
    }
  } else {
    text = AnsiToWide(bytes);
  }
  if (encoding) *encoding = found;
  if (newLine) *newLine = L"\r\n";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    else end += text.compare(end, 2, L"\r\n") == 0 ? 2 : 1;
    lines.push_back(text.substr(start, end - start));
    if (newLine && start == 0 && !EndOf(lines.back()).empty()) *newLine = EndOf(lines.back());
    start = end;
  }
  return lines;
}

bool WriteLines(LPCWSTR fileName, const std::vector<std::wstring>& lines, Encoding encoding) {
  std::wstring text;
  for (const auto& l : lines) text += l;
  // Settings are written whole or not at all: a full disk keeps the old ones.
  ReplacingFile out;
  if (!out.Open(fileName, false)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string bytes;
  switch (encoding) {
    case Encoding::kAnsi: bytes = WideToAnsi(text); break;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: bytes = ToUtf16(text, encoding == Encoding::kUtf16Be); break;
    case Encoding::kUtf8: bytes = std::string(kUtf8Mark) + WideToUtf8(text); break;
    case Encoding::kAnsiAfterUtf8Mark: bytes = std::string(kUtf8Mark) + WideToAnsi(text); break;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.Stream()) != bytes.size() || !out.Commit()) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

// Section name of a "[name]" line, or false.
bool SectionOf(const std::wstring& line, std::wstring& name) {
  const std::wstring t = Trim(line);
  if (t.size() < 2 || t[0] != L'[') return false;
  const auto close = t.find(L']');
  if (close == std::wstring::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

bool KeyOf(const std::wstring& line, std::wstring& key, std::wstring& value) {
  const auto eq = line.find(L'=');
  if (eq == std::wstring::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty() && key[0] != L';';
}

std::wstring Unquote(const std::wstring& v) {
  if (v.size() >= 2 && (v[0] == L'"' || v[0] == L'\'') && v.back() == v[0])
    return v.substr(1, v.size() - 2);
  return v;
}

// Copies a list of zero-terminated names with a final zero; a list that
// does not fit is cut and the result is size - 2, as on the host.
DWORD DeliverList(const std::vector<std::wstring>& names, LPWSTR out, DWORD size) {
  std::wstring buf;
  for (const auto& n : names) buf += n + L'\0';
  if (size < 2) {
    if (size == 1) out[0] = L'\0';
    return 0;
  }
  if (buf.size() + 1 <= size) {
    std::wmemcpy(out, buf.c_str(), buf.size());
    out[buf.size()] = L'\0';
    return static_cast<DWORD>(buf.size());
  }
  std::wmemcpy(out, buf.c_str(), size - 2);
  out[size - 2] = L'\0';
  out[size - 1] = L'\0';
  return size - 2;
}

DWORD DeliverValue(const std::wstring& v, LPWSTR out, DWORD size) {
  if (size == 0) return 0;
  const std::size_t n = v.size() < size - 1 ? v.size() : size - 1;
  std::wmemcpy(out, v.c_str(), n);
  out[n] = L'\0';
  return static_cast<DWORD>(n);
}

std::wstring W(LPCSTR s) { return AnsiToWide(s); }

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR returned,
                               DWORD size, LPCWSTR fileName) {
  if (!returned) return 0;
  const auto lines = ReadLines(fileName);
  std::wstring current, k, v;
  bool inSection = false;
  std::vector<std::wstring> names;
  for (const auto& line : lines) {
    if (SectionOf(line, current)) {
      inSection = section && CompareNoCase(current, section) == 0;
      if (!section) names.push_back(current);
      continue;
    }
    if (!section || !inSection || !KeyOf(line, k, v)) continue;
    if (!key) {
      names.push_back(k);
    } else if (CompareNoCase(k, key) == 0) {
      return DeliverValue(Unquote(v), returned, size);
    }
  }
  if (!section || !key) return DeliverList(names, returned, size);
  std::wstring def = defaultValue ? defaultValue : L"";
  while (!def.empty() && def.back() == L' ') def.pop_back();
  SetLastError(ERROR_FILE_NOT_FOUND);
  return DeliverValue(def, returned, size);
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned,
                               DWORD size, LPCSTR fileName) {
  if (!returned || size == 0) return 0;
  std::vector<wchar_t> buf(size);
  const std::wstring s = section ? W(section) : L"", k = key ? W(key) : L"";
  const DWORD n = GetPrivateProfileStringW(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                                           defaultValue ? W(defaultValue).c_str() : nullptr,
                                           buf.data(), size, W(fileName ? fileName : "").c_str());
  // Lists hold zeros, so convert every character up to the final zero.
  const std::string bytes = WideToAnsi(std::wstring_view(buf.data(), n + 1 < size ? n + 1 : size));
  std::memcpy(returned, bytes.data(), bytes.size());
  return n;
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
  wchar_t buf[64];
  if (!GetPrivateProfileStringW(section, key, L"", buf, 64, fileName) || !buf[0])
    return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(ParseInteger(buf, INT32_MIN, INT32_MAX));
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  if (!section || !fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Encoding encoding = Encoding::kAnsi;
  std::wstring newLine;
  auto lines = ReadLines(fileName, &encoding, &newLine);
  // A line put behind a last line without its end gives that line one.
  const auto ended = [&](std::size_t at) {
    if (at > 0 && at == lines.size() && EndOf(lines[at - 1]).empty()) lines[at - 1] += newLine;
  };
  // Locate the section: its header line and the end of its body.
  std::size_t header = lines.size(), end = lines.size();
  std::wstring name, k, v;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!SectionOf(lines[i], name)) continue;
    if (header != lines.size()) {
      end = i;
      break;
    }
    if (CompareNoCase(name, section) == 0) header = i;
  }
  if (header == lines.size()) {
    if (!key || !value) return TRUE;  // nothing to delete
    ended(lines.size());
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back(newLine);
    lines.push_back(L"[" + std::wstring(section) + L"]" + newLine);
    lines.push_back(std::wstring(key) + L"=" + value + newLine);
  } else if (!key) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
  } else {
    std::size_t found = end;
    for (std::size_t i = header + 1; i < end; ++i)
      if (KeyOf(lines[i], k, v) && CompareNoCase(k, key) == 0) {
        found = i;
        break;
      }
    if (!value) {
      if (found != end) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
    } else if (found != end) {
      lines[found] = std::wstring(key) + L"=" + value + EndOf(lines[found]);
    } else {
      // After the section's last non-blank line.
      std::size_t at = end;
      while (at > header + 1 && Trim(lines[at - 1]).empty()) --at;
      ended(at);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::wstring(key) + L"=" + value + newLine);
    }
  }
  if (!WriteLines(fileName, lines, encoding)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  const std::wstring s = section ? W(section) : L"", k = key ? W(key) : L"",
                     v = value ? W(value) : L"", f = fileName ? W(fileName) : L"";
  return WritePrivateProfileStringW(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                                    value ? v.c_str() : nullptr, fileName ? f.c_str() : nullptr);
}
