// Shell execution and HTML Help. Nothing is started headless: every call is
// recorded, so tests and host scripts can check which file or topic a
// plug-in asked for.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5

#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_FINDER 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_HELP_CONTEXT 0x000F
#define HH_CLOSE_ALL 0x0012

// Always "succeeds": the result is a value above 32, as on the host.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, INT showCommand);
// Returns a non-null window handle for the display commands, null for
// HH_CLOSE_ALL.
HWND HtmlHelpW(HWND owner, LPCWSTR file, UINT command, DWORD_PTR data);

#define ShellExecute ShellExecuteW
#define HtmlHelp HtmlHelpW

namespace vantor::win {

struct ShellExecuteCall {
  HWND owner;
  std::wstring operation;
  std::wstring file;
  std::wstring parameters;
  std::wstring directory;
  int showCommand;
};

struct HtmlHelpCall {
  HWND owner;
  std::wstring path;   // as given, e.g. "x.chm::/project-resources/C3D_011_003.html"
  std::wstring file;   // the part before "::"
  std::wstring topic;  // the part after "::" (empty when none)
  UINT command;
  DWORD_PTR data;
};

std::vector<ShellExecuteCall> ShellExecuteCalls();
std::vector<HtmlHelpCall> HtmlHelpCalls();
// Texts given to OutputDebugString, one entry per call.
std::vector<std::wstring> DebugOutput();
void ClearCallLog();

}  // namespace vantor::win
