#pragma once
// Paths as the user gives them, in the host's form that the program's file
// functions take ("C:\\deploy\\Civil3D2011.ini"). A path with a drive stays
// as it is; any other is a path of this machine, absolute or from the
// working folder, as vantor takes paths.

#include <string>

// given as the system gives it (a command line's bytes).
std::string HostFormPath(const std::string& given);
// given as typed into a dialog or chosen in a file dialog.
std::string HostFormPath(const std::wstring& given);
