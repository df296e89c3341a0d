/*
 * Stands in for the shell, help viewer and debug output calls by recording their arguments instead
 * of launching or showing anything. The entry points append to one process-wide log, and the
 * functions in vantor::win return copies of it or empty it. A single mutex guards the three lists,
 * so calls may come from several threads.
 */
#include "win/shell.h"

#include <mutex>

#include "win/codepage.h"
#include "win/system.h"

namespace {

struct CallLog {
  std::mutex mutex;
  std::vector<vantor::win::ShellExecuteCall> shell;
  std::vector<vantor::win::HtmlHelpCall> help;
  std::vector<std::wstring> debug;
};

CallLog& Log() {
  static CallLog log;
  return log;
}

// Null and empty strings look the same in the log.
std::wstring Text(LPCWSTR s) { return s ? s : L""; }

// A recognisable, never dereferenced window handle for the help viewer.
HWND HelpWindow() { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x4848)); }

}  // namespace

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, INT showCommand) {
  std::lock_guard lock(Log().mutex);
  Log().shell.push_back({owner, Text(operation), Text(file), Text(parameters), Text(directory),
                         showCommand});
  // ShellExecuteW reports success by a value above 32, so callers see a launch that worked.
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(42));
}

HWND HtmlHelpW(HWND owner, LPCWSTR file, UINT command, DWORD_PTR data) {
  const std::wstring path = Text(file);
  const std::size_t sep = path.find(L"::");
  std::lock_guard lock(Log().mutex);
  // Splits at the first "::", so "a.chm::/b.htm" is logged as "a.chm" and "/b.htm"; without a
  // separator, substr takes the whole path and the topic stays empty.
  Log().help.push_back({owner, path, path.substr(0, sep),
                        sep == std::wstring::npos ? std::wstring() : path.substr(sep + 2), command,
                        data});
  return command == HH_CLOSE_ALL ? nullptr : HelpWindow();
}

void OutputDebugStringW(LPCWSTR text) {
  std::lock_guard lock(Log().mutex);
  Log().debug.push_back(Text(text));
}

void OutputDebugStringA(LPCSTR text) {
  // Takes no lock itself: the wide version locks the mutex, which is not recursive.
  OutputDebugStringW(vantor::win::AnsiToWide(text ? text : "").c_str());
}

namespace vantor::win {

std::vector<ShellExecuteCall> ShellExecuteCalls() {
  std::lock_guard lock(Log().mutex);
  // The copy is made while the lock is still held.
  return Log().shell;
}

std::vector<HtmlHelpCall> HtmlHelpCalls() {
  std::lock_guard lock(Log().mutex);
  return Log().help;
}

std::vector<std::wstring> DebugOutput() {
  std::lock_guard lock(Log().mutex);
  return Log().debug;
}

void ClearCallLog() {
  std::lock_guard lock(Log().mutex);
  Log().shell.clear();
  Log().help.clear();
  Log().debug.clear();
}

}  // namespace vantor::win
