#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <system_error>

#include <sys/stat.h>

#include "acad/acedads.h"
#include "acad/hostsession.h"
#include "acad/support_file_target.h"
#include "internal.h"
#include "win/paths.h"
#include "win/stdio.h"

namespace fs = std::filesystem;

namespace vantor::host {

namespace {

std::vector<fs::path>& supportFolders() {
  static std::vector<fs::path> folders;
  return folders;
}

std::function<void(const fs::path&)>& missEcho() {
  static std::function<void(const fs::path&)> echo;
  return echo;
}

std::wstring lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

bool isLink(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

// What stands at the name and is no file (a folder, a FIFO, a device, a
// link that leads to no file: dangling, a loop, a folder) is passed over by
// the lookup; the user is told once which, since a file further along the
// path is taken in its place.
void namePassedOver(const fs::path& path) {
  static std::vector<fs::path> named;
  if (std::find(named.begin(), named.end(), path) != named.end()) return;
  named.push_back(path);
  std::error_code ec;
  std::wstring what;
  if (isLink(path)) {
    struct stat info {};
    const std::wstring reason = ::stat(path.c_str(), &info) == 0 ? L"not a file" : vantor::win::OpenErrorText(errno);
    what = L"a link to " + vantor::win::PathToWide(fs::read_symlink(path, ec)) + L" that leads to no file (" +
           reason + L")";
  } else {
    const fs::file_type type = fs::symlink_status(path, ec).type();
    what = type == fs::file_type::directory ? L"a folder" : type == fs::file_type::fifo ? L"a FIFO"
           : type == fs::file_type::socket  ? L"a socket"
                                            : L"a device";
    what = L"not a file (" + what + L")";
  }
  printToCommandLine(L"\n" + vantor::win::PathToWide(path) + L" is " + what + L"; it is passed over.\n");
}

// Whether the name stands in its folder: a file, or with any also whatever
// else stands there (a link whatever it leads to, a folder, a FIFO, a
// device); what stands there and is no file is named otherwise.
bool stands(const fs::path& path, bool any) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return true;
  const bool there = fs::exists(fs::symlink_status(path, ec));
  if (any) return there;
  if (there) namePassedOver(path);
  return false;
}

// The host's file system ignores case; ours does not, so look the last
// component up by a case-blind scan when the exact name is missing.
std::optional<fs::path> findIn(const fs::path& folder, const fs::path& name, bool any = false) {
  std::error_code ec;
  fs::path exact = folder / name;
  if (stands(exact, any)) return exact;
  fs::path dir = exact.parent_path();
  const std::wstring wanted = lower(vantor::win::PathToWide(exact.filename()));
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path() != exact && lower(vantor::win::PathToWide(it->path().filename())) == wanted &&
        stands(it->path(), any))
      return it->path();
  }
  return std::nullopt;
}

}  // namespace

void setSupportPath(std::vector<fs::path> folders) { supportFolders() = std::move(folders); }
void setSupportMissEcho(std::function<void(const fs::path&)> echo) { missEcho() = std::move(echo); }
void addSupportPath(const fs::path& folder) { supportFolders().push_back(folder); }
const std::vector<fs::path>& supportPath() { return supportFolders(); }

namespace {

// The lookup of both: with any, whatever stands at the name ends it.
std::optional<fs::path> lookUp(const fs::path& name, bool any) {
  if (name.empty()) return std::nullopt;
  std::error_code ec;
  if (name.is_absolute()) {
    if (!any && fs::is_regular_file(name, ec)) return name;
    return findIn(name.parent_path(), name.filename(), any);
  }
  const bool stands = any ? fs::exists(fs::symlink_status(name, ec)) : fs::is_regular_file(name, ec);
  if (name.has_parent_path() && stands) return fs::absolute(name, ec);
  const fs::path drawingFolder = detail::currentDrawingFolder();
  if (!drawingFolder.empty())
    if (auto hit = findIn(drawingFolder, name, any)) return hit;
  for (const auto& folder : supportFolders())
    if (auto hit = findIn(folder, name, any)) return hit;
  if (missEcho() && !name.has_parent_path()) missEcho()(name);
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> findFile(const fs::path& name) { return lookUp(name, false); }

std::optional<fs::path> findFileStanding(const fs::path& name) { return lookUp(name, true); }

}  // namespace vantor::host

int acedFindFile(const wchar_t* fname, wchar_t* result, size_t nBufLen) {
  if (!fname || !result || nBufLen == 0) return RTERROR;
  const auto hit = vantor::host::findFile(vantor::win::WideToPath(fname));
  if (!hit) return RTERROR;
  const std::wstring full = vantor::win::PathToWide(*hit);
  if (full.size() + 1 > nBufLen) return RTERROR;
  std::wmemcpy(result, full.c_str(), full.size() + 1);
  return RTNORM;
}
