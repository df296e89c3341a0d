// Code-page conversions. The host's 8-bit ("ANSI") code page is Windows-1252
// whatever the machine's locale, so every 8-bit text the system reads or
// writes goes through these functions, never through the C library's
// locale-dependent conversions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "win/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

// CP_ACP, CP_OEMCP, CP_THREAD_ACP and 1252 all mean Windows-1252; CP_UTF8 is
// supported as well. Buffer-size rules and last-error values are the host's.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcBytes, LPWSTR dst,
                        int dstChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcChars, LPSTR dst,
                        int dstBytes, LPCSTR defaultChar, LPBOOL usedDefaultChar);
UINT GetACP();
UINT GetOEMCP();

namespace vantor::win {

// Windows-1252 <-> wide. The five bytes 1252 leaves undefined map to the
// control characters of the same value (as the host does), so every byte
// survives a round trip. Characters outside 1252 become '?' and set *lossy.
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text, bool* lossy = nullptr);
wchar_t AnsiCharToWide(char c);

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Stand-ins of the C library's mbstowcs/wcstombs, fixed to Windows-1252.
// They live in this namespace (call them qualified, win::mbstowcs) so the C
// library's own functions stay visible and unchanged. Same contract as the
// C functions: a null destination asks for the length; wcstombs answers
// (size_t)-1 when a character has no 1252 byte.
std::size_t mbstowcs(wchar_t* dst, const char* src, std::size_t maxChars);
std::size_t wcstombs(char* dst, const wchar_t* src, std::size_t maxBytes);

}  // namespace vantor::win
