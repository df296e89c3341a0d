#include "win/paths.h"

#include <map>
#include <mutex>

#include "win/codepage.h"
#include "win/text.h"

namespace vantor::win {
namespace {

std::mutex& DriveMutex() {
  static std::mutex m;
  return m;
}

std::map<wchar_t, std::string>& DriveRoots() {
  static std::map<wchar_t, std::string> roots;
  return roots;
}

// Names are bytes: a byte that is not part of valid UTF-8 (a Latin-1 name)
// stands for itself as U+DC80..U+DCFF and turns back into the same byte, so
// two such names never become one.
std::wstring NameToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < bytes.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(bytes[i + k]);
      ok = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no UTF-8 either.
    static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    ok = ok && c >= kLeast[extra < 0 ? 0 : extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!ok) {
      out += static_cast<wchar_t>(0xDC00 + b);
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string WideToName(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t ch : text) {
    if (ch >= 0xDC80 && ch <= 0xDCFF)
      out += static_cast<char>(ch - 0xDC00);
    else
      out += WideToUtf8(std::wstring_view(&ch, 1));
  }
  return out;
}

}  // namespace

void SetDriveRoot(wchar_t drive, const std::string& root) {
  std::lock_guard lock(DriveMutex());
  std::string r = root;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  DriveRoots()[ToUpperChar(drive)] = r;
}

std::string NativePath(std::wstring_view hostPath) {
  std::wstring p(hostPath);
  for (wchar_t& c : p)
    if (c == L'\\') c = L'/';
  std::string prefix;
  if (p.size() >= 2 && p[1] == L':' &&
      ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z'))) {
    {
      std::lock_guard lock(DriveMutex());
      const auto it = DriveRoots().find(ToUpperChar(p[0]));
      prefix = it == DriveRoots().end() ? std::string() : it->second;
    }
    p.erase(0, 2);
    if (p.empty() || p[0] != L'/') p.insert(0, 1, L'/');
    if (prefix == "/") prefix.clear();
  }
  return prefix + WideToName(p);
}

std::wstring HostPath(std::string_view nativePath) {
  std::wstring p = NameToWide(nativePath);
  if (!p.empty() && p[0] == L'/') {
    std::lock_guard lock(DriveMutex());
    // The longest drive root that holds the path names the drive.
    wchar_t drive = L'C';
    std::size_t best = 0;
    for (const auto& [letter, root] : DriveRoots()) {
      const std::wstring r = Utf8ToWide(root);
      if (r.size() > best && r != L"/" && p.compare(0, r.size(), r) == 0 &&
          (p.size() == r.size() || p[r.size()] == L'/')) {
        drive = letter;
        best = r.size();
      }
    }
    const auto c = DriveRoots().find(L'C');
    const bool rootIsC = c == DriveRoots().end() || c->second == "/";
    if (best || rootIsC) {
      p = std::wstring(1, drive) + L":" + (best ? p.substr(best) : p);
      if (p.size() == 2) p += L'/';
    }  // else: outside every drive; a rooted path without drive maps back unchanged
  }
  for (wchar_t& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

std::wstring PathToWide(const std::filesystem::path& path) { return NameToWide(path.native()); }

std::filesystem::path WideToPath(std::wstring_view text) { return std::filesystem::path(WideToName(text)); }

}  // namespace vantor::win
