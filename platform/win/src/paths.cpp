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
  return prefix + WideToUtf8(p);
}

std::wstring HostPath(std::string_view nativePath) {
  std::wstring p = Utf8ToWide(nativePath);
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

std::wstring PathToWide(const std::filesystem::path& path) { return Utf8ToWide(path.native()); }

std::filesystem::path WideToPath(std::wstring_view text) { return std::filesystem::path(WideToUtf8(text)); }

}  // namespace vantor::win
