/*
 * Win32 calls for files, folders, searches, temporary names and environment variables, carried out
 * with std::filesystem and POSIX. Paths arrive as host text and pass through NativePath before
 * they reach the disk; folders handed back pass through HostPath. The narrow variants convert
 * their text and forward to the wide ones, so the rules live in the wide versions. Failures there
 * set the last error, while the _w functions at the end report as the C library does. A search is
 * a snapshot: FindFirstFileW gathers the matches, FindNextFileW steps through them and FindClose
 * frees them.
 */
#include "win/files.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/error.h"
#include "win/paths.h"
#include "win/text.h"

namespace fs = std::filesystem;
using namespace vantor::win;

namespace {

// A null path becomes empty text, so callers can build a path without a null check of their own.
fs::path Native(LPCWSTR path) { return fs::path(NativePath(path ? path : L"")); }

std::wstring FromAnsi(LPCSTR text) { return text ? AnsiToWide(text) : std::wstring(); }

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The values are compared as errno numbers. Codes without a case of their own also come out as
// ERROR_ACCESS_DENIED, so callers can't tell those failures apart.
DWORD ErrorOf(const std::error_code& ec) {
  switch (static_cast<std::errc>(ec.value())) {
    case std::errc::no_such_file_or_directory: return ERROR_FILE_NOT_FOUND;
    case std::errc::file_exists: return ERROR_FILE_EXISTS;
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted: return ERROR_ACCESS_DENIED;
    case std::errc::directory_not_empty: return ERROR_DIR_NOT_EMPTY;
    default: return ERROR_ACCESS_DENIED;
  }
}

// Copies text plus its terminating zero when it fits; otherwise returns the
// size needed including the zero (the host's rule for the Get...W calls).
DWORD DeliverText(const std::wstring& text, LPWSTR buffer, DWORD bufferChars) {
  // The size leaves out the zero, hence <=. For a text of 3 characters, a buffer of 3 returns 4
  // and stays untouched, while a buffer of 4 is filled and returns 3.
  if (!buffer || bufferChars <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Matches without regard to case and without recursion, by going back to the latest star. For
// "a*c" and "abcc", the star first takes nothing, then "b"; the first "c" matches but leaves a "c"
// over, so the star takes "bc" and the last "c" ends the match.
bool WildMatch(std::wstring_view pattern, std::wstring_view name) {
  // Without this, a name with no dot, such as README, would fail on the pattern's literal dot.
  if (pattern == L"*.*") return true;  // the host's "everything"
  std::size_t p = 0, n = 0, star = std::wstring_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == L'?' || ToLowerChar(pattern[p]) == ToLowerChar(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      // Remember the star and where its run begins, letting it match nothing at first.
      star = p++;
      mark = n;
    } else if (star != std::wstring_view::npos) {
      // A mismatch after a star lets that star take one more character and retries the rest of the
      // pattern from there.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  // With the name used up, leftover stars match nothing and one final dot is dropped, so "README."
  // finds README.
  while (p < pattern.size() && (pattern[p] == L'*' || (pattern[p] == L'.' && p + 1 == pattern.size())))
    ++p;
  return p == pattern.size();
}

// The results of one search, kept on the heap behind the HANDLE. The three vectors run in
// parallel: an index means the same entry in each, so they must grow together. The next field is
// the index that FindNextFileW hands out.
struct FindState {
  std::vector<std::wstring> names;
  std::vector<DWORD> attributes;
  std::vector<std::uintmax_t> sizes;
  std::size_t next = 0;
};

// Clearing first also ends the name, since at most MAX_PATH - 1 characters are copied without a
// zero. Sizes are split into halves: 5 GiB is 0x140000000, giving high 1 and low 0x40000000.
// Fields not set here, such as the times, stay zero.
void FillFindData(const FindState& s, std::size_t i, WIN32_FIND_DATAW* data) {
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = s.attributes[i];
  data->nFileSizeLow = static_cast<DWORD>(s.sizes[i] & 0xFFFFFFFFu);
  data->nFileSizeHigh = static_cast<DWORD>(s.sizes[i] >> 32);
  const std::wstring& name = s.names[i];
  const std::size_t n = name.size() < MAX_PATH - 1 ? name.size() : MAX_PATH - 1;
  std::wmemcpy(data->cFileName, name.c_str(), n);
}

void ToAnsiFindData(const WIN32_FIND_DATAW& w, WIN32_FIND_DATAA* a) {
  std::memset(a, 0, sizeof *a);
  a->dwFileAttributes = w.dwFileAttributes;
  a->nFileSizeHigh = w.nFileSizeHigh;
  a->nFileSizeLow = w.nFileSizeLow;
  const std::string name = WideToAnsi(w.cFileName);
  std::memcpy(a->cFileName, name.c_str(), name.size() < MAX_PATH - 1 ? name.size() : MAX_PATH - 1);
}

// Builds the attribute bits from the file's status. Callers judge by the returned value, not by
// ec, which is cleared on each path that finds something.
DWORD AttributesOf(const fs::path& p, std::error_code& ec) {
  const auto st = fs::status(p, ec);
  if (ec || !fs::exists(st)) {
    // A link whose target is gone is still there, as a link (it can be deleted).
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return INVALID_FILE_ATTRIBUTES;
    ec.clear();
    return FILE_ATTRIBUTE_REPARSE_POINT;
  }
  // This status follows links, so a link to a folder carries both the directory and the reparse
  // point bits.
  DWORD a = fs::is_directory(st) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  // Read-only means that this process may not write the file; it isn't a stored flag.
  if (access(p.c_str(), W_OK) != 0) a |= FILE_ATTRIBUTE_READONLY;
  // A symbolic link shows as a reparse point, as a junction does on the host.
  if (fs::is_symlink(fs::symlink_status(p, ec))) a |= FILE_ATTRIBUTE_REPARSE_POINT;
  ec.clear();
  if (!p.filename().empty() && p.filename().string()[0] == '.' && p.filename() != "." &&
      p.filename() != "..")
    a |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is valid only by itself, so it is used just when no other bit is set.
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

// Guards envCache, which owns the text that _wgetenv returns. Map entries don't move when others
// are added, so pointers to other names stay valid.
std::mutex envMutex;
std::map<std::wstring, std::wstring> envCache;

}  // namespace

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
  std::error_code ec;
  const fs::path from = Native(existing), to = Native(target);
  // A folder as the source is reported the same way as a missing file.
  if (!fs::is_regular_file(from, ec)) return Fail(ERROR_FILE_NOT_FOUND);
  if (fs::exists(to, ec) && failIfExists) return Fail(ERROR_FILE_EXISTS);
  // Overwriting can be requested in every case because failIfExists has already been dealt with.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return ec ? Fail(ErrorOf(ec)) : TRUE;
}

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
  return CopyFileW(FromAnsi(existing).c_str(), FromAnsi(target).c_str(), failIfExists);
}

BOOL DeleteFileW(LPCWSTR path) {
  std::error_code ec;
  const fs::path p = Native(path);
  // The link itself is looked at, not its target, so a link whose target is gone can still be
  // deleted.
  if (!fs::exists(fs::symlink_status(p, ec))) return Fail(ERROR_FILE_NOT_FOUND);
  // fs::remove would also delete an empty folder, so folders must be turned away first.
  if (fs::is_directory(p, ec)) return Fail(ERROR_ACCESS_DENIED);
  fs::remove(p, ec);
  return ec ? Fail(ErrorOf(ec)) : TRUE;
}

BOOL DeleteFileA(LPCSTR path) { return DeleteFileW(FromAnsi(path).c_str()); }

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags) {
  std::error_code ec;
  const fs::path from = Native(existing), to = Native(target);
  if (!fs::exists(from, ec)) return Fail(ERROR_FILE_NOT_FOUND);
  // POSIX rename replaces an existing target silently, so the refusal has to come before it.
  if (fs::exists(to, ec) && !(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
  fs::rename(from, to, ec);
  // A rename can't cross file systems, so the permitted fallback is copy, then delete. The source
  // goes only after the copy succeeds; if deleting it fails, the call fails and both files remain.
  if (ec && (flags & MOVEFILE_COPY_ALLOWED)) {
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::remove(from, ec);
  }
  return ec ? Fail(ErrorOf(ec)) : TRUE;
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR target) { return MoveFileExW(existing, target, 0); }

DWORD GetTempPathW(DWORD bufferChars, LPWSTR buffer) {
  std::string dir;
  // TMP wins over TEMP, and a variable set to empty text counts as unset.
  for (const char* var : {"TMP", "TEMP"})
    if (const char* v = std::getenv(var); v && *v) {
      dir = v;
      break;
    }
  if (dir.empty()) {
    std::error_code ec;
    dir = fs::temp_directory_path(ec).string();
    if (ec || dir.empty()) dir = "/tmp";
  }
  std::wstring host = HostPath(dir);
  // The result ends in a backslash so that a file name can be appended directly.
  if (host.empty() || host.back() != L'\\') host += L'\\';
  return DeliverText(host, buffer, bufferChars);
}

// Has two modes. A nonzero unique only formats a name and creates nothing; zero searches for a
// free number and creates the empty file to reserve it. With prefix "abcd" and unique 0x1234A the
// name ends in abc234A.TMP, since three prefix characters and the low 16 bits are used.
UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
  if (!path || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring base(path);
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
  base += std::wstring(prefix ? prefix : L"").substr(0, 3);
  auto nameFor = [&](UINT n) { return base + Format(L"%X.TMP", n & 0xFFFF); };
  if (unique != 0) {
    const std::wstring name = nameFor(unique);
    if (name.size() >= MAX_PATH) return Fail(ERROR_INVALID_PARAMETER);
    std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
    return unique & 0xFFFF;
  }
  std::error_code ec;
  if (!fs::is_directory(Native(path), ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  const UINT start = static_cast<UINT>(getpid() ^ static_cast<int>(std::rand())) & 0xFFFF;
  for (UINT i = 0; i < 0xFFFF; ++i) {
    // Keeps n within 1 to 0xFFFF, because 0 means failure to the caller. A start of 0xFFFE tries
    // 0xFFFF first and then wraps to 1.
    const UINT n = ((start + i) % 0xFFFF) + 1;
    const std::wstring name = nameFor(n);
    // The "x" makes fopen fail if the file exists, so testing for a free name and taking it are
    // one step.
    FILE* f = std::fopen(NativePath(name).c_str(), "wx");
    if (!f) continue;
    std::fclose(f);
    if (name.size() >= MAX_PATH) return Fail(ERROR_INVALID_PARAMETER);
    std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
    return n;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  std::error_code ec;
  const DWORD a = AttributesOf(Native(path), ec);
  if (a == INVALID_FILE_ATTRIBUTES) SetLastError(ERROR_FILE_NOT_FOUND);
  return a;
}

DWORD GetFileAttributesA(LPCSTR path) { return GetFileAttributesW(FromAnsi(path).c_str()); }

BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, void* information) {
  if (!path || level != GetFileExInfoStandard || !information) return Fail(ERROR_INVALID_PARAMETER);
  std::error_code ec;
  const fs::path p = Native(path);
  const DWORD a = AttributesOf(p, ec);
  if (a == INVALID_FILE_ATTRIBUTES) return Fail(ERROR_FILE_NOT_FOUND);
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = a;
  // Anything but a regular file, such as a folder, reports size 0.
  const std::uintmax_t size = fs::is_regular_file(p, ec) ? fs::file_size(p, ec) : 0;
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  const auto written = fs::last_write_time(p, ec);
  // An unreadable time leaves the field zero and the call still succeeds.
  if (!ec) {
    using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;
    const auto since1970 = std::chrono::floor<Ticks>(std::chrono::file_clock::to_sys(written)).time_since_epoch();
    // FILETIME counts 100 ns ticks from 1601, so the ticks between 1601 and 1970 are added. One
    // second after 1970 began is 10000000 + 116444736000000000 = 116444736010000000.
    const unsigned long long ticks =
        static_cast<unsigned long long>(since1970.count()) + 116444736000000000ull;
    data->ftLastWriteTime.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    data->ftLastWriteTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  }
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  std::error_code ec;
  fs::path p = Native(path);
  // "/a/b/" has no file name part, and its parent would be "/a/b", the very folder to be created.
  // Dropping the slash makes the parent "/a"; a bare root is left alone.
  if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();  // trailing slash
  // fs::create_directory reports no error for an existing folder, so this case needs its own test.
  if (fs::exists(p, ec)) return Fail(ERROR_ALREADY_EXISTS);
  const fs::path parent = p.parent_path();
  // An empty parent means a plain name in the current folder. Just one level is created, so the
  // parent must exist.
  if (!parent.empty() && !fs::is_directory(parent, ec)) return Fail(ERROR_PATH_NOT_FOUND);
  fs::create_directory(p, ec);
  return ec ? Fail(ErrorOf(ec)) : TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
  return CreateDirectoryW(FromAnsi(path).c_str(), security);
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  std::error_code ec;
  const fs::path p = Native(path);
  // fs::remove would delete a plain file too, so anything but a folder stops here. A folder with
  // content fails in the removal below.
  if (!fs::is_directory(p, ec)) return Fail(ERROR_PATH_NOT_FOUND);
  fs::remove(p, ec);
  return ec ? Fail(ErrorOf(ec)) : TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path) { return RemoveDirectoryW(FromAnsi(path).c_str()); }

DWORD GetCurrentDirectoryW(DWORD bufferChars, LPWSTR buffer) {
  std::error_code ec;
  return DeliverText(HostPath(fs::current_path(ec).string()), buffer, bufferChars);
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::wstring pat(pattern);
  const std::size_t slash = pat.find_last_of(L"\\/");
  // The slash stays on the folder part, so a search directly under the root doesn't end up with an
  // empty folder.
  const std::wstring dirPart = slash == std::wstring::npos ? L"." : pat.substr(0, slash + 1);
  const std::wstring namePart = slash == std::wstring::npos ? pat : pat.substr(slash + 1);
  std::error_code ec;
  const fs::path dir = Native(dirPart.c_str());
  auto state = std::make_unique<FindState>();
  if (fs::is_directory(dir, ec)) {
    for (const wchar_t* dot : {L".", L".."})
      if (WildMatch(namePart, dot) && namePart.find_first_of(L"*?") != std::wstring::npos) {
        state->names.push_back(dot);
        state->attributes.push_back(FILE_ATTRIBUTE_DIRECTORY);
        state->sizes.push_back(0);
      }
    std::vector<std::pair<std::wstring, fs::path>> entries;
    for (const auto& e : fs::directory_iterator(dir, ec))
      entries.emplace_back(Utf8ToWide(e.path().filename().string()), e.path());
    // Directory iteration has no defined order; sorting by name makes the results repeatable.
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, full] : entries) {
      if (!WildMatch(namePart, name)) continue;
      std::error_code ec2;
      state->names.push_back(name);
      state->attributes.push_back(AttributesOf(full, ec2));
      state->sizes.push_back(fs::is_regular_file(full, ec2) ? fs::file_size(full, ec2) : 0);
    }
  }
  // A missing folder and a pattern without matches end alike. Past this point entry 0 exists.
  if (state->names.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  FillFindData(*state, 0, data);
  state->next = 1;
  // Ownership passes to the caller's handle until FindClose deletes the state.
  return state.release();
}

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  WIN32_FIND_DATAW w;
  // A null pattern arrives as empty text, which matches no name, so it is reported as not found.
  HANDLE h = FindFirstFileW(FromAnsi(pattern).c_str(), &w);
  if (h != INVALID_HANDLE_VALUE && data) ToAnsiFindData(w, data);
  return h;
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto* s = static_cast<FindState*>(find);
  if (!s || find == INVALID_HANDLE_VALUE || !data) return Fail(ERROR_INVALID_HANDLE);
  // The index stays at the end, so further calls keep returning ERROR_NO_MORE_FILES.
  if (s->next >= s->names.size()) return Fail(ERROR_NO_MORE_FILES);
  FillFindData(*s, s->next++, data);
  return TRUE;
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
  WIN32_FIND_DATAW w;
  if (!FindNextFileW(find, &w)) return FALSE;
  if (data) ToAnsiFindData(w, data);
  return TRUE;
}

// The handle must come from FindFirstFileW or FindFirstFileA and is dead after this call.
BOOL FindClose(HANDLE find) {
  if (!find || find == INVALID_HANDLE_VALUE) return Fail(ERROR_INVALID_HANDLE);
  delete static_cast<FindState*>(find);
  return TRUE;
}

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD bufferChars) {
  const char* v = name ? std::getenv(WideToUtf8(name).c_str()) : nullptr;
  if (!v) {
    SetLastError(203);  // ERROR_ENVVAR_NOT_FOUND
    return 0;
  }
  // A variable that is set but empty gives 0 when the buffer has room; the last error is set here
  // only for a missing one.
  return DeliverText(Utf8ToWide(v), buffer, bufferChars);
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  if (!name) return Fail(ERROR_INVALID_PARAMETER);
  const std::string n = WideToUtf8(name);
  // A null value removes the variable, while empty text keeps it with an empty value.
  const int r = value ? setenv(n.c_str(), WideToUtf8(value).c_str(), 1) : unsetenv(n.c_str());
  return r == 0 ? TRUE : Fail(ERROR_INVALID_PARAMETER);
}

wchar_t* _wgetenv(const wchar_t* name) {
  if (!name) return nullptr;
  const char* v = std::getenv(WideToUtf8(name).c_str());
  if (!v) return nullptr;
  std::lock_guard lock(envMutex);
  // The returned pointer lasts until the same name is requested again, which overwrites this slot.
  std::wstring& slot = envCache[name];
  slot = Utf8ToWide(v);
  return slot.data();
}

int _waccess(const wchar_t* path, int mode) {
  // Only the write bit 2 and read bit 4 count, so mode 6 needs both and mode 0 just tests that the
  // path exists.
  const int m = (mode & 2 ? W_OK : 0) | (mode & 4 ? R_OK : 0);
  return access(NativePath(path ? path : L"").c_str(), m ? m : F_OK) == 0 ? 0 : -1;
}

int _wremove(const wchar_t* path) { return std::remove(NativePath(path ? path : L"").c_str()); }

// An existing target is replaced where the system allows it, unlike with MoveFileW.
int _wrename(const wchar_t* oldPath, const wchar_t* newPath) {
  return std::rename(NativePath(oldPath ? oldPath : L"").c_str(),
                     NativePath(newPath ? newPath : L"").c_str());
}
