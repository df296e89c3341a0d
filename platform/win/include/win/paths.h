// Host paths <-> paths of this machine. Plug-ins build Windows paths
// ("C:\\data\\x.txt", TEMP + "\\reb.tmp"); every file function maps them
// with NativePath: backslashes become slashes and a drive ("C:") becomes
// the root the host gave that drive ("/" unless set with SetDriveRoot).
// Paths handed back to plug-ins (temporary folder, module file names) use
// the host's form: "C:" for the root and backslashes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantor::win {

std::string NativePath(std::wstring_view hostPath);
std::wstring HostPath(std::string_view nativePath);
// root: a folder of this machine that stands for the drive's root.
void SetDriveRoot(wchar_t drive, const std::string& root);

// A path of this machine <-> wide text. The bytes of a path are taken as
// UTF-8 whatever the locale: the C library's conversions (path::wstring and
// path(std::wstring)) throw for any non-ASCII name under the C locale. A
// byte outside UTF-8 (a Latin-1 name) becomes U+DC80..U+DCFF and turns back
// into itself, so every name the system gives maps back to its own bytes.
std::wstring PathToWide(const std::filesystem::path& path);
std::filesystem::path WideToPath(std::wstring_view text);

}  // namespace vantor::win
