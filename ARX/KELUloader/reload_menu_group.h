#pragma once
// Reloading the product's partial menu through the host's menu groups.

constexpr const wchar_t* kProductMenuFile = L"C3D_Vantor.cui";

// Unloads the loaded group named like the file (its stem in upper case,
// compared exactly), then loads the file from the support path as a partial
// menu; each step is reported on the command line.
void ReloadMenuGroup(const wchar_t* menuFile);

void CmdVantorRibbon();  // VantorRibbon
