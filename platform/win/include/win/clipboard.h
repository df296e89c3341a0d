// The clipboard, in memory. SetClipboardData takes ownership of a global
// memory block; CF_TEXT (Windows-1252) and CF_UNICODETEXT are converted into
// each other on request, as on the host.
#pragma once

#include <string>

#include "win/global_memory.h"
#include "win/types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_LOCALE 16

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE memory);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Named formats get ids from 0xC000 on; the same name gives the same id.
UINT RegisterClipboardFormatW(LPCWSTR name);
int CountClipboardFormats();
#define RegisterClipboardFormat RegisterClipboardFormatW

namespace vantor::win {

// Tests: the clipboard's text (CF_UNICODETEXT, else CF_TEXT), empty when none.
std::wstring ClipboardText();
// Bytes stored under a format (e.g. a registered "Rich Text Format").
std::string ClipboardBytes(UINT format);
void ResetClipboard();

}  // namespace vantor::win
